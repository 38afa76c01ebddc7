// The load workbench as the user meets it: opened by the host over the demo
// database and used only by mouse and keyboard.
#include "tests/scenarios/support/Drive.h"
#include "tests/scenarios/support/HostScenario.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace scenarios;

const char kGrid[] = "grdRomaneioDBTableView1";

class LoadWorkbenchScenario : public HostScenario {
protected:
    // The company's active loads from `daysBack` days ago to today as the list orders them (newest first).
    std::vector<std::string> loadsSince(int company, int daysBack) {
        std::vector<std::string> numbers;
        for (const auto& r :
             rows("SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = " +
                  std::to_string(company) + " AND DATA >= TRUNC(SYSDATE) - " + std::to_string(daysBack) +
                  " AND DATA < TRUNC(SYSDATE) + 1 AND SITUACAO = 'A'"
                  " AND NVL(TRANSBORDO_CARGA, 0) <> 1 ORDER BY SEQUENCIAL_ROMANEIO DESC"))
            numbers.push_back(r[0]);
        return numbers;
    }
    static std::vector<std::string> shownLoads(forms::Form& workbench) {
        std::vector<std::string> shown;
        for (int row = 0; row < gridRowCount(workbench, kGrid); ++row)
            shown.push_back(cellText(workbench, kGrid, row, "Número"));
        return shown;
    }
};

TEST_F(LoadWorkbenchScenario, OpensOnTodaysLoadsOfTheCompany) {
    forms::Form& workbench = openLoadWorkbench();
    EXPECT_TRUE(workbench.widget()->isMaximized());
    const auto expected = loadsSince(1, 0);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(shownLoads(workbench), expected);
    EXPECT_EQ(text(workbench, "combo_empresas"),
              "( 01) " + value("SELECT RAZAO_SOCIAL FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"));
}

// The pick used to empty the unbound box: the list then came up empty and
// Novo failed on the company parameter.
TEST_F(LoadWorkbenchScenario, PickingTheSecondCompanyListsItsLoadsAndNovoStillWorks) {
    forms::Form& workbench = openLoadWorkbench();
    const std::string second = "( 02) " + value("SELECT RAZAO_SOCIAL FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2");
    pickInCombo(workbench, "combo_empresas", second);
    EXPECT_EQ(text(workbench, "combo_empresas"), second);
    click(workbench, "B_Localiza");
    EXPECT_EQ(shownLoads(workbench), loadsSince(2, 0));
    // The demo's second company has its active load three days back: the period is typed over.
    typeInto(workbench, "AdrockDateTimeEdit1", value("SELECT TO_CHAR(TRUNC(SYSDATE) - 3, 'DD/MM/YYYY') FROM DUAL"));
    click(workbench, "B_Localiza");
    const auto expected = loadsSince(2, 3);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(shownLoads(workbench), expected);

    ui().onModal("F_Romaneio_Detalhe", [this](forms::Form& detail) {
        ui().answer(forms::mrNo);  // "Dados alterados. Deseja gravar o registro?"
        click(detail, "B_Sair");
    });
    click(workbench, "B_Novo");
    EXPECT_EQ(ui().modalRuns(), std::vector<std::string>{"F_Romaneio_Detalhe"});
    EXPECT_EQ(text(workbench, "combo_empresas"), second);
}

}  // namespace
