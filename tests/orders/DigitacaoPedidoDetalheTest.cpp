#include "orders/U_DigitacaoPedidoDetalhe.h"

#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedido.h"
#include "tests/support/ErpDatabase.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/oracle/Clock.h"

#include <QDate>

#include <functional>
#include <map>

namespace {

db::DateTime dia(int y, int m, int d) { return db::DateTime{double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)))}; }

class PedidoForm : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        oracle::setClockForTests([] { return db::DateTime{dia(2026, 12, 17).days + 0.4}; });
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        exec("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(263); END;");
        exec(
            "INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) VALUES (USER, 263, 1,"
            " 1, 1)");
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
        exec("INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('ORVEX', 1)");
        exec(
            "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO,"
            " DIAS_CANCELAMENTO_PEDIDO) VALUES (1, 'R', 9, 5)");
        exec("INSERT INTO ORVEX.CONFIG_ORVEX (CONTROLA_NUMERACAO_PEDIDO, FORMA_FATURAMENTO) VALUES (0, 'N')");
        exec(
            "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, ID_ENTIDADE, VISUALIZAR_PEDIDOS,"
            " ALTERAR_PEDIDOS, ALTERA_PEDIDO_APROVADO) VALUES (1, 'ORVEX', 500, 1, 0, 0)");
        exec("INSERT INTO ORVEX_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (0, 'Emitente')");
        exec("INSERT INTO ORVEX_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (9, 'Sem frete')");
        exec("INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (100, 10, 'Mercado Bom')");
        exec(
            "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, NOME_FANTAZIA, UF) VALUES (10, 100,"
            " 'Mercado Bom', 'PR')");
        exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA, UF) VALUES (11, 'Outro Cliente', 'SC')");
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO) VALUES (42,"
            " '42', 'FRANGO', 1)");
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, NECESSITA_APROVACAO)"
            " VALUES (3, 'VENDA', 'S')");
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
    }
    void TearDown() override {
        delete lista;
        oracle::setClockForTests({});
        ErpDatabase::TearDown();
    }
    void exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        session->execute(sql, none);
    }
    double numero(const std::string& sql) {
        std::vector<db::BoundParam> none;
        const db::Value v = onlyValue(session->execute(sql, none), sql);
        if (db::isNull(v)) return 0;
        return std::holds_alternative<double>(v) ? std::get<double>(v) : double(std::get<std::int64_t>(v));
    }
    // An order of company 1 and customer 10 emitted today; `extra` adds "COLUMN=value" pairs.
    void pedido(int seq, const char* situacao, const std::map<std::string, std::string>& extra = {}) {
        std::map<std::string, std::string> c = {{"SEQUENCIAL_PEDIDO", std::to_string(seq)},
                                                {"NUMERO_PEDIDO", "'" + std::to_string(seq) + "'"},
                                                {"CODIGO_EMPRESA", "1"},
                                                {"CODIGO_CLIENTE", "10"},
                                                {"CODIGO_ENTIDADE_CLIENTE", "10"},
                                                {"SITUACAO", std::string("'") + situacao + "'"},
                                                {"DATA_EMISSAO", "TO_DATE('17/12/2026 10:00', 'DD/MM/YYYY HH24:MI')"}};
        for (const auto& [coluna, valor] : extra) c[coluna] = valor;
        std::string colunas, valores;
        for (const auto& [coluna, valor] : c) {
            colunas += (colunas.empty() ? "" : ", ") + coluna;
            valores += (valores.empty() ? "" : ", ") + valor;
        }
        exec("INSERT INTO ORVEX_VEN.PEDIDO (" + colunas + ") VALUES (" + valores + ")");
    }
    void item(int seq, int pedido, const std::string& extraColunas = "", const std::string& extraValores = "") {
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO" +
            extraColunas + ") VALUES (" + std::to_string(seq) + ", " + std::to_string(pedido) + ", 42, 'P', 10, 2" +
            extraValores + ")");
    }
    // Lists order `seq` (by number) and makes it the current row.
    void lista_pedido(int seq) {
        lista->ComboCampo->setItemIndex(0);
        lista->ComboOperador->setItemIndex(3);
        lista->Word_Search->setText(std::to_string(seq));
        lista->B_LocalizaClick(lista);
        ASSERT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(double(seq))})) << seq;
    }
    // Opens the current order in a form of the test's own (so that its size
    // is known), runs `passo` while it is shown, then leaves without saving.
    void abre(const std::function<void(TF_DigitacaoPedidoDetalhe&)>& passo) {
        auto* d = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista, *lista);
        F_DigitacaoPedidoDetalhe = d;
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
            auto& form = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
            passo(form);
            if (form.MainTable->editing()) form.MainTable->cancel();
            form.setModalResult(forms::mrCancel);
        });
        d->AlteraRegistro(*lista->MainTable);
        delete d;
    }
    void abrePedido(int seq, const std::function<void(TF_DigitacaoPedidoDetalhe&)>& passo) {
        lista_pedido(seq);
        abre(passo);
    }

    forms::testing::ScriptedUi ui;
    TF_DigitacaoPedido* lista = nullptr;
};

