// A new load typed in the load form: Novo, the header by code and a date
// typed over the one shown, Grava.
#include "tests/scenarios/support/Drive.h"
#include "tests/scenarios/support/HostScenario.h"

#include <gtest/gtest.h>

namespace {

using namespace scenarios;

using NewLoadScenario = HostScenario;

TEST_F(NewLoadScenario, HeaderTypedByCodeIsWrittenByGrava) {
    forms::Form& workbench = openLoadWorkbench();
    std::string before = "0";
    for (const auto& r : rows("SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO")) before += "," + r[0];
    const std::string driver = "60";  // a driver of the demo's fleet
    const std::string tomorrow = value("SELECT TO_CHAR(TRUNC(SYSDATE) + 1, 'DD/MM/YYYY') FROM DUAL");
    ui().onModal("F_Romaneio_Detalhe", [&](forms::Form& detail) {
        typeInto(detail, "DBDateEdit1", tomorrow);
        typeInto(detail, "DBEdit2", "900");
        tab();
        EXPECT_EQ(text(detail, "DBText1"), value("SELECT RAZAO_SOCIAL FROM ORVEX_VEN.TRANSPORTADORA "
                                                 "WHERE SEQUENCIAL_TRANSPORTADORA = 900"));
        typeInto(detail, "DBEdit4", "10");
        tab();
        typeInto(detail, "DBEdit5", driver);
        tab();
        EXPECT_EQ(text(detail, "DBText3"), "CARLOS MENDES");
        click(detail, "B_Grava");
        click(detail, "B_Sair");
    });
    click(workbench, "B_Novo");
    const auto saved = rows(
        "SELECT SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, CODIGO_MOTORISTA, "
        "TO_CHAR(DATA, 'DD/MM/YYYY'), CODIGO_EMPRESA, SITUACAO FROM ORVEX_VEN.ROMANEIO "
        "WHERE SEQUENCIAL_ROMANEIO NOT IN (" +
        before + ")");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (std::vector<std::string>{"900", "10", driver, tomorrow, "1", "A"}));
}

}  // namespace
