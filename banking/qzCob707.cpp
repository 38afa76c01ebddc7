// Bank 707: Banco Daycoval. No remittance or return files.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Supplies the slip texts for bank 707, with TqzBancoSemArquivos layered over the title rules of
// TqzBancoConvenio.
class TqzBanco707 final : public TqzBancoSemArquivos<TqzBancoConvenio> {
public:
    QString Codigo() const override { return QStringLiteral("707"); }
    QString GetNomeBanco() const override { return QStringLiteral("DAYCOVAL"); }
    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        const QString& digitoAgencia = c.Conta().DigitoAgencia;
        x.AAgenciaCodigoCedente =
            c.Agencia(4) + u'-' + digitoAgencia + u'/' + c.CodigoCedente(7) + u'-' + c.Cedente().DigitoCodigoCedente;
        // The agency digit is joined as stored, not fitted to a width, so this agency string has
        // five places only when the digit is a single character.
        x.ANossoNumero = NossoNumeroConvenio(c, c.Agencia(4) + digitoAgencia, QStringLiteral("-"));
        x.ACarteira = c.Carteira(3);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = c.Conta().UsoBanco;
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco707() { return std::make_unique<TqzBanco707>(); }

}  // namespace banking
