// The sales order list as the user meets it: opened as the host's menu opens
// it over the demo database, and used only by mouse and keyboard.
#include "platform/forms/ModalResult.h"
#include "tests/scenarios/support/Drive.h"
#include "tests/scenarios/support/HostScenario.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace scenarios;

const char kGrid[] = "view_Pedido";

class OrderListScenario : public HostScenario {
protected:
    static std::vector<std::string> column(forms::Form& list, const std::string& caption) {
        std::vector<std::string> shown;
        for (int row = 0; row < gridRowCount(list, kGrid); ++row) shown.push_back(cellText(list, kGrid, row, caption));
        return shown;
    }
    static std::vector<int> ticked(forms::Form& list) {
        std::vector<int> rows;
        for (int row = 0; row < gridRowCount(list, kGrid); ++row)
            if (cellTicked(list, kGrid, row, "Imprime")) rows.push_back(row);
        return rows;
    }
    std::string todaysOrders(int company) {
        return value("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE CODIGO_EMPRESA = " + std::to_string(company) +
                     " AND DATA_EMISSAO >= TRUNC(SYSDATE) AND DATA_EMISSAO < TRUNC(SYSDATE) + 1");
    }
};

TEST_F(OrderListScenario, CompanyPeriodAndSearch) {
    forms::Form& list = openOrderList();
    EXPECT_EQ(gridRowCount(list, kGrid), 0) << "the list starts empty";
    click(list, "B_Localiza");
    const int today = gridRowCount(list, kGrid);
    EXPECT_EQ(std::to_string(today), todaysOrders(1));

    pickInCombo(list, "ComboPeriodo", "Este Mês");
    click(list, "B_Localiza");
    EXPECT_GE(gridRowCount(list, kGrid), today);

    // One order found by its number opens at once.
    const std::string numero = cellText(list, kGrid, 1, "Nº Pedido");
    ui().onModal("F_DigitacaoPedidoDetalhe", [](forms::Form& order) { click(order, "B_Sair"); });
    typeInto(list, "Word_Search", numero);
    pressKey(list, "Word_Search", Qt::Key_Return);
    EXPECT_EQ(column(list, "Nº Pedido"), std::vector<std::string>{numero});
    EXPECT_EQ(ui().modalRuns(), std::vector<std::string>{"F_DigitacaoPedidoDetalhe"});

    // Clearing the number gives the period back.
    typeInto(list, "Word_Search", "");
    pressKey(list, "Word_Search", Qt::Key_Delete);
    pickInCombo(list, "ComboPeriodo", "Hoje");
    const std::string second = "[02] " + value("SELECT RAZAO_SOCIAL FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2");
    pickInCombo(list, "ComboEmpresa", second);
    click(list, "B_Localiza");
    EXPECT_EQ(std::to_string(gridRowCount(list, kGrid)), todaysOrders(2));
    for (const std::string& empresa : column(list, "Emp.")) EXPECT_EQ(empresa, "2");
}

// Ticking used to run the whole header validation: the demo orders were
// refused with a CEP message and left in edit.
TEST_F(OrderListScenario, TickingImprimeMarksTheOrderOnly) {
    forms::Form& list = openOrderList();
    click(list, "B_Localiza");
    ASSERT_GE(gridRowCount(list, kGrid), 3);
    tickCell(list, kGrid, 1, "Imprime");
    tickCell(list, kGrid, 2, "Imprime");
    tickCell(list, kGrid, 1, "Imprime");
    EXPECT_TRUE(ui().messages().empty());
    EXPECT_EQ(ticked(list), std::vector<int>{2});
}

TEST_F(OrderListScenario, SelectAllAndInvertTheSelection) {
    forms::Form& list = openOrderList();
    click(list, "B_Localiza");
    const int rows = gridRowCount(list, kGrid);
    ASSERT_GE(rows, 3);
    click(list, "b_SelecionarTodos");
    EXPECT_EQ(static_cast<int>(ticked(list).size()), rows);
    tickCell(list, kGrid, 0, "Imprime");
    click(list, "b_InverterSelecao");
    EXPECT_EQ(ticked(list), std::vector<int>{0});
    click(list, "b_DesmarcarTodos");
    EXPECT_TRUE(ticked(list).empty());
    EXPECT_TRUE(ui().messages().empty());
}

