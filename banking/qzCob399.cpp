// Bank 399: HSBC, registered and unregistered collection, and the correspondent 637.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Chooses between two numbering schemes for bank 399 by the title's CobrancaRegistrada flag. The
// digit and the free field treat zero as unregistered and other values as registered, while the
// slip boxes are filled for the value 1 alone. The private Conta helper joins the account and its
// digit for both the barcode and the slip.
class TqzBanco399 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("399"); }
    QString GetNomeBanco() const override { return QStringLiteral("HSBC"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        if (ATitulo.CobrancaRegistrada != 0) return Modulo11(c.NossoNumero(10), 7);
        return Modulo11(c.Numero(ATitulo.NossoNumero, "NossoNumero"), 9);
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        if (ATitulo.CobrancaRegistrada == 0) {
            const QString nossoNumero = c.Numero(ATitulo.NossoNumero, "NossoNumero");
            // Drops the last three digits of the number. The std::min is needed because chopped()
            // must not be asked to remove more than the string holds: 12345678 goes on as 12345,
            // and 12 as an empty string. The parts take 7 + 13 + 4 + 1 = 25 places.
            return c.CodigoCedente(7) + Zeros(nossoNumero.chopped(std::min<qsizetype>(3, nossoNumero.size())), 13) +
                   c.Digitos(ATitulo.DataJuliana, 4, "DataJuliana") + u'2';
        }
        const QString nossoNumero = c.NossoNumero(10);
        // Conta has to come to 7 characters here for the field to reach 10 + 1 + 4 + 7 + 3 = 25.
        return nossoNumero + Modulo11(nossoNumero, 7) + c.Agencia(4) + Conta(c, false) + QStringLiteral("001");
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        // Done before the flag is tested, so this box is emptied for unregistered titles too;
        // their other boxes keep the caller's text.
        x.AEspecieDocumento.clear();
        if (ATitulo.CobrancaRegistrada != 1) return;
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + Conta(c, true);
        x.ANossoNumero = c.NossoNumero(10) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.AUsoBanco = UsoBancoAparado(c);
    }

private:
    // The account and its digit: NumeroConta[5] + DigitoConta[2], or with correspondent 637
    // NumeroConta[6] + a one-character DigitoConta, or else NumeroConta[5] + DigitoConta as
    // stored (the slip box still fits it to two places). The slip box puts a "-" between.
    static QString Conta(const TqzCamposTitulo& c, bool caixaDoBoleto) {
        const QString& digito = c.Conta().DigitoConta;
        const QString separador = caixaDoBoleto ? QStringLiteral("-") : QString();
        if (c.Conta().BancoCorrespondente == QStringLiteral("637")) {
            // A one-character digit leaves a place free for a longer account number: 6 + 1 fills
            // the same 7 places as 5 + 2.
            if (digito.size() == 1) return c.NumeroConta(6) + separador + c.Numero(digito, "DigitoConta");
            const QString digitoConta = caixaDoBoleto ? c.DigitoConta(2) : c.Numero(digito, "DigitoConta");
            return c.NumeroConta(5) + separador + digitoConta;
        }
        return c.NumeroConta(5) + separador + c.DigitoConta(2);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco399() { return std::make_unique<TqzBanco399>(); }

}  // namespace banking
