// Bank 329: QI Sociedade de Crédito Direto. No remittance or return files.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Fills the slip boxes for bank 329 and inherits the rest of its title rules from
// TqzBancoCarteiraNossoNumero, whose check digit it calls for the nosso número box.
class TqzBanco329 final : public TqzBancoCarteiraNossoNumero {
public:
    QString Codigo() const override { return QStringLiteral("329"); }
    QString GetNomeBanco() const override { return QStringLiteral("QI SCD"); }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' +
                                  c.CodigoCedente(LarguraCodigoCedente(c.Cedente().CodigoCedente)) + u'-' +
                                  c.Cedente().DigitoCodigoCedente;
        // left(11) keeps the start of the stored text, so a longer value loses its end:
        // 123456789012 is handed on as 12345678901.
        x.ANossoNumero =
            c.Digitos(ATitulo.NossoNumero.left(11), 11, "NossoNumero") + u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(3);
        x.AEspecieDocumento = QStringLiteral("DM");
        // The box's current text is an input here, so it has to be set before this call.
        x.AUsoBanco = UsoBancoInformado(c, 7, x.AUsoBanco);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco329() { return std::make_unique<TqzBanco329>(); }

}  // namespace banking
