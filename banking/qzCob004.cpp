// Bank 004: Banco do Nordeste.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Works with a seven-digit nosso número throughout; its check digit goes into both the barcode
// field and the slip text.
class TqzBanco004 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("004"); }
    QString GetNomeBanco() const override { return QStringLiteral("BANCO DO NORDESTE"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return Modulo11(TqzCamposTitulo(ATitulo).NossoNumero(7), 9);
    }

    // The parts add up to the 25 positions of the free field: 4 + 7 + 1 + 7 + 1 + 2 + 3, the last
    // being fixed zeros. The account number and its digit are used here, whereas the slip prints
    // the assignor code, so the two must not be swapped.
    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        return c.Agencia(4) + c.NumeroConta(7) + c.DigitoConta(1) + c.NossoNumero(7) +
               Zeros(CalcularDigitoNossoNumero(ATitulo), 1) + c.Carteira(2) + QStringLiteral("000");
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'-' + c.Conta().DigitoAgencia + u'/' + c.CodigoCedente(7) + u'-' +
                                  c.Cedente().DigitoCodigoCedente;
        x.ANossoNumero = c.NossoNumero(7) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(2);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco004() { return std::make_unique<TqzBanco004>(); }

}  // namespace banking
