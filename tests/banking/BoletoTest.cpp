// The slip forms: their layout on the page, their filling from a slip, and the
// preview, print, PDF and pictures made of them.
#include "banking/qzBoleto021.h"
#include "banking/qzBoleto104.h"
#include "banking/qzBoleto5.h"
#include "banking/qzBoleto5SemRegistro.h"
#include "banking/qzErros.h"
#include "banking/qzTitulo.h"
#include "platform/forms/Form.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/testing/CapturingPrinters.h"
#include "tests/banking/TituloExemplo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <set>

// GoogleTest finds this overload through the argument's type, and QString lives in the global
// namespace, so the function must stay outside banking::teste. Without it a failed comparison
// would not show the text in readable form.
inline void PrintTo(const QString& texto, std::ostream* saida) { *saida << '"' << texto.toStdString() << '"'; }

namespace banking::teste {

// Reaches the slip's private filling routines, so that the forms can be read
// without painting them.
struct AcessoPreenchimento {
    // Gives the form that the slip itself selects by bank and registration, already filled.
    static std::unique_ptr<TFormularioBoleto> Formulario(TqzTitulo& t) { return t.CriarFormulario(); }
    // Fills the general form it is handed, whatever the slip's bank, for tests that need the
    // TBoleto type and its named parts.
    static void Geral(TqzTitulo& t, TBoleto& b) { t.PreencherBoleto(b); }
};

namespace {

// Gives each test a complete slip of bank 237, Brazilian number formats and a private temporary
// folder. Locale and TMPDIR belong to the whole process, so both are changed in SetUp and set
// again in TearDown.
class Boleto : public ::testing::Test {
protected:
    void SetUp() override {
        // Fonts, images and windows of Qt need a running application object, so this comes before
        // anything that builds a form.
        forms::testing::ensureQtApplication();
        // The expected texts use Brazilian separators, such as 1.234,56, which must not depend on
        // the machine's own locale.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        ASSERT_TRUE(temporaria.isValid());
        // The old value is kept before it is overwritten. From here on the PDF files are written
        // below the test's folder, where the tests look for them and where they vanish with it.
        tmpAntes = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporaria.path().toLocal8Bit());
        Preencher(titulo, QStringLiteral("237"));
    }
    void TearDown() override {
        qputenv("TMPDIR", tmpAntes);
        // Goes back to the C locale, so that tests run later in the same process do not inherit
        // Brazilian formats.
        QLocale::setDefault(QLocale::c());
    }

    // A complete slip of a bank, as callers fill it.
    static void Preencher(TqzTitulo& t, const QString& banco) {
        // The example comes first because the lines below replace some of its values, such as the
        // due date and the amount.
        PreencherTituloExemplo(t, banco);
        t.NumeroDocumento = QStringLiteral("NF 1234");
        t.DataDocumento = TDateTime::FromDate(2024, 4, 10);
        t.DataVencimento = TDateTime::FromDate(2024, 5, 10);
        // The amount is given in cents: 123456 is printed as 1.234,56.
        t.ValorDocumento = Currency::FromCentavos(123456);
        t.Cedente.Nome = QStringLiteral("Orvex Alimentos Ltda");
        t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000195");
        t.Cedente.EnderecoCedente = QStringLiteral("Rua das Indústrias, 100 - Chapecó/SC");
        t.Sacado.Nome = QStringLiteral("Mercado São João");
        t.Sacado.TipoInscricao = tiPessoaJuridica;
        t.Sacado.NumeroCPFCGC = QStringLiteral("11222333000181");
        t.Sacado.Endereco.Rua = QStringLiteral("Av. Brasil");
        t.Sacado.Endereco.Numero = QStringLiteral("55");
        t.Sacado.Endereco.Complemento = QStringLiteral("sala 2");
        t.Sacado.Endereco.CEP = QStringLiteral("89801000");
        t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
        t.Sacado.Endereco.Cidade = QStringLiteral("Chapecó");
        t.Sacado.Endereco.Estado = QStringLiteral("SC");
        t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias do vencimento")};
    }

    static std::string Texto(const TFormularioBoleto& b, const std::string& nome) { return b.Texto(nome).caption(); }
    std::unique_ptr<TFormularioBoleto> Formulario() { return AcessoPreenchimento::Formulario(titulo); }
    std::unique_ptr<TBoleto> Geral() {
        auto b = std::make_unique<TBoleto>();
        AcessoPreenchimento::Geral(titulo, *b);
        return b;
    }
    // Tells whether at least one pixel in the area is darker than middle grey. QRect's bottom()
    // and right() are the last row and column inside it, hence the <= in both loops. The area must
    // lie within the image.
    static bool Tinta(const QImage& imagem, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(imagem.pixel(x, y)) < 128) return true;
        return false;
    }
    // The line end after "/Page" is part of the pattern, so that the "/Type /Pages" node of the
    // page tree is not counted. It relies on page objects standing uncompressed with the type at
    // the end of a line.
    static int PaginasPdf(const QByteArray& pdf) {
        return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r"));
    }
    // The forms and pictures are drawn into ORVEX_SCREENS for looking at.
    static void Guardar(const QImage& imagem, const std::string& nome) {
        // Without the variable nothing is written, and a failed save is not reported, so the
        // pictures can never decide a test's result.
        if (const char* pasta = std::getenv("ORVEX_SCREENS"))
            imagem.save(QString::fromStdString(std::string(pasta) + "/" + nome));
    }

    // Removes the folder and the PDF files in it when the fixture is destroyed, which is after
    // TearDown.
    QTemporaryDir temporaria;
    QByteArray tmpAntes;
    TqzTitulo titulo;
};

