// Bank 224: Banco Fibra. No remittance or return files.
#include "banking/qzRegrasBanco.h"

namespace banking {

class TqzBanco224 final : public TqzBancoSemArquivos<TqzBancoConvenio> {
public:
    QString Codigo() const override { return QStringLiteral("224"); }
    QString GetNomeBanco() const override { return QStringLiteral("BANCO FIBRA"); }
    // The assignor digit follows the nine-position code directly, with no hyphen. The bank's-use
    // text is taken from the account as it stands, without UsoBancoAparado, and the nosso número
    // text comes from NossoNumeroConvenio with the four-digit agency.
    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + c.CodigoCedente(9) + c.Cedente().DigitoCodigoCedente;
        x.ANossoNumero = NossoNumeroConvenio(c, c.Agencia(4), QStringLiteral("-"));
        x.ACarteira = c.Carteira(3);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = c.Conta().UsoBanco;
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco224() { return std::make_unique<TqzBanco224>(); }

}  // namespace banking
