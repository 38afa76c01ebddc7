// The order list's side of building loads: "&Gerar Romaneio" and the
// services the add-orders windows call (freight modalities, overdue customers).
#include "orders/U_DigitacaoPedido.h"

#include "tests/support/Dia.h"
#include "tests/support/ErpDatabase.h"

#include "framework/U_Login_Confirmacao.h"
#include "platform/db/Convert.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/oracle/Clock.h"

#include <QDate>

#include <set>

namespace {

using testsupport::dia;

// Each test starts from the same screen: one company, the connected user with the right to build
// loads, two customers and three orders already listed. The tests then call the list's handlers
// and services directly. Message boxes and the confirmation login are answered through `ui`, whose
// answers must be queued before the call that raises them. Many tests change a parameter or a
// right in the database first, to see whether the form picks it up.
class GeracaoRomaneio : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        // Fixes the clock at 09:36 on 17/12/2026 (0.4 of a day is 9.6 hours). The due dates in the
        // overdue test are set around that day, and the same value is expected back as the
        // inclusion time.
        oracle::setClockForTests([] { return db::DateTime{dia(2026, 12, 17).days + 0.4}; });
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
        exec("INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('ORVEX', 1)");
        // Both load checks start switched on; a test that needs one off updates this row.
        exec(
            "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, VALIDAR_TIPO_FRETE_ROMANEIO, "
            "VALIDA_CLIENTE_DEV_ROMANEIO)"
            " VALUES (1, 1, 1)");
        exec(
            "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_PEDIDOS,"
            " PERMITE_GERAR_ROM_TELA_PEDIDO) VALUES (1, 'ORVEX', 1, 1)");
        // SUPER and ANA differ only in the right to let an overdue customer into a load, which the
        // supervisor login is tested on.
        exec(
            "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO)"
            " VALUES (2, 'SUPER', 1)");
        exec(
            "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO)"
            " VALUES (3, 'ANA', 0)");
        exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (10, 'MERCADO BOM LTDA')");
        exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (11, 'CASA DE CARNES LTDA')");
        exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (1, 'CO')");
        exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO) VALUES (2, 'CT')");
        exec("INSERT INTO ORVEX_FIN.MOTIVO_DEVOLUCAO VALUES (11, 'SEM FUNDOS')");
        // Sequence and number are the same value, and the three orders belong to customer 10.
        for (int p = 1; p <= 3; ++p)
            exec(
                "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
                " SITUACAO, FECHADO, DATA_EMISSAO) VALUES (" +
                std::to_string(p) + ", '" + std::to_string(p) +
                "', 1, 10, 'A', 1, TO_DATE('17/12/2026 10:00', 'DD/MM/YYYY HH24:MI'))");
        // The form comes after the seed rows because showing it and running the search read them.
        // A row added later is seen only after another search.
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
        lista->B_LocalizaClick(lista);
    }
    // Undoes SetUp in reverse: the form goes while the session still exists, then the clock
    // override, which would otherwise carry over into other tests. `lista` starts as null, so the
    // delete is harmless if SetUp stopped early.
    void TearDown() override {
        delete lista;
        oracle::setClockForTests({});
        ErpDatabase::TearDown();
    }
    void exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        session->execute(sql, none);
    }
    // The orders stored under key 2. Being a set, the result hides row order and would also hide
    // an order stored twice.
    std::set<double> chave2() {
        std::vector<db::BoundParam> none;
        std::set<double> r;
        for (const auto& row : session->execute("SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 2", none).rows)
            r.insert(db::toFloat(row[0], "NUMERO"));
        return r;
    }
    // The confirmation login as a supervisor logs on (user given) or is cancelled (empty).
    void login(const std::string& usuario) {
        // The name is captured by value because the handler runs later, when the form opens the
        // login, and by then this call has returned.
        ui.onModal("F_Login_Confirmacao", [usuario](forms::Form& f) {
            auto& d = dynamic_cast<TF_Login_Confirmacao&>(f);
            d.conectou = !usuario.empty();
            d.Usuario->setText(usuario);
            d.setModalResult(usuario.empty() ? forms::mrCancel : forms::mrOk);
        });
    }

    forms::testing::ScriptedUi ui;
    TF_DigitacaoPedido* lista = nullptr;
};