// ---- New orders

TEST_F(PedidoForm, NewOrderTakesItsDefaultsAndIsStoredWithItsOccurrenceRow) {
    exec("CREATE SEQUENCE ORVEX_VEN.SQ_PEDIDO_EMP1 START WITH 700");
    // The company's default modality comes first among the customer's choices too.
    exec("UPDATE ORVEX_FIS.MODALIDADE_FRETE_NFE SET PADRAO = 1 WHERE CODIGO_MODALIDADE_FRETE = 9");
    struct Caso {
        const char* sequencia;  // the company's sq_pedido
        db::DateTime data;  // the list's first date
        int controla;  // controla_numeracao_pedido
        double esperado;  // the order's number
        db::DateTime emissao;
    };
    const Caso casos[] = {
        {"NULL", dia(2026, 12, 10), 1, 1, dia(2026, 12, 17)},
        {"'ORVEX_VEN.SQ_PEDIDO_EMP1'", dia(2026, 12, 20), 0, 700, dia(2026, 12, 20)},
    };
    for (const Caso& c : casos) {
        exec(std::string("UPDATE ORVEX_VEN.PARAMETROS SET SQ_PEDIDO = ") + c.sequencia);
        exec("UPDATE ORVEX.CONFIG_ORVEX SET CONTROLA_NUMERACAO_PEDIDO = " + std::to_string(c.controla));
        lista->FormShow(lista);
        lista->Data->setDate(c.data);
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
            auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
            db::Query& t = *d.MainTable;
            EXPECT_EQ(t.state(), db::DatasetState::Insert);
            EXPECT_EQ(t.fieldByName("SEQUENCIAL_PEDIDO").asFloat(), c.esperado);
            EXPECT_EQ(t.fieldByName("NUMERO_PEDIDO").asString(), std::to_string(int(c.esperado)));
            EXPECT_EQ(t.fieldByName("MERCADO").asString(), "I");
            EXPECT_EQ(t.fieldByName("SITUACAO").asString(), "A");
            EXPECT_EQ(t.fieldByName("FECHADO").asFloat(), 0);
            EXPECT_EQ(t.fieldByName("TIPO_FRETE").asString(), "C");
            EXPECT_EQ(t.fieldByName("SITUACAO_PED").asString(), "Incompleto");
            EXPECT_EQ(t.fieldByName("DESCRICAO_CARTAO_SITUACAO").asString(), "Aguardando geração do link.");
            EXPECT_EQ(t.fieldByName("CODIGO_MODALIDADE_FRETE").asFloat(), 9);
            EXPECT_EQ(t.fieldByName("DATA_EMISSAO").asDateTime().days, c.emissao.days);
            EXPECT_EQ(t.fieldByName("USUARIO_DIGITACAO").asString(), "ORVEX");
            EXPECT_FALSE(d.btnHabilitaPedido->enabled());
            EXPECT_EQ(d.realiza_consulta, 1);
            // Nothing is written before the save.
            EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.OCORRENCIA_PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                             std::to_string(int(c.esperado))),
                      0);
            t.fieldByName("CODIGO_CLIENTE").setAsFloat(10);
            d.Grava();
            d.setModalResult(forms::mrOk);
        });
        lista->B_NovoClick(lista->B_Novo);
        const std::string onde = " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(int(c.esperado));
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO" + onde + " AND NUMERO_PEDIDO = '" +
                         std::to_string(int(c.esperado)) + "' AND PEDIDO_CLIENTE = 'S/N' AND FECHADO = 0"),
                  1);
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.OCORRENCIA_PEDIDO" + onde +
                         " AND STATUS_PEDIDO = 0 AND USUARIO_ULT_ALT_PEDIDO = 'ORVEX'"),
                  c.controla);
        // Emitted today, the new order is listed and found again.
        if (c.emissao.days == dia(2026, 12, 17).days) {
            EXPECT_EQ(lista->MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), c.esperado) << "relocated";
        }
    }
}

