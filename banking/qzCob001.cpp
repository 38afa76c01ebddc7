// Bank 001: Banco do Brasil.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Lets the length of the agreement code choose between two numbering layouts. The check digit, the
// barcode field and the slip text all depend on ConvenioDeSete, so they agree on the same nosso
// número.
class TqzBanco001 final : public TqzBancoBase {
public:
    QString Codigo() const override { return QStringLiteral("001"); }
    QString GetNomeBanco() const override { return QStringLiteral("Banco do Brasil SA"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return Modulo11(NossoNumero(TqzCamposTitulo(ATitulo)), 9);
    }

    // Either layout fills the 25 positions of the free field: 6 + 17 + 2 with a seven-character
    // agreement, otherwise 11 + 4 + 8 + 2. The nosso número's check digit is in neither.
    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        if (ConvenioDeSete(c)) return QStringLiteral("000000") + c.NossoNumero(17) + c.Carteira(2);
        return c.NossoNumero(11) + c.Agencia(4) + c.CodigoCedente(8) + c.Carteira(2);
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'-' + c.Conta().DigitoAgencia + u'/' + c.CodigoCedente(8) + u'-' +
                                  c.Cedente().DigitoCodigoCedente;
        x.ANossoNumero = NossoNumero(c);
        // The digit is added only when the account's flag is exactly 1; otherwise the slip shows
        // the bare number.
        if (c.Conta().ImprimirDigitoBoleto == 1) x.ANossoNumero += u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(2);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }

private:
    // An agreement code of exactly seven characters selects the 17-digit nosso número.
    static bool ConvenioDeSete(const TqzCamposTitulo& c) { return c.Cedente().CodigoConvenio.size() == 7; }
    // An agreement code of 1234567 asks for 17 digits, while 123456 asks for 11.
    static QString NossoNumero(const TqzCamposTitulo& c) { return c.NossoNumero(ConvenioDeSete(c) ? 17 : 11); }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco001() { return std::make_unique<TqzBanco001>(); }

}  // namespace banking