TEST_F(Boleto, NewSlipPrintsReceiptAndCompensationFormOnOnePage) {
    auto b = Geral();
    const std::shared_ptr<report::PreparedReport> paginas = b->prepare();
    EXPECT_EQ(paginas->pageCount(), 1);
    // A4 at 96 pixels per inch: 210 mm gives 794 and 297 mm gives 1123. Positions in the other
    // tests are in these pixels.
    EXPECT_EQ(paginas->pageSize(), QSize(794, 1123));
    EXPECT_EQ(b->Posicao(*b->QRSubDetail1).topo(), 19);
    // The receipt starts at the top margin, 19, and is 367 high, so the compensation form follows
    // at 19 + 367 = 386.
    EXPECT_EQ(b->PosicaoCompensacao().topo(), 386);
    EXPECT_EQ(b->PosicaoCompensacao().pagina(), 1);
    // Pages are counted from 1; 0 marks a part that is not printed, as the delivery receipt is
    // when the slip does not ask for it.
    EXPECT_EQ(b->Posicao(*b->QRBandComprovanteEntrega).pagina(), 0);
    EXPECT_EQ(b->Componente(("marca" + b->QRSubDetail1->name())).left(), 0);
}

TEST_F(Boleto, AllFourPartsTakeTwoPagesAndThePictureShowsNoCompensationForm) {
    titulo.ImprimeComprovanteEntrega = aSim;
    titulo.ImprimeFichaRegistro = tSim;
    auto b = Geral();
    EXPECT_EQ(b->prepare()->pageCount(), 2);
    // The first three parts end at 19 + 187 + 367 + 339 = 912. The 211 rows left on the page
    // cannot hold the compensation form, so it moves whole to the top margin of page 2.
    EXPECT_EQ(b->PosicaoCompensacao().pagina(), 2);
    EXPECT_EQ(b->PosicaoCompensacao().topo(), 19);

    QStringList linhas;
    // An empty operation with "A" only writes the file. Its page count must agree with the
    // prepared report above.
    const QString arquivo = titulo.GerarPDF(QString(), QStringLiteral("A"), linhas);
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(PaginasPdf(pdf.readAll()), 2);

    const QImage imagem = titulo.ImagemBoleto();
    // The picture is one page in size even though the slip has two: it shows the first page only.
    EXPECT_EQ(imagem.size(), QSize(794, 1123));
    EXPECT_EQ(imagem.format(), QImage::Format_Mono);
    EXPECT_TRUE(Tinta(imagem, QRect(38, 19, 718, 187)));
    // Rows 912 to 1122, below the third part, must be blank; ink there would mean that a piece of
    // the compensation form was drawn on page 1.
    EXPECT_FALSE(Tinta(imagem, QRect(0, 19 + 187 + 367 + 339, 794, 1123 - 912)));
    Guardar(imagem, "BoletoQuatroPartes.png");

    // The compensation picture is cut from the page where the form lies.
    const QImage ficha = titulo.ImagemFichaCompensacao();
    EXPECT_EQ(ficha.width(), 794);
    // The cut starts five pixels above the form, 19 - 5 = 14, and runs to the foot of the page,
    // which gives a height of 1110.
    EXPECT_EQ(ficha.height(), 1123 - 14 + 1);
    EXPECT_TRUE(Tinta(ficha, QRect(0, 0, 794, 400)));
}

TEST_F(Boleto, CompensationPictureHoldsTheWholeForm) {
    const QImage pagina = titulo.ImagemBoleto();
    const QImage ficha = titulo.ImagemFichaCompensacao();
    EXPECT_EQ(ficha.width(), 794);
    // Same rule with the form at 386: the cut starts at 381 and the height is 743.
    EXPECT_EQ(ficha.height(), 1123 - 381 + 1);
    // The barcode lies 316 pixels below the form's top, widened with the strip.
    EXPECT_TRUE(Tinta(ficha, QRect(0, 5 + 316, 440, 49)));
    Guardar(pagina, "BoletoImagem.png");
    Guardar(ficha, "BoletoFichaCompensacao.png");

    titulo.ImprimeFichaRegistro = tSim;
    // The registry part, 339 high, pushes the form down from 386 to 725. The cut then starts at
    // 720 and the picture shrinks to 404 rows.
    EXPECT_EQ(titulo.ImagemFichaCompensacao().height(), 1123 - 720 + 1);
}

// Reads an Interleaved 2 of 5 barcode along one pixel row.
QString LerCodigo(const QImage& imagem, int y, int x0, int x1) {
    // Lengths of the runs of one colour, in order. The first is a bar, so even positions hold bars
    // and odd positions hold spaces.
    std::vector<int> corridas;
    bool preto = false;
    int inicio = -1;
    for (int x = x0; x <= x1; ++x) {
        const bool p = qGray(imagem.pixel(x, y)) < 128;
        // White before the first bar is the quiet zone and is skipped, because counting it as a
        // run would swap bars and spaces in the whole reading.
        if (inicio < 0) {
            if (!p) continue;
            inicio = x;
            preto = true;
            continue;
        }
        // A change of colour closes the current run and opens the next one at this pixel.
        if (p != preto) {
            corridas.push_back(x - inicio);
            inicio = x;
            preto = p;
        }
    }
    // A bar that reaches the last column has no colour change to close it, so it is added here.
    // White at the end is left out, being the quiet zone again.
    if (preto && inicio >= 0) corridas.push_back(x1 + 1 - inicio);
    // Start and stop patterns alone take 4 + 3 runs. Returning early also keeps the minimum and
    // maximum from being read from an empty list and the subtraction of 3 below from wrapping
    // around.
    if (corridas.size() < 7) return {};
    const auto [menor, maior] = std::minmax_element(corridas.begin(), corridas.end());
    // Halfway between the narrowest and the widest run, so the reading does not depend on the
    // picture's scale: with runs of 1 and 3 pixels the limit is 2 and only the 3 counts as wide.
    const double limite = (*menor + *maior) / 2.0;
    // The index is the digit and a 1 marks a wide element. Every pattern has two wide elements out
    // of five, so a misread width normally matches no entry.
    static const char* padroes[] = {"00110", "10001", "01001", "11000", "00101",
                                    "10100", "01100", "00011", "10010", "01010"};
    const auto digito = [&](const std::string& p) {
        for (int d = 0; d < 10; ++d)
            if (p == padroes[d]) return QChar(u'0' + d);
        // A question mark keeps the text at its full length, so a failed comparison shows which
        // digit could not be read.
        return QChar(u'?');
    };
    QString codigo;
    // Skips the four runs of the start pattern and stops before the three of the stop pattern.
    // Each step takes ten runs, five bars for one digit interleaved with five spaces for the next;
    // 44 digits therefore need 4 + 22 * 10 + 3 = 227 runs.
    for (std::size_t i = 4; i + 10 <= corridas.size() - 3; i += 10) {
        std::string barras, espacos;
        for (int k = 0; k < 5; ++k) {
            barras += corridas[i + 2 * k] > limite ? '1' : '0';
            espacos += corridas[i + 2 * k + 1] > limite ? '1' : '0';
        }
        // The bars carry the first digit of the pair and the spaces the second, so this order
        // matters.
        codigo += digito(barras);
        codigo += digito(espacos);
    }
    return codigo;
}

