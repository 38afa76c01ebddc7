// The loading-order editor of load 50 and the order items view: positions
// stored at opening, shifting the following orders, the duplicate check of
// meat-packing companies, the routed load, the conference list's ordering;
// cut items in red and the item-less order under method D.
#include "framework/U_Preview.h"
#include "loads/U_Romaneio_Detalhe_Itens_Pedido.h"
#include "loads/U_Romaneio_Detalhe_Ordem_Carregamento.h"
#include "platform/db/DatasetError.h"
#include "platform/forms/Button.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "tests/loads/MontagemCargaFixture.h"

namespace loads::test {
namespace {

class OrdemCarregamento : public MontagemFixture {
protected:
    // The editor is destroyed before the base fixture is torn down, because its datasets read the
    // database that fixture works on.
    void TearDown() override {
        editor.reset();
        MontagemFixture::TearDown();
    }
    // Orders 201 to 205 (A to E) at positions 1 to 5.
    void cincoPedidos() {
        // The neighbourhoods are deliberately not in alphabetical order, so a list sorted by them
        // differs from one sorted by position.
        const char* bairros[] = {"VILA", "CENTRO", "JARDIM", "ALTO", "BOSQUE"};
        for (int i = 1; i <= 5; ++i) {
            // The last two arguments are appended to the column list and to the value list, hence
            // their leading commas. For i = 3 this gives order 203 on load 50 at position 3, later
            // tied to customer 23, 'C3' in JARDIM.
            pedido(200 + i, 1, "50", ", ORDEM_CARREGAMENTO", ", " + std::to_string(i));
            item(200 + i, 200 + i, 100, i, 1, i);
            exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, BAIRRO) VALUES (" +
                 std::to_string(20 + i) + ", 'C" + std::to_string(i) + "', '" + bairros[i - 1] + "')");
            exec("UPDATE ORVEX_VEN.PEDIDO SET CODIGO_CLIENTE = " + std::to_string(20 + i) +
                 " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(200 + i));
        }
    }
    // Opens the editor on load 50. The load, the company and the routing query are assigned before
    // show(), since opening the window already reads and stores positions; test rows must
    // therefore be in place before this call.
    TF_Romaneio_Detalhe_Ordem_Carregamento& abre() {
        editor.reset(forms::Form::create<TF_Romaneio_Detalhe_Ordem_Carregamento>(nullptr));
        editor->numero_romaneio = std::int64_t(50);
        editor->empresa = std::int64_t(1);
        roteirizacao.setDatabaseName("Data_Base");
        // Gives exactly one row: 1 when at least one order of the load has an integration row,
        // otherwise 0. The load parameter is not bound here.
        roteirizacao.sql().setText(
            "SELECT CASE WHEN EXISTS (SELECT 1 FROM ORVEX_VEN.PEDIDO_INTEGRACAO PI, ORVEX_VEN.PEDIDO P WHERE "
            "PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) THEN 1 "
            "ELSE 0 END POSSUI_ROTEIRIZACAO FROM DUAL");
        editor->Q_VerificaRoteirizacao = &roteirizacao;
        editor->show();
        return *editor;
    }
    // Reads the positions from the table and not from the editor's dataset, so it shows what was
    // really stored. Each order gives "number=position" and a space, with "-" for a null position,
    // as in "301=7 302=0 ".
    std::string ordens() {
        std::string r;
        for (const auto& row : exec("SELECT NUMERO_PEDIDO || '=' || NVL(TO_CHAR(ORDEM_CARREGAMENTO), '-') FROM "
                                    "ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 50 ORDER BY NUMERO_PEDIDO")
                                   .rows)
            r += db::toText(row[0]) + " ";
        return r;
    }
    // Changes a position as a user would, by editing and posting the row. The window's questions
    // come up during this call, so their answers must be queued beforehand. A failed ASSERT leaves
    // only this helper, not the calling test.
    void posiciona(TF_Romaneio_Detalhe_Ordem_Carregamento& e, int pedidoSeq, const db::Value& ordem) {
        ASSERT_TRUE(e.Q_Pedido_Romaneio.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(pedidoSeq))}));
        e.Q_Pedido_Romaneio.edit();
        e.Q_Pedido_Romaneio.fieldByName("ORDEM_CARREGAMENTO").setValue(ordem);
        e.Q_Pedido_Romaneio.post();
    }

    // Declared before the editor, which keeps a pointer to it: members are destroyed in reverse
    // order, so the query outlives the window.
    db::Query roteirizacao{"Q_VerificaRoteirizacao"};
    std::unique_ptr<TF_Romaneio_Detalhe_Ordem_Carregamento, DestroyWindow> editor;
};

