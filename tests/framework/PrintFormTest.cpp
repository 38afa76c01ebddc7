// The print and export window bases: the guarded preview and print buttons,
// the spreadsheet and PDF exports read back by independent readers, the
// opening of a file in the desktop's program, the export dialog and the
// consultation base.
#include "framework/C_Consult_Form5.h"
#include "framework/U_Preview.h"
#include "framework/U_Print_Form5.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/PrintDialog.h"
#include "platform/forms/Render.h"
#include "platform/forms/ScriptError.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/report/Report.h"
#include "tests/framework/DemoConnection.h"
#include "tests/framework/FrameworkDatabase.h"
#include "tests/platform/export/WorkbookReader.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace framework::test {
namespace {

namespace fs = std::filesystem;
using exporttest::readWorkbook;

// Reads the bytes unchanged thanks to binary mode, which matters for the PDF. A file that cannot
// be opened gives an empty string and no error.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The files left in a folder (temporary ones included).
std::vector<std::string> filesIn(const std::string& folder) {
    // Returns bare names in sorted order, because a directory iterator promises no order and the
    // tests compare with fixed lists. A temporary file left by an export would show up here and
    // break the comparison.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A report over the query: a title and one line per record.
class ItemsReport : public report::Report {
public:
    // Keeps the address of the dataset, so the query must outlive the report. The detail band is
    // printed once per record and takes its text from the field TEXTO.
    explicit ItemsReport(db::Dataset& data) {
        setTitle("Relatório de Itens");
        setDataset(&data);
        report::Band& title = addBand(report::BandKind::title, "title");
        title.setHeight(30);
        title.add<report::Label>("caption", "Relatório de Itens").setBounds(0, 0, 300, 20);
        report::Band& detail = addBand(report::BandKind::detail, "detail");
        detail.setHeight(20);
        detail.add<report::DataText>("texto", "TEXTO").setBounds(0, 0, 300, 18);
        // A fixed time, so the output does not change with the clock.
        setPrintedAt(QDateTime(QDate(2025, 3, 14), QTime(8, 0)));
    }
};

// A print window as its descendants make them: its own handlers on the
// preview and print buttons, counting their runs.
class TestPrintWindow : public TF_Print_Form5 {
public:
    // The handlers hold no guard of their own: they count and act each time they are reached. That
    // lets the tests see whether the base class let a click through, just by reading the counters.
    explicit TestPrintWindow(forms::Component* owner) : TF_Print_Form5(owner, "F_TestPrint") {
        B_Visualiza->onClick = [this](forms::Component* sender) {
            // Counted before the throw, so a failed preview is a run as well.
            ++previews;
            if (failPreview) throw std::runtime_error("falha no relatório");
            // Without a report the click is merely counted and no window opens.
            if (report) Preview(sender, *report);
        };
        B_Imprime->onClick = [this](forms::Component*) { ++prints; };
    }
    // Not owned; a test points it at a report of its own that has to live through the click.
    report::Report* report = nullptr;
    int previews = 0;
    int prints = 0;
    bool failPreview = false;
};

// Gives the tests a query with two records, a folder of their own and an open print window. The
// records mix numbers, codes, dates and a null, so that each typing rule of the exports has a cell
// to show it.
class PrintForm : public FrameworkDatabase {
protected:
    // The base class goes first, since the query below needs its database.
    void SetUp() override {
        FrameworkDatabase::SetUp();
        forms::testing::ensureQtApplication();
        ASSERT_TRUE(dir.isValid());
        q.setDatabaseName("Data_Base");
        // The order of these fields fixes the column numbers used in the tests: TEXTO is 0, CHAVE
        // is 3, VAZIO is 8. TEXTO alone gets a display label, so the headers show both cases,
        // label and plain field name.
        q.addField("TEXTO", db::DataType::String, 60).setDisplayLabel("Descrição da mercadoria");
        q.addField("NUMERO_TEXTO", db::DataType::String, 10);
        q.addField("CODIGO", db::DataType::String, 10);
        q.addField("CHAVE", db::DataType::String, 44);
        q.addField("PRECO", db::DataType::Float);
        q.addField("QTDE", db::DataType::Integer);
        q.addField("VALOR", db::DataType::Currency);
        q.addField("DATA", db::DataType::Date);
        q.addField("VAZIO", db::DataType::String, 10);
        // The aliases must match the field names added above. The second SELECT needs none, as a
        // UNION takes its column names from the first.
        q.sql().add("SELECT 'Caixa' AS TEXTO, '12' AS NUMERO_TEXTO, '0012' AS CODIGO,");
        q.sql().add("       '12345678901234567890' AS CHAVE, 2.5 AS PRECO, 42 AS QTDE, 1234.5 AS VALOR,");
        q.sql().add("       TO_DATE('14/03/2025', 'DD/MM/YYYY') AS DATA, NULL AS VAZIO FROM DUAL");
        q.sql().add("UNION ALL");
        // Chosen against the first record: here the text number has a decimal comma and a sign,
        // and the code ends in a zero that a number would drop.
        q.sql().add("SELECT 'Parafuso sextavado', '-7,25', '12,50', '007', 0.1, -3, 0.3,");
        q.sql().add("       TO_DATE('01/01/2024', 'DD/MM/YYYY'), NULL FROM DUAL");
        q.open();
        form = forms::Form::create<TestPrintWindow>(&forms::application());
    }
    void TearDown() override {
        // The window goes before the base class takes down what it set up.
        forms::Component::destroy(form);
        FrameworkDatabase::TearDown();
    }
    // Builds the name only; neither the file nor its folder is created.
    std::string path(const std::string& name) const { return (fs::path(dir.path().toStdString()) / name).string(); }

    // The folder and what is in it are removed with the fixture, so every test starts with an
    // empty one.
    QTemporaryDir dir;
    db::Query q;
    TestPrintWindow* form = nullptr;
};

// The parameter is the file extension, and with it the format to write. Both formats have to meet
// the same expectations.
class PrintFormFormats : public PrintForm, public testing::WithParamInterface<const char*> {};

// The first export decides by the value and not by the field type: a text becomes a number only
// when that number would give back the same text. "12" passes; "0012" would come back as "12" and
// therefore stays text.
TEST_P(PrintFormFormats, ExcelWritesExactNumbersAsNumbersAndKeepsCodesAsText) {
    const std::string file = path(std::string("itens.") + GetParam());
    // Answers are queued before the call, because the message appears while the export is still
    // running.
    ui.answer(forms::mrOk);
    // A column count of 0 means no limit: all nine columns are expected below.
    form->exportar_excel(q, file, 0);
    EXPECT_EQ(ui.lastMessage().text, "Relatório exportado com sucesso");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::information);

    const auto book = readWorkbook(file);
    ASSERT_EQ(book.sheets.size(), 1u);
    // One header row and two records.
    EXPECT_EQ(book.sheets[0].rows, 3);
    EXPECT_EQ(book.sheets[0].columns, 9);
    EXPECT_EQ(book.at(0, 0).value, "Descrição da mercadoria");
    // A field with no label of its own is headed by its field name.
    EXPECT_EQ(book.at(0, 8).value, "VAZIO");
    struct Expected {
        int row, column;
        // Kind and value are texts as the reader reports them, which is why whole numbers appear
        // with a decimal part: 42 reads as "42.0".
        const char* kind;
        const char* value;
    };
    const Expected cells[] = {
        {1, 0, "text", "Caixa"},
        {1, 1, "number", "12.0"},  // a text that reads back exactly
        {1, 2, "text", "0012"},  // leading zero
        {1, 3, "text", "12345678901234567890"},  // more than 15 digits
        {1, 4, "number", "2.5"},
        {1, 5, "number", "42.0"},
        {1, 6, "number", "1234.5"},
        {1, 7, "date", "2025-03-14 00:00:00"},
        {2, 1, "number", "-7.25"},  // decimal comma
        {2, 2, "text", "12,50"},  // a trailing zero would be lost
        {2, 3, "text", "007"},
        {2, 4, "number", "0.1"},
        {2, 5, "number", "-3.0"},
        {2, 7, "date", "2024-01-01 00:00:00"},
    };
    for (const Expected& e : cells) {
        // Adds row and column to a failure message; without it, a failure in this loop would not
        // tell which cell was wrong.
        SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.column));
        EXPECT_EQ(book.at(e.row, e.column).kind, e.kind);
        EXPECT_EQ(book.at(e.row, e.column).value, e.value);
    }
    EXPECT_EQ(book.at(1, 8).value, "");  // null: an empty text
    // Header length + 3 where the header is wider; value length + 5 where a value is.
    ASSERT_TRUE(book.widths.count(0) && book.widths.count(3));
    // The header has 23 characters and the longest value, "Parafuso sextavado", 18, so the header
    // rule applies: 26.
    EXPECT_NEAR(book.widths.at(0), 23 + 3, 0.75);
    // Here the value is longer: 20 digits against the 5 letters of CHAVE, so 25.
    EXPECT_NEAR(book.widths.at(3), 20 + 5, 0.75);
    // NUMERO_TEXTO has 12 characters and its longest value, "-7,25", has 5, so 15.
    EXPECT_NEAR(book.widths.at(1), 12 + 3, 0.75);
    // The result is the single file in the folder, so no working file was left behind.
    EXPECT_EQ(filesIn(dir.path().toStdString()), std::vector<std::string>{"itens." + std::string(GetParam())});
}