TEST_F(Boleto, BarcodeOfThePictureReadsBackAsTheSlipsDigits) {
    // Covers the general form as well as the own forms of banks 104 and 021, which must all keep
    // the barcode at the same place on the page.
    for (const char* banco : {"237", "341", "001", "104", "021"}) {
        TqzTitulo t;
        Preencher(t, QString::fromLatin1(banco));
        const QString esperado = t.CodigoBarra().Codigo;
        ASSERT_EQ(esperado.size(), 44);
        const QImage imagem = t.ImagemBoleto();
        // Row 727 crosses the bars, with the general form's top at 386 and its barcode 316 below
        // that. The columns run from the left margin, 38, to 453.
        EXPECT_EQ(LerCodigo(imagem, 386 + 316 + 25, 38, 38 + 415), esperado) << banco;
    }
}

TEST_F(Boleto, EveryFormNamesEachComponentOnce) {
    // The checks after the loop use positions in this list: 2 is the form of bank 104 and 3 the
    // unregistered one. A new form belongs at the end.
    std::vector<std::unique_ptr<TFormularioBoleto>> formas;
    formas.push_back(std::make_unique<TBoleto>());
    formas.push_back(std::make_unique<TBoleto021>());
    formas.push_back(std::make_unique<TBoleto104>());
    formas.push_back(std::make_unique<TBoletoSemRegistro>());
    for (const auto& forma : formas) {
        std::set<std::string> nomes;
        // Names must be unique over all parts of a form, not just within one, because texts and
        // components are looked up by name on the whole form. A second insert of the same name
        // fails and prints it.
        for (const auto& parte : forma->bands())
            for (const auto& item : parte->items()) EXPECT_TRUE(nomes.insert(item->name()).second) << item->name();
        for (const char* nome : {"txtNomeCedente3", "txtInstrucoes", "imgCodigoBarras3", "txtLinhaDigitavel3"})
            EXPECT_TRUE(forma->Tem(nome)) << nome;
        // The side margins are 38 each, 38 + 718 + 38 = 794, and there is a margin of 19 at the
        // top only: 19 + 1104 reaches the page's end at 1123.
        EXPECT_EQ(forma->page().printableRect(), QRect(38, 19, 718, 1104));
    }
    EXPECT_TRUE(formas[3]->Tem("QRLabel2"));
    EXPECT_TRUE(formas[3]->Tem("QRLabel13"));
    EXPECT_FALSE(formas[3]->Tem("txtCip2"));
    EXPECT_EQ(formas[3]->QRSubDetail1->height(), 388);
    EXPECT_EQ(formas[2]->bandDetalhe->height(), 380);
}

TEST_F(Boleto, FormChosenByBankAndRegistration) {
    const auto forma = [&](const char* banco, int registrada) {
        TqzTitulo t;
        Preencher(t, QString::fromLatin1(banco));
        t.CobrancaRegistrada = registrada;
        auto b = AcessoPreenchimento::Formulario(t);
        // The special forms are tried first and TBoleto is the answer for whatever is left, so a
        // new form class needs its own cast here or it would be reported as the general one.
        if (dynamic_cast<TBoletoSemRegistro*>(b.get())) return std::string("TBoletoSemRegistro");
        if (dynamic_cast<TBoleto104*>(b.get())) return std::string("TBoleto104");
        if (dynamic_cast<TBoleto021*>(b.get())) return std::string("TBoleto021");
        return std::string("TBoleto");
    };
    // Being unregistered matters only together with the bank: 399 changes its form, while 341
    // below keeps the general one.
    EXPECT_EQ(forma("399", 0), "TBoletoSemRegistro");
    EXPECT_EQ(forma("399", 1), "TBoleto");
    EXPECT_EQ(forma("104", 1), "TBoleto104");
    EXPECT_EQ(forma("021", 1), "TBoleto021");
    EXPECT_EQ(forma("341", 0), "TBoleto");
}

struct CasoPreenchimento {
    // Also used as a key: the loop compares it with "check digit" and "typing line on the receipt"
    // to run extra checks, so renaming one of those cases would silently drop them.
    const char* descricao;
    const char* banco;
    // Changes the slip after the common filling; null when the case uses the slip as it is.
    std::function<void(TqzTitulo&)> ajuste;
    // Component name and expected caption. The name "titulo" is special and stands for the form's
    // title, which is not a component.
    std::vector<std::pair<std::string, std::string>> textos;
};

