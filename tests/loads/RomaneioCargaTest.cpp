// The load form's cargo tab: the buttons the list enables by the load's
// invoices, the row colours, the assembly dialog and one order's
// consultation, the moves in the loading order and the marking of orders.
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "loads/U_Romaneio_Detalhe_Transbordo.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/forms/Menu.h"
#include "platform/forms/RadioGroup.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "tests/loads/LoadFormFixture.h"

#include <QTableView>

namespace loads::test {
namespace {

class CargoTab : public LoadForm {
protected:
    // The cargo buttons that follow the load's invoices.
    static std::vector<forms::Control*> botoes(TF_Romaneio_Detalhe& d) {
        return {d.B_RemoverPedido, d.B_DetalhesCarga, d.B_AdiantarOrdemCarregamento, d.B_RetardarOrdemCarregamento};
    }
    // The list shows the cancelled loads (load 4 among them).
    void cancelados() {
        list->RB_Cancelados->setChecked(true);
        list->B_LocalizaClick(nullptr);
    }
    void faturamentoPorRomaneio() { exec("UPDATE ORVEX.CONFIG_ORVEX SET FORMA_FATURAMENTO = 'R'"); }
    // Invoices every order of the load.
    void fatura(int romaneio) {
        exec(
            "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, "
            "SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) SELECT 9000 + P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_PEDIDO, "
            "P.SEQUENCIAL_PEDIDO, P.SEQUENCIAL_ROMANEIO, P.CODIGO_EMPRESA FROM ORVEX_VEN.PEDIDO P "
            "WHERE P.SEQUENCIAL_ROMANEIO = " +
            std::to_string(romaneio));
        list->B_LocalizaClick(nullptr);
    }
    // The load's orders in loading order, as stored.
    std::vector<int> ordem() {
        std::vector<int> pedidos;
        auto rs = exec(
            "SELECT SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 5 "
            "ORDER BY ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO");
        for (const auto& r : rs.rows) pedidos.push_back(static_cast<int>(db::toInteger(r[0], "")));
        return pedidos;
    }
    std::vector<int> marcas(TF_Romaneio_Detalhe& d) {
        std::vector<int> m;
        for (d.Q_Pedido.first(); !d.Q_Pedido.eof(); d.Q_Pedido.next())
            m.push_back(d.Q_Pedido.fieldByName("MARCAR").asInteger());
        return m;
    }
};

// Billing by load: an open load enables every cargo button and the marking
// column; once each order is invoiced they go, and a cancelled load loses them
// whatever the billing.
TEST_F(CargoTab, AlterEnablesTheCargoButtonsByInvoices) {
    faturamentoPorRomaneio();
    open(5, [&](TF_Romaneio_Detalhe& d) {
        for (forms::Control* c : botoes(d)) EXPECT_TRUE(c->enabled()) << c->name();
        EXPECT_TRUE(d.B_MontagemCarga->enabled());
        EXPECT_TRUE(d.grdCargaDBTableViewMarcarPedido->visible());
    });
    fatura(5);
    open(5, [&](TF_Romaneio_Detalhe& d) {
        for (forms::Control* c : botoes(d)) EXPECT_FALSE(c->enabled()) << c->name();
        EXPECT_FALSE(d.grdCargaDBTableViewMarcarPedido->visible());
        // Assembly stays only where transshipments may still change; so do
        // the transshipment buttons and the header's assembly.
        const bool altera = f("ALTERA_TRANSBORDO").asFloat() > 0;
        EXPECT_EQ(d.B_MontagemCarga->enabled(), altera);
        EXPECT_EQ(d.b_incluitransbordo->enabled(), altera);
        EXPECT_EQ(d.b_excluitransbordo->enabled(), altera);
        EXPECT_EQ(F_Romaneio_Detalhe_Transbordo->b_montagem->enabled(), altera);
    });
    // The form is reused: a load not invoiced gets them back.
    open(3, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_TRUE(d.b_incluitransbordo->enabled());
        EXPECT_TRUE(d.b_excluitransbordo->enabled());
        EXPECT_TRUE(F_Romaneio_Detalhe_Transbordo->b_montagem->enabled());
    });
    // Another billing leaves the controls as the form has them.
    exec("UPDATE ORVEX.CONFIG_ORVEX SET FORMA_FATURAMENTO = 'P'");
    cancelados();
    open(4, [&](TF_Romaneio_Detalhe& d) {
        for (forms::Control* c : botoes(d)) EXPECT_FALSE(c->enabled()) << c->name();
        EXPECT_FALSE(d.B_MontagemCarga->enabled());
        EXPECT_FALSE(d.grdCargaDBTableViewMarcarPedido->visible());
    });
}

// A re-delivered order is red with the other load's number; any selected row
// is white on dark blue.
TEST_F(CargoTab, ReDeliveredOrderIsRed) {
    exec(
        "INSERT INTO ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, "
        "SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_REENTREGA, ID_BOLETIM_OCORRENCIA_DEV, SITUACAO) VALUES (90, 1006, 5, "
        "7, 33, 'A')");
    open(5, [&](TF_Romaneio_Detalhe& d) {
        const grid::GridColumn& coluna = *d.grdCarga->columnByFieldName("NUMERO_PEDIDO");
        bool viuVermelho = false, viuPreto = false;
        for (int linha = 0; linha < d.Q_Pedido.recordCount(); ++linha) {
            d.Q_Pedido.setRecNo(linha + 1);
            const bool reentrega = d.Q_Pedido.fieldByName("REENTREGA_PEDIDO").asInteger() == 1;
            if (reentrega) {
                EXPECT_EQ(d.Q_Pedido.fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 7);
            }
            grid::CellStyle estilo;
            d.grdCarga->onCellStyle(grid::CellContext{*d.grdCarga, linha, coluna, false, false}, estilo);
            EXPECT_EQ(estilo.textColor, reentrega ? QColor(255, 0, 0) : QColor(0, 0, 0));
            (reentrega ? viuVermelho : viuPreto) = true;
            grid::CellStyle selecionado;
            d.grdCarga->onCellStyle(grid::CellContext{*d.grdCarga, linha, coluna, true, true}, selecionado);
            EXPECT_EQ(selecionado.textColor, QColor(Qt::white));
            EXPECT_EQ(selecionado.background, QColor(0x0A, 0x24, 0x6A));
        }
        EXPECT_TRUE(viuVermelho);
        EXPECT_TRUE(viuPreto);
        EXPECT_TRUE(d.lblReentrega->visible());
    });
}

// Assembly: refused on a cancelled load; opened on an invoiced one with
// adding forbidden; the pop-up's "&Detalhes" opens it too.
TEST_F(CargoTab, AssemblyDialog) {
    cancelados();
    open(4, [&](TF_Romaneio_Detalhe& d) {
        ui.answer(forms::mrOk);
        d.B_MontagemCargaClick(nullptr);
        EXPECT_EQ(ui.lastMessage().text, "Não é possível fazer alterações de carga em Romaneios cancelados!");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
    });
    EXPECT_EQ(std::count(ui.modalRuns().begin(), ui.modalRuns().end(), "F_Romaneio_Detalhe_Pedido_Romaneio"), 0);
    list->RB_Ativos->setChecked(true);
    list->B_LocalizaClick(nullptr);

    const auto abre = [&](int romaneio, bool adiciona) {
        bool aberto = false;
        open(romaneio, [&](TF_Romaneio_Detalhe& d) {
            ui.onModal("F_Romaneio_Detalhe_Pedido_Romaneio", [&](forms::Form& f) {
                auto& m = dynamic_cast<TF_Romaneio_Detalhe_Pedido_Romaneio&>(f);
                EXPECT_EQ(m.permitiAdicionarPedido, adiciona) << romaneio;
                EXPECT_EQ(db::toText(m.carga.SEQUENCIAL_ROMANEIO), std::to_string(romaneio));
                aberto = true;
                f.setModalResult(forms::mrCancel);
            });
            d.Detalhes1->click();
            EXPECT_TRUE(d.Q_Pedido.active());
        });
        EXPECT_TRUE(aberto) << romaneio;
    };
    abre(5, true);
    fatura(5);
    abre(5, false);
}

// The assembly dialog is the load form's own: made once with it, it lists
// with the full available-orders statement from its second showing on, so an
// order held back by a failed registry check is offered then.
TEST_F(CargoTab, AssemblyDialogIsKeptAndListsEveryAvailableOrderLater) {
    const std::string retido = text(
        "SELECT MIN(P.SEQUENCIAL_PEDIDO) FROM ORVEX_VEN.PEDIDO P WHERE P.CODIGO_EMPRESA = 1 AND P.SITUACAO = 'A' "
        "AND P.SEQUENCIAL_ROMANEIO IS NULL AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO I "
        "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)");
    ASSERT_FALSE(retido.empty());
    exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO_SINTEGRA = 'N' WHERE SEQUENCIAL_PEDIDO = " + retido);
    const db::Value pedido(std::int64_t(std::stoll(retido)));
    open(5, [&](TF_Romaneio_Detalhe& d) {
        std::vector<forms::Form*> dialogos;
        std::vector<bool> listado;
        for (int vez = 0; vez < 2; ++vez) {
            ui.onModal("F_Romaneio_Detalhe_Pedido_Romaneio", [&](forms::Form& f) {
                auto& m = dynamic_cast<TF_Romaneio_Detalhe_Pedido_Romaneio&>(f);
                dialogos.push_back(&f);
                listado.push_back(m.Q_Pedido_Disponivel.locate("SEQUENCIAL_PEDIDO", {pedido}));
                f.close();
            });
            d.B_MontagemCarga->click();
        }
        ASSERT_EQ(dialogos.size(), 2u);
        EXPECT_EQ(dialogos[0], dialogos[1]) << "one dialog, shown again";
        EXPECT_EQ(dialogos[0]->owner(), &d);
        EXPECT_EQ(listado, (std::vector<bool>{false, true})) << "order " << retido;
    });
}

// The cargo grid shows the customer's receiving hours.
TEST_F(CargoTab, ReceivingHoursComeFromTheCustomer) {
    const std::string pedido =
        text("SELECT MIN(SEQUENCIAL_PEDIDO) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 5");
    exec(
        "UPDATE ORVEX_FIN.CLIENTE SET HORARIO_RECEBIMENTO = '07:00 AS 11:00' WHERE CODIGO_CLIENTE = (SELECT "
        "CODIGO_CLIENTE FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
        pedido + ")");
    open(5, [&](TF_Romaneio_Detalhe& d) {
        ASSERT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(std::stoll(pedido)))}));
        EXPECT_EQ(d.Q_Pedido.fieldByName("HORARIO_RECEBIMENTO").asString(), "07:00 AS 11:00");
    });
}

