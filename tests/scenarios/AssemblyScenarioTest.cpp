// Assembling a load as the user does it: the load form's cargo tab, the
// assembly dialog, a criterion picked in its combo, orders added and removed
// by clicks, and the load as the database keeps it after Sair.
#include "tests/scenarios/LoadFormScenario.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace scenarios;

using AssemblyScenario = LoadFormScenario;

// Orders attached by the package have no loading position yet: removing one
// numbers the others from 1 in the order the load lists them.
TEST_F(AssemblyScenario, FilterAddThreeRemoveOneAndTheLoadKeepsTwo) {
    forms::Form& workbench = openLoadWorkbench();
    std::vector<std::string> added;
    std::string removed;
    alter(workbench, "6", [&](forms::Form& detail) {
        clickTab(detail, "PageControl1", "Carga");
        ui().onModal("F_Romaneio_Detalhe_Pedido_Romaneio", [&](forms::Form& dlg) {
            pickInCombo(dlg, "Criterio1", "Cidade");
            pickInCombo(dlg, "LookupValor1", "CASCAVEL (PR)");
            EXPECT_EQ(text(dlg, "LookupValor1"), "CASCAVEL (PR)");
            click(dlg, "b_executa");
            const auto cities = column(dlg, "View_Disponiveis", "Cidade");
            ASSERT_GE(cities.size(), 3u);
            for (const auto& c : cities) EXPECT_EQ(c, "CASCAVEL");
            for (int i = 0; i < 3; ++i) {
                added.push_back(cellText(dlg, "View_Disponiveis", 0, "Pedido"));
                clickCell(dlg, "View_Disponiveis", 0, "Pedido");
                click(dlg, "b_adiciona");
            }
            auto onLoad = column(dlg, "View_Carga", "Pedido");
            std::sort(onLoad.begin(), onLoad.end());
            auto expected = added;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(onLoad, expected);
            // The totals read as the load form shows them.
            const std::pair<const char*, const char*> totals[] = {{"edtPesoBruto", "DBEditPesoBruto"},
                                                                  {"edtCapacidade", "DBEditCapacidade"},
                                                                  {"edtDisponivel", "DBEditDisponivel"}};
            for (const auto& [mine, form] : totals) EXPECT_EQ(text(dlg, mine), text(detail, form)) << mine;
            EXPECT_EQ(text(dlg, "edtCapacidade"), "26.000,00") << "the carrier's capacity, in the totals' format";

            removed = cellText(dlg, "View_Carga", 0, "Pedido");
            clickCell(dlg, "View_Carga", 0, "Pedido");
            click(dlg, "b_remove");
            auto positions = column(dlg, "View_Carga", "Ordem Carregamento");
            std::sort(positions.begin(), positions.end());
            EXPECT_EQ(positions, (std::vector<std::string>{"1", "2"}));
            click(dlg, "B_Sair");
        });
        click(detail, "B_MontagemCarga");
    });
    ASSERT_EQ(added.size(), 3u);
    for (const auto& n : added) {
        const std::string stored = value(
            "SELECT NVL(SEQUENCIAL_ROMANEIO, 0) || '/' || NVL(ORDEM_CARREGAMENTO, 0) FROM ORVEX_VEN.PEDIDO "
            "WHERE NUMERO_PEDIDO = '" +
            n + "'");
        if (n == removed) EXPECT_EQ(stored, "0/0") << n;
        else EXPECT_EQ(stored.rfind("6/", 0), 0u) << n << " " << stored;
    }
    EXPECT_EQ(value("SELECT COUNT(*) || '/' || MIN(ORDEM_CARREGAMENTO) || '/' || MAX(ORDEM_CARREGAMENTO) FROM "
                    "ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 6"),
              "2/1/2");
    EXPECT_TRUE(ui().messages().empty()) << ui().lastMessage().text;
}

}  // namespace