TEST_F(PedidoForm, AbandonedNewOrderLeavesNoRowAndNoOccurrence) {
    exec("UPDATE ORVEX.CONFIG_ORVEX SET CONTROLA_NUMERACAO_PEDIDO = 1");
    lista->FormShow(lista);
    ui.onModal("F_DigitacaoPedidoDetalhe", [](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        d.MainTable->cancel();
        d.setModalResult(forms::mrCancel);
    });
    lista->B_NovoClick(lista->B_Novo);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO"), 0);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.OCORRENCIA_PEDIDO"), 0);
}

TEST_F(PedidoForm, NewOrderRefusesABadRegionTextAndABadSequenceName) {
    lista->ComboCampo->setItemIndex(6);
    for (const char* texto : {"abc", "", "7.5"}) {
        lista->Word_Search->setText(texto);
        ui.answer(forms::mrOk);
        lista->B_NovoClick(lista->B_Novo);
        EXPECT_NE(ui.lastMessage().text.find("\"Região de Venda\""), std::string::npos) << ui.lastMessage().text;
        EXPECT_TRUE(ui.modalRuns().empty());
    }
    lista->ComboCampo->setItemIndex(0);
    lista->Word_Search->setText("");
    exec("UPDATE ORVEX_VEN.PARAMETROS SET SQ_PEDIDO = 'SQ_PEDIDO FROM DUAL; DELETE ORVEX_VEN.PEDIDO'");
    EXPECT_THROW(lista->B_NovoClick(lista->B_Novo), std::runtime_error);
    exec("UPDATE ORVEX_VEN.PARAMETROS SET SQ_PEDIDO = 'ORVEX_VEN.NAO_EXISTE'");
    try {
        lista->B_NovoClick(lista->B_Novo);
        ADD_FAILURE() << "a missing sequence must fail the insert";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Sequence ORVEX_VEN.NAO_EXISTE não existe!");
    }
    EXPECT_NE(lista->MainTable->state(), db::DatasetState::Insert);
    EXPECT_TRUE(ui.modalRuns().empty());
}

TEST_F(PedidoForm, NewOrderTakesTheSearchedTeamAndRegion) {
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (31, 3, 'Sul')");
    lista->vFiltro_digitacao_pedido = "E";
    lista->ComboCampo->setItemIndex(5);
    lista->Word_Search->setText("3");
    ui.onModal("F_DigitacaoPedidoDetalhe", [](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_EQUIPE_VENDA").asFloat(), 3);
        EXPECT_EQ(d.MainTable->fieldByName("ID_EQUIPE_VENDA").asFloat(), 31);
        EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_REGIAO_VENDA").asFloat(), 0);
        d.MainTable->cancel();
        d.setModalResult(forms::mrCancel);
    });
    lista->B_NovoClick(lista->B_Novo);
}