// One order: refused without rows; otherwise the order form opens on it, from
// the order list of origin "CO".
TEST_F(CargoTab, OpeningOneOrder) {
    exec(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO, "
        "SEQUENCIAL_TRANSPORTADORA, TIPO_TRANSPORTE) VALUES (960, 1, TRUNC(SYSDATE) + 0.2, TRUNC(SYSDATE) + 0.3, "
        "'A', 10, 'TE')");
    list->B_LocalizaClick(nullptr);
    open(960, [&](TF_Romaneio_Detalhe& d) {
        ui.answer(forms::mrOk);
        d.B_DetalhesCarga->click();
        EXPECT_EQ(ui.lastMessage().text, "Não existem pedidos para serem visualizados!");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::information);
    });
    // The order list shows the orders of an employee who sees every region.
    exec(
        "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_PEDIDOS) "
        "VALUES (9001, 'OPERADOR', USER, 1)");
    double visto = 0;
    open(5, [&](TF_Romaneio_Detalhe& d) {
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
            auto& o = dynamic_cast<TF_DigitacaoPedidoDetalhe&>(f);
            EXPECT_EQ(o.lista().origem, "CO");
            visto = o.MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat();
            o.MainTable->cancel();
            f.setModalResult(forms::mrCancel);
        });
        ASSERT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(1006))}));
        d.B_DetalhesCarga->click();
    });
    EXPECT_EQ(visto, 1006);
}

