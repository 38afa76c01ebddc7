// Bank 409: Unibanco.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Protects the nosso número of bank 409 with two chained Modulo11 digits. The first covers the
// 10-place number; the second covers a leading 1, the number and the first digit, so it can only
// be computed after it. The free field and the slip repeat this chain separately and must stay in
// step.
class TqzBanco409 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("409"); }
    QString GetNomeBanco() const override { return QStringLiteral("UNIBANCO"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return Modulo11(TqzCamposTitulo(ATitulo).NossoNumero(10), 9);
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        const auto data = ATitulo.DataVencimento.Data();
        // Writes the due date as year, month and day with two zero-filled places each: 5 March
        // 2024 becomes 240305.
        const QString vencimento = QStringLiteral("%1%2%3")
                                       .arg(static_cast<int>(data.year()) % 100, 2, 10, QChar(u'0'))
                                       .arg(static_cast<unsigned>(data.month()), 2, 10, QChar(u'0'))
                                       .arg(static_cast<unsigned>(data.day()), 2, 10, QChar(u'0'));
        const QString nossoNumero = c.NossoNumero(10) + CalcularDigitoNossoNumero(ATitulo);
        // The 1 takes part in the second checksum but is not stored in the barcode; the slip
        // prints it in front of the number. The field has 2 + 6 + 4 + 1 + 11 + 1 = 25 places.
        return QStringLiteral("04") + vencimento + c.Agencia(4) + c.DigitoAgencia(1) + nossoNumero +
               Modulo11(u'1' + nossoNumero, 9);
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = DireitaBrancos(c.Conta().CodigoAgencia, 4) + u'-' + c.DigitoAgencia(1) + u'/' +
                                  c.CodigoCedente(6) + u'-' + c.DigitoCedente(1);
        const QString nossoNumero = c.NossoNumero(10) + CalcularDigitoNossoNumero(ATitulo);
        x.ANossoNumero = QStringLiteral("1/") + nossoNumero + u'/' + Modulo11(u'1' + nossoNumero, 9);
        x.ACarteira = EsquerdaBrancos(ATitulo.Carteira, 3);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco409() { return std::make_unique<TqzBanco409>(); }

}  // namespace banking
