// The load assembly dialog over a small company: the candidate lists and
// their per-order columns, holidays, colours, the routing guard and the
// caption, the criteria and the billing-preference filter.
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioButton.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "tests/loads/MontagemCargaFixture.h"

namespace loads::test {
namespace {

using Montagem = MontagemFixture;

TEST_F(Montagem, ListsTheCandidatesOfEachTab) {
    pedido(1001, 1);
    item(1, 1001, 100, 10, 20, 10);
    pedido(1002, 2);
    item(2, 1002, 101, 5, 100, 5);
    pedido(1004, 1, "51");
    item(3, 1004, 100, 1, 1, 1);
    pedido(1005, 1);
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 9 WHERE SEQUENCIAL_PEDIDO = 1005");
    item(4, 1005, 100, 1, 1, 1);
    pedido(1006, 1, "NULL", ", PEDIDO_PLATAFORMA", ", 1");
    item(5, 1006, 100, 1, 1, 1);
    pedido(1007, 1);  // no items: method D
    pedido(1008, 1, "50");
    item(6, 1008, 100, 2, 3, 2);
    TF_Romaneio_Detalhe_Pedido_Romaneio& d = mostra();
    // The first opening: orders with items and no load, newest arrival first.
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(pedidos(d.Q_Carga), (std::vector<int>{1008}));
    // The available tab adds item-less orders under method D.
    d.PageControl2Change(d.PageControl2);
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel), (std::vector<int>{1001, 1002, 1007}));
    d.PageControl2->setActivePage(d.tabMontados);
    d.PageControl2Change(d.PageControl2);
    EXPECT_EQ(pedidos(d.Q_Pedido_Disponivel), (std::vector<int>{1004}));
    EXPECT_EQ(d.Q_Pedido_Disponivel.fieldByName("ROMANEIO").asString(), "51");
    d.PageControl1->setActivePage(d.tabSetor);
    d.PageControl1Change(d.PageControl1);
    EXPECT_EQ(d.Q_Pedido_Setor.recordCount(), 2);
    EXPECT_EQ(d.caption(), "Montagem do Romaneio 50");
}

}  // namespace
}  // namespace loads::test
