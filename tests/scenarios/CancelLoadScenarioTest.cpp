// Cancelling a load from the workbench: Cancelar, a reason picked in the
// reason dialog, OK and the confirmation.
#include "tests/scenarios/support/Drive.h"
#include "tests/scenarios/support/HostScenario.h"

#include <gtest/gtest.h>

namespace {

using namespace scenarios;

const char kGrid[] = "grdRomaneioDBTableView1";
const char kDialog[] = "F_InformaMotivoCancelamento";

class CancelLoadScenario : public HostScenario {
protected:
    // Opens the workbench on today's loads and puts the cursor on a load that holds no orders.
    forms::Form& workbenchOnEmptyLoad() {
        forms::Form& workbench = openLoadWorkbench();
        load = value(
            "SELECT MIN(R.SEQUENCIAL_ROMANEIO) FROM ORVEX_VEN.ROMANEIO R WHERE R.CODIGO_EMPRESA = 1 "
            "AND R.DATA >= TRUNC(SYSDATE) AND R.DATA < TRUNC(SYSDATE) + 1 AND R.SITUACAO = 'A' "
            "AND NVL(R.TRANSBORDO_CARGA, 0) <> 1 AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.PEDIDO P "
            "WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO)");
        EXPECT_FALSE(load.empty());
        selectLoad(workbench);
        return workbench;
    }
    // The reload after the dialog puts the cursor back on the first row.
    void selectLoad(forms::Form& workbench) {
        for (int row = 0; row < gridRowCount(workbench, kGrid); ++row)
            if (cellText(workbench, kGrid, row, "Número") == load) clickCell(workbench, kGrid, row, "Número");
    }
    std::vector<std::string> loadRow() {
        return rows(
                   "SELECT SITUACAO, USUARIO_CANCELAMENTO, ID_MOTIVO_CANCELAMENTO, "
                   "CASE WHEN DATA_CANCELAMENTO > SYSDATE - 1 / 24 THEN 'now' END FROM ORVEX_VEN.ROMANEIO "
                   "WHERE SEQUENCIAL_ROMANEIO = " +
                   load)
            .at(0);
    }
    std::string load;
};

TEST_F(CancelLoadScenario, APickedReasonCancelsTheLoadWithWhoWhenAndWhy) {
    forms::Form& workbench = workbenchOnEmptyLoad();
    ui().onModal(kDialog, [this](forms::Form& dialog) {
        pickInCombo(dialog, "DBLKMotivo", "CLIENTE DESISTIU DA ENTREGA");
        EXPECT_EQ(text(dialog, "DBLKMotivo"), "CLIENTE DESISTIU DA ENTREGA");
        ui().answer(forms::mrYes);  // "Confirma o Cancelamento do Romaneio N?"
        click(dialog, "B_OK");
    });
    click(workbench, "B_Exclui");
    EXPECT_EQ(ui().lastMessage().text, "Confirma o Cancelamento do Romaneio " + load + "?");
    EXPECT_EQ(loadRow(), (std::vector<std::string>{"C", "BRUNO", "12", "now"}));
    // The active list no longer holds it; "Cancelados" does.
    for (int row = 0; row < gridRowCount(workbench, kGrid); ++row)
        EXPECT_NE(cellText(workbench, kGrid, row, "Número"), load);
    click(workbench, "RB_Cancelados");
    bool listed = false;
    for (int row = 0; row < gridRowCount(workbench, kGrid); ++row)
        listed = listed || cellText(workbench, kGrid, row, "Número") == load;
    EXPECT_TRUE(listed);
}

// OK without a reason, Escape and the refused confirmation write nothing.
TEST_F(CancelLoadScenario, NoReasonEscapeOrNoLeaveTheLoadActive) {
    forms::Form& workbench = workbenchOnEmptyLoad();
    ui().onModal(kDialog, [this](forms::Form& dialog) {
        ui().answer(forms::mrOk);
        click(dialog, "B_OK");
        EXPECT_EQ(ui().lastMessage().text, "Por favor, informe o Motivo do Cancelamento!");
    });
    ui().onModal(kDialog, [](forms::Form& dialog) { pressKey(dialog, "DBLKMotivo", Qt::Key_Escape); });
    click(workbench, "B_Exclui");
    EXPECT_EQ(loadRow(), (std::vector<std::string>{"A", "", "", ""}));

    selectLoad(workbench);
    ui().onModal(kDialog, [this](forms::Form& dialog) {
        pickInCombo(dialog, "DBLKMotivo", "VEÍCULO EM MANUTENÇÃO");
        ui().answer(forms::mrNo);
        click(dialog, "B_OK");
    });
    click(workbench, "B_Exclui");
    EXPECT_EQ(loadRow(), (std::vector<std::string>{"A", "", "", ""}));
}

}  // namespace
