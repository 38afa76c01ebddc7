/*
 * Exercises the order entry form and the list that opens it against a test database, with the user
 * interface scripted. A test stores its rows and settings, puts the list on an order, and hands
 * over a handler that runs while the form is open; the expectations on the form sit inside that
 * handler. Handlers and answers to message boxes therefore have to be registered before the call
 * that opens the form or shows the message. Tests built as a table of cases run them one after
 * another on the same database, so a later case sees the rows and settings left by an earlier one.
 * The last part opens the form over a demo database and can also save pictures of it.
 */
#include "orders/U_DigitacaoPedidoDetalhe.h"

#include "dbutil/U_Global_Library.h"
#include "erp/demo/DemoData.h"
#include "orders/U_DigitacaoPedido.h"
#include "tests/orders/PedidoFormFixture.h"
#include "tests/orders/PedidoListaDemo.h"
#include "tests/support/ErpDatabase.h"

#include "platform/db/DatasetError.h"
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
#include "platform/forms/Image.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/oracle/Clock.h"

#include <QDate>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

using orders_test::dia;
using orders_test::PedidoForm;

// ---- New orders

TEST_F(PedidoForm, NewOrderTakesItsDefaultsAndIsStoredWithItsOccurrenceRow) {
    cadastroVenda();
    // The start value is what the second case expects as its order number, so nothing else may
    // draw from this sequence before that case runs.
    exec("CREATE SEQUENCE ORVEX_VEN.SQ_PEDIDO_EMP1 START WITH 700");
    // The company's default modality comes first among the customer's choices too.
    exec("UPDATE ORVEX_FIS.MODALIDADE_FRETE_NFE SET PADRAO = 1 WHERE CODIGO_MODALIDADE_FRETE = 9");
    // The emission date is the later of the list's first date and the current day, 17/12/2026: a
    // list starting on 10/12 gives 17/12, one starting on 20/12 gives 20/12. Without a configured
    // sequence the first order gets number 1; with one, the number comes from the sequence, here
    // 700, although order 1 is already stored by then.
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
        // The value is pasted into the statement as it stands, so the table must hold either the
        // bare word NULL or a text with its own quotes.
        exec(std::string("UPDATE ORVEX_VEN.PARAMETROS SET SQ_PEDIDO = ") + c.sequencia);
        exec("UPDATE ORVEX.CONFIG_ORVEX SET CONTROLA_NUMERACAO_PEDIDO = " + std::to_string(c.controla));
        lista->FormShow(lista);
        lista->Data->setDate(c.data);
        // The cast to the detail form is unchecked and relies on the form name given here. The
        // reference captures are good only because the form opens and closes inside B_NovoClick
        // below, within the same pass of the loop.
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
            auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
            db::Query& t = *d.MainTable;
            EXPECT_EQ(t.state(), db::DatasetState::Insert);
            EXPECT_EQ(t.fieldByName("SEQUENCIAL_PEDIDO").asFloat(), c.esperado);
            // The int conversion drops the decimals: std::to_string on the double 700 would give
            // "700.000000", not the text "700" that the field holds.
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
            // The defaults are checked before the sale fields are filled in, so the values seen
            // above come from the insert alone.
            preencheVenda(t);
            d.Grava();
            d.setModalResult(forms::mrOk);
        });
        lista->B_NovoClick(lista->B_Novo);
        const std::string onde = " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(int(c.esperado));
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO" + onde + " AND NUMERO_PEDIDO = '" +
                         std::to_string(int(c.esperado)) +
                         "' AND PEDIDO_CLIENTE = 'S/N' AND FECHADO = 0 AND CODIGO_ENTIDADE_CLIENTE = 10"),
                  1);
        // The control flag doubles as the expected number of rows: 1 when the company controls the
        // numbering, 0 when it does not. The order itself is stored in both cases.
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.OCORRENCIA_PEDIDO" + onde +
                         " AND STATUS_PEDIDO = 0 AND USUARIO_ULT_ALT_PEDIDO = 'ORVEX'"),
                  c.controla);
        // Emitted today, the new order is listed and found again.
        if (c.emissao.days == dia(2026, 12, 17).days) {
            // The second case is left out because its emission date, 20/12, lies after the current
            // day.
            EXPECT_EQ(lista->MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), c.esperado) << "relocated";
        }
    }
}

// The numbering control is switched on, the setting under which a saved order gets an occurrence
// row. Finding none after a cancel shows that the row is written by the save and not when the
// order is started.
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

// Lets the statement on the occurrence table fail in the middle of Grava and then expects neither
// row. The order and its occurrence have to share one transaction; if the order were committed on
// its own, the first count would be 1.
TEST_F(PedidoForm, OccurrenceRowAndOrderAreSavedTogether) {
    cadastroVenda();
    exec("UPDATE ORVEX.CONFIG_ORVEX SET CONTROLA_NUMERACAO_PEDIDO = 1");
    lista->FormShow(lista);
    ui.onModal("F_DigitacaoPedidoDetalhe", [this](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        preencheVenda(*d.MainTable);
        session->failOn = "OCORRENCIA_PEDIDO";
        EXPECT_THROW(d.Grava(), db::DatabaseError);
        // Has to be cleared before the test ends, because the closing count reads
        // OCORRENCIA_PEDIDO itself and the text would match that query as well.
        session->failOn.clear();
        // The failed save leaves the new order unsaved in the form, so closing it asks a question.
        // The answer is queued before the modal result is set.
        ui.answer(forms::mrNo);  // leaving without saving
        d.setModalResult(forms::mrCancel);
    });
    lista->B_NovoClick(lista->B_Novo);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO"), 0);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.OCORRENCIA_PEDIDO"), 0);
}

// Covers refusals that must come before the form opens. The first part fails on the text searched
// for as a region, the second on the configured sequence name.
TEST_F(PedidoForm, NewOrderRefusesABadRegionTextAndABadSequenceName) {
    lista->ComboCampo->setItemIndex(6);
    // A fraction is refused in the same way as letters and an empty text. One answer is queued per
    // pass because each refusal shows one message.
    for (const char* texto : {"abc", "", "7.5"}) {
        lista->Word_Search->setText(texto);
        ui.answer(forms::mrOk);
        lista->B_NovoClick(lista->B_Novo);
        EXPECT_NE(ui.lastMessage().text.find("\"Região de Venda\""), std::string::npos) << ui.lastMessage().text;
        EXPECT_TRUE(ui.modalRuns().empty());
    }
    // Goes back to another search field, so the region check no longer applies and the failures
    // below can only come from the sequence name.
    lista->ComboCampo->setItemIndex(0);
    lista->Word_Search->setText("");
    // The setting holds more than a name: SQL text follows it. The insert has to stop with an
    // exception instead of using the value as it stands.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET SQ_PEDIDO = 'SQ_PEDIDO FROM DUAL; DELETE ORVEX_VEN.PEDIDO'");
    EXPECT_THROW(lista->B_NovoClick(lista->B_Novo), std::runtime_error);
    exec("UPDATE ORVEX_VEN.PARAMETROS SET SQ_PEDIDO = 'ORVEX_VEN.NAO_EXISTE'");
    // A try block is used in place of EXPECT_THROW because the wording of the message is checked
    // too. ADD_FAILURE reports the case in which the click returns without throwing.
    try {
        lista->B_NovoClick(lista->B_Novo);
        ADD_FAILURE() << "a missing sequence must fail the insert";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Sequence ORVEX_VEN.NAO_EXISTE não existe!");
    }
    // A failed start must not leave the table in insert state. The list of modal runs covers the
    // whole test, so its being empty also speaks for the three region texts above.
    EXPECT_NE(lista->MainTable->state(), db::DatasetState::Insert);
    EXPECT_TRUE(ui.modalRuns().empty());
}

