// An order's retail-chain distribution on its form: the rows, the grid's
// store columns, the quantity rule, the store dialog; and the pictures of
// the closing windows over the demo database.
#include "tests/orders/PedidoFormFixture.h"
#include "tests/orders/PedidoListaDemo.h"

#include "erp/demo/DemoData.h"
#include "orders/DistribuicaoRedeSql.h"
#include "orders/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "orders/U_MotivoSintegra.h"
#include "platform/db/Convert.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Memo.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Render.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/GridColumn.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <cstdlib>

namespace {

using orders_test::PedidoForm;

// Customer 10 heads a chain of stores 67011 to 67014; its order 67001 has
// two items of 10 kg. Store 67013 was blocked, then released the same day
// (a greater id wins); store 67014 is blocked.
class Rede : public PedidoForm {
protected:
    // Stores join the chain by carrying customer 10's CGC in CGC_MATRIZ. Customer 10 gets no
    // CGC_MATRIZ of its own here, so the store dialog lists four stores and not the head office.
    // No distribution rows are inserted: a test either calls linhas() or lets the form create
    // them.
    void SetUp() override {
        PedidoForm::SetUp();
        exec("UPDATE ORVEX_FIN.CLIENTE SET CGC = '67000000000100' WHERE CODIGO_CLIENTE = 10");
        // The legal names are out of step with the codes and the trade names on purpose: by legal
        // name the order is 67012, 67011, 67013, 67014, so a list sorted by anything else fails
        // the dialog test.
        const char* lojas[] = {"67011, 'ECONOMIA CENTRO', 'B LOJA'", "67012, 'NORTE', 'A LOJA'",
                               "67013, 'SUL', 'C LOJA'", "67014, 'OESTE', 'D LOJA'"};
        for (const char* l : lojas)
            exec(std::string("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA, RAZAO_SOCIAL, CGC_MATRIZ)"
                             " VALUES (") +
                 l + ", '67000000000100')");
        // Latest date first, then the greatest id of that date.
        const char* bloqueios[] = {"67001, 67013, TRUNC(SYSDATE) - 1, 'B'", "67002, 67013, TRUNC(SYSDATE) - 1, 'D'",
                                   "67003, 67014, TRUNC(SYSDATE) - 1, 'B'", "67004, 67014, TRUNC(SYSDATE) - 2, 'D'"};
        // For 67014 the block has the lower id (67003) but the later date, so it must win over the
        // release of 67004. For 67013 both dates are equal and the release, id 67002, wins.
        for (const char* b : bloqueios)
            exec(std::string("INSERT INTO ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE,"
                             " DATA, TIPO) VALUES (") +
                 b + ")");
        pedido(67001, "A", {{"FECHADO", "0"}, {"DISTRIBUICAO_REDE", "1"}});
        item(670011, 67001);
        item(670012, 67001);
    }
    // Puts a store in one position of item 670011's row only, leaving 670012's row empty, so a
    // test can see whether the code under test brings the rows into line. The row must exist
    // already, or the UPDATE matches nothing and the test starts without a store.
    void lojaNaColuna(int coluna, int loja) {
        exec("UPDATE ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_" + std::to_string(coluna) + " = " +
             std::to_string(loja) + " WHERE SEQUENCIAL_ITEM_PEDIDO = 670011");
    }
    // Inserts the two distribution rows by hand, each with its item's id as its own key, for tests
    // that need stores or quantities in place before the form or the dialog opens.
    void linhas() {
        for (int i : {670011, 670012})
            exec(
                "INSERT INTO ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO,"
                " SEQUENCIAL_PEDIDO) VALUES (" +
                std::to_string(i) + ", " + std::to_string(i) + ", 67001)");
    }
    // Captions of the visible columns of band 1, the band of the stores; the item columns in band
    // 0 are left out. The order is that of visibleColumns(), so a comparison also checks the
    // sequence of the stores.
    std::vector<std::string> colunasVisiveis(TF_DigitacaoPedidoDetalhe& d) {
        std::vector<std::string> r;
        for (grid::GridColumn* c : d.cxGridDistribuicaoRede->visibleColumns())
            if (c->band() == d.cxGridDistribuicaoRede->bands()[1]) r.push_back(c->caption());
        return r;
    }
};

TEST_F(Rede, GridShowsOneColumnPerStorePositionAndTheRowsFollowTheOrder) {
    abrePedido(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        // The fixture holds items but no distribution rows at this point, so the two counted next
        // were made with the form open.
        d.MontaGradeDistribuicaoRede();
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE"), 2) << "one row per item";
        EXPECT_FALSE(d.cxGridDistribuicaoRede->bands()[1]->visible()) << "no store chosen";
        EXPECT_EQ(d.cxGridDistribuicaoRede->bands()[0]->width(), 531);
        // Stores in columns 1, 2 and 5 of one row reach every row.
        lojaNaColuna(1, 67011);
        lojaNaColuna(2, 67012);
        lojaNaColuna(5, 67013);
        d.MontaGradeDistribuicaoRede();
        // The store in position 5 comes right after the one in position 2: empty positions 3 and 4
        // show no column. A caption is the code, a carriage return and the trade name cut to 11
        // characters, so "ECONOMIA CENTRO" becomes "ECONOMIA CE".
        EXPECT_EQ(colunasVisiveis(d), (std::vector<std::string>{"67011\rECONOMIA CE", "67012\rNORTE", "67013\rSUL"}));
        EXPECT_TRUE(d.cxGridDistribuicaoRede->bands()[1]->visible());
        // The band is 80 wide per store shown: three stores give 240, and the two of the demo
        // order further down give 160.
        EXPECT_EQ(d.cxGridDistribuicaoRede->bands()[1]->width(), 240);
        // Only 670011's row was given the store, so a count of 2 means that building the grid
        // copied it to 670012's row.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE CODIGO_CLIENTE_5 = 67013"), 2);
        // An item added later gets its row with the same stores.
        item(670013, 67001);
        d.MontaGradeDistribuicaoRede();
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO ="
                         " 670013 AND CODIGO_CLIENTE_2 = 67012"),
                  1);
        EXPECT_EQ(d.Q_ItemDistribuicaoRede->recordCount(), 3);
    });
    // A cancelled order gets its missing rows but no stores copied on them.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 67001");
    item(670014, 67001);
    abrePedido(67001, [&](TF_DigitacaoPedidoDetalhe& d) { d.MontaGradeDistribuicaoRede(); });
    // The count of 1 proves two things at once: the row for the new item exists, and its first
    // store position stayed empty although the older rows have 67011 there.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = 670014"
                     " AND CODIGO_CLIENTE_1 IS NULL"),
              1);
}

