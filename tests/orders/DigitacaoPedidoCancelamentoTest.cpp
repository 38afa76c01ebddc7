// Cancelling and moving orders from the order list: the checks before the
// dialogs, the cancellation dialog with its card-payment decisions (against a
// scripted double of the card operations), the move dialog and the clean-up.
#include "dbutil/U_Global_Library.h"
#include "orders/PedidoSql.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoCancelamento.h"
#include "orders/U_DigitacaoPedidoMover.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "platform/forms/RadioGroup.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"

#include "tests/support/Dia.h"
#include "tests/support/ErpDatabase.h"

#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/oracle/Clock.h"

#include <QDate>

#include <map>

namespace {

using testsupport::dia;

// Builds six orders in company 1, opens the order list over them and drives it as a user would:
// focus a row, queue the answers to the coming messages, click, then read both the recorded
// messages and the database. The list, the dialogs and the helpers share the one session from the
// base class, so what a dialog writes is visible to the next query. Answers and dialog handlers
// must be registered in the ui member before the click that needs them. Orders 1 and 6 carry no
// linked rows, while 2 to 5 each carry the one row that triggers a particular check.
class CancelaMovePedido : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        // The fraction 0.4 of a day is 09:36, which puts the fixed clock on the same date that
        // pedido() gives the orders, whatever day the tests run.
        oracle::setClockForTests([] { return db::DateTime{dia(2026, 12, 17).days + 0.4}; });
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'ACME LTDA')");
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (4, 'Sem Permissão')");
        // Company 4 gets neither a permission nor a parameter row, so the move dialog test can
        // show that it is left out of the destinations.
        for (int e : {1, 3}) {
            exec("INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('ORVEX', " +
                 std::to_string(e) + ")");
            exec("INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (" + std::to_string(e) + ")");
        }
        exec(
            "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_PEDIDOS, CANCELAR_PEDIDO)"
            " VALUES (1, 'ORVEX', 1, 1)");
        exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA) VALUES (10, 'Mercado Bom')");
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO)"
            " VALUES (42, '42', 'FRANGO', 1)");
        exec("INSERT INTO ORVEX_VEN.MOTIVO_CANCELAMENTO VALUES (1, 'Sistema')");
        exec("INSERT INTO ORVEX_VEN.MOTIVO_CANCELAMENTO VALUES (2, 'Desistência do cliente')");
        // Three kinds for the card tests: 1 is not a card kind and makes no card calls, 2 is a
        // card kind with the integration on, and 3 is a card kind with it off, which stops the
        // cancellation with a message.
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, TIPO_INTEGRACAO_API) VALUES (1, 'CO', "
            "0)");
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, TIPO_INTEGRACAO_API) VALUES (2, 'CT', "
            "1)");
        exec(
            "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, TIPO_INTEGRACAO_API) VALUES (3, 'CT', "
            "0)");
        // Orders must exist before the linked rows below, which refer to them by key.
        for (int p = 1; p <= 6; ++p) pedido(p);
        // 2: on a return report; 3: invoiced, invoice valid; 4: invoiced, invoice cancelled; 5: in a routing plan.
        exec(
            "INSERT INTO ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV,"
            " SEQUENCIAL_PEDIDO) VALUES (1, 77, 2)");
        exec(
            "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 3, 'N')");
        exec(
            "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (2, 4, 'C')");
        exec(
            "INSERT INTO ORVEX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO,"
            " ID_RETORNO_ROTEIRIZADOR, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (500, 50, 5, 1)");
        // The list is opened last because its search reads the rows when B_LocalizaClick runs.
        // Data changed after this point does not show in the list until it is read again.
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
        lista->B_LocalizaClick(lista);
    }
    // The list goes before the base class teardown because its queries work on that session. The
    // empty function takes the fixed clock away, so later tests do not inherit it.
    void TearDown() override {
        delete lista;
        oracle::setClockForTests({});
        ErpDatabase::TearDown();
    }
    void exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        session->execute(sql, none);
    }
    // Expects the statement to give a single value and hands the SQL text along with it. It is
    // also used for the sequence draws, where the value is thrown away and the side effect counts.
    db::Value valor(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return onlyValue(session->execute(sql, none), sql);
    }
    // Reads the table directly rather than the list's dataset, so it shows what was really
    // written. A null becomes an empty text, which fails a comparison with A or C cleanly instead
    // of making std::get throw.
    std::string situacao(int p) {
        const db::Value v =
            valor("SELECT SITUACAO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(p));
        return db::isNull(v) ? std::string() : std::get<std::string>(v);
    }
    // Writes a closed order in status A with one item, using fixed keys derived from seq: order 6
    // gets number 106 and item key 60. The database sequences are not advanced by this, which
    // matters to a test that lets new orders be created.
    void pedido(int seq) {
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
            " SITUACAO, FECHADO, ID_ESPECIE_COBRANCA, DATA_EMISSAO) VALUES (" +
            std::to_string(seq) + ", '" + std::to_string(100 + seq) + "', 1, 10, 'A', 1, 1, " +
            "TO_DATE('17/12/2026 10:00', 'DD/MM/YYYY HH24:MI'))");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO) VALUES (" +
            std::to_string(seq * 10) + ", " + std::to_string(seq) + ", 42, 'P', 10, 2)");
    }
    // A failed ASSERT leaves this helper but not the test that called it; the test is marked as
    // failed and runs on with whatever row was focused.
    void foca(int p) { ASSERT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(double(p))})); }
    // Answers the cancellation dialog with reason 2.
    void confirmaMotivo() {
        // Call this before the click that opens the dialog, since the handler runs while the
        // dialog is modal. The cast to a reference throws if another kind of form arrives under
        // that name.
        ui.onModal("F_DigitacaoPedidoCancelamento", [](forms::Form& f) {
            auto& d = dynamic_cast<TF_DigitacaoPedidoCancelamento&>(f);
            d.cmbMotivo->setKeyValue(db::Value(2.0));
            d.btnConfirmarClick(&d);
        });
    }

    forms::testing::ScriptedUi ui;
    // Starts as null so that TearDown can delete it even when SetUp stops before the list is
    // created.
    TF_DigitacaoPedido* lista = nullptr;
};

