// Bank 422: Banco Safra.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Uses one Modulo11Variante digit over the 8-place nosso número of bank 422 in both the free field
// and the slip.
class TqzBanco422 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("422"); }
    QString GetNomeBanco() const override { return QStringLiteral("Banco Safra"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return Modulo11Variante(TqzCamposTitulo(ATitulo).NossoNumero(8), 9);
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // Fixed markers 7 and 2 enclose the field: 1 + 5 + 8 + 1 + 8 + 1 + 1 = 25 places. The
        // account number stands here with the assignor's digit, whereas the slip pairs that digit
        // with the assignor code.
        return u'7' + c.Agencia(5) + c.NumeroConta(8) + c.DigitoCedente(1) + c.NossoNumero(8) +
               Zeros(CalcularDigitoNossoNumero(ATitulo), 1) + u'2';
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(5) + u'/' + c.CodigoCedente(8) + u'-' + c.DigitoCedente(1);
        x.ANossoNumero = c.NossoNumero(8) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(2);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco422() { return std::make_unique<TqzBanco422>(); }

}  // namespace banking