// The same limit is tested at three levels: the column's validation called directly, a cell edited
// through the grid's model, and the post of the dataset. Each item has 10 and each row already has
// 4 in position 1, so position 2 may take up to 6.
TEST_F(Rede, ATypedQuantityMayFillTheItemButNotPassIt) {
    linhas();
    lojaNaColuna(1, 67011);
    lojaNaColuna(2, 67012);
    exec("UPDATE ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE SET QUANTIDADE_1 = 4");
    const std::string excesso =
        "Operação não permitida! A quantidade total distribuída não pode ultrapassar a quantidade do pedido. Por favor"
        " verifique.";
    abrePedido(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.MontaGradeDistribuicaoRede();
        grid::GridColumn& c2 = *d.cxGridDistribuicaoRede->columnByFieldName("QUANTIDADE_2");
        struct Caso {
            std::string texto;
            bool recusa;
        };
        // 4 + 6 = 10 just fills the item and passes, 4 + 6.001 passes it by a thousandth and is
        // refused, and an empty text is accepted. An accepted text must also leave the error text
        // empty.
        for (const Caso& c : {Caso{"6", false}, Caso{"6.001", true}, Caso{"", false}}) {
            std::string texto = c.texto, erro;
            bool recusa = false;
            c2.onValidate(c2, texto, erro, recusa);
            EXPECT_EQ(recusa, c.recusa) << c.texto;
            EXPECT_EQ(erro, c.recusa ? excesso : "") << c.texto;
        }
        // QUANTIDADE_1 still holds 4 in the row, yet with an empty text and 1 the total is 0, not
        // 4.
        EXPECT_EQ(d.calculaTotalDistribuido("", 1), 0);
        // Through the grid: a refused cell writes nothing; an accepted one
        // is written at once with one statement.
        QAbstractItemModel* m = d.cxGridDistribuicaoRede->tableWidget()->model();
        // The section is looked up by its header text, since hidden positions make its number hard
        // to foresee. The model's header has a newline where the column's caption has a carriage
        // return.
        int secao = 0;
        while (m->headerData(secao, Qt::Horizontal).toString() != "67012\nNORTE") ++secao;
        // The answer has to be queued before the edit, because the refusal opens its message
        // inside setData. Here 4 + 7 = 11 passes the 10 of the item.
        ui.answer(forms::mrOk);
        EXPECT_FALSE(m->setData(m->index(0, secao), "7", Qt::EditRole));
        EXPECT_EQ(ui.lastMessage().text, excesso);
        // Statements are counted from here on, after the refused edit, and past the grid's exit
        // event below. One UPDATE in that span means that leaving the grid does not write the
        // accepted cell a second time.
        const std::size_t antes = session->statements.size();
        EXPECT_TRUE(m->setData(m->index(0, secao), "6", Qt::EditRole));
        d.cxGridDistribuicaoRedeExit(d.cxGridDistribuicaoRede);
        std::size_t atualizacoes = 0;
        for (std::size_t i = antes; i < session->statements.size(); ++i)
            if (session->statements[i].find("UPDATE /*PRG#270*/ ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE") !=
                std::string::npos)
                ++atualizacoes;
        EXPECT_EQ(atualizacoes, 1u);
        EXPECT_EQ(d.Q_ItemDistribuicaoRede->fieldByName("TOTAL_DISTRIBUIDO").asFloat(), 10);
        // A row whose stored total passes the item is refused at post.
        d.Q_ItemDistribuicaoRede->edit();
        // Setting the field directly goes round the column's validation, so only the check at post
        // can stop it: 4 + 6 + 1 = 11. Position 3 counts towards the total even though no store is
        // chosen for it.
        d.Q_ItemDistribuicaoRede->fieldByName("QUANTIDADE_3").setAsFloat(1);
        ui.answer(forms::mrOk);
        EXPECT_THROW(d.Q_ItemDistribuicaoRede->post(), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, excesso);
        // Drops the refused change, so that it is not still pending when the form closes.
        d.Q_ItemDistribuicaoRede->cancel();
    });
    EXPECT_EQ(numero("SELECT QUANTIDADE_2 FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO ="
                     " 670011"),
              6);
}