TEST_F(OrdemCarregamento, OpeningStoresTheDeliverySequenceOfOrdersWithoutPosition) {
    pedido(301, 1, "50");  // customer 1 delivers in sequence 7
    pedido(302, 1, "50", ", SEQUENCIAL_ROMANEIO_ANTERIOR", ", 51");  // moved from load 51: not stored
    pedido(303, 1, "50", ", ORDEM_CARREGAMENTO", ", 2");
    TF_Romaneio_Detalhe_Ordem_Carregamento& e = abre();
    // 301 takes its customer's sequence 7, 302 stays at 0 although it has the same customer, and
    // 303 keeps the 2 it already had.
    EXPECT_EQ(ordens(), "301=7 302=0 303=2 ");
    EXPECT_EQ(e.caption(), "Detalhes Ordem Carregamento");
    EXPECT_TRUE(e.cxGrid1DBTableView1->columnByFieldName("ORDEM_CARREGAMENTO")->editable());
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(OrdemCarregamento, ATakenPositionShiftsTheFollowingOrdersOnYes) {
    cincoPedidos();
    TF_Romaneio_Detalhe_Ordem_Carregamento& e = abre();
    // Answers are used in the order they are queued: Yes for the question, then Ok for the notice
    // that the orders were rearranged.
    ui.answer(forms::mrYes);
    ui.answer(forms::mrOk);
    posiciona(e, 205, std::int64_t(3));
    // 205 takes position 3, so 203 goes from 3 to 4 and 204 from 4 to 5. The 5 that 205 gave up is
    // free by then, and 201 and 202, before the taken position, do not move.
    EXPECT_EQ(ordens(), "201=1 202=2 203=4 204=5 205=3 ");
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].text,
              "Existe outro pedido com esta mesma ordem (Pedido: 203), deseja reorganizar o mesmo e o(s) demais "
              "subsequente(s) ?");
    EXPECT_EQ(ui.messages()[1].text, "Pedidos reorganizados !");
    // The rearrangement leaves the cursor on the order that was edited.
    EXPECT_EQ(e.Q_Pedido_Romaneio.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 205);
}

TEST_F(OrdemCarregamento, DuplicatesLeftOnNoKeepAMeatPackerFromClosing) {
    cincoPedidos();
    TF_Romaneio_Detalhe_Ordem_Carregamento& e = abre();
    // No refuses only the shifting. The typed position is stored all the same, which leaves 203
    // and 205 both at 3.
    ui.answer(forms::mrNo);
    posiciona(e, 205, std::int64_t(3));
    EXPECT_EQ(ordens(), "201=1 202=2 203=3 204=4 205=3 ");
    // The cursor is put on 201 so that the check further down can tell whether the search for
    // duplicates gives the row back.
    e.Q_Pedido_Romaneio.first();
    ui.answer(forms::mrOk);
    EXPECT_FALSE(e.FormCloseQuery(nullptr));
    EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
    EXPECT_EQ(ui.lastMessage().text,
              "Existem várias Ordens de Carregamento na Posição \"3\" !\r\n\r\nCorrija as ordens antes de Confirmar "
              "ou sair da Tela.");
    EXPECT_EQ(e.Q_Pedido_Romaneio.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 201);
    // The duplicates are still there; only the company's line of business changes. The same window
    // then agrees to close, so the line of business is read at each attempt and not kept from the
    // opening.
    exec("UPDATE ORVEX_FIS.EMPRESA SET RAMO_ATIVIDADE = 'DIST'");
    EXPECT_TRUE(e.FormCloseQuery(nullptr));
}