TEST_F(CancelaMovePedido, CancelChecksComeInOrderWithTheirTexts) {
    // One attempt to cancel: the order to focus, one answer per expected message, the last message
    // that must appear, and whether the reason dialog must open. Order 4 comes twice on purpose:
    // answering No leaves it in status A, so the second attempt can still cancel it.
    struct Caso {
        int pedido;
        std::vector<forms::ModalResult> respostas;
        std::string ultimaMensagem;
        bool dialogo;
    } casos[] = {
        {1, {forms::mrNo}, "Deseja cancelar o pedido selecionado ?", false},
        {2,
         {forms::mrYes, forms::mrOk},
         "Não é possivel Cancelar o Pedido 2, ele esta vinculado ao Boletim de Ocorrencia 77",
         false},
        {3, {forms::mrYes, forms::mrOk}, "É necessário cancelar a(s) nota(s) referente(s) a este pedido! ", false},
        {4, {forms::mrYes, forms::mrNo}, "Confirma o cancelamento do pedido?", false},
        {4, {forms::mrYes, forms::mrYes}, "Confirma o cancelamento do pedido?", true},
        {5,
         {forms::mrYes, forms::mrNo},
         "O pedido que está tentando cancelar está vinculado ao roteirizador 50, deseja realmente cancelar o pedido?",
         false},
        {6, {forms::mrYes}, "Deseja cancelar o pedido selecionado ?", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedido);
        foca(c.pedido);
        for (auto r : c.respostas) ui.answer(r);
        if (c.dialogo) confirmaMotivo();
        // The record of dialogs grows over the whole loop, so the number for this case is the
        // difference from the count taken here.
        const std::size_t antes = ui.modalRuns().size();
        lista->B_CancelaClick(lista);
        // With a reason chosen the dialog adds no message of its own, so the last text is still
        // the question asked by the list, even in the cases that go on to cancel.
        EXPECT_EQ(ui.messages().back().text, c.ultimaMensagem);
        EXPECT_EQ(ui.modalRuns().size() - antes, c.dialogo ? 1u : 0u);
        // Status C is expected exactly where the dialog opened, which proves that the checks
        // before it write nothing to the status.
        EXPECT_EQ(situacao(c.pedido), c.dialogo ? "C" : "A");
    }
}