// The second export goes by the field type, not by the value. The same "12" that the first export
// turned into a number stays text here, because its field is a string.
TEST_P(PrintFormFormats, ExcelTwoTypesCellsByFieldAndOffersToOpenTheFile) {
    const std::string file = path(std::string("itens2.") + GetParam());
    ui.answer(forms::mrYes);
    // Makes the scripted desktop report success, so no warning follows the question.
    ui.answerOpenDocument(true);
    form->exportar_excel2(q, file);
    const forms::Message& question = ui.lastMessage();
    EXPECT_EQ(question.caption, ".:: Processo Concluído ::.");
    EXPECT_EQ(question.text, "Exportação concluída! \r\nDeseja visualizar a planilha?");
    EXPECT_EQ(question.kind, forms::MsgKind::confirmation);
    // The document opened is the exported file itself, under the same path, and it is opened once.
    EXPECT_EQ(ui.openedDocuments(), std::vector<std::string>{file});

    const auto book = readWorkbook(file);
    // Two sheets: the data is on the first, and the second is empty.
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, "Relatório");
    EXPECT_EQ(book.sheets[1].name, "Plan2");
    EXPECT_LE(book.sheets[1].rows, 1);  // openpyxl counts an empty sheet as one row
    EXPECT_LE(book.sheets[1].columns, 1);
    EXPECT_EQ(book.at(0, 0).value, "Descrição da mercadoria");
    EXPECT_TRUE(book.at(0, 0).bold);
    struct Expected {
        int row, column;
        const char* kind;
        const char* value;
    };
    // Only cells that show a rule are listed. The currency cell is the notable one: 1234.5 is
    // numeric in the query but arrives as text.
    const Expected cells[] = {
        {1, 1, "text", "12"},  // a text field stays text
        {1, 2, "text", "0012"},
        {1, 4, "number", "2.5"},  // double
        {1, 5, "number", "42.0"},  // integer
        {1, 6, "text", "1234.5"},  // currency: its display text
        {1, 7, "date", "2025-03-14 00:00:00"},
        {2, 5, "number", "-3.0"},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.column));
        EXPECT_EQ(book.at(e.row, e.column).kind, e.kind);
        EXPECT_EQ(book.at(e.row, e.column).value, e.value);
    }
    // A null leaves the cell without any kind, while the export above wrote an empty text.
    EXPECT_EQ(book.at(1, 8).kind, "");  // null
}

