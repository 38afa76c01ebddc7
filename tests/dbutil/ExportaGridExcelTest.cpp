/*
 * Checks how an export file is chosen and how a grid is written to it as an Excel workbook. A test
 * first queues the user's answers in the scripted interface, in the order the dialogs will appear,
 * then calls the library and inspects the messages and the temporary folder. Finished workbooks
 * are read back cell by cell, so the checks cover stored values and formats. Refusals and write
 * failures are expected as exceptions, while cancelling or keeping an old file ends quietly.
 */
#include "dbutil/U_Global_Library.h"
#include "platform/export/SheetWriter.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "tests/platform/export/GridOfRows.h"
#include "tests/platform/export/WorkbookReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using forms::mrNo;
using forms::mrOk;
using forms::mrYes;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Googletest creates a new fixture for every test, so each one starts with an empty folder, no
// messages and a fresh grid of two orders.
class ExportaGridExcelTest : public ::testing::Test {
protected:
    ExportaGridExcelTest() {
        db::ResultSet rows;
        rows.columns = {{"NUMERO_PEDIDO", db::DataType::Integer, 0},
                        {"CLIENTE", db::DataType::String, 60},
                        {"VALOR_TOTAL", db::DataType::Float, 0}};
        rows.rows = {{std::int64_t{1001}, std::string("Frigorífico São João"), 15230.75},
                     {std::int64_t{1002}, std::string("Açougue Boi Gordo"), 980.0}};
        // Only the amount column has a display format; the export test expects it to reach the
        // workbook as a cell format.
        grid.emplace(rows, std::vector<exporttest::GridColumnSpec>{{"NUMERO_PEDIDO", "Pedido", ""},
                                                                   {"CLIENTE", "Cliente", ""},
                                                                   {"VALOR_TOTAL", "Valor Total", ",0.00"}});
    }
    // Builds a path inside the temporary folder without creating anything there.
    std::string file(const std::string& name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    // Counts direct entries and does not descend into subfolders.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.path().toStdString()),
                                                      std::filesystem::directory_iterator()));
    }

    forms::testing::ScriptedUi ui;  // first: the grid's window needs the application
    // Deletes itself with its contents when the fixture is destroyed, so exported files do not
    // outlive the test.
    QTemporaryDir folder;
    // Optional because the rows have to be filled in the constructor body before the grid can be
    // built from them.
    std::optional<exporttest::GridOfRows> grid;
};

TEST_F(ExportaGridExcelTest, SelecionaArquivoExportacaoAsksForTheFileAndAboutReplacingIt) {
    const std::string existing = file("existente.xlsx");
    { std::ofstream(existing) << "x"; }
    struct Case {
        const char* name;
        std::optional<std::string> chosen;  // none: the dialog is cancelled
        std::optional<forms::ModalResult> replace;  // the answer to the question, when it is asked
        std::string expected;
    };
    // The question about replacing appears just for a file already on disk: novo.xls does not
    // exist, so its case queues no answer. Cancelling and answering no both lead to an empty name.
    const Case cases[] = {
        {"cancelled", std::nullopt, std::nullopt, ""},
        {"new file", file("novo.xls"), std::nullopt, file("novo.xls")},
        {"existing, replaced", existing, mrYes, existing},
        {"existing, kept", existing, mrNo, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.chosen) ui.answerSaveFile(*c.chosen);
        else ui.cancelSaveFile();
        if (c.replace) ui.answer(*c.replace);
        // Messages pile up over the loop, so each pass compares against the count from before its
        // own call.
        const std::size_t messagesBefore = ui.messages().size();
        EXPECT_EQ(SelecionaArquivoExportacao(), c.expected);

        const forms::SaveFileRequest& dialog = ui.saveDialogs().back();
        EXPECT_EQ(dialog.title, "Exportar dados do grid");
        EXPECT_EQ(dialog.filter, "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
        EXPECT_EQ(dialog.defaultExtension, "Null");
        ASSERT_EQ(ui.messages().size(), messagesBefore + (c.replace ? 1 : 0));
        if (c.replace) {
            const forms::Message& question = ui.lastMessage();
            EXPECT_EQ(question.text, "Arquivo já existe. Deseja substituí-lo?");
            EXPECT_EQ(question.kind, forms::MsgKind::confirmation);
            EXPECT_EQ(question.buttons, (forms::MsgButtons{forms::MsgButton::yes, forms::MsgButton::no}));
        }
    }
    // Choosing a file does not write to it, even after the user agreed to replace it.
    EXPECT_EQ(fileText(existing), "x");
}

TEST_F(ExportaGridExcelTest, ExportsByTheExtensionInAnyCaseAndSaysItIsDone) {
    // The names differ by more than case, so no pass meets the file of an earlier one and no
    // replace question comes up.
    for (const std::string name : {"pedidos.xls", "pedidos.XLSX", "PEDIDOS2.Xls", "pedidos3.xlsx"}) {
        SCOPED_TRACE(name);
        ui.answerSaveFile(file(name));
        // Answers the message that reports the finished export.
        ui.answer(mrOk);
        ExportaGridExcel(grid->view());
        EXPECT_EQ(ui.lastMessage().text, "Exportação do grid concluída.");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::information);

        // Cells are addressed by row and column from zero. Row 0 holds the captions, so order 1001
        // is in row 1 and its amount at (1, 2).
        const exporttest::ReadWorkbook book = exporttest::readWorkbook(file(name));
        EXPECT_EQ(book.at(0, 0).value, "Pedido");
        EXPECT_EQ(book.at(0, 2).value, "Valor Total");
        EXPECT_EQ(book.at(1, 1).value, "Frigorífico São João");
        // The amount must arrive as a number with a format, not as formatted text: 15230.75 stays
        // unrounded and ungrouped, and the grid's \",0.00\" becomes \"#,##0.00\".
        EXPECT_EQ(book.at(1, 2).kind, "number");
        EXPECT_EQ(book.at(1, 2).value, "15230.75");
        EXPECT_EQ(book.at(1, 2).format, "#,##0.00");
        // The reader returns numbers in floating form, so the integer 1002 comes back with a
        // decimal.
        EXPECT_EQ(book.at(2, 0).value, "1002.0");
    }
    EXPECT_EQ(filesInFolder(), 4u);
}

