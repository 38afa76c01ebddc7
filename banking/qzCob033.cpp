// Bank 033: Santander.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Handles a short and a long nosso número, chosen by the length of the title's own text: seven
// characters use width 7, eight already use width 12.
class TqzBanco033 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("033"); }
    QString GetNomeBanco() const override { return QStringLiteral("Santander"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        return Modulo11(c.NossoNumero(NossoNumeroLongo(c) ? 12 : 7), 9);
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // The short number gets five zeros in front, so both forms take 12 positions and the field
        // keeps its 25: 1 + 7 + 12 + 1 + 1 + 3. The check digit is still taken over the seven
        // digits without those zeros.
        const QString nossoNumero =
            NossoNumeroLongo(c) ? c.NossoNumero(12) : QStringLiteral("00000") + c.NossoNumero(7);
        return u'9' + c.CodigoCedente(7) + nossoNumero + CalcularDigitoNossoNumero(ATitulo) + u'0' + c.Carteira(3);
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        // The printed assignor code widens to nine positions once the stored code is longer than
        // seven characters.
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + c.CodigoCedente(c.Cedente().CodigoCedente.size() > 7 ? 9 : 7);
        x.ANossoNumero = c.NossoNumero(NossoNumeroLongo(c) ? 12 : 7) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(3);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }

private:
    // A nosso número of more than seven characters is written with twelve digits.
    static bool NossoNumeroLongo(const TqzCamposTitulo& c) { return c.Titulo().NossoNumero.size() > 7; }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco033() { return std::make_unique<TqzBanco033>(); }

}  // namespace banking
