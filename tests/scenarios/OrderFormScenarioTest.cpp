// The order form as the user meets it: an order looked up in the host's order
// list and opened by mouse and keyboard.
#include "tests/scenarios/support/Drive.h"
#include "tests/scenarios/support/HostScenario.h"

#include "platform/forms/Form.h"

#include <gtest/gtest.h>

namespace {

using namespace scenarios;

class OrderFormScenario : public HostScenario {
protected:
    // Lists the order of that number in the list.
    void lookUp(forms::Form& list, const std::string& order) {
        typeInto(list, "Word_Search", order);
        click(list, "B_Localiza");
    }
};

// The customer's credit group shows, under the figures, the customer's
// situation and the least instalment value the order's payment species takes.
TEST_F(OrderFormScenario, CreditPanelShowsTheSituationAndTheLeastInstalment) {
    forms::Form& list = openOrderList();
    lookUp(list, "62002");
    std::string situation, leastInstalment;
    ui().onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& order) {
        situation = text(order, "dbSituacaoCliente");
        leastInstalment = text(order, "dbValorMinParcela");
        EXPECT_TRUE(isVisible(order, "lblSituacao"));
        EXPECT_TRUE(isVisible(order, "lblMinimoParcela"));
        click(order, "B_Sair");
    });
    click(list, "B_Altera");
    EXPECT_EQ(situation, value("SELECT S.DESCRICAO FROM ORVEX_FIN.SITUACAO_CLIENTE S, ORVEX_FIN.CLIENTE C"
                               " WHERE S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE"
                               " AND C.CODIGO_CLIENTE = 62002"));
    EXPECT_FALSE(leastInstalment.empty());
}

}  // namespace