TEST_F(PedidoForm, NewOrderTakesTheSearchedTeamAndRegion) {
    // The team's id, 31, differs from its code, 3, so mixing up the two fields would show. The
    // user searches by the code, and the new order must carry both.
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (31, 3, 'Sul')");
    lista->vFiltro_digitacao_pedido = "E";
    lista->ComboCampo->setItemIndex(5);
    lista->Word_Search->setText("3");
    ui.onModal("F_DigitacaoPedidoDetalhe", [](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        EXPECT_EQ(d.MainTable->fieldByName("CODIGO_EQUIPE_VENDA").asFloat(), 3);
        EXPECT_EQ(d.MainTable->fieldByName("ID_EQUIPE_VENDA").asFloat(), 31);
        // The search was by team, so the region gets 0 and not the number typed in the search box.
        EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_REGIAO_VENDA").asFloat(), 0);
        d.MainTable->cancel();
        d.setModalResult(forms::mrCancel);
    });
    lista->B_NovoClick(lista->B_Novo);
}

// ---- Alerts when an order is started

TEST_F(PedidoForm, AlertsTellTheDaysLeftBeforeCancellation) {
    // Agent 77 is the one the order belongs to, and the exception rows inserted in the loop are
    // keyed by the same number.
    exec("INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (77, 500)");
    // Emitted three days ago; delivery tomorrow.
    pedido(1, "A",
           {{"CODIGO_REPRESENTANTE", "77"},
            {"DATA_EMISSAO", "TO_DATE('14/12/2026', 'DD/MM/YYYY')"},
            {"DATA_CRIACAO", "TO_DATE('14/12/2026', 'DD/MM/YYYY')"},
            {"DATA_ENTREGA", "TO_DATE('18/12/2026', 'DD/MM/YYYY')"}});
    // A null excecao means that no exception row is stored, in which case the company's own number
    // of days applies.
    struct Caso {
        int cancelar;
        const char* excecao;  // the agent's own cancellation days
        const char* texto;
    };
    const std::string base =
        "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar as infromações.";
    // The agent's days replace the usual 5. With 10, delivery on 18/12 plus 10 is 28/12, and 28/12
    // less 17/12 gives 11. With -9 the limit is 09/12, eight days past, and the message shows 0
    // instead of a negative number. When automatic cancellation is off, the sentence about the
    // days is left out.
    const Caso casos[] = {
        {0, nullptr, ""},
        // (delivery 18/12 + 5 days) - 17/12
        {1, nullptr, " Não havendo atualizações o pedido será cancelado em 6 dias!"},
        {1, "10", " Não havendo atualizações o pedido será cancelado em 11 dias!"},
        {1, "-9", " Não havendo atualizações o pedido será cancelado em 0 dias!"},
    };
    for (const Caso& c : casos) {
        // Removes the exception of the case before; otherwise the row with 10 days would still be
        // there when the -9 case inserts its own.
        exec("DELETE FROM ORVEX_VEN.PARAMETROS_EXCECAO_AGENTE_CAN");
        if (c.excecao)
            exec(std::string("INSERT INTO ORVEX_VEN.PARAMETROS_EXCECAO_AGENTE_CAN VALUES (1, 77, ") + c.excecao + ")");
        exec(
            "UPDATE ORVEX_VEN.PARAMETROS SET EMITIR_ALERTA_PEDIDO_PENDENTE = 1, EMITIR_ALERT_PEDIDO_DT_FUTURA = 1,"
            " CANCELAR_AUT_PEDIDOS = " +
            std::to_string(c.cancelar));
        // An open dataset keeps the row it has read. Closing it makes the new parameters take
        // effect the next time it is opened.
        lista->Q_Parametros->close();
        lista->B_LocalizaClick(lista);
        const std::size_t antes = ui.messages().size();
        // The insert brings two messages, one for the pending order and one for its future
        // delivery, so two answers are needed. The stored order causes both: it was emitted on
        // 14/12, before the current day, and is due on 18/12, after it.
        ui.answer(forms::mrOk);
        ui.answer(forms::mrOk);
        // The alerts belong to the insert on the list's table, so the form does not have to be
        // opened. The cancel takes the new row back before the next case.
        lista->MainTable->insert();
        lista->MainTable->cancel();
        // Stops the test here if the count differs, because the two lines below index the messages
        // and would read past the end.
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
    // Each right counts only for its own kind of order. Order 1, expedited, is refused with the
    // approval right alone and opens with the general right alone; order 3, approved, behaves the
    // other way round.
    const Caso casos[] = {
        {1, 0, 1, expedido}, {1, 1, 0, ""}, {2, 0, 1, expedido}, {3, 1, 0, aprovado}, {3, 0, 1, ""},
    };
    for (const Caso& c : casos) {
        exec("UPDATE ORVEX_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = " + std::to_string(c.alterar) +
             ", ALTERA_PEDIDO_APROVADO = " + std::to_string(c.alteraAprovado));
        lista_pedido(c.pedido);
        // The number of openings is compared with this mark, since the cases share one record of
        // modal runs. An unchanged count shows that the refusal came before the form was opened.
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

// The list goes on showing an order that is no longer stored. Altering it must tell the user which
// number has gone and read the list again, which brings it from two records to one, without
// opening the form.
TEST_F(PedidoForm, AlteringAnOrderDeletedMeanwhileRefreshesTheList) {
    pedido(1, "A");
    pedido(2, "A");
    lista->ComboCampo->setItemIndex(0);
    lista->B_LocalizaClick(lista);
    // Altering works on the current row, so the test cannot go on if the list is not on order 2.
    // The deletion comes after the search, otherwise the list would not hold the row at all.
    ASSERT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(2.0)}));
    exec("DELETE FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 2");
    ui.answer(forms::mrOk);
    lista->B_AlteraClick(lista->B_Altera);
    EXPECT_EQ(ui.lastMessage().text, "O pedido 2 foi excluído por outro usuário. A lista será atualizada.");
    EXPECT_EQ(lista->MainTable->recordCount(), 1);
    EXPECT_TRUE(ui.modalRuns().empty());
}