TEST_F(GeracaoRomaneio, ButtonPutsEveryListedOrderUnderKey2AndRefreshes) {
    // With the cursor on the last row, a loop that began at the current row would reach order 3
    // alone and miss 1 and 2.
    lista->MainTable->last();
    std::vector<std::string> filtros;
    // Stands in for the load window and runs inside the click, so its checks prove that key 2 is
    // filled before the window opens. Cancelling order 3 here leaves a change that the list can
    // show only if it reloads afterwards.
    lista->AbreGeracaoRomaneio = [&](const std::string& f) {
        filtros.push_back(f);
        EXPECT_TRUE(lista->ChamadaTelaDetalhe == false);
        EXPECT_EQ(chave2(), (std::set<double>{1, 2, 3}));
        exec("UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 3");
    };
    lista->B_Carregamento->setEnabled(true);
    lista->B_CarregamentoClick(lista);
    // Fatal on purpose, since the next check reads the first element.
    ASSERT_EQ(filtros.size(), 1u);
    EXPECT_EQ(filtros[0],
              " AND EXISTS (SELECT 1 FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ");
    EXPECT_FALSE(lista->ChamadaTelaDetalhe);
    lista->MainTable->locate("SEQUENCIAL_PEDIDO", {db::Value(3.0)});
    EXPECT_EQ(lista->MainTable->fieldByName("CONDICAO_PEDIDO").asString(), "CANCELADO");  // the list was reloaded

    // An empty list: key 2 emptied, the window opens unnarrowed.
    exec("DELETE FROM ORVEX_VEN.PEDIDO");
    lista->B_LocalizaClick(lista);
    lista->B_Carregamento->setEnabled(true);
    // Replaced because the first callback expects orders 1, 2 and 3 under key 2.
    lista->AbreGeracaoRomaneio = [&](const std::string& f) { filtros.push_back(f); };
    lista->B_CarregamentoClick(lista);
    // If the window had not opened, the last entry would still be the first click's filter and
    // this would fail.
    EXPECT_EQ(filtros.back(), "");
    EXPECT_TRUE(chave2().empty());
}