// Advance and delay move the focused order and refresh the grid; a routed
// load refuses before anything is written.
TEST_F(CargoTab, AdvanceAndDelay) {
    std::vector<int> antes, depois;
    open(5, [&](TF_Romaneio_Detalhe& d) {
        antes = ordem();
        ASSERT_GE(antes.size(), 2u);
        ASSERT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(antes[1]))}));
        d.B_AdiantarOrdemCarregamento->click();
        depois = ordem();
        EXPECT_EQ(depois[0], antes[1]);
        EXPECT_EQ(depois[1], antes[0]);
        EXPECT_EQ(d.Q_Pedido.recNo(), 1) << "the grid is left on its first row";
        ASSERT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(antes[1]))}));
        d.B_RetardarOrdemCarregamento->click();
        EXPECT_EQ(ordem(), antes);

        exec(
            "INSERT INTO ORVEX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, SEQUENCIAL_PEDIDO) "
            "VALUES (9001, " +
            std::to_string(antes[0]) + ")");
        ui.answer(forms::mrOk);
        ASSERT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(antes[1]))}));
        d.B_AdiantarOrdemCarregamento->click();
        EXPECT_EQ(ui.lastMessage().text, "Operação não permitida para Romaneios Roteirizados Automaticamente!");
        EXPECT_EQ(ordem(), antes);
    });
    cancelados();
    open(4, [&](TF_Romaneio_Detalhe& d) {
        ui.answer(forms::mrOk);
        d.B_RetardarOrdemCarregamento->click();
        EXPECT_EQ(ui.lastMessage().text, d.Q_Pedido.isEmpty()
                                             ? "Não existem pedidos à serem alterados!"
                                             : "Não é possível fazer alterações de carga em Romaneios cancelados!");
    });
}