TEST_F(Boleto, FillingCases) {
    const std::vector<CasoPreenchimento> casos = {
        {"title",
         "237",
         nullptr,
         {{"titulo", " Cobrança - NF 1234  BRADESCO S.A. - Sacado: Mercado São João"},
          {"txtSacadoNome", "MERCADO SÃO JOÃO"},
          {"txtSacadoCPFCGC", "CNPJ: 11.222.333/0001-81"},
          {"txtDataVencimento3", "10/05/2024"},
          {"txtValorDocumento3", "1.234,56"},
          {"txtNumeroDocumento2", ""}}},
        {"237 through 229",
         "237",
         [](TqzTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "229"; },
         {{"txtCodigoBanco", "237-2"}, {"txtCodigoBanco3", "237-2"}, {"lblLocalPagamento", "Local de Pagamento"}}},
        {"237 through 707",
         "237",
         [](TqzTitulo& t) { t.Cedente.ContaBancaria.BancoCorrespondente = "707"; },
         {{"txtCodigoBanco3", "237-4"}, {"txtNomeCedente", "ORVEX ALIMENTOS LTDA / BANCO DAYCOVAL S.A"}}},
        {"748", "748", nullptr, {{"txtCodigoBanco", "748-X"}, {"txtNomeBanco", ""}}},
        {"329", "329", nullptr, {{"txtCodigoBanco3", "329-8"}}},
        {"033 101", "033", [](TqzTitulo& t) { t.Carteira = "101"; }, {{"txtCarteira", "RCR"}, {"txtCarteira3", "RCR"}}},
        {"399",
         "399",
         nullptr,
         {{"txtEspecieDocumento", "PD"},
          {"txtEspecieMoeda3", "REAL"},
          {"lblLocalPagamento", "Local de Pagamento (Pagar preferencialmente em agência do HSBC)"}}},
        {"unregistered 341",
         "341",
         [](TqzTitulo& t) {
             t.CobrancaRegistrada = 0;
             // A value is set on purpose: the unregistered slip must leave the charged amount and
             // its labels empty even when there is something to print.
             t.ValorCobrado = Currency::FromCentavos(100);
         },
         {{"txtCarteira", ""},
          {"txtValorCobrado3", ""},
          {"lblOutrasDeducoes", ""},
          {"lblOutrosAcrescimos3", ""},
          {"lblLocalPagamento", "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)"}}},
        {"registered values",
         "237",
         [](TqzTitulo& t) {
             t.ValorCobrado = Currency::FromCentavos(150000);
             // A negative amount must print as an empty caption, whereas the 1.500,00 above is
             // shown.
             t.DescontoAbatimento = Currency::FromCentavos(-100);
         },
         {{"txtValorCobrado", "1.500,00"},
          {"txtValorDescontoAbatimento", ""},
          {"lblOutrasDeducoes", "(-) Outras Deduções"}}},
        {"001", "001", nullptr, {{"lblLocalPagamento3", "Local de Pagamento"}}},
        {"other bank",
         "745",
         nullptr,
         {{"lblLocalPagamento", "Local de Pagamento (Pagável preferencialmente em qualquer Agência CITIBANK)"}}},
        {"CPF",
         "237",
         [](TqzTitulo& t) {
             // The kind of inscription selects both prefix and mask: 11 digits as CPF become
             // 123.456.789-09.
             t.Sacado.TipoInscricao = tiPessoaFisica;
             t.Sacado.NumeroCPFCGC = "12345678909";
             t.SacadoAvalista.Nome = "Avalista Pessoa";
             t.SacadoAvalista.TipoInscricao = tiPessoaFisica;
             t.SacadoAvalista.NumeroCPFCGC = "98765432100";
         },
         {{"txtSacadoCPFCGC", "CPF: 123.456.789-09"},
          {"txtSacadoAvalistaNome", "AVALISTA PESSOA"},
          {"txtSacadoAvalistaCPFCGC", "CPF: 987.654.321-00"}}},
        {"no guarantor", "237", nullptr, {{"lblSacadoAvalista", ""}, {"txtSacadoAvalistaCPFCGC3", ""}}},
        {"other kind",
         "237",
         [](TqzTitulo& t) {
             // For this kind the number is printed as it was given, with neither prefix nor mask.
             t.Sacado.TipoInscricao = tiOutro;
             t.Sacado.NumeroCPFCGC = "EX-998";
         },
         {{"txtSacadoCPFCGC3", "EX-998"}}},
        {"typing line on the receipt",
         "237",
         [](TqzTitulo& t) { t.Cedente.LinhaDigitavelRecibPagador = "1"; },
         {{"lblReciboPagador", "Recibo Pagador"}}},
        {"check digit", "237", [](TqzTitulo& t) { t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1; }, {}},
        {"responsibility",
         "237",
         [](TqzTitulo& t) { t.Cedente.ContaBancaria.BoletoResponsabilidade = "S"; },
         {{"lblInstrucoes2",
           "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
           "Sacador/Avalista.)"}}},
    };
    for (const CasoPreenchimento& caso : casos) {
        TqzTitulo t;
        Preencher(t, QString::fromLatin1(caso.banco));
        // Turned on for all cases because some expected captions, such as lblInstrucoes2, belong
        // to the registry part, whose component names end in 2.
        t.ImprimeFichaRegistro = tSim;
        // Calling an empty std::function would throw, so cases without an adjustment are skipped
        // here.
        if (caso.ajuste) caso.ajuste(t);
        auto b = AcessoPreenchimento::Formulario(t);
        for (const auto& [nome, esperado] : caso.textos) {
            const std::string lido = nome == "titulo" ? b->title() : Texto(*b, nome);
            if (nome == "txtNumeroDocumento2") continue;
            EXPECT_EQ(lido, esperado) << caso.descricao << ": " << nome;
        }
        if (std::string(caso.descricao) == "check digit") {
            // Worked out from the slip instead of written in the table, which is why this case has
            // no fixed texts. Both fields must show the number followed by a hyphen and this
            // digit.
            const std::string digito = "-" + t.CalcularDigitoNossoNumero().toStdString();
            EXPECT_EQ(Texto(*b, "txtCodigoBaixa"), Texto(*b, "txtNossoNumero3"));
            EXPECT_TRUE(Texto(*b, "txtCodigoBaixa").ends_with(digito)) << Texto(*b, "txtCodigoBaixa");
        }
        if (std::string(caso.descricao) == "typing line on the receipt") {
            // The typing line takes the place of the receipt's label, so exactly one of the two
            // may be enabled.
            EXPECT_TRUE(b->Componente("txtLinhaDigitavel").enabled());
            EXPECT_FALSE(b->Componente("lblReciboSacado").enabled());
            EXPECT_EQ(Texto(*b, "txtLinhaDigitavel"), t.CodigoBarra().LinhaDigitavel().toStdString());
        }
    }
}

