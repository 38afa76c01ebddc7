// Assembling a load as the user does it: the load form's cargo tab, the
// assembly dialog, a criterion picked in its combo, orders added and removed
// by clicks, and the load as the database keeps it after Sair.
#include "tests/scenarios/support/Drive.h"
#include "tests/scenarios/support/HostScenario.h"

#include "platform/grid/TableView.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using namespace scenarios;

const char kLoads[] = "grdRomaneioDBTableView1";

// Clicks the tab of that caption (accelerator marks ignored) on a page control.
void clickTab(forms::Form& form, const std::string& pageControl, const std::string& caption) {
    auto* tabs = qobject_cast<QTabWidget*>(&widgetOf(form, pageControl));
    ASSERT_NE(tabs, nullptr) << pageControl;
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i).remove('&').toStdString() != caption) continue;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
        return;
    }
    FAIL() << "no tab " << caption << " on " << pageControl;
}

class AssemblyScenario : public HostScenario {
protected:
    // The workbench row of a load (fails when it is not listed).
    int rowOf(forms::Form& workbench, const std::string& load) {
        for (int r = 0; r < gridRowCount(workbench, kLoads); ++r)
            if (cellText(workbench, kLoads, r, "Número") == load) return r;
        ADD_FAILURE() << "load " << load << " not listed";
        return 0;
    }
    // Opens the load form on a load by its row and Altera, runs `inside` and leaves by Sair.
    void alter(forms::Form& workbench, const std::string& load, const std::function<void(forms::Form&)>& inside) {
        ui().onModal("F_Romaneio_Detalhe", [&](forms::Form& detail) {
            inside(detail);
            click(detail, "B_Sair");
        });
        clickCell(workbench, kLoads, rowOf(workbench, load), "Número");
        click(workbench, "B_Altera");
    }
    std::vector<std::string> column(forms::Form& form, const std::string& grid, const std::string& caption) {
        std::vector<std::string> values;
        for (int r = 0; r < gridRowCount(form, grid); ++r) values.push_back(cellText(form, grid, r, caption));
        return values;
    }
};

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