// ---- Alerts when an order is started

TEST_F(PedidoForm, AlertsTellTheDaysLeftBeforeCancellation) {
    exec("INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (77, 500)");
    // Emitted three days ago; delivery tomorrow.
    pedido(1, "A",
           {{"CODIGO_REPRESENTANTE", "77"},
            {"DATA_EMISSAO", "TO_DATE('14/12/2026', 'DD/MM/YYYY')"},
            {"DATA_CRIACAO", "TO_DATE('14/12/2026', 'DD/MM/YYYY')"},
            {"DATA_ENTREGA", "TO_DATE('18/12/2026', 'DD/MM/YYYY')"}});
    struct Caso {
        int cancelar;
        const char* excecao;  // the agent's own cancellation days
        const char* texto;
    };
    const std::string base =
        "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar as infromações.";
    const Caso casos[] = {
        {0, nullptr, ""},
        // (delivery 18/12 + 5 days) - 17/12
        {1, nullptr, " Não havendo atualizações o pedido será cancelado em 6 dias!"},
        {1, "10", " Não havendo atualizações o pedido será cancelado em 11 dias!"},
        {1, "-9", " Não havendo atualizações o pedido será cancelado em 0 dias!"},
    };
    for (const Caso& c : casos) {
        exec("DELETE FROM ORVEX_VEN.PARAMETROS_EXCECAO_AGENTE_CAN");
        if (c.excecao)
            exec(std::string("INSERT INTO ORVEX_VEN.PARAMETROS_EXCECAO_AGENTE_CAN VALUES (1, 77, ") + c.excecao + ")");
        exec(
            "UPDATE ORVEX_VEN.PARAMETROS SET EMITIR_ALERTA_PEDIDO_PENDENTE = 1, EMITIR_ALERT_PEDIDO_DT_FUTURA = 1,"
            " CANCELAR_AUT_PEDIDOS = " +
            std::to_string(c.cancelar));
        lista->Q_Parametros->close();
        lista->B_LocalizaClick(lista);
        const std::size_t antes = ui.messages().size();
        ui.answer(forms::mrOk);
        ui.answer(forms::mrOk);
        lista->MainTable->insert();
        lista->MainTable->cancel();
        ASSERT_EQ(ui.messages().size(), antes + 2);
        EXPECT_EQ(ui.messages()[antes].text, base + c.texto);
        EXPECT_EQ(ui.messages()[antes + 1].text,
                  "Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, verifique os pedidos "
                  "para evitar futuros problemas!");
    }
}

// ---- Altering

