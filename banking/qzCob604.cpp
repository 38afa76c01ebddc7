// Bank 604: Banco Industrial do Brasil.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Supplies the slip texts for bank 604 and inherits its other title rules from TqzBancoConvenio.
class TqzBanco604 final : public TqzBancoConvenio {
public:
    QString Codigo() const override { return QStringLiteral("604"); }
    QString GetNomeBanco() const override { return QStringLiteral("BANCO INDUSTRIAL DO BRASIL"); }
    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + c.DigitoAgencia(1) + u'/' + c.CodigoCedente(8) + c.DigitoCedente(1);
        // The agency goes in together with its digit, the same five places as in the agency box;
        // the last argument is the separator before the check digit.
        x.ANossoNumero = NossoNumeroConvenio(c, c.Agencia(4) + c.DigitoAgencia(1), QStringLiteral("-"));
        x.ACarteira = c.Carteira(3);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco604() { return std::make_unique<TqzBanco604>(); }

}  // namespace banking