TEST_F(OrdemCarregamento, APositionMustBeAWholeNumberOfZeroOrMore) {
    cincoPedidos();
    TF_Romaneio_Detalhe_Ordem_Carregamento& e = abre();
    for (double ruim : {-1.0, -3.0}) {
        // The answer is queued first because the message appears before db::Abort leaves post().
        ui.answer(forms::mrOk);
        EXPECT_THROW(posiciona(e, 204, ruim), db::Abort);
        EXPECT_EQ(ui.lastMessage().text,
                  "A ordem de carregamento do pedido 204 deve ser um número inteiro maior ou igual a zero!");
        // The refused post leaves the row in edit, so the value is dropped before the next round
        // and before the stored positions are compared.
        e.Q_Pedido_Romaneio.cancel();
    }
    EXPECT_EQ(ordens(), "201=1 202=2 203=3 204=4 205=5 ");
}

TEST_F(OrdemCarregamento, ARoutedLoadShowsThePositionsReadOnly) {
    cincoPedidos();
    // One integration row is enough: the routing query asks whether any order of the load has one,
    // so order 201 locks the position column for all five.
    exec(
        "INSERT INTO ORVEX_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 201, "
        "'R')");
    TF_Romaneio_Detalhe_Ordem_Carregamento& e = abre();
    EXPECT_FALSE(e.cxGrid1DBTableView1->columnByFieldName("ORDEM_CARREGAMENTO")->editable());
}

TEST_F(OrdemCarregamento, PrintsInLoadingOrderOrByTheClickedColumn) {
    cincoPedidos();
    TF_Romaneio_Detalhe_Ordem_Carregamento& e = abre();
    ui.onModal("F_Preview", [](forms::Form& f) { f.setModalResult(forms::mrOk); });
    e.B_PrintClick(e.B_Visualiza);
    EXPECT_EQ(pedidos(e.Q_Relatorio), (std::vector<int>{201, 202, 203, 204, 205}));
    // The report's SQL carries its sort orders as named blocks. The mark (I) is found on the block
    // in use, and after the second print (R) is found on the loading-order block that was left
    // out.
    EXPECT_NE(e.Q_Relatorio.sql().text().find("/*P_ORDER_CARREGAMENTO(I)*/"), std::string::npos);

    // Without positions, the column clicked last orders the list: "Bairro".
    exec("UPDATE ORVEX_VEN.PEDIDO SET ORDEM_CARREGAMENTO = NULL");
    // The customers' delivery sequence is cleared too, because it can supply a position for orders
    // that have none, as the first test shows.
    exec("UPDATE ORVEX_FIN.CLIENTE SET SEQUENCIA_ENTREGA = NULL");
    e.Q_Pedido_Romaneio.close();
    e.Q_Pedido_Romaneio.open();
    grid::GridColumn* bairro = e.cxGrid1DBTableView1->columnByFieldName("BAIRRO");
    // The title click event is called directly with its grid and column, and the editor remembers
    // the column for the next print.
    e.cxGrid1DBTableView1->onTitleClick(*e.cxGrid1DBTableView1, *bairro);
    ui.onModal("F_Preview", [](forms::Form& f) { f.setModalResult(forms::mrOk); });
    e.B_PrintClick(e.B_Visualiza);
    // By neighbourhood: ALTO 204, BOSQUE 205, CENTRO 202, JARDIM 203, VILA 201.
    EXPECT_EQ(pedidos(e.Q_Relatorio), (std::vector<int>{204, 205, 202, 203, 201}));
    EXPECT_NE(e.Q_Relatorio.sql().text().find("/*P_ORDER_BAIRRO(I)*/"), std::string::npos);
    EXPECT_NE(e.Q_Relatorio.sql().text().find("/*P_ORDER_CARREGAMENTO(R)"), std::string::npos);
    // The block name is not simply the column name behind a prefix, and a column without a block
    // of its own, such as CGC, gives an empty string.
    EXPECT_EQ(TF_Romaneio_Detalhe_Ordem_Carregamento::blocoDaColuna("NOME_FANTAZIA"), "P_ORDER_FANTAZIA");
    EXPECT_EQ(TF_Romaneio_Detalhe_Ordem_Carregamento::blocoDaColuna("CGC"), "");
}