// Order 1 is stored beside order 12 so that the search has something to leave out. When a single
// order remains, Enter goes straight to the form; the double click then opens it once more from
// the same list.
TEST_F(PedidoForm, EnterOnAUniqueNumberAndADoubleClickOpenTheOrder) {
    pedido(1, "A");
    pedido(12, "A");
    // Both openings use the same handler, which leaves the order as it was. It is registered again
    // before the double click, and the count of runs shows that each action opened the form once.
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
        // The origin is read through the form's own list, because the call below is not given the
        // fixture's list and works with one of its own.
        EXPECT_EQ(d.lista().origem, "CO");
        EXPECT_EQ(d.MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), 1);
        EXPECT_TRUE(d.B_Sair->enabled());
        EXPECT_TRUE(d.btnSituacaoPagamento->enabled());
        // The pointers are brought to the common base type so that one loop can check controls of
        // different kinds. The control's name is added to a failure, which would otherwise not
        // tell which one stayed enabled.
        for (forms::Control* c :
             std::initializer_list<forms::Control*>{d.B_Grava, d.B_Novo, d.B_FecharPedido, d.B_Adiciona, d.B_Exclui,
                                                    d.b_nota_dev, d.B_Cliente, d.btnHabilitaPedido})
            EXPECT_FALSE(c->enabled()) << c->name();
        // Besides the buttons, the edit fields, the main menu and the popup menu have to be locked
        // too, since each of them is another way to change the order.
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
    // The panel is 1000 wide and is shared equally by the visible groups. Two of them stay in all
    // three cases and each parameter adds one: four groups get 250, two get 500, and three get
    // 333, the whole part of 1000 / 3.
    for (auto [corpo, faturamento, largura] : {std::tuple{1, 1, 250}, std::tuple{0, 0, 500}, std::tuple{1, 0, 333}}) {
        exec("UPDATE ORVEX_VEN.PARAMETROS SET PED_EXIBIR_OBS_CORPO = " + std::to_string(corpo) +
             ", PED_EXIBIR_OBS_FATURAMENTO = " + std::to_string(faturamento));
        lista->Q_Parametros->close();
        lista->Q_Parametros->open();
        lista_pedido(1);
        // The form is created by hand because the panel must have its fixed size before the
        // opening lays out the groups.
        auto* d = forms::Form::create<TF_DigitacaoPedidoDetalhe>(lista, *lista);
        // Without this the panel's alignment could replace the bounds set on the next line, and
        // the expected widths would no longer follow from 1000.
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
        // Returns after the handler has closed the form, so the form can be deleted right
        // afterwards. Although the list is its owner, it is deleted in each pass so that the forms
        // do not pile up on the list.
        d->AlteraRegistro(*lista->MainTable);
        delete d;
    }
}

TEST_F(PedidoForm, ItemButtonsFollowTheInvoicingWayAndTheOrigin) {
    pedido(1, "A");
    item(11, 1);
    pedido(2, "F", {{"FECHADO", "1"}});
    item(21, 2);
    exec("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA) VALUES (1, 2, 55)");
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
    // Altering stays possible in each row. An item with a lot row cannot be deleted, origin BO
    // takes away adding, and an invoiced order or origin CO takes away both. With METODO_C the
    // invoiced order 2 keeps all three buttons, although the same order loses two of them without
    // it.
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
            // The opening has already set these buttons. Switching them all on first means that a
            // button found disabled was disabled by ConfiguraBotoesItens itself.
            for (forms::Button* b : {d.B_Adiciona, d.B_Altera, d.B_Exclui}) b->setEnabled(true);
            d.ConfiguraBotoesItens();
            EXPECT_EQ(d.B_Adiciona->enabled(), c.adiciona) << c.forma << c.pedido << c.origem;
            EXPECT_EQ(d.B_Altera->enabled(), c.altera) << c.forma << c.pedido << c.origem;
            EXPECT_EQ(d.B_Exclui->enabled(), c.exclui) << c.forma << c.pedido << c.origem;
        });
    }
}

// ---- The header record's smaller routines

TEST_F(PedidoForm, ObservationsOfANewOrderAreStoredWithIt) {
    cadastroVenda();
    ui.onModal("F_DigitacaoPedidoDetalhe", [this](forms::Form& f) {
        auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
        // A new order's observations start as one row of blanks.
        EXPECT_EQ(lista->Q_Observacoes->recordCount(), 1);
        EXPECT_EQ(lista->Q_Observacoes->state(), db::DatasetState::Edit);
        // The text goes in through the observations dataset and not through the order's table, yet
        // it must end up in the same PEDIDO row. Grava therefore has to store what is pending in
        // both.
        lista->Q_Observacoes->fieldByName("OBSERVACAO_PEDIDO").setAsString("Entregar pela manhã");
        preencheVenda(*d.MainTable);
        d.Grava();
        d.setModalResult(forms::mrOk);
    });
    lista->B_NovoClick(lista->B_Novo);
    EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE OBSERVACAO_PEDIDO = 'Entregar pela manhã'"), 1);
}

// With origin BO a new order is marked "R" and takes the customer handed over by the list. The
// second insert, with origin CA, leaves ORIGEM null, so the mark does not carry over from the
// first.
TEST_F(PedidoForm, ReinvoicingOrderTakesOriginAndCustomer) {
    lista->origem = "BO";
    lista->CODIGO_CLIENTE_REFATURAMENTO = 10;
    lista->B_LocalizaClick(lista);
    lista->MainTable->insert();
    EXPECT_EQ(lista->MainTable->fieldByName("ORIGEM").asString(), "R");
    EXPECT_EQ(lista->MainTable->fieldByName("CODIGO_ENTIDADE_CLIENTE").asFloat(), 10);
    lista->MainTable->cancel();
    lista->origem = "CA";
    lista->MainTable->insert();
    EXPECT_TRUE(lista->MainTable->fieldByName("ORIGEM").isNull());
    lista->MainTable->cancel();
}

TEST_F(PedidoForm, AuditRowOnlyWhenTheConfigurationAsksForIt) {
    // The row is written when the setting is 0. Both 1 and a null setting write nothing.
    for (auto [ativa, grava] : {std::pair{"0", true}, std::pair{"1", false}, std::pair{"NULL", false}}) {
        exec(std::string("UPDATE ORVEX.CONFIG_ORVEX SET ATIVA_LOG_AUDITORIA = ") + ativa);
        exec("DELETE FROM ORVEX.LOG_ORVEX");
        // Made anew in each pass, because the call empties the text once it has written the row.
        // When nothing is written the text is left as it was, and the last check relies on that
        // difference.
        std::string log = "Pedido 5 alterado";
        lista->Registra_Log_Orvex(log, "ALTERAR", "TF_DigitacaoPedido");
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX.LOG_ORVEX WHERE USUARIO = 'ORVEX' AND FORM = 'TF_DigitacaoPedido'"
                         " AND ACTION = 'ALTERAR' AND OBSERVACAO = 'Pedido 5 alterado'"),
                  grava ? 1 : 0)
            << ativa;
        EXPECT_EQ(log.empty(), grava) << ativa;
    }
}

// The switch belongs to the list and not to the form. It is turned off by an explicit call before
// the second opening, which must then give a form that can save again.
TEST_F(PedidoForm, ViewOnlySwitchOpensForConsultation) {
    pedido(1, "A", {{"FECHADO", "0"}});
    lista_pedido(1);
    lista->visualizaPedido(true);
    abre([](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_FALSE(d.B_Grava->enabled());
        EXPECT_TRUE(d.B_Sair->enabled());
    });
    lista->visualizaPedido(false);
    abre([](TF_DigitacaoPedidoDetalhe& d) { EXPECT_TRUE(d.B_Grava->enabled()); });
}