TEST_F(Rede, StoreDialogListsTheChainAndTicksOnlyFreeUnblockedStores) {
    linhas();
    lojaNaColuna(2, 67012);
    exec("UPDATE ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE SET QUANTIDADE_2 = 3");
    // The dialog has no owner, so the test deletes it at the end. The order number is set before
    // FormShow, which is called directly because the dialog is not run as a modal window here.
    auto* lojas = forms::Form::create<TF_DigitacaoPedidoDetalhesRedeLojas>(nullptr);
    lojas->SetSequencialPedido(67001);
    lojas->FormShow(lojas);
    db::Query& q = *lojas->Q_RedesLojas;
    std::vector<std::string> ordem;
    for (q.first(); !q.eof(); q.next())
        ordem.push_back(q.fieldByName("CODIGO_CLIENTE").asString() + q.fieldByName("SITUACAO_CLIENTE").asString() +
                        q.fieldByName("DESCRICAO_SIT_CLIENTE").asString());
    // Each entry joins code, situation letter and description. 67011 and 67012 have no block
    // history at all and count as released. 67012 leads because it already holds a position in the
    // order.
    EXPECT_EQ(ordem, (std::vector<std::string>{"67012DDesbloqueado", "67011DDesbloqueado", "67013DDesbloqueado",
                                               "67014BBloqueado"}))
        << "chosen first, then by legal name";
    // The counter starts from the stores the order already has, here 67012 alone, and not from
    // zero.
    EXPECT_EQ(lojas->qtdeAdicionada, 1);
    QAbstractItemModel* m = lojas->cxGridRedesLojasDBTV->tableWidget()->model();
    // Ticks through the model's check state, so the dialog's own checks and its counter run as
    // they do for a user's click. Lines are numbered in the order asserted above: 0 is 67012, 1 is
    // 67011, 2 is 67013, 3 is 67014.
    auto marca = [&](int linha, bool on) {
        m->setData(m->index(linha, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    };
    ui.answer(forms::mrOk);
    marca(3, true);
    EXPECT_EQ(ui.lastMessage().text, "ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.");
    // Sets the counter at the limit instead of creating fifty stores; the next tick would be the
    // fifty-first.
    lojas->qtdeAdicionada = 50;
    ui.answer(forms::mrOk);
    marca(1, true);
    EXPECT_EQ(ui.lastMessage().text,
              "ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor verifique.");
    // Back to the real state, with only 67012 ticked. The three changes below then take the
    // counter to 2, 3 and 2.
    lojas->qtdeAdicionada = 1;
    marca(1, true);  // 67011
    marca(2, true);  // 67013
    marca(0, false);  // 67012 leaves
    EXPECT_EQ(lojas->qtdeAdicionada, 2);
    lojas->B_AdicionarClick(lojas->B_Adicionar);
    // The added stores take the first free columns: 67012's column 2 is free again, its quantity cleared.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE CODIGO_CLIENTE_1 = 67011"
                     " AND CODIGO_CLIENTE_2 = 67013 AND QUANTIDADE_2 IS NULL"),
              2);
    // Nothing ticked: the order's rows go.
    lojas->FormShow(lojas);
    marca(0, false);
    marca(1, false);
    EXPECT_EQ(lojas->qtdeAdicionada, 0);
    lojas->B_AdicionarClick(lojas->B_Adicionar);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE"), 0);
    delete lojas;
}

