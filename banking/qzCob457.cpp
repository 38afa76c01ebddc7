// Bank 457: UY3 Sociedade de Crédito Direto. No remittance or return files.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Fills the slip boxes for bank 457, calling the check digit inherited from
// TqzBancoCarteiraNossoNumero for the nosso número box.
class TqzBanco457 final : public TqzBancoCarteiraNossoNumero {
public:
    QString Codigo() const override { return QStringLiteral("457"); }
    QString GetNomeBanco() const override { return QStringLiteral("UY3"); }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        // The assignor code's width is worked out from the stored code itself, so this box has no
        // fixed length. Both digits are added as stored.
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'-' + c.Conta().DigitoAgencia + u'/' +
                                  c.CodigoCedente(LarguraCodigoCedente(c.Cedente().CodigoCedente)) + u'-' +
                                  c.Cedente().DigitoCodigoCedente;
        x.ANossoNumero = c.Carteira(2) + u'/' + c.NossoNumero(11) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(2);
        x.AEspecieDocumento = QStringLiteral("DM");
        // Replaces the box's earlier text with the account's, even when that is empty.
        x.AUsoBanco = c.Conta().UsoBanco;
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco457() { return std::make_unique<TqzBanco457>(); }

}  // namespace banking