TEST_F(CancelaMovePedido, CancellationWritesTheReasonAndKeepsTheFocusedRow) {
    foca(5);
    ui.answer(forms::mrYes);
    ui.answer(forms::mrYes);  // the routing question
    confirmaMotivo();
    lista->B_CancelaClick(lista);
    EXPECT_EQ(situacao(5), "C");
    // The order stores the text of the reason, not the key 2 that was picked in the dialog.
    EXPECT_EQ(
        std::get<std::string>(valor("SELECT MOTIVO_CANCELAMENTO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 5")),
        "Desistência do cliente");
    // The list must show the new condition and still stand on order 5, so the cancellation
    // refreshes the data without losing the user's place.
    EXPECT_EQ(lista->MainTable->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), 5);
    EXPECT_EQ(lista->MainTable->fieldByName("CONDICAO_PEDIDO").asString(), "CANCELADO");
    // The routing link stays: the list only warns about it.
    EXPECT_EQ(db::toFloat(valor("SELECT COUNT(*) FROM ORVEX_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), "n"), 1);
}

TEST_F(CancelaMovePedido, DialogNeedsAReasonAndARefusingPackageCommitsNothing) {
    // Opened without the list, so the list's own invoice check is skipped and the refusal has to
    // come from the database.
    auto* d = forms::Form::create<TF_DigitacaoPedidoCancelamento>(nullptr);
    d->FormShow(d);
    d->pedido = 3;  // invoiced: the package refuses
    ui.answer(forms::mrOk);
    d->btnConfirmarClick(d);
    EXPECT_EQ(ui.lastMessage().text, "É Necessário Informar o Motivo de Cancelamento!");
    d->cmbMotivo->setKeyValue(db::Value(2.0));
    // Order 3 has an invoice in status N, so the package raises an error. The status read next
    // must still be A.
    EXPECT_THROW(d->btnConfirmarClick(d), db::DatabaseError);
    EXPECT_EQ(situacao(3), "A");
    // Reason 1 is not offered.
    EXPECT_FALSE(d->Q_Motivo.locate("SEQUENCIAL_MOTIVO_CANCELAMENTO", {db::Value(1.0)}));
    delete d;
}

TEST_F(CancelaMovePedido, CardDecisionTable) {
    // One row of the decision table: the billing kind, link and order number written to order 6,
    // the scripted replies, and the operations that must then run, in this order. An operation
    // missing from resultados answers OK. At most one of erro and aviso is filled, because an
    // error is raised to the caller while a warning is just shown.
    struct Caso {
        const char* nome;
        int especie;
        const char* link;
        const char* orderNumber;
        std::map<std::string, std::string> resultados;  // result per operation ("throw" raises)
        std::string jsonConsulta;
        std::vector<std::string> chamadas;
        bool cancelado;
        std::string erro;  // raised text, when any
        std::string aviso;  // message shown, when any
    } casos[] = {
        {"other kind", 1, "L1", "", {}, "", {}, true, "", ""},
        {"not set up",
         3,
         "L1",
         "",
         {},
         "",
         {},
         false,
         "",
         "Espécie de Cobrança não configurada para Checkout Cielo, Verifique."},
        {"no link", 2, "", "", {}, "", {}, true, "", ""},
        {"paid, number found",
         2,
         "L1",
         "",
         {},
         R"({"orderNumber":"ON9"})",
         {"ConsultarPagamentoIDLink", "CancelarTransacao", "ExcluirLinkPagamento"},
         true,
         "",
         ""},
        {"never paid",
         2,
         "L1",
         "",
         {},
         R"({"payments":[]})",
         {"ConsultarPagamentoIDLink", "ExcluirLinkPagamento"},
         true,
         "",
         ""},
        {"number known", 2, "L1", "ON9", {}, "", {"CancelarTransacao", "ExcluirLinkPagamento"}, true, "", ""},
        {"query refused",
         2,
         "L1",
         "",
         {{"ConsultarPagamentoIDLink", "Token inválido"}},
         "",
         {"ConsultarPagamentoIDLink"},
         false,
         "Erro cancelamento Cielo (ConsultarPagamentoIDLink) \rToken inválido",
         ""},
        {"void refused",
         2,
         "L1",
         "ON9",
         {{"CancelarTransacao", "Transação negada"}},
         "",
         {"CancelarTransacao"},
         false,
         "Erro cancelamento Cielo (CancelarTransacao) \rTransação negada",
         ""},
        {"void raises",
         2,
         "L1",
         "ON9",
         {{"CancelarTransacao", "throw"}},
         "",
         {"CancelarTransacao"},
         false,
         "Erro cancelamento Cielo (CancelarTransacao) \rsem conexão",
         ""},
        {"link deletion fails",
         2,
         "L1",
         "ON9",
         {{"ExcluirLinkPagamento", "Link inexistente"}},
         "",
         {"CancelarTransacao", "ExcluirLinkPagamento"},
         true,
         "",
         "Erro cancelamento Cielo(ExcluirLinkPagamento) \rLink inexistente"},
    };
    // The cases show three rules. An order number is looked up first when a link has none: the
    // reply with ON9 leads to query, void and link deletion, while a reply without a number skips
    // the void. A refused query or void stops everything and leaves the order active. A failed
    // link deletion is merely a warning, and the order is cancelled all the same.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Order 6 is reused by the whole table, so the status is set back to A here; otherwise a
        // case after a successful one would start with a cancelled order.
        exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'A', ID_ESPECIE_COBRANCA = " + std::to_string(c.especie) +
             ", ID_LINK = '" + c.link + "', ORDER_NUMBER_LINK = '" + c.orderNumber + "' WHERE SEQUENCIAL_PEDIDO = 6");
        auto* d = forms::Form::create<TF_DigitacaoPedidoCancelamento>(nullptr);
        std::vector<std::string> chamadas;
        // Stands in for the card operations. It captures the case and the call list by reference,
        // which is sound because the dialog is deleted before the loop body ends.
        d->ExecutaOperacaoCartao = [&](const std::string& op, const std::string& pedido, std::string& json) {
            EXPECT_EQ(pedido, "6");
            // Recorded before any failure is raised, so an operation that throws still counts as
            // attempted, as the case "void raises" expects.
            chamadas.push_back(op);
            const auto r = c.resultados.find(op);
            if (r != c.resultados.end() && r->second == "throw") throw std::runtime_error("sem conexão");
            // Just the query hands back a JSON text; the other operations leave the caller's
            // variable as it was.
            if (op == "ConsultarPagamentoIDLink") json = c.jsonConsulta;
            return r == c.resultados.end() ? std::string("OK") : r->second;
        };
        d->FormShow(d);
        d->pedido = 6;
        d->cmbMotivo->setKeyValue(db::Value(2.0));
        const std::size_t mensagens = ui.messages().size();
        // An answer is queued only when a warning is due, so that none is left over for the next
        // case.
        if (!c.aviso.empty()) ui.answer(forms::mrOk);
        if (c.erro.empty()) {
            d->btnConfirmarClick(d);
        } else {
            // The text is compared as well as the type: a refusal and a raised error must both
            // arrive with the name of the failed operation in front, as in "(CancelarTransacao)"
            // followed by "sem conexão".
            try {
                d->btnConfirmarClick(d);
                // Reached when the click returns normally, which would otherwise let a swallowed
                // error pass unnoticed.
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), c.erro);
            }
        }
        EXPECT_EQ(chamadas, c.chamadas);
        EXPECT_EQ(situacao(6), c.cancelado ? "C" : "A");
        // Counts the messages of this case alone, so an unexpected message fails the test even
        // when the status is right.
        EXPECT_EQ(ui.messages().size() - mensagens, c.aviso.empty() ? 0u : 1u);
        if (!c.aviso.empty()) {
            EXPECT_EQ(ui.lastMessage().text, c.aviso);
        }
        delete d;
    }
}