TEST_F(Rede, TheSwitchShowsTheTabAndDestinationsSaveChooseAndRebuild) {
    cadastroVenda();
    // A customer of a chain names its head office, here itself.
    exec("UPDATE ORVEX_FIN.CLIENTE SET CGC_MATRIZ = CGC, RAZAO_SOCIAL = 'Z MATRIZ' WHERE CODIGO_CLIENTE = 10");
    // The destinations button saves the order before it opens the dialog, so the header needs its
    // agent, category, region, price table and payment condition. The switch starts at 0 so that
    // the test can turn it on from the form.
    exec(
        "UPDATE ORVEX_VEN.PEDIDO SET DISTRIBUICAO_REDE = 0, CODIGO_REPRESENTANTE = 7, SEQUENCIAL_CATEGORIA_PEDIDO = 3,"
        " SEQUENCIAL_REGIAO_VENDA = 1, SEQUENCIAL_TABELA_PRECO = 1, SEQUENCIAL_CONDICAO_PAGAMENTO = 1");
    abrePedido(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        ASSERT_TRUE(d.ckbDistribuicaoRede->enabled());
        EXPECT_FALSE(d.tabDistribuicaoRede->tabVisible());
        d.ckbDistribuicaoRede->setChecked(true);
        EXPECT_EQ(d.MainTable->fieldByName("DISTRIBUICAO_REDE").asFloat(), 1);
        EXPECT_TRUE(d.tabDistribuicaoRede->tabVisible());
        EXPECT_TRUE(d.Q_ItemDistribuicaoRede->active());
        // This value is only in the form's dataset for now. Finding it in the table after the
        // click shows that the button saved the order.
        d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("OC-REDE");
        ui.onModal("F_DigitacaoPedidoDetalhesRedeLojas", [&](forms::Form& f) {
            auto& lojas = static_cast<TF_DigitacaoPedidoDetalhesRedeLojas&>(f);
            EXPECT_EQ(lojas.owner(), &d);
            QAbstractItemModel* m = lojas.cxGridRedesLojasDBTV->tableWidget()->model();
            m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole);  // 67012 ("A LOJA")
            lojas.B_Adicionar->click();
        });
        d.btnDestinos->click();
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE PEDIDO_CLIENTE = 'OC-REDE' AND"
                         " DISTRIBUICAO_REDE = 1"),
                  1)
            << "saved first";
        // No call to MontaGradeDistribuicaoRede is made here: the button's own handler has to
        // rebuild the grid once the dialog closes.
        EXPECT_EQ(colunasVisiveis(d), std::vector<std::string>{"67012\rNORTE"});
        d.ckbDistribuicaoRede->setChecked(false);
        EXPECT_FALSE(d.tabDistribuicaoRede->tabVisible());
        EXPECT_FALSE(d.Q_ItemDistribuicaoRede->active());
        EXPECT_EQ(d.MainTable->fieldByName("DISTRIBUICAO_REDE").asFloat(), 0);
    });
}

