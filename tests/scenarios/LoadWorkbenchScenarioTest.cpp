// The load workbench as the user meets it: opened by the host over the demo
// database and used only by mouse and keyboard.
#include "tests/scenarios/support/Drive.h"
#include "tests/scenarios/support/HostScenario.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using LoadWorkbenchScenario = scenarios::HostScenario;
using namespace scenarios;

const char kGrid[] = "grdRomaneioDBTableView1";

TEST_F(LoadWorkbenchScenario, OpensOnTodaysLoadsOfTheCompany) {
    forms::Form& workbench = openLoadWorkbench();
    const auto today = rows(
        "SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1 AND DATA >= TRUNC(SYSDATE) "
        "AND DATA < TRUNC(SYSDATE) + 1 AND SITUACAO = 'A' AND NVL(TRANSBORDO_CARGA, 0) <> 1 ORDER BY "
        "SEQUENCIAL_ROMANEIO");
    ASSERT_FALSE(today.empty());
    ASSERT_EQ(gridRowCount(workbench, kGrid), int(today.size()));
    std::vector<std::string> shown;
    for (int row = 0; row < gridRowCount(workbench, kGrid); ++row)
        shown.push_back(cellText(workbench, kGrid, row, "Número"));
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected;
    for (const auto& r : today) expected.push_back(r[0]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

}  // namespace
