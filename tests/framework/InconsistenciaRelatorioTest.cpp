// The report of the accounting-inconsistency list: page, labels filled from
// the company and the period, the growing description, sent to the printer.
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Convert.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/oracle/Clock.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/testing/CapturingPrinters.h"
#include "tests/framework/FrameworkDatabase.h"

#include <cstdlib>

namespace framework::test {
namespace {

// Fixture that creates the list window but never runs it modally. The tests insert rows, open the
// window's query themselves and then use its report directly or through the print button, so a row
// inserted after the query was opened needs a reopen.
class InconsistenciaRelatorio : public FrameworkDatabase {
protected:
    void SetUp() override {
        FrameworkDatabase::SetUp();
        // Qt must be running before the window and its report are built, as they need fonts and
        // widgets.
        forms::testing::ensureQtApplication();
        // Fixed at 14/03/2025 09:36, which gives the period label a known text.
        oracle::setClockForTests([] { return db::DateTime{double(db::dayNumber(2025, 3, 14)) + 0.4}; });
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Vale Verde Ltda')");
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        window = forms::Form::create<TF_ProcessarContabilizacaoInconsistencia>(&forms::application());
    }
    void TearDown() override {
        // The window holds a query on the shared connection, so it is destroyed before the
        // database is taken down.
        forms::Component::destroy(window);
        oracle::setClockForTests({});
        FrameworkDatabase::TearDown();
    }
    // Inserts straight into the table, by column position, so a change in the table's column order
    // breaks it. For document 4711 the key becomes "NF 4711".
    void inconsistency(int day, const std::string& document, const std::string& description) {
        exec("INSERT INTO ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, :D, :C, 'NFS', :N, :T)",
             {{"D", db::DateTime{double(db::dayNumber(2025, 3, day))}},
              {"C", "NF " + document},
              {"N", document},
              {"T", description}});
    }
    // The parameter counts sentences, not words: 30 gives 1191 bytes, as each takes 39 or 40 with
    // its number.
    static std::string longDescription(int words) {
        std::string text;
        for (int i = 1; i <= words; ++i) text += "Centro de custo " + std::to_string(i) + " sem conta contábil. ";
        return text;
    }

    TF_ProcessarContabilizacaoInconsistencia* window = nullptr;
};

TEST_F(InconsistenciaRelatorio, PageTitleAndLabelsFromCompanyAndPeriod) {
    report::Report& r = *window->Relatorio;
    EXPECT_EQ(r.title(), "Relação Inconsistências Contabilização");
    EXPECT_EQ(r.page().orientation, report::Orientation::portrait);
    // Margins are 24 on the left, top and right and 72 at the bottom, leaving 746 by 1027 of a 794
    // by 1123 page.
    EXPECT_EQ(r.page().printableRect(), QRect(24, 24, 794 - 48, 1123 - 24 - 72));
    EXPECT_EQ(r.dataset(), &window->Q_Inconsistencia);
    // The company and period labels are read only after prepare(). No row is inserted, so they
    // must not depend on the data.
    r.prepare();
    EXPECT_EQ(window->QRLEmpresa->caption(), "FRIGORÍFICO VALE VERDE LTDA");  // the company name as read
    EXPECT_EQ(window->QRLPeriodo->caption(), "14/03/2025 a 14/03/2025");
    std::vector<std::string> captions;
    for (const auto& band : r.bands())
        for (const auto& item : band->items())
            if (auto* label = dynamic_cast<const report::Label*>(item.get())) captions.push_back(label->caption());
    // Checks presence only; neither order nor extra labels matter.
    for (const char* expected : {"Relação Inconsistências Contabilização", "Empresa:", "Período:", "Empresa", "Data",
                                 "Chave", "Espécie", "Documento", "Descrição", "Emissão:", "Pag.:"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), expected), captions.end()) << expected;
}

TEST_F(InconsistenciaRelatorio, WholeDescriptionGrowsItsLine) {
    const std::string text = longDescription(30);
    inconsistency(14, "4711", text);
    // Opened by hand because the band needs a current row to measure.
    window->Q_Inconsistencia.open();
    ASSERT_GT(text.size(), 250u);  // longer than the list's column
    // The report prints DESCRICAO_ERRO, the whole text, while the list shows DESCRICAO, which is
    // cut at 250 characters.
    EXPECT_EQ(window->QRDBDescricao->fieldName(), "DESCRICAO_ERRO");
    EXPECT_TRUE(window->QRDBDescricao->growing());
    report::Report& r = *window->Relatorio;
    report::PrintContext context{r, 1, {}};
    // The height has to come from the current row's text: more than 51 for a description of 1191
    // bytes.
    EXPECT_GT(r.band(report::BandKind::detail)->printHeight(context), 17 * 3);
}

TEST_F(InconsistenciaRelatorio, PrintButtonSendsTheReportToTheDefaultPrinter) {
    // Days run from 10 to 14 and repeat, documents from 4700 to 4769. Seventy lines are enough to
    // spill onto a second page, so the page count below depends on the line height and margins.
    for (int i = 0; i < 70; ++i) inconsistency(10 + i % 5, std::to_string(4700 + i), "Conta contábil não informada");
    window->Q_Inconsistencia.open();
    // Must exist before the click, so that the job is captured instead of reaching a real printer.
    report::testing::CapturingPrinters printers;
    window->B_Imprime->click();
    ASSERT_EQ(printers.prints().size(), 1u);
    EXPECT_EQ(printers.prints()[0].printer, "Laser Expedição");
    EXPECT_EQ(printers.prints()[0].jobName, "Relação Inconsistências Contabilização");
    EXPECT_EQ(printers.prints()[0].pageCount, 2);

    if (const char* dir = std::getenv("ORVEX_SCREENS")) {
        inconsistency(14, "4799", longDescription(40));
        // An open query does not see the row just inserted; closing and reopening reads it.
        window->Q_Inconsistencia.close();
        window->Q_Inconsistencia.open();
        // Fixes the printed time, so that repeated runs give the same pages.
        window->Relatorio->setPrintedAt(QDateTime(QDate(2025, 3, 14), QTime(9, 36)));
        const auto pages = window->Relatorio->prepare();
        pages->writePdf(std::string(dir) + "/Relatorio_Inconsistencias.pdf");
        for (int page = 0; page < pages->pageCount(); ++page)
            pages->pageImage(page).save(QString::fromStdString(std::string(dir) + "/Relatorio_Inconsistencias_p" +
                                                               std::to_string(page + 1) + ".png"));
    }
}

}  // namespace
}  // namespace framework::test