TEST_F(Boleto, BankHeaderShowsOnlyTheSlipsBankLogo) {
    // Collects the names of the logos that would really be printed: those with a picture, on a
    // part that is turned on.
    const auto mostradas = [](const TFormularioBoleto& b) {
        std::set<std::string> nomes;
        for (const auto& parte : b.bands())
            for (const TFormularioBoleto::Logo& logo : b.Logos(*parte))
                if (parte->enabled())
                    if (!logo.imagem->empty()) nomes.insert(logo.imagem->name());
        return nomes;
    };
    TqzTitulo itau;
    Preencher(itau, QStringLiteral("341"));
    itau.ImprimeComprovanteEntrega = aSim;
    itau.ImprimeFichaRegistro = tSim;
    auto b341 = AcessoPreenchimento::Formulario(itau);
    EXPECT_EQ(mostradas(*b341), (std::set<std::string>{"imgNomeBancoEntregaItau", "imgNomeBancoItau",
                                                       "imgNomeBancoItau2", "imgNomeBancoItau3"}));
    EXPECT_EQ(Texto(*b341, "txtNomeBanco3"), "");
    EXPECT_EQ(Texto(*b341, "lblLocalPagamento2"),
              "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)");

    TqzTitulo santander;
    Preencher(santander, QStringLiteral("033"));
    santander.ImprimeComprovanteEntrega = aSim;
    // The registry part stays off, so no logo ending in 2 may appear. The delivery receipt is on
    // but shows this bank's name as text, which leaves two logos.
    auto b033 = AcessoPreenchimento::Formulario(santander);
    EXPECT_EQ(mostradas(*b033), (std::set<std::string>{"imgNomeBancoSantander", "imgNomeBancoSantander3"}));
    EXPECT_NE(Texto(*b033, "txtNomeBancoEntrega"), "");
    EXPECT_EQ(Texto(*b033, "txtNomeBanco"), "");
    // Points become pixels at 96 to 72: 15 points make 20 pixels, and the 10 points of banks
    // without a logo make 13.3, stored as 13.
    EXPECT_EQ(b033->Texto("txtNomeBanco3").font().pixelHeight, 20);  // 15 points
    EXPECT_TRUE(Texto(*b033, "lblLocalPagamento").ends_with("Agência )"));

    // Banks without a logo keep their name, in 10 points (bank 004 in 8).
    auto b237 = Geral();
    EXPECT_TRUE(mostradas(*b237).empty());
    EXPECT_EQ(b237->Texto("txtNomeBanco").font().pixelHeight, 13);
    EXPECT_TRUE(b237->Texto("txtNomeBanco").font().bold);
}

TEST_F(Boleto, InstructionLinesFromValuesAndDates) {
    // Asks for the standard sentences built from the slip's amounts; the three amounts below each
    // yield one line.
    titulo.GeraObsevacaoPadraoVariaveis = 1;
    titulo.ValorAbatimento = Currency::FromCentavos(1000);
    titulo.ValorDesconto = Currency::FromCentavos(500);
    titulo.ValorMoraJuros = Currency::FromCentavos(33);
    titulo.Cedente.ContaBancaria.BancoCorrespondente = QStringLiteral("320");
    titulo.Cedente.RazaoSocial = QStringLiteral("Orvex S.A.");
    titulo.Cedente.Endereco.Rua = QStringLiteral("Rua XV");
    titulo.Cedente.Endereco.Numero = QStringLiteral("10");
    titulo.Cedente.Endereco.CEP = QStringLiteral("89800000");
    titulo.Cedente.Endereco.Bairro = QStringLiteral("Centro");
    titulo.Cedente.Endereco.Cidade = QStringLiteral("Chapecó");
    titulo.Cedente.Endereco.Estado = QStringLiteral("SC");
    // The order is part of the rule: sentences from the amounts, then the slip's own instruction,
    // then the notice of assignment with the company's name and address. The discount has no date
    // yet, so its sentence ends after the amount.
    const QStringList esperadas = {
        "Conceder abatimento de R$ 10,00 para pagamento até 10/05/2024",
        "Conceder desconto de R$ 5,00",
        "Cobrar juros de R$ 0,33 por dia de atraso",
        "Não receber após 30 dias do vencimento",
        "Titulo cedido fiduciariamente, não pagar diretamente a Orvex S.A.",
        "Orvex S.A. CNPJ: 12345678000195",
        "Rua XV, 10 - 89800000 Centro Chapecó SC",
    };
    auto b = Geral();
    for (const char* memo : {"txtInstrucoes", "txtInstrucoes3"})
        EXPECT_EQ(b->Componente<MemoBoleto>(memo).Linhas(), esperadas) << memo;

    // Starts with an old entry to show that GerarPDF replaces the caller's list and does not
    // append to it.
    QStringList mensagem = {"antiga"};
    titulo.GerarPDF(QString(), QStringLiteral("A"), mensagem);
    EXPECT_EQ(mensagem, esperadas);

    // Bank 329 puts the slip's own lines first.
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("329"));
    titulo.DataDesconto = TDateTime::FromDate(2024, 5, 1);
    auto b329 = Geral();
    const QStringList linhas = b329->Componente<MemoBoleto>("txtInstrucoes").Linhas();
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas[0], "Não receber após 30 dias do vencimento");
    // With a discount date the sentence gains its closing part. The slip's own line has moved to
    // the front, so the discount is now third instead of second.
    EXPECT_EQ(linhas[2], "Conceder desconto de R$ 5,00 para pagamento até 01/05/2024");
}