TEST_F(PedidoForm, EveryDatasetOfTheFormReadsTheSchema) {
    pedido(1, "A", {{"FECHADO", "0"}});
    lista_pedido(1);
    abre([](TF_DigitacaoPedidoDetalhe& d) {
        // The datasets are listed by hand, so one that is added to the form is covered only after
        // it is added here as well.
        for (db::Query* q : {d.Q_Item_Pedido.get(),
                             d.Q_Peso.get(),
                             d.Q_Cliente.get(),
                             d.Q_Entidade.get(),
                             d.Q_Categoria.get(),
                             d.Q_TabelaPreco.get(),
                             d.Q_LocalEntrega.get(),
                             d.Q_ItemDistribuicaoRede.get(),
                             d.Q_BuscaSituacao.get(),
                             d.Q_ModalidadePadrao.get(),
                             d.Q_ValidaBotaoSolicitaCredito.get(),
                             d.Q_LogoAnaliseCredito.get(),
                             d.Q_HistoricoReentrega.get(),
                             d.Q_ItemComissao.get(),
                             d.Q_CreditoCliente.get(),
                             d.Q_VerificaTabelaPrecoCliente.get(),
                             d.Q_CALCULA_FATOR.get(),
                             d.Q_Valor.get(),
                             d.Q_AnaliseVerificaEstoque.get(),
                             d.Q_ExisteComposicao.get(),
                             d.Q_Composicao.get(),
                             d.Q_ExisteFilho.get(),
                             d.Q_Situacao_Sintegra.get(),
                             d.Q_VerificaExpedicao.get(),
                             d.Q_Limite.get(),
                             d.Q_LiberacaoPreco.get(),
                             d.Q_LocalizaColuna.get(),
                             d.Q_EspecieCobranca.get(),
                             d.Q_CreditoClienteRPL.get(),
                             d.Q_PPL_TABELA_PRECO.get(),
                             d.Q_CondicaoDesconto.get(),
                             d.Q_boletim_ocorrencia_dev_item.get(),
                             d.Q_IncluirItemRefaturamento.get()}) {
            // Closed first because a dataset that is already open would not send its statement
            // again, and a wrong column name would go unnoticed.
            q->close();
            // Parameters without a value get 1 so that the statement can run, while those filled
            // by the opening keep theirs. The rows returned do not matter, only that the schema
            // accepts the statement.
            for (std::size_t i = 0; i < q->params().count(); ++i)
                if (db::isNull(q->params()[i].value())) q->params()[i].setValue(db::Value(1.0));
            EXPECT_NO_THROW(q->open()) << q->name();
        }
    });
}

TEST_F(PedidoForm, FreightModalityTakesBackACharge) {
    pedido(1, "A", {{"FECHADO", "0"}, {"CODIGO_MODALIDADE_FRETE", "9"}, {"COBRAR_FRETE_VENDA", "1"}});
    pedido(2, "A", {{"FECHADO", "0"}, {"CODIGO_MODALIDADE_FRETE", "9"}});
    pedido(3, "A", {{"FECHADO", "0"}, {"CODIGO_MODALIDADE_FRETE", "0"}, {"COBRAR_FRETE_VENDA", "1"}});
    struct Caso {
        int pedido;
        bool cobra, habilitada, alterado;
    };
    // Order 1 has modality 9 and a charge: the charge is taken back and the box locked, which
    // leaves the record changed. Order 2 has the same modality without a charge, so nothing
    // changes. Order 3 has modality 0 and keeps its charge, with the box and the value open for
    // editing.
    for (const Caso& c : {Caso{1, false, false, true}, Caso{2, false, false, false}, Caso{3, true, true, false}}) {
        lista_pedido(c.pedido);
        abre([&](TF_DigitacaoPedidoDetalhe& d) {
            EXPECT_EQ(d.chkCobrarFrete->checked(), c.cobra) << c.pedido;
            EXPECT_EQ(d.chkCobrarFrete->enabled(), c.habilitada) << c.pedido;
            EXPECT_EQ(d.edtValorFrete->readOnly(), !c.cobra) << c.pedido;
            // Shown and left alone, an order that charges nothing has nothing to save.
            EXPECT_EQ(RegistroAlterado(d.MainTable), c.alterado) << c.pedido;
        });
    }
}

// ---- Situation, colours and editability

TEST_F(PedidoForm, SituationTakesTheFirstMatchingRuleAndItsColour) {
    exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_REPRES VALUES (77, 5, 100)");
    // The customer may use payment kind 5 (no payment condition takes it).
    exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, 5)");
    exec("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (9, 1)");
    // The extra columns go into the order as SQL text, which is why the string values carry their
    // own quotes. The text in expedido holds the values of two item columns, in the order named
    // there.
    struct Caso {
        int pedido;
        const char* situacao;
        std::map<std::string, std::string> extra;
        const char* expedido;  // item: EXPEDIDO, QUANTIDADE_PESO
        const char* esperada;
        const char* condicao;
        unsigned cor;
    };
    // The rules are tried in order, so closed orders in situation "A" can end differently. Order 7
    // has nothing special and is "Aprovado"; order 3 differs from it only in its registry status,
    // and order 4 only in its agent and payment species, yet both are "Incompleto". Order 5 is on
    // a load and has a weighed quantity, while order 6 is dispatched without either.
    const Caso casos[] = {
        {1, "E", {{"FECHADO", "1"}}, "NULL, NULL", "Pendente", "ABERTO", 0x1E90FF},
        {2, "A", {{"FECHADO", "0"}}, "NULL, NULL", "Incompleto", "ABERTO", 0xFF0000},
        {3, "A", {{"FECHADO", "1"}, {"SITUACAO_SINTEGRA", "'N'"}}, "NULL, NULL", "Incompleto", "ABERTO", 0xFF0000},
        {4,
         "A",
         {{"FECHADO", "1"}, {"CODIGO_REPRESENTANTE", "77"}, {"ID_ESPECIE_COBRANCA", "5"}},
         "NULL, NULL",
         "Incompleto",
         "ABERTO",
         0xFF0000},
        {5, "A", {{"FECHADO", "1"}, {"SEQUENCIAL_ROMANEIO", "9"}}, "1, 12", "Em Expedição", "EXPEDIDO", 0x3CB371},
        {6, "A", {{"FECHADO", "1"}}, "1, NULL", "Expedido", "ABERTO", 0x008000},
        {7, "A", {{"FECHADO", "1"}}, "NULL, NULL", "Aprovado", "ABERTO", 0x0000FF},
        {8, "C", {{"FECHADO", "1"}}, "NULL, NULL", "Cancelado", "CANCELADO", 0x8C008C},
        {9, "F", {{"FECHADO", "1"}, {"DESCONTO_ESPECIAL", "100"}}, "NULL, NULL", "Faturado", "FATURADO", 0x808080},
        {10, "R", {{"FECHADO", "1"}}, "NULL, NULL", "Reprovado", "ABERTO", 0xFF6F28},
    };
    for (const Caso& c : casos) {
        pedido(c.pedido, c.situacao, c.extra);
        // Item numbers are ten times the order's number, 50 for order 5, so they stay unique over
        // the cases.
        item(c.pedido * 10, c.pedido, ", EXPEDIDO, QUANTIDADE_PESO", std::string(", ") + c.expedido);
        lista_pedido(c.pedido);
        // Read before the form is opened, because the form works out a field of the same name by
        // its own rules.
        const std::string naLista = lista->MainTable->fieldByName("SITUACAO_PED").asString();
        abre([&](TF_DigitacaoPedidoDetalhe& d) {
            // A colour that no case expects. If atualizaSituacao left the caption alone, the
            // comparison below would fail instead of passing on a colour set by the opening.
            d.txtSituacaoPedido->setFontColor(0x123456);
            d.atualizaSituacao();
            EXPECT_EQ(d.MainTable->fieldByName("SITUACAO_PED").asString(), c.esperada) << c.pedido;
            EXPECT_EQ(d.MainTable->fieldByName("CONDICAO_PEDIDO").asString(), c.condicao) << c.pedido;
            EXPECT_EQ(d.txtSituacaoPedido->fontColor(), c.cor) << c.pedido;
        });
        // The list words its own rule: all items dispatched is "Expedido" whatever was weighed.
        if (c.pedido == 5) {
            EXPECT_EQ(naLista, "Expedido");
        }
    }
    // Any other situation leaves the colour.
    pedido(11, "X", {{"FECHADO", "1"}});
    lista_pedido(11);
    abre([](TF_DigitacaoPedidoDetalhe& d) {
        d.txtSituacaoPedido->setFontColor(0x123456);
        // The text is written straight into the field so that only the colour routine is tested. A
        // situation it does not know must leave the caption's colour unchanged.
        d.MainTable->fieldByName("SITUACAO_PED").setAsString("Outra");
        d.atualizaCorSituacaoPedido();
        EXPECT_EQ(d.txtSituacaoPedido->fontColor(), 0x123456u);
    });
}

