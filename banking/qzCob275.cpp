// Bank 275: Banco Real.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Composes the nosso número digit, the free field and the slip texts for bank 275 from fields read
// through TqzCamposTitulo. DigitoReal supplies the check digit, which the slip shows; the free
// field carries the account digit instead.
class TqzBanco275 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("275"); }
    QString GetNomeBanco() const override { return QStringLiteral("Banco Real S.A."); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return DigitoReal(TqzCamposTitulo(ATitulo));
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // 4 + 7 + 1 + 13 = 25 places. The slip shows the nosso número at 15 places, so the two
        // widths are separate choices.
        return c.Agencia(4) + c.NumeroConta(7) + c.DigitoConta(1) + c.NossoNumero(13);
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + c.NumeroConta(7) + u'-' + c.Conta().DigitoConta;
        x.ANossoNumero = c.NossoNumero(15) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(1);
        // Cleared so that text left by the caller does not get printed.
        x.AEspecieDocumento.clear();
        x.AUsoBanco = UsoBancoAparado(c);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco275() { return std::make_unique<TqzBanco275>(); }

}  // namespace banking
