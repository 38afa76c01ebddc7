// Bank 453: Banco Rural, whose nosso número is checked over the contract.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Ties the nosso número of bank 453 to the contract held in the account. The private Contrato
// helper supplies the same contract string to the check digit and to the free field, so the two
// agree. The slip shows the digit but not the contract.
class TqzBanco453 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("453"); }
    QString GetNomeBanco() const override { return QStringLiteral("BANCO RURAL"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // The helper's result is used as a remainder, taken over 4 + 10 + 7 = 21 places.
        const int r = Modulo10Pesos1973(c.Agencia(4) + Contrato(c) + c.NossoNumero(7)).toInt();
        // The digit is the distance to ten: a remainder of 3 gives 7. Zero is kept as 0, since 10
        // would need two places.
        return QString::number(r == 0 ? 0 : 10 - r);
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // The agency has 3 places here but 4 in the checksum. In total 1 + 3 + 10 + 7 + 1 + 3 =
        // 25.
        return u'0' + c.Agencia(3) + Contrato(c) + c.NossoNumero(7) + Zeros(CalcularDigitoNossoNumero(ATitulo), 1) +
               QStringLiteral("000");
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u' ' + c.Digitos(c.Conta().TipoConta, 2, "TipoConta") + u'.' +
                                  c.NumeroConta(7) + u'-' + c.Conta().DigitoConta;
        x.ANossoNumero = c.NossoNumero(7) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        // Fixed text; the title's own portfolio is not read for this box.
        x.ACarteira = QStringLiteral("CV");
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = Zeros(c.Conta().UsoBanco, 10);
    }

private:
    // TipoContrato[2] + NumeroContrato[7] + DigitoContrato[1].
    static QString Contrato(const TqzCamposTitulo& c) {
        const TqzContaBancaria& conta = c.Conta();
        return c.Digitos(conta.TipoContrato, 2, "TipoContrato") + c.Digitos(conta.NumeroContrato, 7, "NumeroContrato") +
               c.Digitos(conta.DigitoContrato, 1, "DigitoContrato");
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco453() { return std::make_unique<TqzBanco453>(); }

}  // namespace banking
