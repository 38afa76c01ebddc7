// Bank 347: Sudameris.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Works with two separate check digits for bank 347. CalcularDigitoNossoNumero gives a Modulo11
// digit over portfolio and nosso número, which neither the free field nor the slip here uses. Both
// of those take DigitoAgenciaCedente instead, so the digit printed in the agency box is the one in
// the barcode.
class TqzBanco347 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("347"); }
    QString GetNomeBanco() const override { return QStringLiteral("SUDAMERIS"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        return Modulo11(c.Carteira(2) + c.NossoNumero(6), 9);
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // 4 + 7 + 1 + 13 = 25 places, with the digit between the assignor code and the nosso
        // número.
        return c.Agencia(4) + c.CodigoCedente(7) + DigitoAgenciaCedente(c) + c.NossoNumero(13);
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'.' + c.CodigoCedente(7) + u'.' + DigitoAgenciaCedente(c);
        x.ANossoNumero = c.NossoNumero(13);
        x.ACarteira = EsquerdaBrancos(ATitulo.Carteira, 2);
        x.AEspecieDocumento = Especie(ATitulo.EspecieDocumento);
        x.AUsoBanco = UsoBancoAparado(c);
    }

private:
    // Modulo10 of the nosso número, agency and assignor code.
    static QString DigitoAgenciaCedente(const TqzCamposTitulo& c) {
        // The nosso número leads in the checked string although it comes last in the free field.
        // Keep this order: Modulo10 weights depend on position.
        return Modulo10(c.NossoNumero(13) + c.Agencia(4) + c.CodigoCedente(7));
    }

    static QString Especie(TEspecieDocumento especie) {
        switch (especie) {
        case edDuplicataMercantil:
        // A duplicate by indication shares the code of its plain kind, for goods as for services.
        case edDuplicataMercantialIndicacao: return QStringLiteral("01");
        case edDuplicataServico:
        case edDuplicataServicoIndicacao: return QStringLiteral("08");
        case edNotaSeguro: return QStringLiteral("03");
        case edRecibo: return QStringLiteral("05");
        // Kinds without a code here give an empty text, which replaces whatever the box held.
        default: return {};
        }
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco347() { return std::make_unique<TqzBanco347>(); }

}  // namespace banking
