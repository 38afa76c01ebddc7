// Filling a transshipment load as the user does it: the load form's
// transshipment tab, the transshipment header and its assembly dialog, an
// order picked and attached by clicks.
#include "tests/scenarios/LoadFormScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scenarios;

using TransshipmentScenario = LoadFormScenario;

TEST_F(TransshipmentScenario, AnAvailableOrderGoesOntoTheTransshipmentLoad) {
    forms::Form& workbench = openLoadWorkbench();
    std::string attached;
    alter(workbench, "61000", [&](forms::Form& detail) {
        clickTab(detail, "PageControl1", "Transbordo Carga");
        ASSERT_GT(gridRowCount(detail, "Grd_Transbordo"), 0);
        EXPECT_EQ(cellText(detail, "Grd_Transbordo", 0, "Romaneio"), "61001");
        ui().onModal("F_Romaneio_Detalhe_Transbordo", [&](forms::Form& header) {
            clickTab(header, "PageControl1", "Carga");
            ui().onModal("F_Romaneio_Detalhe_Pedido_Transbordo_Pedidos", [&](forms::Form& dlg) {
                EXPECT_EQ(text(dlg, "lblRomaneio"), "61001");
                // An order of a customer without overdue titles: no supervisor needed.
                int row = 0;
                while (row < gridRowCount(dlg, "View_Disponiveis") &&
                       value("SELECT COUNT(*) FROM ORVEX_FIN.TITULO_RECEBER WHERE DATA_BAIXA IS NULL AND "
                             "DATA_VENCIMENTO < TRUNC(SYSDATE) AND CODIGO_CLIENTE = " +
                             cellText(dlg, "View_Disponiveis", row, "Cod. Cliente")) != "0")
                    ++row;
                ASSERT_LT(row, gridRowCount(dlg, "View_Disponiveis"));
                attached = cellText(dlg, "View_Disponiveis", row, "Pedido");
                clickCell(dlg, "View_Disponiveis", row, "Pedido");
                click(dlg, "b_adiciona");
                bool listed = false;
                for (const auto& p : column(dlg, "View_Carga", "Pedido")) listed = listed || p == attached;
                EXPECT_TRUE(listed) << attached;
                click(dlg, "B_Sair");
            });
            click(header, "b_montagem");
            // The header was opened for changing; nothing of its own was changed.
            ui().answer(forms::mrNo);
            click(header, "B_Sair");
        });
        clickCell(detail, "Grd_Transbordo", 0, "Romaneio");
        click(detail, "b_alteratransbordo");
    });
    ASSERT_FALSE(attached.empty());
    EXPECT_EQ(value("SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.PEDIDO WHERE NUMERO_PEDIDO = '" + attached + "'"),
              "61001");
    std::vector<std::string> asked;
    for (const auto& m : ui().messages()) asked.push_back(m.text);
    EXPECT_EQ(asked, std::vector<std::string>{"Dados alterados. Deseja gravar o registro?"});
}

}  // namespace
