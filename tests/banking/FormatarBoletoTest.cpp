// Each bank's presentation of the five slip boxes, and the banks' remittance and return
// refusals.
#include "tests/banking/TituloExemplo.h"

#include "banking/qzArquivosBanco.h"
#include "banking/qzCobranca.h"
#include "banking/qzRegistroBancos.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace banking;
using banking::teste::PreencherTituloExemplo;

namespace {

// QStringLiteral takes literals alone, so the table's char pointers need this conversion; UTF-8
// keeps accented text intact.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// One row of expectations: the bank code, then the five boxes as the bank must leave them. Since
// the boxes start with the texts of kTextosDoChamador, "CART" or "ESP" in a row means the bank did
// not write that box, while an empty text means it cleared it.
struct CasoBoleto {
    const char* codigo;
    const char* agenciaCodigoCedente;
    const char* nossoNumero;
    // Portfolio 109 appears whole, cut to its last two digits (09), or as a text of the bank's
    // own, such as CV for 453.
    const char* carteira;
    // Most banks print DM although the slip is edRecibo. Bank 104 translates the kind to RC and
    // 347 to the number 05.
    const char* especie;
    // Shows each bank's treatment of " 77 ": trimmed to 77, kept with its blanks (224, 237), or
    // filled with zeros to seven places (329, 748) or ten (453).
    const char* usoBanco;
};

// The caller's texts before the bank writes; a bank that leaves a box keeps these.
const TqzTextosBoleto kTextosDoChamador{QStringLiteral("AG"), QStringLiteral("NN"), QStringLiteral("CART"),
                                        QStringLiteral("ESP"), QStringLiteral("USO")};

// Worked by hand from the example slip (UsoBanco " 77 ", ImprimirDigitoBoleto 1, edRecibo).
const CasoBoleto kCasos[] = {
    {"001", "1234-5/04455667-8", "00000000012345678-9", "09", "DM", "77"},
    {"004", "1234-5/4455667-8", "2345678-7", "09", "DM", "77"},
    {"021", "1234/00004455667-8", "12345678-90", "09", "DM", "77"},
    {"033", "1234/4455667", "000012345678-9", "109", "DM", "77"},
    {"104", "1234/455667-8", "00000000012345678-9", "10", "RC", "77"},
    {"212", "01234/044556678", "12345/109/0012345678-7", "109", "DM", "77"},
    {"224", "1234/0044556678", "1234/109/0012345678-7", "109", "DM", " 77 "},
    {"237", "1234-5/4455667-8", "09/00012345678-8", "09", "DM", " 77 "},
    {"246", "01234/044556678", "12345/109/0012345678-7", "109", "DM", "77"},
    {"275", "1234/0067890-1", "000000012345678-6", "9", "", "77"},
    {"329", "1234/4455667-8", "00012345678-8", "109", "DM", "0000077"},
    {"341", "1234/55667-8", "109/12345678-7", "109", "DM", "77"},
    {"347", "1234.4455667.0", "0000012345678", "10", "05", "77"},
    {"356", "1234/0067890-8", "2345678", "09", "DM", "77"},
    {"399", "1234/67890-01", "0012345678-5", "CART", "", "77"},
    {"409", "1234-5/455667-8", "1/00123456789/2", "109", "DM", "77"},
    {"422", "01234/04455667-8", "12345678-9", "09", "DM", "77"},
    {"453", "1234 01.0067890-1", "2345678-3", "CV", "DM", "0000000077"},
    {"457", "1234-5/4455667-8", "09/00012345678-8", "09", "DM", " 77 "},
    {"479", "1234/4455667", "      12345678-9", "109", "DM", "77"},
    {"604", "12345/044556678", "12345/109/0012345678-7", "109", "DM", "77"},
    {"643", "1234/4455667", "1234/109/00123456787", "109", "DM", " 77 "},
    {"653", "1234/004455667-8", "12345678", "109", "DM", "77"},
    {"707", "1234-5/4455667-8", "12345/109/0012345678-7", "109", "DM", " 77 "},
    {"745", "1234/007654321", "0012345678-9", "CART", "ESP", "77"},
    {"748", "1234.07.55667", "12/345678-6", "109", "DM", "0000077"},
    {"756", "1234/4556678", "2345678-0", "9", "DM", "77"},
};

// Each test gets a fresh fixture and so a fresh slip. Within a test the slip t is shared: changes
// stay in force from one Formatar call to the next, until Preparar fills it again.
class FormatarBoleto : public ::testing::Test {
protected:
    // Runs the bank class named by codigo on the slip t. The texts start anew from the caller's on
    // each call, so a box left alone is told apart from one written earlier. The class is chosen
    // by codigo and not by the slip's own bank, which lets one prepared slip be shown to several
    // banks; codigo must name a registered class.
    TqzTextosBoleto Formatar(const char* codigo) {
        TqzTextosBoleto textos = kTextosDoChamador;
        CriarClasseBanco(S("TqzBanco") + S(codigo))->FormatarBoleto(t, textos);
        return textos;
    }
    void Preparar(const char* codigo) {
        PreencherTituloExemplo(t, S(codigo));
        // Set after the fill, so that the example data cannot overwrite it; the expected texts of
        // 001 and 756 carry their check digits because of it.
        t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    }
    TqzTitulo t;
};

}  // namespace