TEST_F(Rede, AConfirmationWithoutAFreeColumnWritesNothing) {
    linhas();
    std::string todas;
    // Fills positions 1 to 50 with codes 68001 to 68050, which are not stores of this chain;
    // position 7 then goes to 67012. No position is free until 67012 is unticked.
    for (int i = 1; i <= 50; ++i)
        todas +=
            (i > 1 ? ", CODIGO_CLIENTE_" : "CODIGO_CLIENTE_") + std::to_string(i) + " = " + std::to_string(68000 + i);
    exec("UPDATE ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE SET " + todas + ", CODIGO_CLIENTE_7 = 67012, QUANTIDADE_7 = 2");
    auto* lojas = forms::Form::create<TF_DigitacaoPedidoDetalhesRedeLojas>(nullptr);
    lojas->SetSequencialPedido(67001);
    lojas->FormShow(lojas);
    QAbstractItemModel* m = lojas->cxGridRedesLojasDBTV->tableWidget()->model();
    // 67012 leaves column 7, and 67011 and 67013 come: the second finds no column.
    m->setData(m->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    // With the counter at 0 the limit check made on each tick lets both stores through, so the
    // shortage is met only when the dialog is confirmed.
    lojas->qtdeAdicionada = 0;
    m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    m->setData(m->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    ui.answer(forms::mrOk);
    // 67011 can take position 7, just freed, and 67013 finds nothing. The abort must undo the
    // removal of 67012 as well, with its quantity of 2 in both rows.
    EXPECT_THROW(lojas->B_AdicionarClick(lojas->B_Adicionar), db::Abort);
    EXPECT_EQ(ui.lastMessage().text,
              "ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor verifique.");
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE CODIGO_CLIENTE_7 = 67012"
                     " AND QUANTIDADE_7 = 2"),
              2)
        << "the removal went back with the rest";
    delete lojas;
    // A column is named only for 1 to 50.
    EXPECT_EQ(orders::ColunaClienteRede(50), "CODIGO_CLIENTE_50");
    // Zero, a negative number and the first number past the end must throw instead of giving the
    // name of a column that does not exist.
    for (int n : {0, 51, -1}) EXPECT_THROW(orders::ColunaClienteRede(n), std::out_of_range) << n;
}

TEST_F(Rede, AWeightItemWhoseProductHasNoWeightCountsOneUnit) {
    // Clears both weights of every product, so neither is left for the quantity to be worked out
    // from. The items still hold their 10 kg, yet the quantity expected below is 1.
    exec("UPDATE ORVEX_VEN.PRODUTO SET PESO_LIQUIDO = NULL, PESO_MEDIO_ESTOQUE = NULL");
    abrePedido(67001, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.MontaGradeDistribuicaoRede();
        ASSERT_EQ(d.Q_ItemDistribuicaoRede->recordCount(), 2);
        EXPECT_EQ(d.Q_ItemDistribuicaoRede->fieldByName("QUANTIDADE_ITEM").asFloat(), 1);
        EXPECT_EQ(d.Q_ItemDistribuicaoRede->fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "KG");
    });
}

// ---- Over the demo database: the chain order, a closed order and the prompts drawn

class RedeDemo : public orders_test::PedidoListaDemo {
protected:
    RedeDemo() : PedidoListaDemo("orders_form_rede_demo") {}
    // Finds the order in the list and opens it by the alter button, running the given step while
    // the form is modal. The handler captures by reference, which holds because it runs inside
    // B_AlteraClick. Afterwards an unsaved edit is cancelled and the two flags are set, so that
    // closing adds no message; the save test below relies on this when it counts exactly one.
    void abre(int pedido, const std::function<void(TF_DigitacaoPedidoDetalhe&)>& passo) {
        localiza(pedido);
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
            auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
            passo(d);
            if (d.MainTable->editing()) d.MainTable->cancel();
            d.exibeMensagem = false;
            d.permiteFechar = true;
            d.setModalResult(forms::mrCancel);
        });
        lista->B_AlteraClick(lista->B_Altera);
    }
    // Draws nothing unless ORVEX_SCREENS is set, so an ordinary run checks the expectations and
    // writes no files.
    static void desenha(forms::Control& janela, const std::string& nome) {
        if (const char* dir = std::getenv("ORVEX_SCREENS")) forms::renderToPng(janela, std::string(dir) + "/" + nome);
    }
};

