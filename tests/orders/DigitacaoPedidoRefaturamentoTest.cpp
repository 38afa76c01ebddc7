// Re-invoicing a return report from the order form (origin "BO"), through a
// stand-in return-report window: the copy of the report's products, the
// registry refusals before any load exists, the undo of a failed load, the
// limits and errors that stop the copy, and replacing an item by its
// composition.
#include "tests/orders/BoletimOcorrenciaFalso.h"
#include "tests/orders/PedidoFormFixture.h"

#include "platform/db/Convert.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Render.h"
#include "tests/support/DemoSession.h"

#include <cstdlib>

namespace {

using orders_test::BoletimOcorrenciaFalso;
using orders_test::PedidoForm;

constexpr int kPedido = 68001;

class PedidoRefaturamento : public PedidoForm {
protected:
    void SetUp() override {
        PedidoForm::SetUp();
        cadastroVenda();
        lista->origem = "BO";
        // Products: 68201 sold by weight, 68202 by the unit, 68203 with
        // nothing left on the report, 68204 made of 68205 and 68206.
        const std::string produto =
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, PESO_BRUTO,"
            " PERMITE_CARREGAR_PRODUCAO_DIA) VALUES ";
        exec(produto + "(68201, '68201', 'COXA', 1, 1.1, 1)");
        exec(produto + "(68202, '68202', 'BANDEJA', 1, 1, 0)");
        exec(produto + "(68203, '68203', 'ASA', 1, 1, 0)");
        exec(produto + "(68204, '68204', 'KIT', 1, 1, 0)");
        exec(produto + "(68205, '68205', 'PEITO', 1, 1, 1)");
        exec(produto + "(68206, '68206', 'FILE', 1, 1, 0)");
        exec(
            "INSERT INTO ORVEX_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES"
            " (68204, 68205, 2)");
        exec(
            "INSERT INTO ORVEX_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES"
            " (68204, 68206, 1)");
        // The returned order 68050 and its report 68100.
        pedido(68050, "F", {{"DATA_EMISSAO", "TO_DATE('01/12/2026', 'DD/MM/YYYY')"}});
        const std::string devolvido =
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO, VALOR_UNITARIO_TABELA, MODO_EMBARQUE,"
            " QUANTIDADE_FATURAMENTO, UNIDADE_MEDIDA_FATURAMENTO) VALUES ";
        exec(devolvido + "(68501, 68050, 68201, 'P', 10, 5, 5.5, 'B', 9, 'KG')");
        exec(devolvido + "(68502, 68050, 68202, 'U', 6, 3, 3, 'L', NULL, NULL)");
        exec(devolvido + "(68503, 68050, 42, 'P', 2, 2, 2, 'B', NULL, NULL)");
        exec(devolvido + "(68504, 68050, 68203, 'P', 5, 1, 1, 'B', NULL, NULL)");
        exec(
            "INSERT INTO ORVEX_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, "
            "SEQUENCIAL_PEDIDO,"
            " OPERACAO, REFATURAMENTO, PENDENTE_REFATURAMENTO, PLACA_VEICULO) VALUES (68100, 1, 68050, 'D', 1, 1,"
            " 'ABC1234')");
        const std::string linha =
            "INSERT INTO ORVEX_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
            "ID_BOLETIM_OCORRENCIA_DEV,"
            " SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, CODIGO_UNIDADE_MEDIDA, PESO, QUANTIDADE, VALOR_UNITARIO,"
            " VALOR_TOTAL, CLIENTE_DESTINO_REFATURAMENTO) VALUES ";
        exec(linha + "(68601, 68100, 68501, 68201, 'KG', 10, 4, 5, 50, NULL)");
        exec(linha + "(68602, 68100, 68502, 68202, 'UN', 6, 6, 3, 18, 10)");
        exec(linha + "(68603, 68100, 68503, 42, 'KG', 2, 2, 2, 4, NULL)");  // already in the order
        exec(linha + "(68604, 68100, 68504, 68203, 'KG', 0, 5, 1, 5, NULL)");  // no weight left
        // The re-invoicing order, which already carries product 42.
        pedido(kPedido, "A", venda({{"FECHADO", "0"}, {"SITUACAO_SINTEGRA", "'H'"}}));
        item(68011, kPedido);
        janela.abre();
    }
    // Opens the order in the form and clicks "Inclui Produto do Boletim de
    // Ocorrência" (or its item of the grid's menu).
    void incluiProdutos(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& depois = {}, bool peloMenu = false) {
        abrePedido(kPedido, [&](TF_DigitacaoPedidoDetalhe& d) {
            ASSERT_TRUE(d.B_AdicionaItens->enabled());
            if (peloMenu) d.PopupMenu5->items()[7]->click();
            else d.B_AdicionaItens->click();
            if (depois) depois(d);
        });
    }
    std::string copia(int produto) {
        const std::string sql =
            "SELECT TIPO_UNIDADE_MEDIDA || ' ' || QUANTIDADE || ' ' || VALOR_UNITARIO || ' ' || MODO_EMBARQUE || ' ' ||"
            " TRAVA_QTDE_ITEM_REFATURADO || ' ' || EXPEDIDO || ' ' || QUANTIDADE_EXPEDIDO || ' ' || QUANTIDADE_PESO ||"
            " ' ' || NVL(TO_CHAR(QUANTIDADE_FATURAMENTO), '-') || ' ' || NVL(UNIDADE_MEDIDA_FATURAMENTO, '-') || ' ' ||"
            " PERMITE_CARREGAR_PRODUCAO_DIA FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 68001"
            " AND SEQUENCIAL_PRODUTO = " +
            std::to_string(produto);
        auto rs = session->execute(sql, semParametros);
        return rs.rows.empty() ? "<none>" : db::toText(rs.rows[0][0]);
    }
    double itens() { return numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 68001"); }
    double romaneios() { return numero("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO"); }

    BoletimOcorrenciaFalso janela{68100};
    std::vector<db::BoundParam> semParametros;
};

TEST_F(PedidoRefaturamento, ReportProductsAreCopiedShippedOntoTheReportsLoad) {
    incluiProdutos([&](TF_DigitacaoPedidoDetalhe& d) {
        // The header total grows by each copied item's value: 10 kg x 5 + 6 x 3.
        EXPECT_DOUBLE_EQ(d.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 20 + 68);
        EXPECT_TRUE(d.MainTable->editing());
        EXPECT_EQ(d.Q_Item_Pedido->recordCount(), 3);
    });
    EXPECT_EQ(janela.pedidosRecebidos, 1);
    // Weight item: quantity in kilograms, 4 units shipped; invoiced by weight.
    EXPECT_EQ(copia(68201), "P 10 5 B 0 1 4 10 10 KG 1");
    // Unit item: quantity in units, no invoicing quantity.
    EXPECT_EQ(copia(68202), "U 6 3 B 0 1 6 6 - - 0");
    EXPECT_EQ(copia(68203), "<none>");
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 68001"
                     " AND SEQUENCIAL_PRODUTO = 42"),
              1);
    // Without traceability the order counts as shipped; it is closed on the report's load.
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO P JOIN ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO R"
                     " ON R.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"
                     " WHERE P.SEQUENCIAL_PEDIDO = 68001 AND P.EXPEDIDO = 1 AND P.FECHADO = 1"
                     " AND R.ID_BOLETIM_OCORRENCIA_DEV = 68100"),
              1);
    EXPECT_EQ(romaneios(), 1);
}