TEST_F(FormatarBoleto, EachBankWritesItsBoxes) {
    for (const CasoBoleto& caso : kCasos) {
        // Adds the bank code to each failure, since the expectations below read alike for every
        // row.
        SCOPED_TRACE(caso.codigo);
        // The slip is filled again for each row, because the example depends on the bank code.
        Preparar(caso.codigo);
        const TqzTextosBoleto x = Formatar(caso.codigo);
        EXPECT_EQ(x.AAgenciaCodigoCedente, S(caso.agenciaCodigoCedente));
        EXPECT_EQ(x.ANossoNumero, S(caso.nossoNumero));
        EXPECT_EQ(x.ACarteira, S(caso.carteira));
        EXPECT_EQ(x.AEspecieDocumento, S(caso.especie));
        EXPECT_EQ(x.AUsoBanco, S(caso.usoBanco));
    }
}

TEST_F(FormatarBoleto, CheckDigitShownOnlyWhenAskedByBanks001And756) {
    Preparar("001");
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 0;
    // The number keeps its 17 places and loses just the "-9" that the table expects when the flag
    // is 1.
    EXPECT_EQ(Formatar("001").ANossoNumero, QStringLiteral("00000000012345678"));
    // The slip was prepared for 001 and is shown to 756, which cuts the number to its last seven
    // digits.
    EXPECT_EQ(Formatar("756").ANossoNumero, QStringLiteral("2345678"));
}

TEST_F(FormatarBoleto, Bank237Variants) {
    Preparar("237");
    // The flag changes the table's 09/00012345678-8 to 109/1234/2345678-8: whole portfolio,
    // agency, last seven digits. UsoBanco is then filled to seven places instead of keeping its
    // blanks.
    t.Cedente.ContaBancaria.NossoNumeroRegraPadrao = 1;
    TqzTextosBoleto x = Formatar("237");
    EXPECT_EQ(x.ANossoNumero, QStringLiteral("109/1234/2345678-8"));
    EXPECT_EQ(x.ACarteira, QStringLiteral("109"));
    EXPECT_EQ(x.AUsoBanco, QStringLiteral("0000077"));

    // NossoNumeroRegraPadrao is still 1 here, so this part also proves that correspondent bank 422
    // takes precedence over that flag.
    t.Cedente.ContaBancaria.BancoCorrespondente = QStringLiteral("422");
    t.Cedente.ContaBancaria.UsoBanco.clear();
    // The number carries the current year, not one from the slip, so the expected text has to be
    // built at run time. Two places are needed: 2007 % 100 is 7 and must print as 07.
    const QString ano = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
    // Read after BancoCorrespondente is set, so that the digit comes from the same slip state that
    // Formatar sees.
    const QString digito = t.DigitoNossoNumero();
    x = Formatar("237");
    // Carteira[2] + "/" + year + NossoNumero[8] + Modulo11Variante(NossoNumero) + "-" + D.
    EXPECT_EQ(x.ANossoNumero, QStringLiteral("09/") + ano + QStringLiteral("123456789-") + digito);
    EXPECT_EQ(x.ACarteira, QStringLiteral("09"));
    // With correspondent 422 and UsoBanco cleared above, the bank fills in this text of its own.
    EXPECT_EQ(x.AUsoBanco, QStringLiteral("CIP130"));
}

TEST_F(FormatarBoleto, Bank399UnregisteredOnlyEmptiesTheDocumentKind) {
    Preparar("399");
    // The four other boxes must keep the caller's texts, which shows that the bank leaves them
    // alone instead of writing blanks.
    t.CobrancaRegistrada = 0;
    const TqzTextosBoleto x = Formatar("399");
    EXPECT_EQ(x.AAgenciaCodigoCedente, QStringLiteral("AG"));
    EXPECT_EQ(x.ANossoNumero, QStringLiteral("NN"));
    EXPECT_EQ(x.ACarteira, QStringLiteral("CART"));
    EXPECT_EQ(x.AEspecieDocumento, QString());
    EXPECT_EQ(x.AUsoBanco, QStringLiteral("USO"));
}