TEST_F(CancelaMovePedido, MoveRefusalsComeInOrder) {
    exec("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (9, 1)");
    // Order 1 is both on a load and cancelled, so its case shows that the load refusal is given
    // before the cancelled one.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 9, SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 1");
    exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 2");
    exec("UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 3");
    // The list was read in SetUp, and without this second read its rows would still show the old
    // load, status and closed flag.
    lista->AtualizaListaPedidos();
    const std::pair<int, std::string> casos[] = {
        {1,
         "Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio 9! Por favor "
         "verifique."},
        {2, "Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique."},
        {3, "Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique."},
    };
    for (const auto& [p, texto] : casos) {
        foca(p);
        ui.answer(forms::mrOk);
        lista->B_MoverPedidoClick(lista);
        EXPECT_EQ(ui.lastMessage().text, texto);
    }
    // None of the refused orders may get as far as opening the move dialog.
    EXPECT_TRUE(ui.modalRuns().empty());
}

TEST_F(CancelaMovePedido, MoveDialogOffersOtherAllowedCompaniesAndMovesTheOrder) {
    // A sequence knows nothing of keys that were inserted as literals. The fixture's item keys
    // reach 60, so a hundred draws from each sequence step past them and the copy made by the move
    // gets free keys.
    for (int i = 0; i < 100; ++i) {  // the keys the fixture took by hand
        valor("SELECT ORVEX_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL");
        valor("SELECT ORVEX_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL");
    }
    foca(6);
    // Runs inside B_MoverPedidoClick and confirms three times on the same dialog: declined,
    // without a destination, and accepted. The first two must leave it usable for the next.
    ui.onModal("F_DigitacaoPedidoMover", [&](forms::Form& f) {
        auto& d = dynamic_cast<TF_DigitacaoPedidoMover&>(f);
        // Of companies 1, 3 and 4, the first owns the order and the last has no permission row,
        // which leaves company 3.
        EXPECT_EQ(d.Q_Empresa.recordCount(), 1);  // not its own company, not a company without permission
        // Nothing has been picked yet, so the single destination is already selected when the
        // dialog opens, with its code padded to two digits.
        EXPECT_EQ(d.ComboEmpresa->text(), "(03) ACME LTDA");
        EXPECT_EQ(d.lblPedido->caption(), "106");
        EXPECT_EQ(d.lblEmpresa->caption(), "1 - Frigorífico Modelo");
        ui.answer(forms::mrNo);
        d.B_ConfirmarClick(&d);
        EXPECT_EQ(ui.lastMessage().text,
                  "O Pedido 106 será cancelado na Empresa 1 e será movido para a Empresa 3. Confirma a operação?");
        EXPECT_EQ(situacao(6), "A");
        // An empty value clears that selection, which is the way to reach the message about the
        // missing destination.
        d.ComboEmpresa->setKeyValue(db::Value{});
        ui.answer(forms::mrOk);
        d.B_ConfirmarClick(&d);
        EXPECT_EQ(ui.lastMessage().text, "Atenção! Informe a Empresa Destino.");
        d.ComboEmpresa->setKeyValue(db::Value(3.0));
        ui.answer(forms::mrYes);
        d.B_ConfirmarClick(&d);
    });
    lista->B_MoverPedidoClick(lista);
    EXPECT_EQ(situacao(6), "C");
    // The join gives one row per item, so 1 means a single active copy in company 3 with its one
    // item, under the same number 106. The original order stays behind as cancelled.
    EXPECT_EQ(db::toFloat(valor("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO P, ORVEX_VEN.ITEM_PEDIDO I"
                                " WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND P.CODIGO_EMPRESA = 3"
                                " AND P.NUMERO_PEDIDO = '106' AND P.SITUACAO = 'A'"),
                          "n"),
              1);
}