// A double click opens the order, also when Altera is disabled (an order
// under a contract). It used to do nothing.
TEST_F(OrderListScenario, DoubleClickOpensTheOrder) {
    forms::Form& list = openOrderList();
    click(list, "B_Localiza");
    ASSERT_GE(gridRowCount(list, kGrid), 1);
    std::string shown;
    ui().onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& order) {
        shown = "open";
        click(order, "B_Sair");
    });
    doubleClickCell(list, kGrid, 0, "Nº Pedido");
    EXPECT_EQ(shown, "open");
    EXPECT_EQ(ui().modalRuns(), std::vector<std::string>{"F_DigitacaoPedidoDetalhe"});
}

TEST_F(OrderListScenario, CancelWithAReasonPicked) {
    forms::Form& list = openOrderList();
    click(list, "B_Localiza");
    int row = 0;
    while (row < gridRowCount(list, kGrid) && cellText(list, kGrid, row, "Situação") != "Aprovado") ++row;
    ASSERT_LT(row, gridRowCount(list, kGrid)) << "no approved order today";
    const std::string numero = cellText(list, kGrid, row, "Nº Pedido");
    clickCell(list, kGrid, row, "Nº Pedido");
    const std::string motivo = value(
        "SELECT DESCRICAO FROM ORVEX_VEN.MOTIVO_CANCELAMENTO WHERE SEQUENCIAL_MOTIVO_CANCELAMENTO <> 1"
        " ORDER BY SEQUENCIAL_MOTIVO_CANCELAMENTO");
    ASSERT_FALSE(motivo.empty());
    ui().answer(forms::mrYes);
    ui().onModal("F_DigitacaoPedidoCancelamento", [&](forms::Form& dialog) {
        pickInCombo(dialog, "cmbMotivo", motivo);
        click(dialog, "btnConfirmar");
    });
    click(list, "B_Cancela");
    EXPECT_EQ(
        value("SELECT SITUACAO FROM ORVEX_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1 AND NUMERO_PEDIDO = '" + numero + "'"),
        "C");
    EXPECT_EQ(cellText(list, kGrid, row, "Situação"), "Cancelado") << "the list keeps the cancelled order focused";
}

TEST_F(OrderListScenario, MoveAClosedOrderToTheSecondCompany) {
    forms::Form& list = openOrderList();
    click(list, "B_Localiza");
    int row = 0;
    std::string numero;
    for (; row < gridRowCount(list, kGrid); ++row) {
        numero = cellText(list, kGrid, row, "Nº Pedido");
        if (cellText(list, kGrid, row, "Situação") != "Cancelado" && cellText(list, kGrid, row, "Romaneio").empty() &&
            value("SELECT FECHADO FROM ORVEX_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1 AND NUMERO_PEDIDO = '" + numero +
                  "'") == "1")
            break;
    }
    ASSERT_LT(row, gridRowCount(list, kGrid)) << "no closed order without a load today";
    const std::string antes = value("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE CODIGO_EMPRESA = 2");
    clickCell(list, kGrid, row, "Nº Pedido");
    const std::string destino = "(02) " + value("SELECT RAZAO_SOCIAL FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2");
    ui().answer(forms::mrYes);
    ui().onModal("F_DigitacaoPedidoMover", [&](forms::Form& dialog) {
        pickInCombo(dialog, "ComboEmpresa", destino);
        click(dialog, "B_Confirmar");
    });
    click(list, "B_MoverPedido");
    EXPECT_EQ(
        value("SELECT SITUACAO FROM ORVEX_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1 AND NUMERO_PEDIDO = '" + numero + "'"),
        "C");
    EXPECT_EQ(std::stoi(value("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE CODIGO_EMPRESA = 2")), std::stoi(antes) + 1);
    EXPECT_NE(ui().messages().at(0).text.find("será movido para a Empresa 2"), std::string::npos);
}

}  // namespace