TEST_F(PedidoForm, AlterRefusalsNeedTheRightsAndDisableTheButton) {
    exec("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (9, 1)");
    pedido(1, "A", {{"SEQUENCIAL_ROMANEIO", "9"}, {"FECHADO", "1"}});  // expedited
    item(11, 1);
    pedido(2, "A", {{"FECHADO", "1"}});  // boarding mode "B"
    item(21, 2, ", MODO_EMBARQUE", ", 'B'");
    pedido(3, "A", {{"FECHADO", "1"}, {"SEQUENCIAL_CATEGORIA_PEDIDO", "3"}});  // approved, category needs approval
    item(31, 3);
    const std::string expedido =
        "ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as permissões do funcionário!";
    const std::string aprovado =
        "ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as permissões do funcionário!";
    struct Caso {
        int pedido;
        int alterar, alteraAprovado;
        std::string recusa;  // empty: the form opens
    };
    const Caso casos[] = {
        {1, 0, 1, expedido}, {1, 1, 0, ""}, {2, 0, 1, expedido}, {3, 1, 0, aprovado}, {3, 0, 1, ""},
    };
    for (const Caso& c : casos) {
        exec("UPDATE ORVEX_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = " + std::to_string(c.alterar) +
             ", ALTERA_PEDIDO_APROVADO = " + std::to_string(c.alteraAprovado));
        lista_pedido(c.pedido);
        const std::size_t corridas = ui.modalRuns().size();
        if (c.recusa.empty()) {
            ui.onModal("F_DigitacaoPedidoDetalhe", [](forms::Form& f) {
                auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
                EXPECT_EQ(d.MainTable->state(), db::DatasetState::Edit);
                d.MainTable->cancel();
                d.setModalResult(forms::mrCancel);
            });
        } else {
            ui.answer(forms::mrOk);
        }
        lista->B_AlteraClick(lista->B_Altera);
        if (c.recusa.empty()) {
            EXPECT_EQ(ui.modalRuns().size(), corridas + 1) << c.pedido;
        } else {
            EXPECT_EQ(ui.lastMessage().text, c.recusa) << c.pedido;
            EXPECT_EQ(ui.modalRuns().size(), corridas) << c.pedido;
            EXPECT_FALSE(lista->B_Altera->enabled()) << c.pedido;
        }
        EXPECT_EQ(lista->MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), c.pedido) << "relocated";
    }
}

TEST_F(PedidoForm, AlteringAnOrderDeletedMeanwhileRefreshesTheList) {
    pedido(1, "A");
    pedido(2, "A");
    lista->ComboCampo->setItemIndex(0);
    lista->B_LocalizaClick(lista);
    ASSERT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(2.0)}));
    exec("DELETE FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 2");
    ui.answer(forms::mrOk);
    lista->B_AlteraClick(lista->B_Altera);
    EXPECT_EQ(ui.lastMessage().text, "O pedido 2 foi excluído por outro usuário. A lista será atualizada.");
    EXPECT_EQ(lista->MainTable->recordCount(), 1);
    EXPECT_TRUE(ui.modalRuns().empty());
}

TEST_F(PedidoForm, EnterOnAUniqueNumberAndADoubleClickOpenTheOrder) {
    pedido(1, "A");
    pedido(12, "A");
    auto fecha = [](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        d.MainTable->cancel();
        d.setModalResult(forms::mrCancel);
    };
    ui.onModal("F_DigitacaoPedidoDetalhe", fecha);
    lista->ComboCampo->setItemIndex(0);
    lista->ComboOperador->setItemIndex(3);
    lista->Word_Search->setText("12");
    int enter = forms::keys::enter;
    lista->Word_SearchKeyDown(lista->Word_Search, enter);
    ASSERT_EQ(ui.modalRuns().size(), 1u);
    ui.onModal("F_DigitacaoPedidoDetalhe", fecha);
    lista->view_PedidoCellDblClick();
    EXPECT_EQ(ui.modalRuns().size(), 2u);
}

// ---- Consultation from a load

TEST_F(PedidoForm, ConsultationFromALoadIsReadOnlyButForExitAndPaymentStatus) {
    pedido(1, "A", {{"FECHADO", "0"}, {"DATA_EMISSAO", "TO_DATE('17/12/2026', 'DD/MM/YYYY')"}});
    item(11, 1);
    ui.onModal("F_DigitacaoPedidoDetalhe", [](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        EXPECT_EQ(d.lista().origem, "CO");
        EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), 1);
        EXPECT_TRUE(d.B_Sair->enabled());
        EXPECT_TRUE(d.btnSituacaoPagamento->enabled());
        for (forms::Control* c :
             std::initializer_list<forms::Control*>{d.B_Grava, d.B_Novo, d.B_FecharPedido, d.B_Adiciona, d.B_Exclui,
                                                    d.b_nota_dev, d.B_Cliente, d.btnHabilitaPedido})
            EXPECT_FALSE(c->enabled()) << c->name();
        EXPECT_TRUE(d.DBEdit3->readOnly());
        EXPECT_FALSE(d.Novo1->enabled());
        EXPECT_FALSE(d.Grava1->enabled());
        EXPECT_FALSE(d.PopupMenu5->items()[0]->enabled());
        EXPECT_FALSE(d.PopupMenu5->items()[2]->enabled());
        d.MainTable->cancel();
        d.setModalResult(forms::mrCancel);
    });
    ConsultaPedidoRomaneio(nullptr, 1, 1, dia(2026, 12, 17), 0);
    EXPECT_EQ(ui.modalRuns().size(), 1u);
}