TEST_F(PedidoForm, EditabilityFollowsTheOrdersState) {
    pedido(1, "A", {{"FECHADO", "0"}});
    pedido(2, "A", {{"FECHADO", "0"}});
    item(21, 2);
    pedido(3, "A", {{"FECHADO", "1"}});
    item(31, 3);
    pedido(4, "F", {{"FECHADO", "1"}});
    exec("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA) VALUES (40, 4, 4)");
    pedido(5, "C", {{"FECHADO", "1"}});
    // Differs from order 5 only in the chain distribution mark, which is what allows a cancelled
    // order to be reopened.
    pedido(6, "C", {{"FECHADO", "1"}, {"DISTRIBUICAO_REDE", "1"}});
    pedido(7, "F", {{"FECHADO", "1"}});
    exec("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA) VALUES (70, 7, 7)");
    // Linked to order 7 through its outgoing invoice, 70. Order 4 has an outgoing invoice but no
    // row here, and this is what sets the two invoiced orders apart in the table below.
    exec(
        "INSERT INTO ORVEX_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, SITUACAO, TIPO_DOCUMENTO) VALUES (1, 70,"
        " 'D', 1)");
    struct Caso {
        int pedido;
        const char* fechar;  // the close button's caption
        bool fecharHabilitado;
        bool gravar;
        bool categoriaEditavel;
        bool tabelaPreco;
        bool exibeMensagem;
    };
    const Caso casos[] = {
        {1, "&Fechar", true, true, true, true, true},  // open, no items
        {2, "&Fechar", true, true, true, false, true},  // open with items: the price table is fixed
        {3, "&Reabrir", true, false, false, false, false},  // closed
        {4, "&Reabrir", false, false, false, false, false},  // invoiced
        {5, "&Reabrir", false, false, false, false, false},  // cancelled
        {6, "&Reabrir", true, false, false, false, false},  // cancelled chain distribution
        {7, "&Reabrir", false, true, false, false, true},  // invoice denied: remarks and save stay open
    };
    for (const Caso& c : casos) {
        lista_pedido(c.pedido);
        abre([&](TF_DigitacaoPedidoDetalhe& d) {
            EXPECT_EQ(d.B_FecharPedido->caption(), c.fechar) << c.pedido;
            EXPECT_EQ(d.B_FecharPedido->enabled(), c.fecharHabilitado) << c.pedido;
            EXPECT_EQ(d.B_Grava->enabled(), c.gravar) << c.pedido;
            EXPECT_EQ(!d.DBEdit3->readOnly(), c.categoriaEditavel) << c.pedido;
            // Either switch is enough to block typing, so the price table counts as editable only
            // when the field is both enabled and not read-only.
            EXPECT_EQ(d.DBEdit5->enabled() && !d.DBEdit5->readOnly(), c.tabelaPreco) << c.pedido;
            EXPECT_EQ(d.exibeMensagem, c.exibeMensagem) << c.pedido;
            EXPECT_TRUE(d.B_Sair->enabled()) << c.pedido;
            EXPECT_TRUE(d.btnSituacaoPagamento->enabled()) << c.pedido;
            // The item rules leave a closed order's grid switched off.
            EXPECT_EQ(d.cxGridItensDBTV->enabled(), c.fechar == std::string("&Fechar")) << c.pedido;
            // A stored order keeps its customer and agent.
            EXPECT_TRUE(d.DBEdit4->readOnly()) << c.pedido;
            EXPECT_FALSE(d.B_Cliente->enabled()) << c.pedido;
            if (c.pedido == 7) {
                EXPECT_TRUE(d.DBMemo5->enabled() && !d.DBMemo5->readOnly());
            }
        });
    }
    // A re-invoiced order is editable only from the re-invoicing entry.
    pedido(8, "A", {{"FECHADO", "0"}});
    exec(
        "INSERT INTO ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, SEQUENCIAL_PEDIDO) VALUES (1, "
        "8)");
    for (auto [origem, editavel] : {std::pair{"CA", false}, std::pair{"BO", true}}) {
        lista_pedido(8);
        lista->origem = origem;
        // The flag serves as the sign of an editable order: in the table above it has the same
        // value as the save button in all seven cases.
        abre([&](TF_DigitacaoPedidoDetalhe& d) { EXPECT_EQ(d.exibeMensagem, editavel) << origem; });
    }
}

TEST_F(PedidoForm, OneAllowedPaymentSpeciesLocksTheSpecies) {
    exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO) VALUES (5, 'Boleto')");
    exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO) VALUES (6, 'Depósito')");
    pedido(1, "A", {{"FECHADO", "0"}, {"ID_ESPECIE_COBRANCA", "5"}, {"SEQUENCIAL_CONDICAO_PAGAMENTO", "2"}});
    struct Caso {
        std::vector<int> especies;
        int busca;  // busca_especie_cobranca_venda
        bool livre;
    };
    // A single permitted species leaves nothing to choose, so the field and its button are locked.
    // Two species leave the choice open, unless the parameter is set, which locks them even then.
    const Caso casos[] = {{{5}, 0, false}, {{5, 6}, 0, true}, {{5, 6}, 1, false}};
    for (const Caso& c : casos) {
        exec("DELETE FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE");
        for (int e : c.especies)
            exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, " +
                 std::to_string(e) + ")");
        exec("UPDATE ORVEX_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = " + std::to_string(c.busca));
        lista->Q_Parametros->close();
        lista->Q_Parametros->open();
        lista_pedido(1);
        abre([&](TF_DigitacaoPedidoDetalhe& d) {
            // The count is that of the customer's species and does not depend on the parameter: it
            // is 2 in the last case although the field is locked.
            EXPECT_EQ(d.especie_pagamento_cliente, int(c.especies.size()));
            EXPECT_EQ(d.DBEdit11->enabled(), c.livre) << c.especies.size() << c.busca;
            EXPECT_EQ(d.B_EspeciePagamento->enabled(), c.livre) << c.especies.size() << c.busca;
        });
    }
}