using ItensPedido = MontagemFixture;

TEST_F(ItensPedido, CutItemsAreRedAndFullDiscountIsAllCut) {
    pedido(401, 1);
    // Ordered 10 at a price of 5 with 8 to invoice: the cut is 10 - 8 = 2 units, worth 2 x 5 = 10.
    item(1, 401, 100, 10, 5, 8);  // 2 cut
    item(2, 401, 101, 3, 10, 3, ", DESCONTO", ", 100");  // nothing cut, all value cut by the discount
    std::unique_ptr<TF_Romaneio_Detalhe_Itens_Pedido, DestroyWindow> w(
        forms::Form::create<TF_Romaneio_Detalhe_Itens_Pedido>(nullptr));
    w->Abre(std::int64_t(401));
    w->show();
    db::Query& q = w->Q_Itens_Pedido;
    ASSERT_EQ(q.recordCount(), 2);
    q.first();
    EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "PICANHA KG");
    EXPECT_DOUBLE_EQ(q.fieldByName("QUANTIDADE_CORTE").asFloat(), 2);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_TOTAL_CORTE").asFloat(), 10);
    q.next();
    // The second item is invoiced in full, 3 of 3, so no quantity is cut. The discount of 100
    // percent still brings its invoiced value to 0 and moves the whole 3 x 10 = 30 to the cut
    // value.
    EXPECT_DOUBLE_EQ(q.fieldByName("QUANTIDADE_CORTE").asFloat(), 0);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_TOTAL_FATURAR").asFloat(), 0);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_TOTAL_CORTE").asFloat(), 30);
    const grid::GridColumn& col = *w->DBGrid1->columnByFieldName("DESCRICAO");
    // The style is asked for row 0 while the cursor stands on the second item, and below for row 1
    // while it stands on the first, so the colour must come from the row drawn and not from the
    // current record. Row 1 stays black although all its value is cut: red follows the cut
    // quantity.
    EXPECT_EQ(w->DBGrid1->cellStyle(0, col).textColor, QColor(255, 0, 0));
    q.first();
    EXPECT_EQ(w->DBGrid1->cellStyle(1, col).textColor, QColor(0, 0, 0));
}

TEST_F(ItensPedido, AnOrderWithoutItemsUnderMethodDShowsItsRemark) {
    pedido(402, 1, "NULL", ", OBSERVACAO", ", 'SERVIÇO DE ENTREGA ESPECIAL COM DESCARGA NO CENTRO DE DISTRIBUIÇÃO'");
    std::unique_ptr<TF_Romaneio_Detalhe_Itens_Pedido, DestroyWindow> w(
        forms::Form::create<TF_Romaneio_Detalhe_Itens_Pedido>(nullptr));
    w->Abre(std::int64_t(402));
    db::Query& q = w->Q_Itens_Pedido;
    ASSERT_EQ(q.recordCount(), 1);
    // The remark is cut to its first 50 characters, which end exactly at CENTRO; accented letters
    // count as one.
    EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "SERVIÇO DE ENTREGA ESPECIAL COM DESCARGA NO CENTRO");
    EXPECT_DOUBLE_EQ(q.fieldByName("QUANTIDADE").asFloat(), 1);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_TOTAL").asFloat(), 0);
    EXPECT_DOUBLE_EQ(q.fieldByName("QUANTIDADE_CORTE").asFloat(), 0);
    // Calling Abre again on the same window picks up the changed method, and the line made from
    // the remark is no longer produced.
    exec("UPDATE ORVEX.CONFIG_ORVEX SET CALCULO_FATURAMENTO = 'METODO_A'");
    w->Abre(std::int64_t(402));
    EXPECT_TRUE(q.isEmpty());
}

}  // namespace
}  // namespace loads::test
