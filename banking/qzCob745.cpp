// Bank 745: Citibank.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Identifies the assignor of bank 745 by the agreement number, read through Convenio, in both the
// free field and the agency box. One Modulo11Base9 digit over the 11-place nosso número serves the
// barcode and the slip.
class TqzBanco745 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("745"); }
    QString GetNomeBanco() const override { return QStringLiteral("CITIBANK"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return Modulo11Base9(TqzCamposTitulo(ATitulo).NossoNumero(11));
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // 1 + 3 + 9 + 11 + 1 = 25 places.
        return u'3' + c.Carteira(3) + c.Convenio(9) + c.NossoNumero(11) + CalcularDigitoNossoNumero(ATitulo);
    }

    // The portfolio box is left as it is; the document kind only for the two duplicate kinds.
    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + c.Convenio(9);
        x.ANossoNumero = c.NossoNumero(10) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        // Neither test has an else: for other kinds the box keeps the caller's text, so it must
        // hold a valid value beforehand.
        if (ATitulo.EspecieDocumento == edDuplicataMercantil) x.AEspecieDocumento = QStringLiteral("DM");
        if (ATitulo.EspecieDocumento == edDuplicataMercantialIndicacao) x.AEspecieDocumento = QStringLiteral("DMI");
        x.AUsoBanco = UsoBancoAparado(c);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco745() { return std::make_unique<TqzBanco745>(); }

}  // namespace banking