// The minimum height applies only while the registry group is visible. When it is hidden, the
// panel shrinks to the sum of its two parts, and the surrounding panel has to follow in both
// cases.
TEST_F(PedidoForm, HeaderPanelIsAtLeast170WhileTheRegistryGroupShows) {
    pedido(1, "A", {{"FECHADO", "0"}});
    lista_pedido(1);
    abre([](TF_DigitacaoPedidoDetalhe& d) {
        for (bool sefaz : {true, false}) {
            d.gbConsultaSefaz->setVisible(sefaz);
            d.pnlNotaDevolucao->setVisible(false);
            d.AjustaAlturaCabecalho();
            const int partes = d.Panel4->height() + d.pnlDataEntrega->height();
            // The test needs parts lower than 170, otherwise the minimum would have no effect and
            // the two cases could not be told apart.
            ASSERT_LT(partes, 170);
            EXPECT_EQ(d.Panel_Categoria_Tabela_Condi_Esp->height(), sefaz ? 170 : partes);
            // Added up from the panels that are visible, since a hidden one must not leave a gap
            // in the surrounding panel.
            int total = 0;
            const std::vector<forms::Panel*> paineis = {d.Panel7,
                                                        d.Panel_Agente_Cliente,
                                                        d.Panel_EquipeVenda,
                                                        d.Panel_AgenteCliente,
                                                        d.Panel_Secao,
                                                        d.Panel_Categoria_Tabela_Condi_Esp};
            for (forms::Panel* p : paineis)
                if (p->visible()) total += p->height();
            EXPECT_EQ(d.Panel_Abaixo_DbEdits->height(), total);
        }
    });
}

TEST_F(PedidoForm, RegistryButtonOnlyForANotConsultedOrderAndTheCreditRequestRight) {
    exec("UPDATE ORVEX_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1");
    pedido(1, "A", {{"FECHADO", "0"}, {"SITUACAO_SINTEGRA", "'N'"}});
    pedido(2, "A", {{"FECHADO", "0"}, {"SITUACAO_SINTEGRA", "'H'"}});
    // Two independent rules are checked in one loop. The registry button depends on the order's
    // status, "N" against "H", and the credit button on the user's right; without that right it
    // stays visible but disabled, and its hint gives the reason.
    for (auto [pedidoN, habilita, credito] : {std::tuple{1, true, 1}, std::tuple{2, false, 0}}) {
        exec("DELETE FROM ORVEX_VEN.PERMISSAO_ANALISE_CREDITO");
        exec(
            "INSERT INTO ORVEX_VEN.PERMISSAO_ANALISE_CREDITO (USERNAME, CODIGO_EMPRESA, SOLICITAR_CREDITO) VALUES"
            " ('ORVEX', 1, " +
            std::to_string(credito) + ")");
        lista_pedido(pedidoN);
        abre([&](TF_DigitacaoPedidoDetalhe& d) {
            EXPECT_EQ(d.btnHabilitaPedido->enabled(), habilita) << pedidoN;
            EXPECT_TRUE(d.B_SolicitaCredito->visible());
            EXPECT_EQ(d.B_SolicitaCredito->enabled(), credito == 1);
            EXPECT_EQ(d.B_SolicitaCredito->hint(), credito == 1 ? "Criar Solicitação de Crédito"
                                                                : "Você não possui permissão para Solicitar Crédito!");
        });
    }
    // With the credit control off the button disappears altogether, instead of being shown
    // disabled as it is for a user without the right.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 0");
    lista_pedido(1);
    abre([](TF_DigitacaoPedidoDetalhe& d) { EXPECT_FALSE(d.B_SolicitaCredito->visible()); });
}

TEST_F(PedidoForm, ChangedDeliveryDateOfAnOrderWithAnOriginIsSavedAtOnce) {
    cadastroVenda();
    pedido(1, "A", venda({{"FECHADO", "0"}}));
    pedido(2, "A",
           venda({{"FECHADO", "0"},
                  {"SEQUENCIAL_PEDIDO_ORIGEM", "1"},
                  {"DATA_ENTREGA", "TO_DATE('20/12/2026', 'DD/MM/YYYY')"}}));
    // Gives the stored date as a day number, to be compared with the days of a date. An order
    // without a delivery date reads as 0, which the check on order 1 uses.
    auto entrega = [this](int p) {
        return numero("SELECT DATA_ENTREGA FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(p));
    };
    lista_pedido(2);
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        // An accepted change is written to the database at once, so the edit must not report the
        // half-typed dates that occur while the user is still entering one.
        EXPECT_FALSE(d.AdrockDBDateTimeEdit1->keyboardTracking());
        EXPECT_FALSE(d.B_FecharPedido->enabled());
        EXPECT_TRUE(d.CheckBox1->checked());
        EXPECT_TRUE(d.AdrockDBDateTimeEdit1->enabled());
        d.AdrockDBDateTimeEdit1->setDate(dia(2026, 12, 20));  // the same date: nothing to save
        // The update is recognised in the log of statements by the tag it carries, and reaching
        // the end means it was not sent. This has to come before the real change below, which does
        // send it.
        EXPECT_EQ(session->statements.end(),
                  std::find_if(session->statements.begin(), session->statements.end(), [](const std::string& s) {
                      return s.find("UPDATE /*PRG# 0263*/") != std::string::npos;
                  }));
        d.AdrockDBDateTimeEdit1->setDate(dia(2026, 12, 22));
        EXPECT_EQ(entrega(2), dia(2026, 12, 22).days);
        // The order stays in edit state after the date has been stored, so the user can go on
        // changing the other fields.
        EXPECT_EQ(d.MainTable->state(), db::DatasetState::Edit);
    });
    // Without an origin order the date waits for the save.
    lista_pedido(1);
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        // Order 1 has no delivery date yet, so the box has to be ticked and applied before the
        // date can be entered.
        d.CheckBox1->setChecked(true);
        d.HabilitaDataEntrega();
        d.AdrockDBDateTimeEdit1->setDate(dia(2026, 12, 23));
        EXPECT_EQ(entrega(1), 0);
        // Unticking the box clears the date.
        d.MainTable->fieldByName("DATA_ENTREGA").setAsDateTime(dia(2026, 12, 23));
        d.CheckBox1->setChecked(false);
        d.HabilitaDataEntrega();
        EXPECT_TRUE(d.MainTable->fieldByName("DATA_ENTREGA").isNull());
        EXPECT_FALSE(d.AdrockDBDateTimeEdit1->enabled());
    });
}

// ---- Header operations

