// The host's freight-bill list as the user meets it (orvex-host --fretes).
#include "tests/scenarios/support/Drive.h"
#include "tests/scenarios/support/HostScenario.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace scenarios;

using FreightBillsScenario = HostScenario;

// The list used to open at (0,0) with its title bar off the screen, and
// could be closed only by the window manager.
TEST_F(FreightBillsScenario, OpensOnScreenAndClosesWithEscapeOrSair) {
    forms::Form& list = openFreightBills();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GT(list.widget()->geometry().top(), screen.top());
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(list.widget()->isVisible());

    forms::Form& again = openFreightBills();
    click(again, "B_Sair");
    EXPECT_FALSE(again.widget()->isVisible());
}

TEST_F(FreightBillsScenario, PrintingWithNothingTickedSaysSo) {
    forms::Form& list = openFreightBills();
    ui().answer(forms::mrOk);
    click(list, "B_Tessoral");
    ASSERT_FALSE(ui().messages().empty());
    EXPECT_EQ(ui().lastMessage().text, "Nenhum conhecimento de frete marcado para impressão.");
    EXPECT_TRUE(ui().modalRuns().empty());
}

}  // namespace
