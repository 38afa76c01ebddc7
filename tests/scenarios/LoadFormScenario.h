#pragma once
// The load workbench's roads into the load form: a load opened by its row and
// Altera, tabs picked on their tab bar, grid columns read as displayed.
#include "tests/scenarios/support/Drive.h"
#include "tests/scenarios/support/HostScenario.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace scenarios {

inline const char kLoads[] = "grdRomaneioDBTableView1";

// Clicks the tab of that caption (accelerator marks ignored) on a page control.
inline void clickTab(forms::Form& form, const std::string& pageControl, const std::string& caption) {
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

class LoadFormScenario : public HostScenario {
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

}  // namespace scenarios