// ---- Opening: layout rules

TEST_F(PedidoForm, ObservationGroupsShareThePanel) {
    pedido(1, "A");
    for (auto [corpo, faturamento, largura] : {std::tuple{1, 1, 250}, std::tuple{0, 0, 500}, std::tuple{1, 0, 333}}) {
        exec("UPDATE ORVEX_VEN.PARAMETROS SET PED_EXIBIR_OBS_CORPO = " + std::to_string(corpo) +
             ", PED_EXIBIR_OBS_FATURAMENTO = " + std::to_string(faturamento));
        lista->Q_Parametros->close();
        lista->Q_Parametros->open();
        lista_pedido(1);
        auto* d = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista, *lista);
        d->Panel_Observacoes->setAlign(forms::Align::none);
        d->Panel_Observacoes->setBounds(0, 0, 1000, 100);
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form&) {
            EXPECT_EQ(d->gbObsPedido->width(), largura);
            EXPECT_EQ(d->gbObsExpedicao->width(), largura);
            EXPECT_EQ(d->gbObsCorpoNota->visible(), corpo == 1);
            EXPECT_EQ(d->gbObsFaturamento->visible(), faturamento == 1);
            d->MainTable->cancel();
            d->setModalResult(forms::mrCancel);
        });
        d->AlteraRegistro(*lista->MainTable);
        delete d;
    }
}

TEST_F(PedidoForm, ItemButtonsFollowTheInvoicingWayAndTheOrigin) {
    pedido(1, "A");
    item(11, 1);
    pedido(2, "F", {{"FECHADO", "1"}});
    item(21, 2);
    exec("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NUMERO_NOTA) VALUES (1, 2, 55)");
    pedido(3, "A");
    item(31, 3);
    exec("INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 31)");
    struct Caso {
        const char* forma;
        const char* calculo;
        int pedido;
        const char* origem;
        bool adiciona, altera, exclui;
    };
    const Caso casos[] = {
        {"N", "", 1, "CA", true, true, true},         {"N", "", 3, "CA", true, true, false},
        {"N", "", 1, "BO", false, true, true},        {"N", "", 2, "CA", false, true, false},
        {"N", "", 1, "CO", false, true, false},       {"R", "", 1, "CA", true, true, true},
        {"R", "", 1, "BO", false, true, true},        {"R", "", 2, "CO", false, true, false},
        {"N", "METODO_C", 2, "CA", true, true, true},
    };
    for (const Caso& c : casos) {
        exec(std::string("UPDATE ORVEX.CONFIG_ORVEX SET FORMA_FATURAMENTO = '") + c.forma +
             "', CALCULO_FATURAMENTO = '" + c.calculo + "'");
        lista_pedido(c.pedido);
        lista->origem = c.origem;
        abre([&](TF_DigitacaoPedidoDetalhe& d) {
            for (forms::Button* b : {d.B_Adiciona, d.B_Altera, d.B_Exclui}) b->setEnabled(true);
            d.ConfiguraBotoesItens();
            EXPECT_EQ(d.B_Adiciona->enabled(), c.adiciona) << c.forma << c.pedido << c.origem;
            EXPECT_EQ(d.B_Altera->enabled(), c.altera) << c.forma << c.pedido << c.origem;
            EXPECT_EQ(d.B_Exclui->enabled(), c.exclui) << c.forma << c.pedido << c.origem;
        });
    }
}

}  // namespace