TEST_F(RedeDemo, ChainOrderClosedOrderAndPromptsDrawnToPictures) {
    abre(67100, [&](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_TRUE(d.ckbDistribuicaoRede->checked());
        d.PageControl1->setActivePage(d.tabDistribuicaoRede);
        d.PageControl1Change(d.PageControl1);
        EXPECT_EQ(d.cxGridDistribuicaoRede->bands()[1]->width(), 160);
        EXPECT_EQ(d.Q_ItemDistribuicaoRede->recordCount(), 2);
        desenha(d, "TF_DigitacaoPedidoDetalhe_DistribuicaoRede.png");
    });
    auto* lojas = forms::Form::create<TF_DigitacaoPedidoDetalhesRedeLojas>(nullptr);
    lojas->SetSequencialPedido(67100);
    // The handler runs inside showModal below and closes the window itself, or the call would not
    // return.
    ui.onModal("F_DigitacaoPedidoDetalhesRedeLojas", [&](forms::Form& f) {
        EXPECT_EQ(lojas->Q_RedesLojas->recordCount(), 4) << "the head office and its three stores";
        EXPECT_EQ(lojas->qtdeAdicionada, 2);
        desenha(f, "TF_DigitacaoPedidoDetalhesRedeLojas.png");
        f.close();
    });
    lojas->showModal();
    delete lojas;
    abre(67104, [&](TF_DigitacaoPedidoDetalhe& d) {
        // A closed order offers reopening on the same button that closes an open one.
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Reabrir");
        desenha(d, "TF_DigitacaoPedidoDetalhe_Fechado.png");
    });
    auto* motivo = forms::Form::create<TF_MotivoSintegra>(nullptr);
    ui.onModal("F_MotivoSintegra", [&](forms::Form& f) {
        motivo->Memo1->setText("Consulta ao cadastro de contribuintes fora do ar; cliente conhecido.");
        desenha(f, "TF_MotivoSintegra.png");
        f.close();
    });
    motivo->showModal();
    delete motivo;
}

TEST_F(RedeDemo, TheDemoChainOrderGeneratesItsStoreOrdersBesideTheDemoKeys) {
    std::vector<db::BoundParam> none;
    demo.owner->execute("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = 67100", none);
    demo.owner->execute("BEGIN ORVEX_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(67100); END;", none);
    // The generated orders are found by their origin, 67100, with one line per store customer.
    // Ordering by customer code fixes which store the totals 80 and 70 below belong to.
    const auto lojas = demo.owner->execute(
        "SELECT P.CODIGO_CLIENTE, SUM(I.QUANTIDADE) FROM ORVEX_VEN.PEDIDO P JOIN"
        " ORVEX_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO WHERE"
        " P.SEQUENCIAL_PEDIDO_ORIGEM = 67100 GROUP BY P.CODIGO_CLIENTE ORDER BY 1",
        none);
    // An ASSERT, not an EXPECT: with fewer rows the test has to stop before rows[1] is read.
    ASSERT_EQ(lojas.rows.size(), 2u);
    EXPECT_EQ(db::toFloat(lojas.rows[0][1], "Q"), 80);
    EXPECT_EQ(db::toFloat(lojas.rows[1][1], "Q"), 70);
}

}  // namespace

namespace {

// The demo chain order passes the header's save checks: saving it asks only
// whether to close it.
TEST_F(RedeDemo, TheDemoChainOrderSavesFromTheForm) {
    // Queued ahead for the question that follows the save; "no" leaves the order open.
    ui.answer(forms::mrNo);
    abre(67100, [&](TF_DigitacaoPedidoDetalhe& d) {
        d.MainTable->fieldByName("PEDIDO_CLIENTE").setAsString("OC-DEMO");
        d.B_Grava->click();
    });
    // Exactly one message means that no header check objected; a refusal would have added its own
    // or taken the place of the question.
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.lastMessage().text, "Fechar o pedido?");
    // Read after the form has closed. The helper cancels any edit still pending, so the value can
    // only have reached the table through the save button.
    EXPECT_EQ(
        db::toText(
            demo.run("SELECT PEDIDO_CLIENTE FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 67100").rows.at(0).at(0)),
        "OC-DEMO");
}

}  // namespace