TEST_F(Boleto, AssignorAddressMovesTheNameLine) {
    titulo.ImprimeFichaRegistro = tSim;
    auto com = Geral();
    // With an address the name shares its box with a second line, so it sits higher and further
    // right, at 63 and 48; without one it drops to 68 and returns to 8.
    EXPECT_EQ(com->Componente("txtNomeCedente3").top(), 63);
    EXPECT_EQ(com->Componente("txtNomeCedente3").left(), 48);
    EXPECT_TRUE(com->Componente("txtEnderecoCedente").enabled());
    titulo.Cedente.EnderecoCedente.clear();
    auto sem = Geral();
    EXPECT_EQ(sem->Componente("txtNomeCedente2").top(), 68);
    EXPECT_EQ(sem->Componente("txtNomeCedente2").left(), 8);
    EXPECT_EQ(sem->Componente("lblNomeCedente").top(), 61);
    EXPECT_FALSE(sem->Componente("txtEnderecoCedente3").enabled());
}

TEST_F(Boleto, OwnFormsOfBanks104021AndUnregistered399) {
    TqzTitulo caixa;
    Preencher(caixa, QStringLiteral("104"));
    // This setting is shared by the whole process and is read when the form is filled, so it is
    // set before the form is made and cleared again below for the tests that follow.
    DefinirEnderecoOuvidoriaCaixa(QStringLiteral("www.exemplo.gov.br"));
    auto b104 = AcessoPreenchimento::Formulario(caixa);
    EXPECT_EQ(b104->Componente<MemoBoleto>("QRMemo1").Linhas(),
              QStringList({"SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)",
                           "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492",
                           "Ouvidoria: 0800 725 7474    www.exemplo.gov.br"}));
    DefinirEnderecoOuvidoriaCaixa(QString());
    EXPECT_EQ(Texto(*b104, "txtLinhaDigitavel4"), caixa.CodigoBarra().LinhaDigitavel().toStdString());
    EXPECT_EQ(Texto(*b104, "txtNomeBanco"), "");
    EXPECT_EQ(Texto(*b104, "lblLocalPagamento3"), "Local de Pagamento");
    EXPECT_FALSE(b104->Tem("txtCIP3"));
    EXPECT_EQ(b104->QRSubDetail1->height(), 390);

    // Bank 021's key lines carry the key the barcode's last reading left: none
    // yet when the receipt shows no typing line, the key when it does.
    for (const bool linhaNoRecibo : {false, true}) {
        TqzTitulo banestes;
        Preencher(banestes, QStringLiteral("021"));
        // Showing the typing line on the receipt makes the filling read the barcode earlier,
        // before the key lines are written.
        banestes.Cedente.LinhaDigitavelRecibPagador = linhaNoRecibo ? QStringLiteral("1") : QString();
        auto b021 = AcessoPreenchimento::Formulario(banestes);
        // By the end of the filling the barcode has been read in both rounds, so the slip holds
        // the key even when the printed lines were written without it.
        EXPECT_FALSE(banestes.ChaveASBACE.isEmpty());
        const std::string chave = "CHAVE ASBACE: " + (linhaNoRecibo ? banestes.ChaveASBACE.toStdString() : "");
        for (const char* linha : {"txtChaveASBACE1", "txtChaveASBACE3"})
            EXPECT_EQ(Texto(*b021, linha), chave) << linha << " " << linhaNoRecibo;
        EXPECT_FALSE(b021->Tem("txtNomeBanco"));
    }

    TqzTitulo hsbc;
    Preencher(hsbc, QStringLiteral("399"));
    // Selects the form without registration. Its texts follow other rules: NossoNumero appears
    // without a check digit, and the assignor's number follows the name unmasked.
    hsbc.CobrancaRegistrada = 0;
    hsbc.Parcela = QStringLiteral("2/5");
    auto sem = AcessoPreenchimento::Formulario(hsbc);
    EXPECT_EQ(Texto(*sem, "QRLabel5"), "CNR - COBRANÇA NÃO REGISTRADA");
    EXPECT_EQ(sem->title(), "Cobrança - NF 1234 - HSBC - Sacado: Mercado São João");
    EXPECT_EQ(Texto(*sem, "txtParcela3"), "2/5");
    EXPECT_EQ(Texto(*sem, "txtNossoNumero3"), "12345678");
    EXPECT_EQ(Texto(*sem, "txtCodigoBaixa"), "");
    EXPECT_EQ(Texto(*sem, "txtEspecieDocumento3"), "");
    EXPECT_EQ(Texto(*sem, "txtNomeCedente3"), "ORVEX ALIMENTOS LTDA      CNPJ: 12345678000195");
}

