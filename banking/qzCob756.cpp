// Bank 756: Sicoob. No remittance or return files.
#include "banking/qzRegrasBanco.h"

namespace banking {

// Derives the nosso número digit of bank 756 from agency, assignor and number with position-bound
// weights. The free field always includes that digit, while the slip prints it on request. Both
// show the assignor code through the private CedenteSemZeros helper, whereas the digit uses the
// 9-place code plus its own digit.
class TqzBanco756 final : public TqzBancoSemArquivos<> {
public:
    QString Codigo() const override { return QStringLiteral("756"); }
    QString GetNomeBanco() const override { return QStringLiteral("SICOOB"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        return Modulo11Pesos3197(c.Agencia(4), c.CodigoCedente(9) + c.DigitoCedente(1), c.NossoNumero(7));
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        // The portfolio appears twice, at one and at two places. The total is 1 + 4 + 2 + 6 + 1 +
        // 7 + 1 + 3 = 25.
        return c.Carteira(1) + c.Agencia(4) + c.Carteira(2) + CedenteSemZeros(c) + c.DigitoCedente(1) +
               c.NossoNumero(7) + Zeros(CalcularDigitoNossoNumero(ATitulo), 1) +
               FormatarCampo(c.Numero(ATitulo.Parcela, "Parcela"), 3, true, u'0');
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + CedenteSemZeros(c) + c.Cedente().DigitoCodigoCedente;
        x.ANossoNumero = c.NossoNumero(7);
        if (c.Conta().ImprimirDigitoBoleto == 1) x.ANossoNumero += u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = c.Carteira(1);
        x.AEspecieDocumento = QStringLiteral("DM");
        x.AUsoBanco = UsoBancoAparado(c);
    }

    // The 21 digits of agency, assignor and nosso número (digits only) weighted 3, 1, 9, 7
    // from the left; 0 when the remainder is 0 or 1, else 11 - remainder.
    static QString Modulo11Pesos3197(const QString& agencia, const QString& cedente, const QString& nossoNumero) {
        static constexpr int pesos[4] = {3, 1, 9, 7};
        // The weights follow the position from the left, so each part must have its full width; a
        // missing zero would shift the weights of all later digits.
        const QString digitos = Zeros(agencia, 4) + Zeros(cedente, 10) + Zeros(nossoNumero, 7);
        int soma = 0;
        // Agency 0001, assignor 0000000019 and number 0000021 give 7 + 3 + 9 + 14 + 3 = 36.
        // Non-digits would count as -1 in digitValue(), hence the need for digits only.
        for (qsizetype i = 0; i < digitos.size(); ++i) soma += digitos[i].digitValue() * pesos[i % 4];
        const int r = soma % 11;
        // 36 leaves remainder 3, so the digit is 8. Remainders 0 and 1 would give 11 and 10, which
        // do not fit one place.
        return QString::number(r <= 1 ? 0 : 11 - r);
    }

private:
    static QString CedenteSemZeros(const TqzCamposTitulo& c) {
        // Zeros are stripped before refilling, so a code stored with surplus ones still fits six
        // places: 000001234 becomes 001234.
        return Zeros(RemoverZerosEsquerda(c.Numero(c.Cedente().CodigoCedente, "CodigoCedente")), 6);
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco756() { return std::make_unique<TqzBanco756>(); }

}  // namespace banking