TEST_F(CancelaMovePedido, RefusedMoveKeepsTheDialogOpen) {
    // Written straight to the table without reading the list again, so the list still holds the
    // order as closed and the database has to catch the change.
    exec("UPDATE ORVEX_VEN.PEDIDO SET FECHADO = 0 WHERE SEQUENCIAL_PEDIDO = 6");  // changed since the list read it
    foca(6);
    // The list is passed as owner and must already be focused on the order, since no key is handed
    // to the dialog here.
    auto* d = forms::Form::create<TF_DigitacaoPedidoMover>(lista);
    d->FormShow(d);
    ui.answer(forms::mrYes);
    EXPECT_THROW(d->B_ConfirmarClick(d), db::DatabaseError);
    // No modal result means that the dialog has not been told to close, so the user can choose
    // again or give up.
    EXPECT_EQ(d->modalResult(), forms::mrNone);
    // A copy left behind by the failed move would make this 7.
    EXPECT_EQ(db::toFloat(valor("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO"), "n"), 6);
    delete d;
}

TEST_F(CancelaMovePedido, CleanUpOperations) {
    exec(
        "INSERT INTO ORVEX_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 1, "
        "'E')");
    exec(
        "INSERT INTO ORVEX_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (2, 2, "
        "'E')");
    // The first argument is the company and the second the order. The result carries the key of
    // the link row, 500, and that of the routing plan, 50; with company 2 the same order gives 0,
    // which stands for no link.
    EXPECT_EQ(lista->verificaPedidoTemRoteirizador(1, 5).idRoteirizadorPedido, 500);
    EXPECT_EQ(lista->verificaPedidoTemRoteirizador(2, 5).idRoteirizador, 0);
    // Takes the key of the link row, not that of the order, so the lookup has to come first.
    lista->excluiPedidoRoteirizador(1, 500);
    EXPECT_EQ(lista->verificaPedidoTemRoteirizador(1, 5).idRoteirizador, 0);
    lista->excluiIntegracao(99, 2);
    EXPECT_EQ(db::toFloat(valor("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_INTEGRACAO"), "n"), 1);

    // All or nothing: a failing order delete keeps the items and the integration rows.
    session->failOn = "DELETE FROM ORVEX_VEN.PEDIDO WHERE";
    EXPECT_THROW(lista->excluiPedido(1, 1), db::DatabaseError);
    // The forced failure stays active until it is cleared, and the same call is repeated below to
    // show that it then succeeds.
    session->failOn.clear();
    EXPECT_EQ(db::toFloat(valor("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1"), "n"), 1);
    EXPECT_EQ(db::toFloat(valor("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO_INTEGRACAO"), "n"), 1);
    lista->excluiPedido(1, 1);
    EXPECT_EQ(db::toFloat(valor("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 1"), "n"), 0);
    EXPECT_EQ(db::toFloat(valor("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1"), "n"), 0);
}

}  // namespace