TEST_F(GeracaoRomaneio, WithoutTheRightNothingOpensAndKey2Stays) {
    // The form is already open, so the right has to be read at the click and not kept from when
    // the window was shown.
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = 0 WHERE USERNAME = 'ORVEX'");
    bool aberta = false;
    lista->AbreGeracaoRomaneio = [&](const std::string&) { aberta = true; };
    lista->B_Carregamento->setEnabled(true);
    ui.answer(forms::mrOk);
    lista->B_CarregamentoClick(lista);
    EXPECT_EQ(ui.lastMessage().text, "Atenção! Usuário sem permissão para gerar romaneio! Verifique!");
    EXPECT_FALSE(aberta);
    // The three orders were already there from SetUp, before the click; a refusal must not empty
    // the key.
    EXPECT_EQ(chave2(), (std::set<double>{1, 2, 3}));
    lista->B_Carregamento->setEnabled(false);
    lista->B_CarregamentoClick(lista);  // disabled: nothing at all
    EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(GeracaoRomaneio, FreightModalitiesOfALoad) {
    exec("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (9, 1)");
    // Entry i goes to order i + 1, and the text is pasted into the SQL, so "NULL" becomes a real
    // null. In "mixed", order 1 gets modality 1, order 2 gets none and order 3 stays out; having
    // one and having none count as different, so the load is refused. There can be at most three
    // entries, one per seeded order.
    struct Caso {
        const char* nome;
        int validar;
        std::vector<const char*> modalidades;  // of orders 1, 2, 3 put in the load ("" none)
        bool aceita;
    } casos[] = {
        {"empty load", 1, {}, true},
        {"none has a modality", 1, {"NULL", "NULL"}, true},
        {"one modality", 1, {"1", "1", "1"}, true},
        {"mixed", 1, {"1", "NULL"}, false},
        {"mixed, check off", 0, {"1", "2"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec("UPDATE ORVEX_VEN.PARAMETROS SET VALIDAR_TIPO_FRETE_ROMANEIO = " + std::to_string(c.validar));
        lista->ComboEmpresaCloseUp(lista);  // reloads the parameters
        // Takes the previous case's orders out of the load. Their old modality stays on the row
        // but does not matter outside load 9.
        exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL");
        for (std::size_t i = 0; i < c.modalidades.size(); ++i)
            exec(std::string("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 9, CODIGO_MODALIDADE_FRETE = ") +
                 c.modalidades[i] + " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(i + 1));
        // Messages add up over the cases, so each case is judged by the difference.
        const std::size_t antes = ui.messages().size();
        if (!c.aceita) ui.answer(forms::mrOk);
        EXPECT_EQ(lista->ValidaTipoFretePedidoRomaneio(9), c.aceita);
        EXPECT_EQ(ui.messages().size() - antes, c.aceita ? 0u : 1u);
        if (!c.aceita) {
            EXPECT_EQ(ui.lastMessage().caption, "Atenção");
            EXPECT_EQ(ui.lastMessage().text,
                      "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete "
                      "diferentes. Verifique!");
        }
    }
}

TEST_F(GeracaoRomaneio, OverdueCustomerNeedsASupervisorWithTheRight) {
    // Customer 10: a receivable overdue since 10/12, and a returned cheque due only next month;
    // customer 11: a returned cheque, not yet due, as its only debt.
    exec(
        "INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, CODIGO_EMPRESA_LOCAL,"
        " ID_ESPECIE_COBRANCA, NUMERO_TITULO, DATA_VENCIMENTO, VALOR) VALUES (1, 10, 1, 1, '77/1',"
        " TO_DATE('10/12/2026', 'DD/MM/YYYY'), 100)");
    // Due on 01/12, earlier than the other receivable. If it were counted, the question would name
    // 01/12/2026 instead of 10/12/2026.
    exec(
        "INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, CODIGO_EMPRESA_LOCAL,"
        " ID_ESPECIE_COBRANCA, NUMERO_TITULO, DATA_VENCIMENTO, VALOR) VALUES (2, 10, 1, 2, '78/1',"
        " TO_DATE('01/12/2026', 'DD/MM/YYYY'), 100)");  // a card receivable: not counted
    // Due after the fixed clock's day, yet the question is still expected and gives this due date.
    exec(
        "INSERT INTO ORVEX_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, CODIGO_CLIENTE, CODIGO_EMPRESA_LOCAL,"
        " NUMERO_CHEQUE, VENCIMENTO, VALOR) VALUES (1, 11, 1, 123456, TO_DATE('20/01/2027', 'DD/MM/YYYY'), 50)");
    exec("INSERT INTO ORVEX_FIN.MOVIMENTO_CHEQUE_PRE VALUES (1, 1, 2, 11, TO_DATE('15/12/2026', 'DD/MM/YYYY'))");
    const std::string pergunta10 =
        "O cliente \"10 - MERCADO BOM LTDA\" possui título vencido desde 10/12/2026. Confirma a inclusão deste pedido "
        "no Romaneio?";
    // The cases share one form and their order matters: `usuario` is what the form holds after the
    // case. It stays empty until SUPER is accepted, and the later refusals leave SUPER in place.
    // `ultimaMensagem` also shows that nothing was displayed after the question when the question
    // itself is expected last.
    struct Caso {
        const char* nome;
        double cliente;
        forms::ModalResult resposta;  // mrNone: no question
        std::string supervisor;  // who logs in ("" cancels)
        bool aceita;
        std::string usuario;
        std::string ultimaMensagem;
    } casos[] = {
        {"no: refused", 10, forms::mrNo, "", false, "", pergunta10},
        {"login cancelled", 10, forms::mrYes, "", false, "", pergunta10},
        {"supervisor with the right", 10, forms::mrYes, "SUPER", true, "SUPER", pergunta10},
        {"user without the right", 10, forms::mrYes, "ANA", false, "SUPER",
         "O usuário informado não possue permissão para incluir Cliente Inadimplente na Montagem de Romaneio!"},
        {"returned cheque not due", 11, forms::mrNo, "", false, "SUPER",
         "O cliente \"11 - CASA DE CARNES LTDA\" possui título vencido desde 20/01/2027. Confirma a inclusão deste "
         "pedido no Romaneio?"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Queued in the order the form asks: the question, then the login if the answer was yes,
        // then the OK for the message that refuses ANA.
        ui.answer(c.resposta);
        if (c.resposta == forms::mrYes) login(c.supervisor);
        if (c.supervisor == "ANA") ui.answer(forms::mrOk);
        EXPECT_EQ(lista->validaClienteInadimplenteRomaneio(c.cliente, 1), c.aceita);
        EXPECT_EQ(lista->usuarioInclusaoRomaneio, c.usuario);
        EXPECT_EQ(ui.lastMessage().text, c.ultimaMensagem);
    }
    EXPECT_EQ(ui.messages()[0].caption, ".:Aviso:.");

    // A company that does not check passes every customer with the connected user and the server's time.
    exec("UPDATE ORVEX_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 0");
    const std::size_t antes = ui.messages().size();
    EXPECT_TRUE(lista->validaClienteInadimplenteRomaneio(10, 1));
    EXPECT_EQ(ui.messages().size(), antes);
    // The form still held SUPER from the cases above, so this proves the field is written again.
    EXPECT_EQ(lista->usuarioInclusaoRomaneio, "ORVEX");
    // The tolerance is about a tenth of a second, enough for rounding in the day fraction.
    EXPECT_NEAR(lista->dataInclusaoRomaneio.days, dia(2026, 12, 17).days + 0.4, 1e-6);
}

}  // namespace
