// Bank 104: Caixa Econômica Federal. Its remittance and return files come from the
// layouts installed for it (qzArquivosBanco.h).
#include "banking/qzRegrasBanco.h"

namespace banking {

// Uses a 17-digit nosso número in the check digit, the barcode and the slip, while the assignor's
// Cedente7posicoes flag sets how its code is written.
class TqzBanco104 final : public TqzBancoComArquivos {
public:
    QString Codigo() const override { return QStringLiteral("104"); }
    QString GetNomeBanco() const override { return QStringLiteral("Caixa Econ. Federal"); }

    QString CalcularDigitoNossoNumero(const TqzTitulo& ATitulo) const override {
        return Modulo11(TqzCamposTitulo(ATitulo).NossoNumero(17), 9);
    }

    QString GetCampoLivreCodigoBarra(const TqzTitulo& ATitulo) const override {
        const TqzCamposTitulo c(ATitulo);
        const QString n = c.NossoNumero(17);
        // Both branches fill seven positions: a seven-digit code alone, or a six-digit code with
        // its check digit, so 123456 with digit 7 gives 1234567.
        const QString cedente =
            c.Cedente().Cedente7posicoes ? c.CodigoCedente(7) : c.CodigoCedente(6) + c.DigitoCedente(1);
        // Splits the nosso número and moves its first two digits in between the groups. For
        // 14123456789012345 the parts are 123, 1, 456, 4 and 789012345, so all 17 digits are used
        // once.
        const QString chave = cedente + n.mid(2, 3) + n.mid(0, 1) + n.mid(5, 3) + n.mid(1, 1) + n.mid(8, 9);
        // The key has 7 + 17 = 24 characters and this digit completes the 25. It covers the
        // assignor code too, so it is separate from the digit of the nosso número alone.
        return chave + Modulo11(chave, 9);
    }

    void FormatarBoleto(const TqzTitulo& ATitulo, TqzTextosBoleto& x) const override {
        const TqzCamposTitulo c(ATitulo);
        x.AAgenciaCodigoCedente = c.Agencia(4) + u'/' + CodigoCedente(c) + u'-' + c.Cedente().DigitoCodigoCedente;
        x.ANossoNumero = c.NossoNumero(17) + u'-' + CalcularDigitoNossoNumero(ATitulo);
        x.ACarteira = EsquerdaBrancos(ATitulo.Carteira, 2);
        x.AEspecieDocumento = Especie(ATitulo.EspecieDocumento);
        x.AUsoBanco = UsoBancoAparado(c);
    }

private:
    // Gives the code without its check digit, because FormatarBoleto adds that after a hyphen for
    // both widths, unlike the barcode, which includes it only with six digits.
    static QString CodigoCedente(const TqzCamposTitulo& c) {
        return c.CodigoCedente(c.Cedente().Cedente7posicoes ? 7 : 6);
    }

    // Turns the title's document kind into the abbreviation printed on the slip. A kind not listed
    // gives an empty string, so a new one needs its own case here to be printed.
    static QString Especie(TEspecieDocumento especie) {
        switch (especie) {
        case edApoliceSeguro: return QStringLiteral("AP");
        case edCheque: return QStringLiteral("CH");
        case edDuplicataMercantil: return QStringLiteral("DM");
        case edDuplicataMercantialIndicacao: return QStringLiteral("DMI");
        case edDuplicataRural: return QStringLiteral("DR");
        case edDuplicataServico: return QStringLiteral("DS");
        case edDuplicataServicoIndicacao: return QStringLiteral("DSI");
        case edFatura: return QStringLiteral("FAT");
        case edLetraCambio: return QStringLiteral("LC");
        case edMensalidadeEscolar: return QStringLiteral("ME");
        case edNotaCreditoComercial: return QStringLiteral("NCC");
        case edNotaCreditoExportacao: return QStringLiteral("NCE");
        case edNotaCreditoIndustrial: return QStringLiteral("NCI");
        case edNotaCreditoRural: return QStringLiteral("NCR");
        case edNotaDebito: return QStringLiteral("ND");
        case edNotaPromissoria: return QStringLiteral("NP");
        case edNotaPromissoriaRural: return QStringLiteral("NPR");
        case edNotaSeguro: return QStringLiteral("NS");
        case edParcelaConsorcio: return QStringLiteral("PC");
        case edRecibo: return QStringLiteral("RC");
        case edTriplicataMercantil: return QStringLiteral("TM");
        case edTriplicataServico: return QStringLiteral("TS");
        default: return {};
        }
    }
};

std::unique_ptr<TqzBancoBase> CriarTqzBanco104() { return std::make_unique<TqzBanco104>(); }

}  // namespace banking
