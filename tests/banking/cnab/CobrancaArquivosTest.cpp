/*
 * Drives whole remittance and return files through TqzCobranca in a temporary folder. For a
 * remittance, slips are added, GerarRemessa writes to NomeArquivo and the bytes are read back; for
 * a return, a file is written first and LerRetorno fills the collection from it. Refusals arrive
 * in two ways, as an EqzCobranca with a message or as a plain false, and the tests fix which one
 * applies, what is left on disk and what state the collection keeps.
 */
#include "tests/banking/cnab/ExemplosCnab.h"

#include "banking/qzErros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace banking;
using namespace cnabteste;

namespace {

// GoogleTest builds a new fixture for each test, so the folder starts empty and a test can compare
// its complete file list.
class CobrancaArquivos : public ComCobranca {
protected:
    QTemporaryDir pasta;
    TqzCobranca cobranca;

    QString Caminho(const QString& ANome) const { return pasta.filePath(ANome); }

    // Returns void because ASSERT_TRUE leaves the function with a bare return. The file is closed
    // when f goes out of scope, so the bytes are on disk before the next step reads them.
    void Gravar(const QString& ANome, const QByteArray& ABytes) const {
        QFile f(Caminho(ANome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
    }

    // A file that cannot be opened reads as empty, so a missing file fails on the size or content
    // compared.
    QByteArray Ler(const QString& ANome) const {
        QFile f(Caminho(ANome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Turns a refusal into its message so it can be compared as text. Only EqzCobranca is caught;
    // another exception type ends the test as a failure.
    QString Erro(const std::function<void()>& AAcao) const {
        try {
            AAcao();
        } catch (const EqzCobranca& e) {
            return e.Mensagem();
        }
        return "no error";
    }

    // A return file of the given lines, each ended with CR LF, in Latin-1.
    void GravarRetorno(const QString& ANome, const QStringList& ALinhas) const {
        Gravar(ANome, (ALinhas.join("\r\n") + "\r\n").toLatin1());
    }
};

TEST_F(CobrancaArquivos, RemittanceIsWrittenWithCrLfInASingleByteCodePage) {
    cobranca.NomeArquivo = Caminho("remessa.rem");
    // Starts from the wrong movement to show that GerarRemessa sets tmRemessa itself.
    cobranca.TipoMovimento = tmRetorno;
    cobranca.Titulos().Add(*Titulo("341"));
    ASSERT_TRUE(cobranca.GerarRemessa());
    EXPECT_EQ(cobranca.TipoMovimento, tmRemessa);
    const QByteArray bytes = Ler("remessa.rem");
    // Header, one detail and trailer, each 400 characters plus CR LF.
    ASSERT_EQ(bytes.size(), 3 * 402);
    for (int linha = 0; linha < 3; ++linha) {
        EXPECT_EQ(bytes.mid(linha * 402 + 400, 2), "\r\n") << linha;
        EXPECT_EQ(bytes.mid(linha * 402, 400).count('\r') + bytes.mid(linha * 402, 400).count('\n'), 0);
    }
    // Accents are folded before writing, so no byte depends on the code page.
    for (char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    // Offset 402 skips the header record; 234 is position 235 of the detail, where the 17 letters
    // of the payer's name begin.
    EXPECT_EQ(bytes.mid(402 + 234, 17), "JOSE DA CONCEICAO");
    // The finished file stands alone in the folder, with no working file beside it.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"remessa.rem"});
}

TEST_F(CobrancaArquivos, TestRemittanceKeepsItsMovement) {
    cobranca.NomeArquivo = Caminho("teste.rem");
    cobranca.TipoMovimento = tmRemessaTeste;
    cobranca.LayoutArquivo = laCNAB240;
    cobranca.Titulos().Add(*Titulo("104"));
    ASSERT_TRUE(cobranca.GerarRemessa());
    EXPECT_EQ(cobranca.TipoMovimento, tmRemessaTeste);
    // Six records of 240 characters plus CR LF, 1452 bytes.
    EXPECT_EQ(Ler("teste.rem").size(), 6 * 242);
}

TEST_F(CobrancaArquivos, SlipWithoutDueOrDocumentDateIsRefusedBeforeWriting) {
    struct Caso {
        const char* banco;
        TLayoutArquivo layout;
        bool semVencimento;
        const char* mensagem;
    };
    for (const Caso& caso : {Caso{"341", laCNAB400, true, "Data de vencimento não informada - "},
                             Caso{"104", laCNAB400, false, "Data do documento não informada - "},
                             Caso{"104", laCNAB240, true, "Data de vencimento não informada - "}}) {
        // A new collection for each case, so no slip or setting carries over.
        TqzCobranca c;
        c.NomeArquivo = Caminho("sem-data.rem");
        c.LayoutArquivo = caso.layout;
        auto t = Titulo(caso.banco);
        t->SeuNumero = "S-77";
        (caso.semVencimento ? t->DataVencimento : t->DataDocumento) = TDateTime();
        // Added only after the date is cleared, because the collection takes the slip as it is at
        // this moment.
        c.Titulos().Add(*t);
        EXPECT_EQ(Erro([&] { c.GerarRemessa(); }),
                  QString(caso.mensagem) + "Nosso número: " + t->NossoNumero + " / Seu número: S-77")
            << caso.banco;
        EXPECT_FALSE(QFile::exists(Caminho("sem-data.rem")));
    }
}

TEST_F(CobrancaArquivos, UnsetFileDateIsToday) {
    cobranca.NomeArquivo = Caminho("hoje.rem");
    cobranca.Titulos().Add(*Titulo("341"));
    cobranca.DataArquivo = TDateTime();
    ASSERT_TRUE(cobranca.GerarRemessa());
    // Compared in whole days, since the time of day may differ between the two calls.
    EXPECT_EQ(cobranca.DataArquivo.DiasInteiros(), TDateTime::Hoje().DiasInteiros());
    // An unset date written as it stands would show up as 301299 in the file date at positions 95
    // to 100.
    EXPECT_NE(Ler("hoje.rem").mid(94, 6), "301299");
}

TEST_F(CobrancaArquivos, FailedRemittanceLeavesThePreviousFileUntouched) {
    Gravar("remessa.rem", "anterior");
    cobranca.NomeArquivo = Caminho("remessa.rem");
    cobranca.Titulos().Add(*Titulo("341"));
    // The first slip decides the bank of the file, so this second one is the slip refused.
    auto outro = Titulo("237");
    cobranca.Titulos().Add(*outro);
    EXPECT_EQ(Erro([&] { cobranca.GerarRemessa(); }), "Titulo não pertence ao banco 341 - Banco Itaú S.A.");
    EXPECT_EQ(Ler("remessa.rem"), "anterior");
    // A failed run leaves no partial file behind either.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"remessa.rem"});

    // The mixed slips have to go first, or the bank check would refuse again before the path is
    // tried.
    cobranca.Titulos().Clear();
    cobranca.Titulos().Add(*Titulo("341"));
    // The folder does not exist, so the file cannot be created. Only the start of the message is
    // compared.
    cobranca.NomeArquivo = Caminho("nao-existe/remessa.rem");
    EXPECT_TRUE(
        Erro([&] { cobranca.GerarRemessa(); }).startsWith("Não foi possível gravar o arquivo " + cobranca.NomeArquivo));
}

TEST_F(CobrancaArquivos, RemittanceRefusalsOfTheCollectionAndTheBanks) {
    cobranca.NomeArquivo = Caminho("r.rem");
    EXPECT_EQ(Erro([&] { cobranca.GerarRemessa(); }),
              "Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
    // A bank with no file processing throws, while bank 237 and the unsupported layout below only
    // answer false.
    cobranca.Titulos().Add(*Titulo("999"));
    EXPECT_EQ(Erro([&] { cobranca.GerarRemessa(); }),
              "Processamento de arquivos remessa / retorno para o banco 999 não está disponível");
    cobranca.Titulos().Clear();
    cobranca.Titulos().Add(*Titulo("237"));
    EXPECT_FALSE(cobranca.GerarRemessa());
    cobranca.Titulos().Clear();
    cobranca.Titulos().Add(*Titulo("104"));
    cobranca.LayoutArquivo = laOutro;
    EXPECT_FALSE(cobranca.GerarRemessa());
    // None of the four refusals created a file.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

// A 400-character return header with the bank code at position 77, the file date at 95 and the
// file number at 109, which is read as 42.
QString Cabecalho400(const QString& ABanco) {
    return Registro(400,
                    {{1, "02RETORNO01COBRANCA"}, {47, "FRIGORIFICO"}, {77, ABanco}, {95, "150524"}, {109, "00042"}});
}

TEST_F(CobrancaArquivos, ReturnFileIsRecognisedAndReadThroughItsBank) {
    // UTF-8 with a byte-order mark and LF line ends; a Windows-1252 file without one.
    const QString detalhe =
        Registro(400, {{1, "1"}, {109, "06"}, {153, "0000000012345"}, {296, "200424"}, {325, "JOSÉ"}});
    const QString trailer = Registro(400, {{1, "9"}});
    // No line end follows the trailer, so the last line must count without one.
    Gravar("utf8.ret", "\xEF\xBB\xBF" + (QStringList{Cabecalho400("341"), detalhe, trailer}.join('\n')).toUtf8());
    // Latin-1 and Windows-1252 share the byte for É, so toLatin1 yields the same bytes.
    Gravar("cp1252.ret", (QStringList{Cabecalho400("341"), detalhe, trailer}.join("\r\n") + "\r\n").toLatin1());
    for (const char* nome : {"utf8.ret", "cp1252.ret"}) {
        TqzCobranca c;
        c.NomeArquivo = Caminho(nome);
        // Layout and movement start wrong on purpose: both must come from the file.
        c.LayoutArquivo = laOutro;
        c.TipoMovimento = tmRemessa;
        ASSERT_TRUE(c.LerRetorno()) << nome;
        EXPECT_EQ(c.LayoutArquivo, laCNAB400);
        EXPECT_EQ(c.TipoMovimento, tmRetorno);
        EXPECT_EQ(c.NumeroArquivo, 42);
        ASSERT_EQ(c.Titulos().Count(), 1);
        // The 13 digits 0000000012345 carry two implied decimals.
        EXPECT_EQ(c.Titulos()[0].ValorDocumento, Currency::FromDouble(123.45));
        // The name keeps the blanks of its 30-character field; it is not trimmed.
        EXPECT_EQ(c.Titulos()[0].Sacado.Nome, E("JOSÉ", 30));
    }
}

TEST_F(CobrancaArquivos, ReturnFileRefusals) {
    // Position 143 holds 1, the CNAB240 mark of a remittance, so the width is recognised but the
    // file is refused as a return.
    const QString h240 = Registro(240, {{1, "104"}, {143, "1"}});
    const QString trailer = Registro(400, {{1, "9"}});
    struct Caso {
        QStringList linhas;
        QString mensagem;  // %1: the path
        TLayoutArquivo layout;
    };
    // Each case has three lines, enough to get past the length check. The last field is the layout
    // left in the collection after the refusal: the width is recognised before the bank is looked
    // up, and 399 characters match neither layout.
    const Caso casos[] = {
        {{h240, h240, h240}, "%1 não é um arquivo de retorno de cobrança com layout CNAB240", laCNAB240},
        {{Registro(400, {{1, "01REMESSA01"}}), trailer, trailer},
         "%1 não é um arquivo de retorno de cobrança com layout CNAB400",
         laCNAB400},
        {{QString(399, u' '), trailer, trailer},
         "%1 não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400",
         laOutro},
        {{Cabecalho400(" 41"), trailer, trailer},
         "Processamento de arquivos remessa / retorno para o banco  41 não está disponível",
         laCNAB400},
        {{Cabecalho400("999"), trailer, trailer},
         "Processamento de arquivos remessa / retorno para o banco 999 não está disponível",
         laCNAB400},
        {{Cabecalho400("001"), trailer, trailer},
         "Processamento de arquivo retorno não está disponível para o banco 001 - Banco do Brasil SA",
         laCNAB400},
    };
    for (const Caso& caso : casos) {
        GravarRetorno("r.ret", caso.linhas);
        TqzCobranca c;
        c.NomeArquivo = Caminho("r.ret");
        // An old slip that must be gone afterwards: the collection is emptied even when reading
        // fails.
        c.Titulos().Add(TqzTitulo());
        EXPECT_EQ(Erro([&] { c.LerRetorno(); }), QString(caso.mensagem).replace("%1", c.NomeArquivo));
        EXPECT_EQ(c.LayoutArquivo, caso.layout) << caso.mensagem.toStdString();
        EXPECT_EQ(c.Titulos().Count(), 0);
    }
}

TEST_F(CobrancaArquivos, ReturnFileAnswersFalseWhenTooShortOrDeclined) {
    cobranca.NomeArquivo = Caminho("falta.ret");
    // A missing file throws, unlike a short one, which answers false.
    EXPECT_EQ(Erro([&] { cobranca.LerRetorno(); }), "O arquivo " + cobranca.NomeArquivo + " não foi localizado");

    GravarRetorno("curto.ret", {Cabecalho400("341"), Registro(400, {{1, "9"}})});
    cobranca.NomeArquivo = Caminho("curto.ret");
    // Set against the 400-character file on purpose: with only two lines the reading stops before
    // the layout is recognised, so this value stays, though the slips are cleared.
    cobranca.LayoutArquivo = laCNAB240;
    cobranca.Titulos().Add(TqzTitulo());
    EXPECT_FALSE(cobranca.LerRetorno());
    EXPECT_EQ(cobranca.Titulos().Count(), 0);
    EXPECT_EQ(cobranca.LayoutArquivo, laCNAB240);

    // Bank 237 declines return files quietly: the collection passes the refusal on.
    GravarRetorno("237.ret", {Cabecalho400("237"), Registro(400, {{1, "1"}}), Registro(400, {{1, "9"}})});
    cobranca.NomeArquivo = Caminho("237.ret");
    EXPECT_FALSE(cobranca.LerRetorno());
    EXPECT_EQ(cobranca.Titulos().Count(), 0);
}

}  // namespace