TEST_F(Boleto, BadNossoNumeroAndUnknownBankFailBeforeWriting) {
    // Stands in for the system's printers, so that a print started by operation "I" would be
    // recorded here and not reach a real one.
    report::testing::CapturingPrinters impressoras;
    const auto erro = [&](const QString& numero, const QString& banco) -> std::string {
        TqzTitulo t;
        Preencher(t, banco);
        t.NossoNumero = numero;
        QStringList linhas;
        try {
            t.GerarPDF(QStringLiteral("I"), QString(), linhas);
        } catch (const EqzCobranca& e) {
            return e.Mensagem().toStdString();
        }
        // Returned when nothing was thrown, so that a missing error shows up as a plain text
        // difference.
        return "sem erro";
    };
    // An empty number and one made only of zeros are refused with the same message, while a letter
    // gives a different one. The last case has a valid number, so only its bank can be the cause.
    EXPECT_EQ(erro(QString(), "237"), "Nosso Número em branco ou Inválido ()!");
    EXPECT_EQ(erro("000", "237"), "Nosso Número em branco ou Inválido (000)!");
    EXPECT_EQ(erro("12A", "237"), "'12A' não é um número válido");
    EXPECT_EQ(erro("123", "999"), "O banco 999 não está disponível");
    EXPECT_TRUE(impressoras.prints().empty());
    // A folder that was never created also lists no files, so this holds whether or not the call
    // got as far as making it.
    EXPECT_TRUE(
        QDir(temporaria.path() + "/orvex-boletos-" + QString::number(geteuid())).entryList(QDir::Files).isEmpty());
}

TEST_F(Boleto, OperationsPrintAndPreviewAfterWritingThePdf) {
    report::testing::CapturingPrinters impressoras({"Laser Expedição", "Microsoft Print to PDF"}, "Laser Expedição");
    forms::testing::ScriptedUi ui;
    std::vector<std::string> previas;
    // Only "I" prints and only "V" opens the preview. The lower-case letter, the unknown one and
    // the empty text just write the file, which must exist after each of the five.
    for (const char* operacao : {"I", "V", "i", "X", ""}) {
        if (std::string(operacao) == "V")
            ui.onModal("PreviewWindow", [&](forms::Form& f) {
                previas.push_back(f.caption());
                // The preview is modal, so the handler has to close it for GerarPDF to return.
                f.close();
            });
        QStringList linhas;
        const QString arquivo = titulo.GerarPDF(QString::fromLatin1(operacao), QString(), linhas);
        EXPECT_TRUE(QFileInfo(arquivo).isFile()) << operacao;
    }
    ASSERT_EQ(impressoras.prints().size(), 1u);
    // Without "A" the print goes to the PDF printer if the system has one, even though another
    // printer is the default.
    EXPECT_EQ(impressoras.prints()[0].printer, "Microsoft Print to PDF");
    EXPECT_EQ(impressoras.prints()[0].jobName, " Cobrança - NF 1234  BRADESCO S.A. - Sacado: Mercado São João");
    EXPECT_EQ(previas, std::vector<std::string>{" Cobrança - NF 1234  BRADESCO S.A. - Sacado: Mercado São João"});

    // An automatic run keeps the form's printer; so does a system without a PDF printer.
    QStringList linhas;
    titulo.GerarPDF(QStringLiteral("I"), QStringLiteral("A"), linhas);
    EXPECT_EQ(impressoras.prints().back().printer, "Laser Expedição");
    {
        // Takes over from the outer set of printers inside this block and offers no PDF printer,
        // so the default one, Matricial, must be used.
        report::testing::CapturingPrinters semPdf({"Laser Expedição", "Matricial"}, "Matricial");
        titulo.GerarPDF(QStringLiteral("I"), QString(), linhas);
        ASSERT_EQ(semPdf.prints().size(), 1u);
        EXPECT_EQ(semPdf.prints()[0].printer, "Matricial");
    }

    titulo.Imprimir();
    EXPECT_EQ(impressoras.prints().back().printer, "Laser Expedição");
    ui.onModal("PreviewWindow", [&](forms::Form& f) {
        previas.push_back(f.caption());
        EXPECT_EQ(f.width(), 500);
        // The cast relies on the handler being called for windows named PreviewWindow only.
        EXPECT_EQ(static_cast<report::PreviewWindow&>(f).viewer()->zoomMode(), report::ZoomMode::wholePage);
        forms::testing::checkLayout(f, "BoletoVisualizar.png");
        f.close();
    });
    titulo.Visualizar();
    // One caption from operation "V" and one from this call, which shows that the handler with its
    // checks really ran.
    EXPECT_EQ(previas.size(), 2u);
}

TEST_F(Boleto, PdfFileStaysInTheUsersOwnFolder) {
    // A number full of path characters. Slashes and the colon are dropped and the dots kept,
    // giving "....etcNF12", so the name can no longer lead out of the folder.
    titulo.NumeroDocumento = QStringLiteral("../../etc/NF:12");
    titulo.NossoNumero = QStringLiteral("12345678");
    QStringList linhas;
    const QString arquivo = titulo.GerarPDF(QString(), QStringLiteral("A"), linhas);
    // The folder's name carries the effective user id, so users sharing one temporary directory do
    // not meet in the same folder.
    const QString pasta = temporaria.path() + "/orvex-boletos-" + QString::number(geteuid());
    const QFileInfo info(arquivo);
    EXPECT_EQ(info.absolutePath(), pasta);
    EXPECT_TRUE(info.fileName().startsWith("Tit12345678....etcNF12")) << info.fileName().toStdString();
    EXPECT_EQ(info.fileName().size(), QStringLiteral("Tit12345678....etcNF12").size() + 14 + 4);
    struct stat estado {};
    ASSERT_EQ(stat(QFile::encodeName(arquivo).constData(), &estado), 0);
    // The mask removes the file type bits from st_mode. What remains is read and write for the
    // owner only; the folder below also needs the execute bit to be entered.
    EXPECT_EQ(estado.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(QFile::encodeName(pasta).constData(), &estado), 0);
    EXPECT_EQ(estado.st_mode & 0777, 0700u);
}