TEST_F(PedidoForm, ReturnInvoiceMustBeOpenAndTheCustomers) {
    exec("INSERT INTO ORVEX_MAT.CATEGORIA_NOTA_ENTRADA VALUES (1, 'Devolução', 1)");
    exec("INSERT INTO ORVEX_MAT.CATEGORIA_NOTA_ENTRADA VALUES (2, 'Compra', 0)");
    const char* notas[] = {
        "(1, 123, '1', 10, 1, 'A', 1)",  // open return invoice of the customer
        "(2, 124, '1', 10, 1, 'F', 1)",  // closed
        "(3, 125, '2', 11, 1, 'A', 1)",  // another customer's
        "(4, 126, '3', 10, 2, 'A', 1)",  // the customer's in another company
        "(5, 127, '1', 10, 1, 'A', 2)",  // not a return invoice
    };
    for (const char* n : notas)
        exec(std::string("INSERT INTO ORVEX_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE,"
                         " CODIGO_CLIENTE, CODIGO_EMPRESA, SITUACAO, SEQUENCIAL_CATEGORIA_NOTA) VALUES ") +
             n);
    pedido(1, "A", {{"FECHADO", "0"}});
    lista_pedido(1);
    // Invoice 4 belongs to another company and is still accepted: what counts is that the invoice
    // is open, is the customer's and has a return category. The text shown is made from its number
    // and series, so invoice 4 gives 126 and 3.
    const std::map<int, std::string> aceitas = {{1, "Nota: 123 Série: 1"}, {4, "Nota: 126 Série: 3"}};
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        for (int nota = 1; nota <= 5; ++nota) {
            // Setting the field and calling the exit handler stands for typing an invoice and
            // leaving the field.
            d.MainTable->fieldByName("NOTA_DEVOLUCAO").setAsFloat(nota);
            const auto aceita = aceitas.find(nota);
            if (aceita != aceitas.end()) {
                d.DBNotaDevolucaoExit(d.DBNotaDevolucao);
                // Accepted and refused invoices alternate over the loop, so the flag has to be set
                // anew each time: it goes back to false for invoice 2 and to true again for
                // invoice 4.
                EXPECT_TRUE(d.NotaDevolucao_Ok) << nota;
                EXPECT_EQ(d.MainTable->fieldByName("DESC_ENTRADA_DEV").asString(), aceita->second);
            } else {
                ui.answer(forms::mrOk);
                // The message alone would let the user move on. The abort stops the exit, so the
                // refused invoice is not taken as entered.
                EXPECT_THROW(d.DBNotaDevolucaoExit(d.DBNotaDevolucao), db::Abort) << nota;
                EXPECT_FALSE(d.NotaDevolucao_Ok) << nota;
                EXPECT_EQ(ui.lastMessage().text,
                          "Atenção! Nota de Devolução não está aberta ou não pertence ao cliente informado neste "
                          "pedido! Por favor Verifique!");
            }
        }
    });
}

TEST_F(PedidoForm, OrderOfATransferOrderIsOnlyShown) {
    pedido(1, "A", {{"FECHADO", "0"}});
    // The link is in the second column: the transfer order names order 1 as the sales order made
    // from it. The order's own row does not show where it came from.
    exec("INSERT INTO ORVEX_PCP.ORDEM_TRANSFERENCIA (ID_ORDEM_TRANSFERENCIA, TRANSF_SEQUENCIAL_PEDIDO) VALUES (1, 1)");
    lista_pedido(1);
    // The notice appears while the form is opening, so the answer has to be waiting before abre is
    // called.
    ui.answer(forms::mrOk);
    abre([](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_TRUE(d.v_gerado_automatico_ordem_transferencia);
        EXPECT_TRUE(d.B_Sair->enabled());
        EXPECT_TRUE(d.DBEdit3->readOnly());
        EXPECT_FALSE(d.B_Adiciona->enabled());
    });
    EXPECT_EQ(ui.messages().front().text,
              "Pedido Gerado Automaticamente através do processo de Ordem de Transferência. Somente é permitido "
              "visualizar os dados");
}

TEST_F(PedidoForm, ReservedNumberPanelAndDollarIndexOnlyForCountry5860) {
    exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET UTILIZA_NUMERACAO_NF_RESERVADA = 1");
    exec("INSERT INTO ORVEX_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (220, 'Dólar')");
    exec(
        "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO,"
        " CODIGO_INDICE) VALUES (50, 1, 15, 'Exportação', 220)");
    pedido(1, "A", {{"FECHADO", "0"}, {"SEQUENCIAL_CATEGORIA_PEDIDO", "3"}, {"SEQUENCIAL_TABELA_PRECO", "50"}});
    item(11, 1);
    // Only the company's country changes between the passes. The category with reserved numbers
    // and the price table in index 220 stay the same, so the hidden panel and the index 0 in the
    // second pass come from the country alone.
    for (auto [pais, reservado, indice] : {std::tuple{5860, true, 220.0}, std::tuple{1058, false, 0.0}}) {
        exec("UPDATE ORVEX.CONFIG_ORVEX SET CODIGO_PAIS_EMPRESA = " + std::to_string(pais));
        // This variable outlives the form. It is given a value that neither case expects, so that
        // the opening has to write it both ways: 220 for the first country and 0 for the second.
        digitacao_pedido::vIndiceDolar = 7;
        lista_pedido(1);
        abre([&](TF_DigitacaoPedidoDetalhe& d) {
            EXPECT_EQ(d.pnlNumeroReservado->visible(), reservado) << pais;
            EXPECT_EQ(digitacao_pedido::vIndiceDolar, indice) << pais;
            if (reservado) {
                EXPECT_EQ(d.Q_Item_Pedido->paramByName("V_INDICE_DOLAR").asFloat(), 220);
            }
            // The index is a parameter of the items query, which must still return the order's one
            // item when the index is 0.
            EXPECT_EQ(d.Q_Item_Pedido->recordCount(), 1);
        });
    }
}

TEST_F(PedidoForm, SalesTeamOfTheAgentOnlyWhenItIsTheUsersOnlyOne) {
    for (int e : {1, 2, 3})
        exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (" +
             std::to_string(e) + ", " + std::to_string(e * 10) + ", 'Equipe')");
    // A member row with agent 0 opens a team to all agents. The user has teams 1 and 2, but not
    // team 3. Agent 77 therefore finds teams 1 and 2, and agent 88, named only in team 3, finds
    // just team 2.
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_MEMBRO VALUES (1, 77)");
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_MEMBRO VALUES (2, 0)");
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_MEMBRO VALUES (3, 88)");
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (1, 'ORVEX')");
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (2, 'ORVEX')");
    exec("INSERT INTO ORVEX_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME) VALUES (3, 'OUTRO')");
    pedido(1, "A", {{"FECHADO", "0"}});
    lista_pedido(1);
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        // The result is the team's code and not its id, so team 2 comes back as "20". An empty
        // text stands both for no team and for more than one, as the form can fill in the team
        // only when there is no choice.
        EXPECT_EQ(d.RetornaEquipeVendaRepresentante(77), "");  // two teams
        EXPECT_EQ(d.RetornaEquipeVendaRepresentante(88), "20");  // only the open team
        exec("DELETE FROM ORVEX_VEN.EQUIPE_VENDA_MEMBRO WHERE ID_EQUIPE_VENDA = 2");
        EXPECT_EQ(d.RetornaEquipeVendaRepresentante(77), "10");
        EXPECT_EQ(d.RetornaEquipeVendaRepresentante(88), "");  // none of the user's
    });
}