TEST_F(ExportaGridExcelTest, OtherExtensionsAreRefusedAndNothingIsWritten) {
    // The last extension decides: pedidos.xlsx.txt counts as txt, and a name with no extension is
    // refused too.
    for (const std::string name : {"pedidos.csv", "pedidos", "pedidos.xlsx.txt"}) {
        SCOPED_TRACE(name);
        ui.answerSaveFile(file(name));
        try {
            ExportaGridExcel(grid->view());
            ADD_FAILURE() << "exported";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Extensão de arquivo não suportada!");
        }
    }
    // The refusal has to come before the file is created, or an empty one would be left here.
    EXPECT_EQ(filesInFolder(), 0u);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(ExportaGridExcelTest, CancelledOrKeptFileDoesNothing) {
    ui.cancelSaveFile();
    ExportaGridExcel(grid->view());
    const std::string existing = file("existente.xls");
    { std::ofstream(existing) << "planilha anterior"; }
    ui.answerSaveFile(existing);
    ui.answer(mrNo);
    ExportaGridExcel(grid->view());
    EXPECT_EQ(fileText(existing), "planilha anterior");
    // The cancelled call adds no message, so the single one is the replace question of the second
    // call.
    ASSERT_EQ(ui.messages().size(), 1u) << "only the question, no export message";
}

TEST_F(ExportaGridExcelTest, ReplacedFileGetsTheGridAndAFailureNamesTheFile) {
    const std::string existing = file("existente.xlsx");
    { std::ofstream(existing) << "planilha anterior"; }
    // Three answers for one call, used in this order: the file, yes to replacing it, and OK on the
    // final message.
    ui.answerSaveFile(existing);
    ui.answer(mrYes);
    ui.answer(mrOk);
    ExportaGridExcel(grid->view());
    EXPECT_EQ(exporttest::readWorkbook(existing).at(2, 1).value, "Açougue Boi Gordo");

    // The folder sem-pasta is not there, so the file cannot be created. Nothing exists to be
    // replaced either, hence no further answer is queued.
    const std::string missing = file("sem-pasta/pedidos.xls");
    ui.answerSaveFile(missing);
    try {
        ExportaGridExcel(grid->view());
        ADD_FAILURE() << "exported into a folder that does not exist";
    } catch (const exporting::ExportError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_EQ(ui.lastMessage().text, "Exportação do grid concluída.") << "from the first export only";
    // The replace question and the completion message of the first export; the failed one reports
    // through its exception.
    EXPECT_EQ(ui.messages().size(), 2u);
}

}  // namespace