#include "platform/forms/Render.h"
#include "tests/support/DemoSession.h"

namespace {

// The two dialogs drawn over the demo database (BRUNO, company 1) when
// ORVEX_SCREENS names a folder.
TEST(CancelaMovePedidoDemo, DialogsDrawnOverTheDemoOrders) {
    // Null when the variable is not set; the layouts are still prepared and checked, and just the
    // saving of the report pages is skipped.
    const char* dir = std::getenv("ORVEX_SCREENS");
    forms::testing::ScriptedUi ui;
    testsupport::DemoSession demo("orders_cancel_demo");
    {
        auto* lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
        lista->B_LocalizaClick(lista);
        // The move dialog takes its order from the focused row of the list, so this has to succeed
        // before the dialog is created.
        ASSERT_TRUE(lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(2001.0)}));
        auto* mover = forms::Form::create<TF_DigitacaoPedidoMover>(lista);
        mover->FormShow(mover);
        EXPECT_FALSE(mover->Q_Empresa.isEmpty());
        forms::testing::checkLayout(*mover, "TF_DigitacaoPedidoMover.png");
        delete mover;
        auto* cancela = forms::Form::create<TF_DigitacaoPedidoCancelamento>(nullptr);
        // The key is set before FormShow here, while other tests set it afterwards; the dialog
        // accepts both because it needs the order at confirmation.
        cancela->pedido = 2001;
        cancela->FormShow(cancela);
        cancela->cmbMotivo->setKeyValue(db::Value(2.0));
        forms::testing::checkLayout(*cancela, "TF_DigitacaoPedidoCancelamento.png");
        delete cancela;

        // The printing window over the day's orders, and the first page of each layout.
        auto* impressao = forms::Form::create<TF_DigitacaoPedidoParametroRelatorio>(lista);
        // The marker sits in the SQL text as a comment, so the filter has to be put in before the
        // query is opened; left in place, the marker would filter nothing.
        SubstituiTextoSQL(impressao->Q_Pedidos, "/*FILTRO*/", orders::kFiltroClausulaIn2);
        impressao->NomeEmpresa = lista->ComboEmpresa->text();
        impressao->FormShow(impressao);
        // The index counts from zero, so this picks the third choice.
        impressao->RadioGroup2->setItemIndex(2);
        forms::testing::checkLayout(*impressao, "TF_DigitacaoPedidoParametroRelatorio.png");
        // The pointers are borrowed from the printing window, which keeps ownership, so they must
        // not be used after it is deleted.
        const std::pair<report::Report*, const char*> layouts[] = {{impressao->Report1.get(), "Report1"},
                                                                   {impressao->RepModeloB.get(), "RepModeloB"},
                                                                   {impressao->Report2.get(), "Report2"}};
        for (const auto& [r, nome] : layouts) {
            // Reopening gives each layout a fresh dataset, independent of where the previous one
            // left the cursor.
            impressao->Q_Pedidos.close();
            impressao->Q_Pedidos.open();
            EXPECT_GT(impressao->Q_Pedidos.recordCount(), 2);
            auto paginas = r->prepare();
            // More than one page is required, so the data must be enough to make the layout break
            // across pages.
            EXPECT_GT(paginas->pageCount(), 1);
            if (dir)
                paginas->pageImage(0).save(QString::fromStdString(
                    std::string(dir) + "/TF_DigitacaoPedidoParametroRelatorio_" + nome + ".png"));
        }
        // Deleted before the list, which was given as its owner. Both go while the demo session
        // still exists, since their queries depend on it.
        delete impressao;
        delete lista;
    }
}

}  // namespace
