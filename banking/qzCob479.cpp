// Bank 479: BankBoston.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Checks the nosso número of bank 479 at 8 places but carries it at 14 in both the free field and
// the slip. Changing the shown width therefore leaves the digit alone, and the other way round.
class TqzBanco479 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("479"); }
    QString GetNomeBanco() const override { return QStringLiteral("Bank Boston"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return Modulo11(TqzCamposTitulo(ATitulo).NossoNumero(8), 9);
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // 9 + 14 + 1 + 1 = 25 places, closed by a fixed 8.
        return c.CodigoCedente(9) + c.NossoNumero(14) + CalcularDigitoNossoNumero(ATitulo) + u'8';
    }

    // Agency and assignor code as stored; the nosso número padded with blanks.
    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Conta().CodigoAgencia + u'/' + c.Cedente().CodigoCedente;
        x.ANossoNumero = DireitaBrancos(ATitulo.NossoNumero, 14) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        // The portfolio is treated as text to be filled with blanks, not as a number.
        x.ACarteira = EsquerdaBrancos(ATitulo.Carteira, 3);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco479() { return std::make_unique<TqzBanco479>(); }

}  // namespace banking