TEST_F(PedidoForm, CustomerOccurrenceRowAndCategoryFlags) {
    pedido(1, "A", {{"FECHADO", "0"}});
    exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET INFORMAR_QTDE_AUX_MOV_ESTOQUE = 1, UTILIZA_COTA_ESTOQUE = 1");
    lista_pedido(1);
    abre([&](TF_DigitacaoPedidoDetalhe& d) {
        d.RegistraOcorrenciaCliente(10, "Pedido habilitado pelo usuário");
        EXPECT_EQ(numero("SELECT COUNT(*) FROM ORVEX_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = 10 AND"
                         " TIPO_CONSULTA = 'O' AND TIPO_OCORRENCIA = 0 AND USUARIO = 'ORVEX' AND HISTORICO ="
                         " 'Pedido habilitado pelo usuário'"),
                  1);
        // The category asks for the auxiliary quantity in both passes, but the flag is set only
        // when the invoicing method is METODO_M as well. The quota check depends on the category
        // alone and stays on.
        for (auto [metodo, auxiliar] : {std::pair{"METODO_M", 1}, std::pair{"", 0}}) {
            lista->vCalculoFaturamento = metodo;
            // The flags are worked out when the category is opened. A change of method shows only
            // after it has been closed and opened again.
            d.Q_Categoria->close();
            d.Q_Categoria->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsFloat(3);
            d.Q_Categoria->open();
            EXPECT_EQ(d.vExigeInfQtdeAuxiliar, auxiliar);
            EXPECT_TRUE(d.vValidarCotaEstoqueComercial);
        }
    });
}

}  // namespace

namespace {

// The order form over the demo database, drawn for a new, an open and a closed order.
class PedidoFormDemo : public orders_test::PedidoListaDemo {
protected:
    PedidoFormDemo() : PedidoListaDemo("orders_form_demo") {}
    // Registers the handler for the next opening and returns; the form is opened by the caller
    // afterwards. The checks run before the picture is drawn, and they run even when no pictures
    // are wanted.
    void desenha(const std::string& nome, const std::function<void(TF_DigitacaoPedidoDetalhe&)>& confere) {
        // Both arguments are captured by value because the handler runs after this method has
        // returned, when references to the caller's temporaries would no longer be valid.
        ui.onModal("F_DigitacaoPedidoDetalhe", [nome, confere](forms::Form& f) {
            auto& d = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
            confere(d);
            // Pictures are written only when the environment variable names a folder, so a normal
            // run leaves no files behind.
            if (const char* dir = std::getenv("ORVEX_SCREENS")) forms::renderToPng(d, std::string(dir) + "/" + nome);
            // The order is left unchanged for the openings that follow. The check skips the cancel
            // when the form has left the table in a state with nothing to cancel.
            if (d.MainTable->editing()) d.MainTable->cancel();
            d.setModalResult(forms::mrCancel);
        });
    }
};

TEST_F(PedidoFormDemo, NewOpenAndClosedOrdersDrawnToPictures) {
    desenha("TF_DigitacaoPedidoDetalhe_Novo.png", [](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_EQ(d.MainTable->state(), db::DatasetState::Insert);
        EXPECT_EQ(d.txtSituacaoPedido->caption(), "Incompleto");
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Fechar");
    });
    lista->B_NovoClick(lista->B_Novo);

    // Puts the list on the order that the alter button opens below.
    localiza(2000);
    desenha("TF_DigitacaoPedidoDetalhe_Aberto.png", [](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_EQ(d.Q_Item_Pedido->recordCount(), 1);
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Fechar");
        EXPECT_EQ(d.DBText2->caption(), "MERCADO BOM PREÇO");
        EXPECT_TRUE(d.check_enderecoprincipal->checked());
        EXPECT_EQ(d.lb_endereco_local_entrega->caption(), "Endereço: AV BRASIL, 1500");
    });
    lista->B_AlteraClick(lista->B_Altera);

    localiza(2002);
    desenha("TF_DigitacaoPedidoDetalhe_Fechado.png", [](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_EQ(d.Q_Item_Pedido->recordCount(), 3);
        EXPECT_EQ(d.B_FecharPedido->caption(), "&Reabrir");
        EXPECT_TRUE(d.DBEdit3->readOnly());
    });
    lista->B_AlteraClick(lista->B_Altera);
    // The expectations are inside the handlers, so an opening that did not happen would skip them
    // without a failure. The count shows that all three ran.
    EXPECT_EQ(ui.modalRuns().size(), 3u);
}

TEST_F(PedidoFormDemo, DemoOrdersOfATransferOrderAndFromAnotherOrder) {
    localiza(2090);
    // This order comes from a transfer order, so the notice that it can only be viewed has to be
    // answered while the form opens.
    ui.answer(forms::mrOk);
    desenha("TF_DigitacaoPedidoDetalhe_Transferencia.png",
            [](TF_DigitacaoPedidoDetalhe& d) { EXPECT_TRUE(d.v_gerado_automatico_ordem_transferencia); });
    lista->B_AlteraClick(lista->B_Altera);
    localiza(2092);
    desenha("TF_DigitacaoPedidoDetalhe_Origem.png", [](TF_DigitacaoPedidoDetalhe& d) {
        // An order made from another one cannot be closed here, but its delivery date can be
        // changed, as for the order with an origin in the test of the delivery date.
        EXPECT_FALSE(d.B_FecharPedido->enabled());
        EXPECT_TRUE(d.CheckBox1->checked());
        EXPECT_TRUE(d.AdrockDBDateTimeEdit1->enabled());
        EXPECT_TRUE(d.check_outro->checked());
    });
    lista->B_AlteraClick(lista->B_Altera);
}

// The credit panel over the demo customers: one over its limit (balance in
// red, due dates of its 28-day condition) and one analysed by the outside
// credit provider (its logo, no buttons).
TEST_F(PedidoFormDemo, CreditPanelOfTheDemoCustomersDrawnToPictures) {
    localiza(62002);
    desenha("TF_DigitacaoPedidoDetalhe_CreditoDemo.png", [](TF_DigitacaoPedidoDetalhe& d) {
        EXPECT_EQ(d.dbSaldoC->caption(), "-335,00");  // 1.000,00 less 150 x 8,90
        EXPECT_EQ(d.dbSaldoC->fontColor(), 0xFF0000u);
        EXPECT_FALSE(d.dbVencimentos->caption().empty());
        EXPECT_FALSE(d.pnlLogoAnalise->visible());
        // The situation row and the least instalment of the payment species, inside the panel.
        EXPECT_EQ(d.dbSituacaoCliente->caption(), "ATIVO");
        // Compared with the field and not with a fixed text, so the demo data may change. The next
        // check is needed because two empty texts would also be equal.
        EXPECT_EQ(d.dbValorMinParcela->caption(), d.MainTable->fieldByName("DESCR_VALOR_MIN_PARCELA").asString());
        EXPECT_FALSE(d.dbValorMinParcela->caption().empty());
        for (forms::Control* c :
             {static_cast<forms::Control*>(d.dbSituacaoCliente), static_cast<forms::Control*>(d.dbValorMinParcela)}) {
            EXPECT_TRUE(c->visible());
            // Being visible is not enough: a label whose lower edge passes the panel's height
            // would be cut off in the picture.
            EXPECT_LE(c->top() + c->height(), d.pnlSituacao->height());
        }
    });
    lista->B_AlteraClick(lista->B_Altera);
    localiza(62003);
    desenha("TF_DigitacaoPedidoDetalhe_AnaliseCreditoDemo.png", [](TF_DigitacaoPedidoDetalhe& d) {
        // The logo's panel alone could be shown empty, so the image is checked as well.
        EXPECT_TRUE(d.pnlLogoAnalise->visible());
        EXPECT_FALSE(d.imgFoto->empty());
        EXPECT_FALSE(d.B_SolicitaCredito->visible());
    });
    lista->B_AlteraClick(lista->B_Altera);
}

}  // namespace
