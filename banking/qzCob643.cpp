// Bank 643: Banco Pine.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Supplies the slip texts for bank 643 on top of the rules inherited from TqzBancoConvenio.
class TqzBanco643 final : public TqzBancoConvenio {
public:
    QString Codigo() const override { return QStringLiteral("643"); }
    QString GetNomeBanco() const override { return QStringLiteral("Banco Pine S/A"); }
    // The nosso número carries its check digit without a separator.
    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + c.CodigoCedente(7);
        // The agency goes in without its digit, matching the agency box. The empty last argument
        // is what leaves the separator out.
        x.ANossoNumero = NossoNumeroConvenio(c, c.Agencia(4), QString());
        x.ACarteira = c.Carteira(3);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = c.Conta().UsoBanco;
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco643() { return std::make_unique<TqzBanco643>(); }

}  // namespace banking
