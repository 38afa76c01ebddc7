/*
 * Builds a small sales database and drives the order list and order form through their own
 * handlers. SetUp inserts the base rows and then shows the list; a test adds orders with pedido
 * and item, and calls cadastroVenda first when an order has to pass the save checks. abrePedido
 * searches the order in the list and opens the form on the row found, so an order must be inserted
 * before that call. The insert helpers paste their arguments into the statement, so column values
 * are SQL text and strings bring their own quotes.
 */
#pragma once
// Fixture of the order form's tests: an in-memory ERP database with company
// 1, customer 10 and product 42, the order list shown, orders and items
// inserted by the test, and the form opened on the list's current order.
#include "orders/U_DigitacaoPedidoDetalhe.h"

#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedido.h"
#include "tests/support/ErpDatabase.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/oracle/Clock.h"

#include <QDate>

#include <functional>
#include <map>
#include <string>

namespace orders_test {

// Counts days from 30 December 1899, day zero of the date type, so 1 January 1900 gives 2. The
// result is midnight; a time of day is added as a fraction of a day.
inline db::DateTime dia(int y, int m, int d) {
    return db::DateTime{double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)))};
}

// Owns the list: SetUp creates it without a parent and TearDown deletes it. A derived fixture that
// overrides either method has to call this one, its own additions coming after SetUp here and its
// own clean-up before TearDown here.
class PedidoForm : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        // Fixes the clock at 17 December 2026, 09:36 (0.4 of a day), so results don't depend on
        // the day the tests run. The orders of pedido are emitted on the same date, at 10:00.
        oracle::setClockForTests([] { return db::DateTime{dia(2026, 12, 17).days + 0.4}; });
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        exec("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(263); END;");
        // USER is resolved by the database to the session's user, while the company permission and
        // the employee below name 'ORVEX' literally; the rows describe one person just as long as
        // the session belongs to ORVEX.
        exec(
            "INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) VALUES (USER, 263, 1,"
            " 1, 1)");
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
        exec("INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('ORVEX', 1)");
        exec(
            "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO,"
            " DIAS_CANCELAMENTO_PEDIDO) VALUES (1, 'R', 9, 5)");
        exec("INSERT INTO ORVEX.CONFIG_ORVEX (CONTROLA_NUMERACAO_PEDIDO, FORMA_FATURAMENTO) VALUES (0, 'N')");
        // The employee starts with the right to view orders but not to alter them, approved ones
        // included. A test about altering has to raise these flags itself.
        exec(
            "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, ID_ENTIDADE, VISUALIZAR_PEDIDOS,"
            " ALTERAR_PEDIDOS, ALTERA_PEDIDO_APROVADO) VALUES (1, 'ORVEX', 500, 1, 0, 0)");
        exec("INSERT INTO ORVEX_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (0, 'Emitente')");
        exec("INSERT INTO ORVEX_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (9, 'Sem frete')");
        // Entity 100 carries code 10, the same number as the customer that points to it. That is
        // why pedido can put 10 in both CODIGO_CLIENTE and CODIGO_ENTIDADE_CLIENTE.
        exec("INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (100, 10, 'Mercado Bom')");
        exec(
            "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, NOME_FANTAZIA, UF) VALUES (10, 100,"
            " 'Mercado Bom', 'PR')");
        // Customer 11 has no entity, and cadastroVenda registers nothing for it: its address,
        // region and agent go to customer 10.
        exec("INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA, UF) VALUES (11, 'Outro Cliente', 'SC')");
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO) VALUES (42,"
            " '42', 'FRANGO', 1)");
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, NECESSITA_APROVACAO)"
            " VALUES (3, 'VENDA', 'S')");
        // The rows above come first so that whatever the show handler reads is already there. The
        // handler is called directly, in place of the user opening the window.
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
    }
    void TearDown() override {
        // The list goes before the base class takes the database down, as its datasets work on it.
        // The clock is set outside the fixture object, so without the reset the fixed date would
        // carry over into later tests.
        delete lista;
        oracle::setClockForTests({});
        ErpDatabase::TearDown();
    }
    void exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        session->execute(sql, none);
    }
    // Reads a query's single value as a number. Null gives 0, so a SUM over no rows and a true
    // zero look alike; a date gives its day count. Text is not converted: std::get throws on it.
    double numero(const std::string& sql) {
        std::vector<db::BoundParam> none;
        const db::Value v = onlyValue(session->execute(sql, none), sql);
        if (db::isNull(v)) return 0;
        if (auto t = std::get_if<db::DateTime>(&v)) return t->days;
        return std::holds_alternative<double>(v) ? std::get<double>(v) : double(std::get<std::int64_t>(v));
    }
    static constexpr int kEspeciePadrao = 62001;
    // An order of company 1 and customer 10 emitted today; `extra` adds "COLUMN=value" pairs.
    void pedido(int seq, const char* situacao, const std::map<std::string, std::string>& extra = {}) {
        // Keyed by column name so that a default and its override can't both reach the INSERT,
        // which would name the column twice.
        std::map<std::string, std::string> c = {{"SEQUENCIAL_PEDIDO", std::to_string(seq)},
                                                {"NUMERO_PEDIDO", "'" + std::to_string(seq) + "'"},
                                                {"CODIGO_EMPRESA", "1"},
                                                {"CODIGO_CLIENTE", "10"},
                                                {"CODIGO_ENTIDADE_CLIENTE", "10"},
                                                {"SITUACAO", std::string("'") + situacao + "'"},
                                                {"DATA_EMISSAO", "TO_DATE('17/12/2026 10:00', 'DD/MM/YYYY HH24:MI')"}};
        // Runs after the defaults, so the test's value wins: {"SITUACAO", "'F'"} replaces the
        // argument, and "NULL" without inner quotes clears a column.
        for (const auto& [coluna, valor] : extra) c[coluna] = valor;
        // The form refuses, on activation, an order whose payment kind its
        // customer may not use: an order without a kind of the test's own
        // gets kind 62001, registered for its customer. No payment
        // condition takes that kind (it is not in ESPECIE_COBRANCA), so the
        // customer's counts of kinds allowed for a condition stay 0.
        if (!extra.count("ID_ESPECIE_COBRANCA")) {
            // The customer is read after the merge, from CODIGO_ENTIDADE_CLIENTE; overriding
            // CODIGO_CLIENTE alone still registers the kind for 10. The count keeps a second order
            // of one customer from inserting the same pair again, and "NULL" means there is nobody
            // to register.
            c["ID_ESPECIE_COBRANCA"] = std::to_string(kEspeciePadrao);
            const std::string cliente = c["CODIGO_ENTIDADE_CLIENTE"];
            if (cliente != "NULL" &&
                numero("SELECT COUNT(*) FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = " + cliente +
                       " AND ID_ESPECIE_COBRANCA = " + std::to_string(kEspeciePadrao)) == 0)
                exec("INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (" +
                     cliente + ", " + std::to_string(kEspeciePadrao) + ")");
        }
        std::string colunas, valores;
        // Both lists grow in the same pass, so the nth value belongs to the nth column whatever
        // order the map yields.
        for (const auto& [coluna, valor] : c) {
            colunas += (colunas.empty() ? "" : ", ") + coluna;
            valores += (valores.empty() ? "" : ", ") + valor;
        }
        exec("INSERT INTO ORVEX_VEN.PEDIDO (" + colunas + ") VALUES (" + valores + ")");
    }
    // Product 42, quantity 10 at 2, so 20 in value. The two extra strings are appended as they are
    // and must each begin with a comma, such as ", EXPEDIDO" with ", 1", and hold the same number
    // of entries.
    void item(int seq, int pedido, const std::string& extraColunas = "", const std::string& extraValores = "") {
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO" +
            extraColunas + ") VALUES (" + std::to_string(seq) + ", " + std::to_string(pedido) + ", 42, 'P', 10, 2" +
            extraValores + ")");
    }
    // The registrations an order of customer 10 needs to pass the header's
    // save checks: the customer's addresses, region 1 (the user's and agent
    // 7's), agent 7 (entity 700 of code 70) with its customer and category 3, payment condition "C1"
    // with an instalment, price table 1, active entities, and no payment
    // payment kind test (busca_especie_cobranca_venda 1).
    void cadastroVenda() {
        exec(
            "INSERT INTO ORVEX_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, CODIGO_MUNICIPIO_IBGE, UF) VALUES (1, 4106902,"
            " 'Curitiba', 4106902, 'PR')");
        // The postal code refers to the city by its CODIGO 4106902, not by ID_CIDADE 1.
        exec("INSERT INTO ORVEX_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('80000-000', 4106902)");
        exec("UPDATE ORVEX_VEN.ENTIDADE SET CEP = '80000-000', ATIVA = 1 WHERE ID_ENTIDADE = 100");
        exec("INSERT INTO ORVEX_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Sul')");
        exec("INSERT INTO ORVEX_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (1, 'ORVEX')");
        exec(
            "INSERT INTO ORVEX_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES (1, 7)");
        exec(
            "UPDATE ORVEX_FIN.CLIENTE SET CEP = '80000-000', SEQUENCIAL_REGIAO_VENDA = 1,"
            " SEQUENCIAL_SITUACAO_CLIENTE = 1 WHERE CODIGO_CLIENTE = 10");
        exec(
            "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (700, 70, 'Vendedor',"
            " 1)");
        exec(
            "INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, NOME_FANTASIA) VALUES (7, 700,"
            " 'Vendedor')");
        exec("INSERT INTO ORVEX_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (10, 7)");
        exec("UPDATE ORVEX_VEN.CATEGORIA_PEDIDO SET ATIVA = 1 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 3");
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE)"
            " VALUES (3, 7)");
        exec(
            "INSERT INTO ORVEX_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO,"
            " DESCRICAO) VALUES (1, 'C1', 'A VISTA')");
        // Links condition 1 to customer situation 1, the one given to customer 10 above; change
        // one and the other must follow.
        exec(
            "INSERT INTO ORVEX_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE)"
            " VALUES (1, 1)");
        exec(
            "INSERT INTO ORVEX_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, NUMERO_PARCELA, DIAS) VALUES (1, 1,"
            " 0)");
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, CODIGO_EMPRESA, TIPO_PRECO)"
            " VALUES (1, 1, 1, 'UN')");
        exec(
            "INSERT INTO ORVEX_VEN.TABELA_PRECO_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO) VALUES"
            " (7, 1)");
        exec("UPDATE ORVEX_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1, DIAS_MAXIMO_ENTREGA = 30");
        // The list was shown before this update, so a parameter query already open would still
        // hold the old row. Closing it makes the next opening read the new values.
        lista->Q_Parametros->close();
    }
    // The columns of an order that passes the header's save checks.
    static std::map<std::string, std::string> venda(std::map<std::string, std::string> extra = {}) {
        // The numbers are the keys registered by cadastroVenda, which must have run for them to
        // exist. The result is meant as the `extra` of pedido.
        std::map<std::string, std::string> c = {{"CODIGO_REPRESENTANTE", "7"},
                                                {"SEQUENCIAL_CATEGORIA_PEDIDO", "3"},
                                                {"SEQUENCIAL_REGIAO_VENDA", "1"},
                                                {"SEQUENCIAL_TABELA_PRECO", "1"},
                                                {"SEQUENCIAL_CONDICAO_PAGAMENTO", "1"}};
        for (const auto& [coluna, valor] : extra) c[coluna] = valor;
        return c;
    }
    // The same on a new order being typed.
    static void preencheVenda(db::Dataset& t) {
        // Uses what a user types, table number 1 and condition code "C1", where venda gives the
        // internal keys. The dataset must already be in insert or edit state.
        t.fieldByName("CODIGO_CLIENTE").setAsFloat(10);
        t.fieldByName("CODIGO_ENTIDADE_CLIENTE").setAsFloat(10);
        t.fieldByName("CODIGO_REPRESENTANTE").setAsFloat(7);
        t.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsFloat(3);
        t.fieldByName("NUMERO_TABELA").setAsFloat(1);
        t.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setAsString("C1");
    }
    // Lists order `seq` (by number) and makes it the current row.
    void lista_pedido(int seq) {
        // Field 0 with operator 3 is "order number equals". pedido writes the number equal to the
        // key, so `seq` serves for both unless the test overrides NUMERO_PEDIDO.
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
        // Registered before AlteraRegistro because the form is shown, and this handler run, inside
        // that call. For the same reason capturing `passo` by reference is enough.
        ui.onModal("F_DigitacaoPedidoDetalhe", [&](forms::Form& f) {
            auto& form = static_cast<TF_DigitacaoPedidoDetalhe&>(f);
            passo(form);
            // Drops an edit `passo` left pending, so that closing the form has nothing unsaved to
            // deal with.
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
    // Null until SetUp reaches its end, so TearDown's delete does nothing if an insert failed
    // before.
    TF_DigitacaoPedido* lista = nullptr;
};

}  // namespace orders_test