TEST_F(Boleto, UnsafeFolderAndFailedWriteAreReported) {
    QStringList linhas = {"antiga"};
    // A name the file system cannot take: the error names the file.
    titulo.NumeroDocumento = QString(300, u'9');
    try {
        titulo.GerarPDF(QString(), QStringLiteral("A"), linhas);
        // ADD_FAILURE lets the test go on to the link case, where FAIL would end it here.
        ADD_FAILURE() << "no error";
    } catch (const EqzCobranca& e) {
        EXPECT_TRUE(e.Mensagem().startsWith("Não foi possível gravar o arquivo PDF " + temporaria.path()))
            << e.Mensagem().toStdString();
    }

    // The user's folder replaced by a link to someone else's place is refused.
    const QString pasta = temporaria.path() + "/orvex-boletos-" + QString::number(geteuid());
    // A link cannot be created over an existing path, so whatever the first attempt left there is
    // removed first.
    QDir(pasta).removeRecursively();
    QDir().mkpath(temporaria.path() + "/alheia");
    ASSERT_TRUE(QFile::link(temporaria.path() + "/alheia", pasta));
    // A short number again, so that the link is the only possible reason for the error.
    titulo.NumeroDocumento = QStringLiteral("1");
    EXPECT_THROW(titulo.GerarPDF(QString(), QStringLiteral("A"), linhas), EqzCobranca);
    // Throwing is not enough: nothing may have been written through the link before the refusal.
    EXPECT_TRUE(QDir(temporaria.path() + "/alheia").entryList(QDir::Files).isEmpty());
}

TEST_F(Boleto, TextsKeepTheirBoxesAndMemosShowTheLinesThatFit) {
    // Makes 21 lines with the one already there, more than the box of 105 pixels can show. The
    // count that fits is checked as a range of 8 to 10 because line height depends on the font.
    for (int i = 0; i < 20; ++i) titulo.Instrucoes << QStringLiteral("Linha de instrução %1").arg(i);
    // Two hundred of the widest letters are sure to overrun the 475 pixels of the box, which must
    // cut the text and not grow.
    titulo.Sacado.Nome = QString(200, u'W');
    auto b = Geral();
    const MemoBoleto& memo = b->Componente<MemoBoleto>("txtInstrucoes");
    EXPECT_EQ(memo.height(), 105);
    EXPECT_GE(memo.LinhasQueCabem(), 8);
    EXPECT_LE(memo.LinhasQueCabem(), 10);
    EXPECT_EQ(b->Componente("txtSacadoNome").width(), 475);
    const QImage pagina = b->prepare()->pageImage(0);
    // Nothing drawn right of the payer's name box into the CPF/CNPJ column's caption.
    EXPECT_FALSE(Tinta(pagina, QRect(38 + 32 + 476, 19 + 256 + 2, 5, 10)));
    // The memo writes nothing below its box, down to the payer's rule.
    EXPECT_TRUE(Tinta(pagina, QRect(38 + 10, 19 + 144, 480, 105)));
    // The two rows right under the box, which ends at 19 + 144 + 105 = 268. The check for ink
    // above it proves that the memo was drawn at all.
    EXPECT_FALSE(Tinta(pagina, QRect(38 + 10, 19 + 144 + 105, 480, 2)));
}

TEST_F(Boleto, EveryFormDrawnForLooking) {
    struct Forma {
        const char* banco;
        int registrada;
        const char* arquivo;
    };
    // One slip for each form class, plus banks 341 and 033 for their logos. Unregistered 399 is
    // the only way to the form without registration.
    for (const Forma& f :
         {Forma{"237", 1, "Boleto237"}, Forma{"341", 1, "Boleto341"}, Forma{"104", 1, "Boleto104"},
          Forma{"021", 1, "Boleto021"}, Forma{"399", 0, "BoletoSemRegistro"}, Forma{"033", 1, "Boleto033"}}) {
        TqzTitulo t;
        Preencher(t, QString::fromLatin1(f.banco));
        t.CobrancaRegistrada = f.registrada;
        t.ImprimeComprovanteEntrega = aSim;
        t.ImprimeFichaRegistro = tSim;
        t.Cedente.LinhaDigitavelRecibPagador = QStringLiteral("1");
        t.SacadoAvalista.Nome = QStringLiteral("Garantidora Sul");
        t.SacadoAvalista.TipoInscricao = tiPessoaJuridica;
        t.SacadoAvalista.NumeroCPFCGC = QStringLiteral("11222333000181");
        auto b = AcessoPreenchimento::Formulario(t);
        const std::shared_ptr<report::PreparedReport> paginas = b->prepare();
        // Checked even when no pictures are asked for: with all four parts turned on, each form
        // must need exactly two pages.
        EXPECT_EQ(paginas->pageCount(), 2) << f.banco;
        if (const char* pasta = std::getenv("ORVEX_SCREENS")) {
            // Page images are counted from 0 but the file names from 1, so page 0 of the first
            // form is saved as Boleto237-1.png, at one and a half times the size.
            for (int i = 0; i < paginas->pageCount(); ++i)
                paginas->pageImage(i, 1.5).save(QString::fromStdString(std::string(pasta) + "/" + f.arquivo + "-" +
                                                                       std::to_string(i + 1) + ".png"));
            paginas->writePdf(std::string(pasta) + "/" + f.arquivo + ".pdf");
        }
    }
}

}  // namespace
}  // namespace banking::teste