// The generator names the variants after the extension, so they appear as "xlsx" and "xls" instead
// of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Formats, PrintFormFormats, testing::Values("xlsx", "xls"),
                         [](const auto& info) { return std::string(info.param); });

// Shows how the two exports differ on a query without records: the first writes no row at all, the
// second still writes its header.
TEST_F(PrintForm, EmptyQueryGivesAnEmptySheetButTheSecondExportKeepsItsHeader) {
    q.close();
    // A copy, because the next line empties the list it comes from.
    const std::vector<std::string> lines = q.sql().lines();
    q.sql().clear();
    // Wraps the statement in an outer SELECT that matches nothing. The columns stay the same, so
    // the fields added in SetUp still fit, but no record comes back.
    q.sql().add("SELECT * FROM (");
    for (const std::string& line : lines) q.sql().add(line);
    q.sql().add(") WHERE 1 = 0");
    q.open();
    ui.answer(forms::mrOk);
    form->exportar_excel(q, path("vazio.xls"), 3);
    // The header is absent as well, although a column count of 3 was given.
    EXPECT_EQ(readWorkbook(path("vazio.xls")).sheets.at(0).rows, 0);

    // With No the file is written all the same, but nothing is opened afterwards, as the last
    // check shows.
    ui.answer(forms::mrNo);
    form->exportar_excel2(q, path("vazio2.xlsx"));
    const auto book = readWorkbook(path("vazio2.xlsx"));
    EXPECT_EQ(book.sheets.at(0).rows, 1);
    EXPECT_EQ(book.at(0, 1).value, "NUMERO_TEXTO");
    EXPECT_TRUE(ui.openedDocuments().empty());
}