// Select, unselect and invert walk every row and return to the focused one.
TEST_F(CargoTab, SelectUnselectInvert) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        const int n = d.Q_Pedido.recordCount();
        ASSERT_GE(n, 2);
        d.Q_Pedido.setRecNo(2);
        const int focado = d.Q_Pedido.fieldByName("SEQUENCIAL_PEDIDO").asInteger();
        d.b_SelecionarTodos->click();
        EXPECT_EQ(d.Q_Pedido.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), focado);
        EXPECT_EQ(marcas(d), std::vector<int>(n, 1));
        d.Q_Pedido.first();
        d.Q_Pedido.edit();
        d.Q_Pedido.fieldByName("MARCAR").setAsInteger(0);
        d.Q_Pedido.post();
        d.b_InverterSelecao->click();
        std::vector<int> esperado(n, 0);
        esperado[0] = 1;
        EXPECT_EQ(marcas(d), esperado);
        d.b_DesmarcarTodos->click();
        EXPECT_EQ(marcas(d), std::vector<int>(n, 0));
        EXPECT_FALSE(d.Q_Pedido.updatesPending());
    });
}

// "Expedir" shows each order's dispatch place by name and stores the code of
// the one picked at once.
TEST_F(CargoTab, DispatchPlacePickedByName) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        d.cxDBRGLocalExpedicao->setItemIndex(2);  // "Ambos": each order its own
        ASSERT_TRUE(d.grdCargaEXPEDIR->visible());
        ASSERT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(1006))}));
        const int linha = d.grdCarga->focusedRow();
        EXPECT_EQ(d.grdCarga->displayText(linha, *d.grdCargaEXPEDIR), "Local");
        QAbstractItemModel* m = d.grdCarga->tableWidget()->model();
        int secao = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == "Expedir") secao = c;
        ASSERT_GE(secao, 0);
        EXPECT_EQ(m->data(m->index(linha, secao), Qt::EditRole).toString(), "Local");
        EXPECT_TRUE(m->setData(m->index(linha, secao), "Armazem", Qt::EditRole));
        EXPECT_EQ(d.grdCarga->displayText(linha, *d.grdCargaEXPEDIR), "Armazem");
        EXPECT_FALSE(d.Q_Pedido.updatesPending());
        EXPECT_EQ(text("SELECT LOCAL_EXPEDICAO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1006"), "A");
    });
}

// The cargo tab of a load leaving from both places, "Expedir" open on its list.
TEST_F(CargoTab, DrawnWithTheDispatchPlaceList) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        d.cxDBRGLocalExpedicao->setItemIndex(2);
        d.PageControl1->setActivePage(d.TabSheet2);
        d.show();
        QTableView* t = d.grdCarga->tableWidget();
        const QModelIndex celula = t->model()->index(0, 1);
        t->setCurrentIndex(celula);
        t->edit(celula);
        forms::testing::checkLayout(d, "TF_Romaneio_Detalhe_Carga_Expedir.png");
    });
}

}  // namespace
}  // namespace loads::test