TEST_F(PedidoRefaturamento, WithTraceabilityRowsNotShippedByHandBecomeLockedReaderItems) {
    exec("UPDATE ORVEX_VEN.PARAMETROS SET RASTREABILIDADE_REFATURAMENTO = 1");
    // Invoiced by the unit: the report's quantity.
    exec(
        "UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE_FATURAMENTO = 5, UNIDADE_MEDIDA_FATURAMENTO = 'UN'"
        " WHERE SEQUENCIAL_ITEM_PEDIDO = 68502");
    incluiProdutos({}, true);
    EXPECT_EQ(copia(68201), "P 10 5 B 0 1 4 10 10 KG 1");
    EXPECT_EQ(copia(68202), "U 6 3 L 1 1 0 0 6 UN 0");
    EXPECT_EQ(numero("SELECT NVL(EXPEDIDO, 0) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 68001"), 0);
}

TEST_F(PedidoRefaturamento, RegistrySituationIsCheckedBeforeAnyLoadIsGenerated) {
    struct Caso {
        const char* situacao;
        forms::ModalResult resposta;
        const char* mensagem;
    } casos[] = {
        {"B", forms::mrOk, "Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz."},
        {"N", forms::mrNo,
         "Não foi possível consultar o Cliente na Sefaz.\rDeseja continuar a digitação do pedido?\rObs.: Pode ocasionar"
         " problema ao enviar a nota para a Sefaz caso o cliente tenha restrição."},
        // Yes leads to the enabling; a user without its right gets its
        // refusal, and the order stays "N".
        {"N", forms::mrYes, "Usuário sem permissão para Habilitar o Pedido"},
    };
    for (const Caso& c : casos) {
        exec(std::string("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO_SINTEGRA = '") + c.situacao +
             "' WHERE SEQUENCIAL_PEDIDO = 68001");
        const std::size_t antes = ui.messages().size();
        ui.answer(c.resposta);
        const bool habilita = c.resposta == forms::mrYes;
        if (habilita) ui.answer(forms::mrOk);
        incluiProdutos();
        ASSERT_EQ(ui.messages().size(), antes + (habilita ? 2 : 1)) << c.situacao;
        if (c.mensagem) {
            EXPECT_EQ(ui.lastMessage().text, c.mensagem);
        }
        EXPECT_EQ(romaneios(), 0) << c.situacao;
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO"), 0);
        EXPECT_EQ(itens(), 1);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 68001 AND"
                         " SITUACAO_SINTEGRA = '" +
                         std::string(c.situacao) + "'"),
                  1);
    }
}