// With 3 the sheet ends after the column CODIGO; the cell checked is in the last column kept,
// number 2 counting from 0.
TEST_F(PrintForm, ColumnCountLimitsTheFirstExport) {
    ui.answer(forms::mrOk);
    form->exportar_excel(q, path("tres.xlsx"), 3);
    const auto book = readWorkbook(path("tres.xlsx"));
    EXPECT_EQ(book.sheets.at(0).columns, 3);
    EXPECT_EQ(book.at(1, 2).value, "0012");
}

// The PDF is read back with the command line tools pdfinfo and pdftotext, so both must be
// installed and on the path. If one cannot start, waitForFinished returns false and the test stops
// there.
TEST_F(PrintForm, PdfHasTheReportsPagesAndText) {
    ItemsReport report(q);
    ui.answer(forms::mrOk);
    form->exportar_pdf(report, path("itens.pdf"));
    EXPECT_EQ(ui.lastMessage().text, "Relatório exportado com sucesso");
    const std::string pdf = fileText(path("itens.pdf"));
    // Checked first, as there is no point in passing a file to the tools that is not a PDF.
    ASSERT_TRUE(pdf.starts_with("%PDF"));
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(path("itens.pdf"))});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(info.readAllStandardOutput().contains("Pages:           1"));
    QProcess text;
    // The dash sends the text to standard output instead of a file next to the PDF.
    text.start("pdftotext", {QString::fromStdString(path("itens.pdf")), "-"});
    ASSERT_TRUE(text.waitForFinished());
    // Decoded as UTF-8, since the title has an accented letter.
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains("Relatório de Itens")) << words.toStdString();
    // The text of the second record: it proves that the detail band was repeated over the query,
    // not printed just for the first record.
    EXPECT_TRUE(words.contains("Parafuso sextavado")) << words.toStdString();
    // The export goes to the file without ever asking for a printer.
    EXPECT_TRUE(ui.printDialogs().empty());
}

