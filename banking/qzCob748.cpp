// Bank 748: Sicredi. No remittance or return files.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Binds the nosso número of bank 748 to agency, post and assignor through a Modulo11 digit, then
// closes the free field with a second Modulo11 over the field itself. The private Cedente helper
// picks the assignor for both, so digit and barcode name the same one.
class TqzBanco748 final : public TqzBancoSemArquivos<> {
public:
    QString Codigo() const override { return QStringLiteral("748"); }
    QString GetNomeBanco() const override { return QStringLiteral("SICREDI"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        return Modulo11(c.Agencia(4) + c.Posto(2) + Cedente(c) + c.NossoNumero(8), 9);
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // Only the value 1 counts as registered; anything else gives 3.
        const QString tipo = ATitulo.CobrancaRegistrada == 1 ? QStringLiteral("1") : QStringLiteral("3");
        // The check digit is joined before the fit to 9 places, so it stands last: 24200001 with
        // digit 7 gives 242000017.
        const QString nossoNumero = c.Digitos(
            c.Numero(ATitulo.NossoNumero, "NossoNumero") + CalcularDigitoNossoNumero(ATitulo), 9, "NossoNumero");
        const QString chave =
            tipo + c.Carteira(1) + nossoNumero + c.Agencia(4) + c.Posto(2) + Cedente(c) + QStringLiteral("10");
        // Has to come last, because it covers the 24 places before it: 1 + 1 + 9 + 4 + 2 + 5 + 2.
        return chave + Modulo11(chave, 9);
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'.' + c.Conta().PostoAgencia + u'.' + c.CodigoCedente(5);
        // Splits the stored text by position, so 24200001 is shown as 24/200001 and then the
        // digit.
        x.ANossoNumero = c.Digitos(ATitulo.NossoNumero.left(2), 2, "NossoNumero") + u'/' +
                         c.Digitos(ATitulo.NossoNumero.mid(2, 6), 6, "NossoNumero") + u'-' +
                         CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(3);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoInformado(c, 7, x.AUsoBanco);
    }

private:
    // CodigoCedente[5], or NumeroConta[5] when the assignor code is all zeros.
    static QString Cedente(const TqzCamposTitulo& c) {
        const QString cedente = c.CodigoCedente(5);
        // The comparison relies on the code being read at five places; change both together.
        return cedente == QStringLiteral("00000") ? c.NumeroConta(5) : cedente;
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco748() { return std::make_unique<TqzBanco748>(); }

}  // namespace banking