TEST_F(PedidoRefaturamento, AFailedLoadUndoesTheOrderAndSaysWhy) {
    session->failOn = "Insert Into /*PRG# 8339*/ ORVEX_VEN.Romaneio";
    ui.answer(forms::mrOk);
    incluiProdutos();
    session->failOn.clear();
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
    EXPECT_EQ(ui.lastMessage().text,
              "Não foi possível incluir o pedido. \rProblemas ao Gerar o Romaneio! \r"
              "ORA-03113: end-of-file on communication channel");
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 68001"), 0);
    EXPECT_EQ(itens(), 0);
    EXPECT_EQ(numero("SELECT PENDENTE_REFATURAMENTO FROM ORVEX_VEN.BOLETIM_OCORRENCIA_DEV"), 0);
}

TEST_F(PedidoRefaturamento, ALimitRefusalStopsTheCopyAndKeepsWhatWasPosted) {
    struct Caso {
        const char* limites;
        const char* mensagem;
        bool primeiraCopiada;
    } casos[] = {
        // 20.00 of the order plus 50.00 of the first copy fit 75.00; the second copy does not.
        {"LIMITE_PEDIDO = 75, TIPO_LIMITE_PEDIDO = NULL",
         "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !", true},
        {"LIMITE_PEDIDO = 75, TIPO_LIMITE_PEDIDO = 'D'", "Valor do Pedido Ultrapassou o limite por Dia do Cliente !",
         true},
        // 30.00 of credit do not cover the first copy.
        {"LIMITE_CREDITO = 30, BLOQUEIO_LIMITE_CLIENTE = 1",
         "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !", false},
    };
    exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1");
    for (const Caso& c : casos) {
        exec(
            "UPDATE ORVEX_FIN.CLIENTE SET LIMITE_PEDIDO = NULL, TIPO_LIMITE_PEDIDO = NULL, LIMITE_CREDITO = 1000,"
            " BLOQUEIO_LIMITE_CLIENTE = 0 WHERE CODIGO_CLIENTE = 10");
        exec(std::string("UPDATE ORVEX_FIN.CLIENTE SET ") + c.limites + " WHERE CODIGO_CLIENTE = 10");
        exec("DELETE FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 68001 AND SEQUENCIAL_ITEM_PEDIDO <> 68011");
        exec("DELETE FROM ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO");
        exec("UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 0, SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = 68001");
        ui.answer(forms::mrOk);
        incluiProdutos(
            [](TF_DigitacaoPedidoDetalhe& d) { EXPECT_FALSE(d.Q_IncluirItemRefaturamento->updatesPending()); });
        EXPECT_EQ(ui.lastMessage().text, c.mensagem);
        EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
        EXPECT_EQ(copia(68201) != "<none>", c.primeiraCopiada) << c.limites;
        EXPECT_EQ(copia(68202), "<none>") << c.limites;
    }
}

TEST_F(PedidoRefaturamento, AnotherErrorInTheCopyIsShownAndThePostedItemsStay) {
    // The second copy's key is taken by an item of another order.
    const double proxima = numero("SELECT ORVEX_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL");
    exec("INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (" +
         db::toText(db::Value(proxima + 2)) + ", 68050, 42)");
    ui.answer(forms::mrOk);
    incluiProdutos([](TF_DigitacaoPedidoDetalhe& d) { EXPECT_EQ(d.Q_Item_Pedido->recordCount(), 2); });
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
    EXPECT_NE(ui.lastMessage().text.find("UNIQUE"), std::string::npos) << ui.lastMessage().text;
    EXPECT_NE(copia(68201), "<none>");
    EXPECT_EQ(copia(68202), "<none>");
}