TEST_F(FormatarBoleto, DocumentKindTexts) {
    Preparar("104");
    const std::pair<TEspecieDocumento, const char*> caixa[] = {
        {edDuplicataMercantialIndicacao, "DMI"}, {edFatura, "FAT"}, {edTriplicataServico, "TS"}, {edWarrant, ""}};
    for (const auto& [especie, texto] : caixa) {
        t.EspecieDocumento = especie;
        EXPECT_EQ(Formatar("104").AEspecieDocumento, S(texto));
    }
    t.EspecieDocumento = edDuplicataServicoIndicacao;
    EXPECT_EQ(Formatar("347").AEspecieDocumento, QStringLiteral("08"));
    t.EspecieDocumento = edDuplicataMercantialIndicacao;
    // In the table 745 leaves this box alone for edRecibo; a kind it does know replaces the
    // caller's text.
    EXPECT_EQ(Formatar("745").AEspecieDocumento, QStringLiteral("DMI"));
}

TEST(ArquivosBanco, BanksWithoutFilesRefuseWithTheirCodeAndName) {
    // These banks refuse by throwing, unlike those of the next test, which return false. A bank
    // that changes its way of refusing has to move from one list to the other.
    const char* recusam[] = {"001", "004", "021", "033", "212", "246", "275", "347", "356",
                             "399", "409", "422", "453", "479", "604", "643", "745"};
    for (const char* codigo : recusam) {
        SCOPED_TRACE(codigo);
        const auto banco = CriarClasseBanco(S("TqzBanco") + S(codigo));
        // Both refusals end alike, so the shared part is built once, with the name taken from the
        // bank object itself.
        const QString sufixo =
            QStringLiteral(" não está disponível para o banco %1 - %2").arg(S(codigo), banco->GetNomeBanco());
        TqzCobranca cobranca;
        QStringList linhas;
        try {
            banco->GerarRemessa(cobranca, linhas);
            // ADD_FAILURE records the failure and goes on, so LerRetorno and the remaining banks
            // are still checked.
            ADD_FAILURE();
        } catch (const EqzCobranca& e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Geração de arquivo remessa") + sufixo);
        }
        try {
            banco->LerRetorno(cobranca, linhas);
            ADD_FAILURE();
        } catch (const EqzCobranca& e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Processamento de arquivo retorno") + sufixo);
        }
    }
}

TEST(ArquivosBanco, SomeBanksDeclineQuietly) {
    for (const char* codigo : {"224", "237", "329", "457", "707", "748", "756"}) {
        TqzCobranca cobranca;
        // One line is put in beforehand, so that the last check would notice a bank that cleared
        // or extended the list before declining.
        QStringList linhas{QStringLiteral("linha")};
        const auto banco = CriarClasseBanco(S("TqzBanco") + S(codigo));
        EXPECT_FALSE(banco->GerarRemessa(cobranca, linhas)) << codigo;
        EXPECT_FALSE(banco->LerRetorno(cobranca, linhas)) << codigo;
        EXPECT_EQ(linhas, QStringList{QStringLiteral("linha")});
    }
}

TEST(ArquivosBanco, FileBanksUseTheInstalledLayoutsOrAreUnavailable) {
    // ChamarBanco picks between the two texts: this one when the code has no bank class (999),
    // operacaoAusente when the class exists but the operation has no layout installed (653). The
    // code takes the place of %1.
    const QString classeAusente =
        QStringLiteral("Processamento de arquivos remessa / retorno para o banco %1 não está disponível");
    const QString operacaoAusente = QStringLiteral("A geração de arquivo remessa para o banco %1 não está disponível");
    TqzCobranca cobranca;
    QStringList linhas;
    // The same call is used for all three outcomes, so just the bank code and the installed layout
    // make the difference. It appends to linhas, which must still be empty after both refusals for
    // the final comparison to hold.
    const auto gerar = [&](TqzBancoBase& banco) { return banco.GerarRemessa(cobranca, linhas); };
    try {
        ChamarBanco(QStringLiteral("653"), classeAusente, operacaoAusente, gerar);
        ADD_FAILURE();
    } catch (const EqzCobranca& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("A geração de arquivo remessa para o banco 653 não está disponível"));
    }
    try {
        ChamarBanco(QStringLiteral("999"), classeAusente, operacaoAusente, gerar);
        ADD_FAILURE();
    } catch (const EqzCobranca& e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("Processamento de arquivos remessa / retorno para o banco 999 não está disponível"));
    }

    // The first function generates the remittance; the second, for the return file, is left empty.
    // Writing banco.Codigo() proves that the layout receives the bank that was called. This must
    // come after the first block, which needs 653 without a layout.
    RegistrarArquivosBanco(QStringLiteral("653"), {[](const TqzBancoBase& banco, TqzCobranca&, QStringList& remessa) {
                                                       remessa << banco.Codigo();
                                                       return true;
                                                   },
                                                   {}});
    EXPECT_TRUE(ChamarBanco(QStringLiteral("653"), classeAusente, operacaoAusente, gerar));
    EXPECT_EQ(linhas, QStringList{QStringLiteral("653")});
    // The registration is not tied to a local object, so an empty entry replaces it to keep the
    // test layout from serving later tests.
    RegistrarArquivosBanco(QStringLiteral("653"), {});
}