// Every export asks before replacing a file; No leaves it as it was.
TEST_F(PrintForm, AnsweringNoToReplacingLeavesTheFileAsItWas) {
    ItemsReport report(q);
    // Gives the three exports one common signature, so a single loop can put them through the same
    // steps. The lambdas refer to the report above, which outlives the loop.
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> exports = {
        {"a.xlsx", [&](const std::string& f) { form->exportar_excel(q, f, 0); }},
        {"b.xls", [&](const std::string& f) { form->exportar_excel2(q, f); }},
        {"c.pdf", [&](const std::string& f) { form->exportar_pdf(report, f); }},
    };
    for (const auto& [name, run] : exports) {
        SCOPED_TRACE(name);
        const std::string file = path(name);
        // The stream is a temporary and closes at the end of this statement, so the old content is
        // on disk before the export looks at the file.
        std::ofstream(file) << "conteúdo anterior";
        // One answer is enough, because No ends the export; neither a success message nor the
        // question about opening follows.
        ui.answer(forms::mrNo);
        run(file);
        EXPECT_EQ(ui.lastMessage().text, "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
        EXPECT_EQ(fileText(file), "conteúdo anterior");
    }
    // The three old files and nothing else: no export had left a partly written copy beside them.
    EXPECT_EQ(filesIn(dir.path().toStdString()), (std::vector<std::string>{"a.xlsx", "b.xls", "c.pdf"}));
}

// The folder "falta" is never created, so each export fails on opening its file. They report it
// differently: the first export and the PDF throw, the second shows a message.
TEST_F(PrintForm, UnwritableFolderNamesTheFileAndLeavesNothing) {
    const std::string file = path("falta/itens.xlsx");
    try {
        form->exportar_excel(q, file, 0);
        // Reached only if the export returns normally. ADD_FAILURE records the failure without
        // throwing, so the catch below is not involved.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        // The reason given by the operating system has to be part of the message, along with the
        // path.
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    ItemsReport report(q);
    EXPECT_THROW(form->exportar_pdf(report, path("falta/itens.pdf")), std::runtime_error);

    ui.answer(forms::mrOk);
    // No exception comes out of this one; the answer queued above is for its error message.
    form->exportar_excel2(q, file);
    // rfind with position 0 is a test for a beginning: it gives 0 only if the message starts with
    // this text. What follows the last colon is left open, since that is the system's own reason.
    EXPECT_EQ(ui.lastMessage().text.rfind("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                          "Office ou OpenOffice.\r\nNão foi possível gravar o arquivo \"" +
                                              file + "\": ",
                                          0),
              0u)
        << ui.lastMessage().text;
    // Not even the folder "falta" was made on the way.
    EXPECT_TRUE(filesIn(dir.path().toStdString()).empty());
}

// Calls the opening step on its own. The file need not exist, because the scripted desktop answers
// that no program started.
TEST_F(PrintForm, WarnsWhenNoDesktopProgramStarts) {
    ui.answerOpenDocument(false);
    ui.answer(forms::mrOk);
    form->AbrePlanilha(path("x.xlsx"));
    EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
    EXPECT_EQ(ui.lastMessage().text,
              "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares "
              "estão instalado!");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
}

// The inner clicks happen while the first one is still inside its handler, as the preview is
// modal. BotaoClicado is what holds them off: it is true during the preview and false again after
// it.
TEST_F(PrintForm, SecondClickDuringAPreviewDoesNothing) {
    ItemsReport report(q);
    form->report = &report;
    ui.onModal("F_Preview", [&](forms::Form& preview) {
        // The global pointer refers to the open preview for just as long as that window runs;
        // after the click it is null again.
        EXPECT_EQ(F_Preview, &preview);
        EXPECT_TRUE(form->BotaoClicado);
        // Neither of these two clicks reaches its handler, so the counters stay at 1 and 0 once
        // the outer click has returned.
        form->B_Visualiza->click();
        form->B_Imprime->click();
        preview.close();
    });
    form->B_Visualiza->click();
    EXPECT_EQ(form->previews, 1);
    EXPECT_EQ(form->prints, 0);
    EXPECT_FALSE(form->BotaoClicado);
    EXPECT_EQ(F_Preview, nullptr);
    // The same button works once the preview is over, so the guard was really released and not
    // just shown as such.
    form->B_Imprime->click();
    EXPECT_EQ(form->prints, 1);
}

// A handler that throws must not leave the guard set, or both buttons would stay dead for the rest
// of the window's life.
TEST_F(PrintForm, GuardIsClearedAfterAFailure) {
    std::vector<std::string> errors;
    // The exception ends up here and does not come out of click(), so the test goes on normally
    // after the failing click.
    forms::application().onException = [&](forms::Component*, const std::exception& e) { errors.push_back(e.what()); };
    // The application object is shared and the handler refers to a local list, so the handler has
    // to be removed before that list goes out of scope.
    core::ScopeGuard restore([] { forms::application().onException = nullptr; });
    form->failPreview = true;
    form->B_Visualiza->click();
    EXPECT_EQ(errors, std::vector<std::string>{"falha no relatório"});
    EXPECT_FALSE(form->BotaoClicado);
    form->failPreview = false;
    // No report is set, so this click is only counted: one failed run and one good one make 2.
    form->B_Visualiza->click();
    EXPECT_EQ(form->previews, 2);
}

TEST_F(PrintForm, LayoutAndPrinterSetUp) {
    EXPECT_EQ(form->caption(), "Relatorio");
    const std::pair<forms::Control*, const char*> hints[] = {{form->B_Visualiza, "Exibir o relatório em vídeo"},
                                                             {form->B_Imprime, "Imprimir o relatório"},
                                                             {form->B_Envia, "Enviar E-mail"},
                                                             {form->B_Sair, "Fechar a janela"}};
    for (const auto& [control, hint] : hints) EXPECT_EQ(control->hint(), hint);
    // These two start hidden; a window that wants them has to show them itself.
    EXPECT_FALSE(form->B_Exportar->visible());
    EXPECT_FALSE(form->B_Envia->visible());
    EXPECT_TRUE(form->keyPreview());
    ui.answerPrinterSetup("Laser do Escritório");
    // The handler is called directly, with the form as the sender.
    form->B_ConfiguraClick(form);
    EXPECT_EQ(form->PrintDialog1->printer(), "Laser do Escritório");
    // Cancelling keeps the printer chosen before. The count of 2 below shows that the dialog did
    // come up this time too.
    ui.cancelPrinterSetup();
    form->B_ConfiguraClick(form);
    EXPECT_EQ(form->PrintDialog1->printer(), "Laser do Escritório");
    EXPECT_EQ(ui.printerSetups(), 2);
    // The answer carries a printer and a number of copies, and the copies are read back from the
    // dialog object afterwards.
    ui.answerPrint("Laser do Escritório", 3);
    EXPECT_TRUE(form->PrintDialog1->execute());
    EXPECT_EQ(form->PrintDialog1->copies(), 3);
}

// Takes the export dialog through three attempts in one modal run: an empty path, a PDF and a
// spreadsheet. The files checked after the call must be exactly those of the last two.
TEST_F(PrintForm, ExportDialogChecksThePathAndExportsInTheChosenFormat) {
    ItemsReport report(q);
    ui.onModal("F_RelatorioExportar", [&](forms::Form& window) {
        // A cast to a reference throws if the window is of another type, so the step cannot go on
        // with the wrong one.
        auto& w = dynamic_cast<TF_RelatorioExportar&>(window);
        EXPECT_EQ(w.caption(), "Exportar");
        EXPECT_EQ(w.B_Localiza->caption(), "&Salvar");
        EXPECT_FALSE(w.b_detalhe->visible() || w.b_imprime->visible());
        EXPECT_EQ(w.cxComboFormaExportar->text(), "Excel");
        // While the dialog is open, F_Print_Form5 refers to a second print window, not to the one
        // the test made. It is null again once the call returns.
        EXPECT_NE(F_Print_Form5, nullptr);
        EXPECT_NE(F_Print_Form5, form);
        // An empty path: the message, the focus on the path, nothing written.
        ui.answer(forms::mrOk);
        w.B_Localiza->click();
        EXPECT_EQ(ui.lastMessage().text, "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
        EXPECT_EQ(w.activeControl(), w.caminho);
        EXPECT_TRUE(filesIn(dir.path().toStdString()).empty());
        // PDF: ".pdf" added.
        ui.answerSaveFile(path("relatorio"));
        w.b_arquivo->click();
        // The extension follows the format selected at that moment, which is still Excel; PDF is
        // chosen only further down.
        EXPECT_EQ(ui.saveDialogs().back().defaultExtension, "xlsx");
        // The chosen path goes into the edit without any extension, so the ".pdf" found below was
        // added at export time.
        EXPECT_EQ(w.caminho->text(), path("relatorio"));
        w.cxComboFormaExportar->setItemIndex(1);
        ui.answer(forms::mrOk);
        w.B_Localiza->click();
        EXPECT_TRUE(fs::exists(path("relatorio.pdf")));
        // Excel: the path as it is.
        w.caminho->setText(path("planilha.xlsx"));
        w.cxComboFormaExportar->setItemIndex(0);
        // Answers the question whether to open the spreadsheet, so no document is opened.
        ui.answer(forms::mrNo);
        w.B_Localiza->click();
        // The sheet name "Relatório" is the one the second export gives its first sheet, as
        // checked in its own test.
        EXPECT_EQ(readWorkbook(path("planilha.xlsx")).sheets.at(0).name, "Relatório");
        // Exporting does not close the dialog; the step has to do it so that the outer call can
        // return.
        w.close();
    });
    form->exportar_relatorio(q, report, 0);
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    EXPECT_EQ(F_Print_Form5, nullptr);
    EXPECT_EQ(filesIn(dir.path().toStdString()), (std::vector<std::string>{"planilha.xlsx", "relatorio.pdf"}));
}

// The sort works on the text of the query, which is why the statement below carries a marker
// comment before its ORDER BY.
TEST_F(PrintForm, ConsultBaseButtonsAndTitleSort) {
    auto* consult = forms::Form::create<TF_Consult_Form5>(&forms::application());
    const std::pair<forms::Control*, const char*> hints[] = {
        {consult->B_Localiza, "Localiza um registro"},
        {consult->b_detalhe, "Exibir detalhes do item selecionado"},
        {consult->b_imprime, "Imprimir os dados da consulta"},
        {consult->b_grafico, "Exibir o gráfico da consulta"}};
    for (const auto& [control, hint] : hints) EXPECT_EQ(control->hint(), hint);
    EXPECT_FALSE(consult->b_grafico->visible());

    db::Query list;
    list.setDatabaseName("Data_Base");
    list.sql().add("SELECT 1 AS CODIGO, 'B' AS NOME FROM DUAL");
    // Marks where the sort clause begins; the line after it is the part that a click on a title
    // replaces.
    list.sql().add("/* Clausula ORDER BY */");
    list.sql().add("ORDER BY CODIGO");
    list.open();
    db::DataSource source(&list);
    auto* grid = new grid::DataGrid(consult, consult, "Grid");
    grid->setDataSource(&source);
    grid::GridColumn& column = grid->createColumn("Nome", "NOME");
    // Sorts by the field of the column clicked: ORDER BY CODIGO becomes ORDER BY "NOME", with the
    // name in quotes. A WHERE marker, which the statement lacked, is put in before the ORDER BY
    // marker.
    consult->CliqueTitulo(column);
    EXPECT_EQ(list.sql().lines(),
              (std::vector<std::string>{"SELECT 1 AS CODIGO, 'B' AS NOME FROM DUAL", "/* Clausula WHERE */",
                                        "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    // The query is open again after its text was changed, so the grid has data to show.
    EXPECT_TRUE(list.active());
    // Destroyed while the data source and the query still exist, as the grid inside refers to
    // them.
    forms::Component::destroy(consult);
}

// A print-parameter window over the demo loads: the load to print and its date.
class LoadPrintWindow : public TF_Print_Form5 {
public:
    // Adds two rows of inputs to the print base, label on the left and field on the right. The
    // fields sit 3 units higher than their labels, which lines up the texts.
    explicit LoadPrintWindow(forms::Component* owner) : TF_Print_Form5(owner, "F_ImprimeRomaneio") {
        setCaption("Impressão de Romaneio");
        setBounds(0, 0, 420, 190);
        auto* label = new forms::Label(this, this, "Label1", "Romaneio");
        label->setBounds(16, 82, 80, 16);
        // A drop-down list, so a load can be picked but not typed.
        Romaneio = new forms::ComboBox(this, this, "Romaneio", forms::ComboStyle::dropDownList);
        Romaneio->setBounds(100, 79, 290, 22);
        auto* label2 = new forms::Label(this, this, "Label2", "Colunas");
        label2->setBounds(16, 116, 80, 16);
        Colunas = new forms::Edit(this, this, "Colunas");
        Colunas->setBounds(100, 113, 60, 22);
    }
    forms::ComboBox* Romaneio;
    forms::Edit* Colunas;
};

class PrintFormDemo : public DemoConnection {};

// Draws a print window over the demo loads and the export dialog when
// ORVEX_SCREENS names a folder.
TEST_F(PrintFormDemo, WindowsDrawnToPicture) {
    db::Query loads;
    loads.setDatabaseName("Data_Base");
    loads.sql().add("SELECT SEQUENCIAL_ROMANEIO, DATA FROM ORVEX_VEN.ROMANEIO ORDER BY SEQUENCIAL_ROMANEIO");
    loads.open();
    auto* window = forms::Form::create<LoadPrintWindow>(&forms::application());
    // A guard instead of a call at the end, because the ASSERT below can leave the test early and
    // the window must still be destroyed.
    core::ScopeGuard release([window] { forms::Component::destroy(window); });
    std::vector<std::string> items;
    // Turns each record into one line of the list, number and date joined by a dash.
    for (loads.first(); !loads.eof(); loads.next())
        items.push_back(loads.fieldByName("SEQUENCIAL_ROMANEIO").asString() + " - " +
                        loads.fieldByName("DATA").asString());
    // Without an item, selecting index 0 below would have nothing to select.
    ASSERT_FALSE(items.empty());
    window->Romaneio->setItems(items);
    window->Romaneio->setItemIndex(0);
    window->Colunas->setText("0");
    forms::testing::checkLayout(*window, "TF_Print_Form5_Romaneio.png");

    // An empty report is enough, because the dialog is only drawn and closed again.
    report::Report report;
    ui.onModal("F_RelatorioExportar", [&](forms::Form& w) {
        // The path is there just to fill the edit in the picture; no export is started, so no file
        // is written.
        dynamic_cast<TF_RelatorioExportar&>(w).caminho->setText("/home/usuario/relatorios/romaneios.xlsx");
        forms::testing::checkLayout(w, "TF_RelatorioExportar.png");
        w.close();
    });
    // Opens the dialog modally and returns once the step above has closed it.
    window->exportar_relatorio(loads, report, 0);

    auto* consult = forms::Form::create<TF_Consult_Form5>(&forms::application());
    core::ScopeGuard releaseConsult([consult] { forms::Component::destroy(consult); });
    consult->setCaption("Consulta de Romaneios");
    consult->setBounds(0, 0, 520, 300);
    db::DataSource source(&loads);
    auto* grid = new grid::DataGrid(consult, consult, "Grid");
    grid->setBounds(0, 60, 520, 240);
    grid->setDataSource(&source);
    // Field, caption and width of each column; the widths add up to 240 of the grid's 520 units.
    const std::tuple<const char*, const char*, int> columns[] = {{"SEQUENCIAL_ROMANEIO", "Romaneio", 90},
                                                                 {"DATA", "Data", 150}};
    for (const auto& [field, caption, width] : columns) {
        // The field name serves as the component name as well, and the caption set next replaces
        // it only in the display.
        grid::GridColumn& column = grid->createColumn(field, field);
        column.setCaption(caption);
        column.setWidth(width);
    }
    forms::testing::checkLayout(*consult, "TF_Consult_Form5_Romaneio.png");
}

}  // namespace
}  // namespace framework::test