TEST_F(PedidoRefaturamento, AComposedItemIsReplacedByItsComponentsAndNeverLost) {
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
        " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) VALUES (68012, 68001, 68204, 'U', 3, 4)");
    auto substitui = [&](int produto, bool peloMenu = false, const std::function<void()>& depois = {}) {
        abrePedido(kPedido, [&](TF_DigitacaoPedidoDetalhe& d) {
            ASSERT_TRUE(d.Q_Item_Pedido->locate("SEQUENCIAL_PRODUTO", {db::Value(double(produto))}));
            ASSERT_TRUE(d.b_Composicao->enabled());
            if (peloMenu) d.PopupMenu5->items()[8]->click();
            else d.b_Composicao->click();
            if (depois) depois();
        });
    };
    // A product without a composition.
    ui.answer(forms::mrOk);
    substitui(42);
    EXPECT_EQ(ui.lastMessage().text, "Este produto não possui composição!");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::information);
    EXPECT_EQ(itens(), 2);
    // A failed insert of a component keeps the item and adds nothing.
    session->failOn = "/*PRG# 8339*/ INTO ORVEX_VEN.ITEM_PEDIDO";
    ui.answer(forms::mrOk);
    substitui(68204);
    EXPECT_EQ(ui.lastMessage().text, "ORA-03113: end-of-file on communication channel");
    session->failOn.clear();
    EXPECT_EQ(itens(), 2);
    EXPECT_NE(copia(68204), "<none>");
    // Without report rows loaded, the components take the replaced item's unit kind.
    // The components come unpriced: leaving the form then asks whether to
    // drop the order, so they are looked at before it closes.
    substitui(68204, true, [&] {
        EXPECT_EQ(copia(68204), "<none>");
        EXPECT_EQ(copia(68205), "U 0 0 B     - - 1");
        EXPECT_EQ(copia(68206), "U 0 0 B     - - 0");
        ui.answer(forms::mrYes);
    });
}

// The demo's return report 68100 re-invoiced into a new order of its
// customer: the form in origin "BO" with its group, after the copy (drawn
// when ORVEX_SCREENS names a folder).
TEST(PedidoRefaturamentoDemo, ReportProductsCopiedIntoANewOrderDrawnToAPicture) {
    forms::testing::ScriptedUi ui;
    testsupport::DemoSession demo("orders_refaturamento_demo");
    demo.run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(263); END;");
    demo.run(
        "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
        " CODIGO_ENTIDADE_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_TABELA_PRECO,"
        " SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SEQUENCIAL_REGIAO_VENDA, SITUACAO, FECHADO, DATA_EMISSAO,"
        " DATA_ENTREGA, USUARIO_DIGITACAO, SITUACAO_SINTEGRA, ORIGEM) SELECT 68052, '68052', 1, 201, 201, 21, 1, 20,"
        " 20, 20, 7, 'A', 0, TRUNC(SYSDATE), TRUNC(SYSDATE) + 2, 'BRUNO', 'H', 'R' FROM DUAL");
    BoletimOcorrenciaFalso janela(68100);
    janela.abre();
    auto* lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
    lista->FormShow(lista);
    lista->origem = "BO";
    lista->ComboCampo->setItemIndex(0);
    lista->ComboOperador->setItemIndex(3);
    lista->Word_Search->setText("68052");
    lista->B_LocalizaClick(lista);
    ASSERT_EQ(lista->MainTable->recordCount(), 1);
    auto* d = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista, *lista);
    F_DigitacaoPedidoDetalhe = d;
    ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form&) {
        EXPECT_TRUE(d->gbAdicionaItensBO->visible());
        ASSERT_TRUE(d->B_AdicionaItens->enabled());
        // The demo's customers lack the registrations a header save asks
        // for: the report window holds the stored order already.
        d->MainTable->cancel();
        janela.recebePedido(*d->MainTable);
        d->B_AdicionaItens->click();
        // 68201 less what order 68051 carries, all of 68202 and the kit.
        EXPECT_EQ(d->Q_Item_Pedido->recordCount(), 3);
        if (const char* dir = std::getenv("ORVEX_SCREENS"))
            forms::renderToPng(*d, std::string(dir) + "/TF_DigitacaoPedidoDetalhe_Refaturamento.png");
        if (d->MainTable->editing()) d->MainTable->cancel();
        d->setModalResult(forms::mrCancel);
    });
    d->AlteraRegistro(*lista->MainTable);
    delete d;
    delete lista;
    auto valor = [&](const std::string& sql) { return db::toText(demo.run(sql).rows.at(0).at(0)); };
    EXPECT_EQ(valor("SELECT QUANTIDADE || ' ' || QUANTIDADE_EXPEDIDO FROM ORVEX_VEN.ITEM_PEDIDO"
                    " WHERE SEQUENCIAL_PEDIDO = 68052 AND SEQUENCIAL_PRODUTO = 68201"),
              "70 23");
    // On a released, shipped load of its own, related to the report.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO P JOIN ORVEX_VEN.ROMANEIO R"
                    " ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO JOIN ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO B"
                    " ON B.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND B.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
                    " WHERE P.SEQUENCIAL_PEDIDO = 68052 AND R.LIBERADO = 1 AND R.EXPEDIDO = 1"
                    " AND R.PLACA_VEICULO = 'ABC 1234' AND B.ID_BOLETIM_OCORRENCIA_DEV = 68100"),
              "1");
}

}  // namespace
