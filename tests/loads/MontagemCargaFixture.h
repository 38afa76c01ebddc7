/*
 * Stores a small fixed company and shows the load assembly dialog on load 50 over it. SetUp
 * inserts the fixed rows and selects company 1, but shows nothing. A test adds its own orders with
 * pedido() and item(), calls mostra() to fill the dialog's `carga` and show it, and then reads the
 * dialog's datasets with coluna() and pedidos() or the tables with text() and value(). The dialog
 * works on the session of the base fixture, so it has to be gone before the base is torn down.
 */
#pragma once
// A small company for assembling load 50: customers in two cities of one
// delivery sector (one of them with a delivery place, one overdue), a
// weight product and a boxed product, candidate orders of every kind, and
// another load (51) holding an order.
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "tests/support/ErpDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace loads::test {

// The rows run from top to bottom, so keep a row below those it refers to. Customer 2 lives in
// TOLEDO, fourth in the sector's order, but its delivery place is in CASCAVEL, which is third, so
// the two addresses give different positions. Only customer 1 has a delivery sequence of its own,
// 7. Customer 3 has a title due in January 2020. BRUNO has both employee permissions, while ANA
// and the session's user have neither. Product 100 weighs 1.1 gross and 1 net; product 101 comes
// 10 to a package and weighs 20 and 18. Load 50 is dated 07:12 today and leaves at 12:00.
inline const char* const kMontagemRows[] = {
    "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (1, 'FRIGORÍFICO', 'FRIG')",
    "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, DIAS_MAXIMO_ENTREGA, FILTRO_DIGITACAO_PEDIDO, "
    "VALIDA_CLIENTE_DEV_ROMANEIO, PEDIDO_TROCA_ROMANEIO, LAYOUT_EXPORTACAO_DADOS) VALUES (1, 5, 'E', 1, 0, 1)",
    "INSERT INTO ORVEX.CONFIG_ORVEX (CALCULO_FATURAMENTO, FILTRO_PREFERENCIA_FAT_CARGA, ORDEM_CARREGAMENTO_ROMANEIO) "
    "VALUES ('METODO_D', 0, 0)",
    "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO, "
    "PERMITE_ALTERAR_ROM_INTEGRADO) VALUES (1, 'BRUNO COSTA', 'BRUNO', 1, 1)",
    "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO, "
    "PERMITE_ALTERAR_ROM_INTEGRADO) VALUES (2, 'ANA SOUZA', 'ANA', 0, 0)",
    "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO, "
    "PERMITE_ALTERAR_ROM_INTEGRADO) VALUES (3, 'OPERADOR', USER, 0, 0)",
    "INSERT INTO ORVEX_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF) VALUES (10, 4104808, 'CASCAVEL', 'PR')",
    "INSERT INTO ORVEX_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF) VALUES (11, 4127700, 'TOLEDO', 'PR')",
    "INSERT INTO ORVEX_VEN.SETOR_ENTREGA (ID_SETOR_ENTREGA, CODIGO_EMPRESA, CODIGO_SETOR_ENTREGA, DESCRICAO) VALUES "
    "(1, 1, '01', 'OESTE')",
    "INSERT INTO ORVEX_VEN.SETOR_ENTREGA_CIDADE (ID_SETOR_ENTREGA, ID_CIDADE, ORDEM) VALUES (1, 10, 3)",
    "INSERT INTO ORVEX_VEN.SETOR_ENTREGA_CIDADE (ID_SETOR_ENTREGA, ID_CIDADE, ORDEM) VALUES (1, 11, 4)",
    "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, CODIGO_CIDADE, "
    "ID_SETOR_ENTREGA, ENDERECO, NUMERO, BAIRRO, SEQUENCIA_ENTREGA) VALUES (1, 'ALFA LTDA', 'ALFA', '1', 4104808, 1, "
    "'RUA A', '10', 'CENTRO', 7)",
    "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, CODIGO_CIDADE, "
    "ID_SETOR_ENTREGA, ENDERECO, NUMERO, BAIRRO) VALUES (2, 'BETA LTDA', 'BETA', '2', 4127700, 1, 'RUA B', '20', "
    "'VILA')",
    "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, CODIGO_CIDADE, "
    "ID_SETOR_ENTREGA) VALUES (3, 'GAMA LTDA', 'GAMA', '3', 4104808, 1)",
    "INSERT INTO ORVEX_FIN.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, CODIGO_CLIENTE, CODIGO_CIDADE, ENDERECO, NUMERO, "
    "BAIRRO, CIDADE, UF) VALUES (20, 2, 4104808, 'AV BRASIL', '500', 'CENTRO', 'CASCAVEL', 'PR')",
    "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (1, 'CONTA', 'CO')",
    "INSERT INTO ORVEX_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_CLIENTE, DATA_VENCIMENTO, "
    "ID_ESPECIE_COBRANCA, VALOR, CODIGO_EMPRESA_LOCAL, NUMERO_TITULO) VALUES (1, 3, TO_DATE('10/01/2020', "
    "'DD/MM/YYYY'), 1, 100, 1, 'T-1')",
    "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_FATURAMENTO, "
    "CODIGO_UNIDADE_MEDIDA, PESO_BRUTO, PESO_LIQUIDO) VALUES (100, 'P100', 'PICANHA', 'PICANHA KG', 'KG', 1.1, 1)",
    "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_FATURAMENTO, "
    "CODIGO_UNIDADE_MEDIDA, PESO_BRUTO, PESO_LIQUIDO, QUANTIDADE_EMBALAGEM) VALUES (101, 'P101', 'CAIXA', "
    "'CAIXA 10', 'CX', 20, 18, 10)",
    "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, OPERACAO) VALUES (1, 'VENDA', "
    "'V')",
    "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, OPERACAO) VALUES (9, 'TROCA', "
    "'T')",
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO) VALUES (50, 1, "
    "TRUNC(SYSDATE) + 0.3, TRUNC(SYSDATE) + 0.5, 'A')",
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO) VALUES (51, 1, "
    "TRUNC(SYSDATE), TRUNC(SYSDATE), 'A')",
};

// Frees a window as its owner would, running its destroy event.
struct DestroyWindow {
    void operator()(forms::Component* c) const { forms::Component::destroy(c); }
};

class MontagemFixture : public testsupport::ErpDatabase {
protected:
    // The base comes first because exec() needs the session it provides.
    void SetUp() override {
        ErpDatabase::SetUp();
        for (const char* sql : kMontagemRows) exec(sql);
        // The session's company matches the one mostra() puts in `carga`.
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
    }
    void TearDown() override {
        // Destroys the dialog while the session it works on is still open.
        dialog.reset();
        ErpDatabase::TearDown();
    }

    db::ResultSet exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return session->execute(sql, none);
    }
    db::Value value(const std::string& sql) { return onlyValue(exec(sql), sql); }
    std::string text(const std::string& sql) { return db::toText(value(sql)); }

    // An order of company 1 in situation 'A', category 1, customer and load as given.
    void pedido(int seq, int cliente, const std::string& romaneio = "NULL", const std::string& extra = "",
                const std::string& valores = "") {
        // The order's number equals its key, and its arrival date lies seq % 7 days back: order 10
        // arrived 3 days ago, order 14 today. `romaneio` is SQL text, so "NULL" leaves the order
        // without a load and "51" puts it on the other one. `extra` and `valores` go together,
        // each starting with a comma and listing the same columns in the same order, such as ",
        // DATA_FATURAMENTO" with ", SYSDATE".
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
            "SEQUENCIAL_CATEGORIA_PEDIDO, SITUACAO, SEQUENCIAL_ROMANEIO, DATA_CHEGADA" +
            extra + ") VALUES (" + std::to_string(seq) + ", " + std::to_string(seq) + ", 1, " +
            std::to_string(cliente) + ", 1, 'A', " + romaneio + ", TRUNC(SYSDATE) - " + std::to_string(seq % 7) +
            valores + ")");
    }
    // An item of the order: product, quantity, unit value, quantity to invoice; more columns as given.
    void item(int seq, int pedidoSeq, int produto, double quantidade, double valor, double faturar,
              const std::string& extra = "", const std::string& valores = "") {
        // `pedidoSeq` is the key given to pedido(). std::to_string writes six decimals, so 2.5
        // becomes 2.500000 and anything finer is rounded away. The unit type 'U' and EXPEDIDO 0
        // are fixed for each item, and `extra` and `valores` pair up as in pedido().
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
            "QUANTIDADE, VALOR_UNITARIO, QUANTIDADE_FATURAR, TIPO_UNIDADE_MEDIDA, EXPEDIDO" +
            extra + ") VALUES (" + std::to_string(seq) + ", " + std::to_string(pedidoSeq) + ", " +
            std::to_string(produto) + ", " + std::to_string(quantidade) + ", " + std::to_string(valor) + ", " +
            std::to_string(faturar) + ", 'U', 0" + valores + ")");
    }

    // Lets the database work out the date, so it comes from the same SYSDATE clock as the inserted
    // rows.
    db::Value dataDe(const std::string& expr) { return value("SELECT " + expr + " FROM DUAL"); }

    // The assembly dialog on load 50, shown.
    TF_Romaneio_Detalhe_Pedido_Romaneio& mostra(int ordemCarregamento = 0) {
        // On a second call the new dialog is created before reset() destroys the old one. The
        // global is set after that, so it ends up on the live dialog.
        dialog.reset(forms::Form::create<TF_Romaneio_Detalhe_Pedido_Romaneio>(nullptr));
        F_Romaneio_Detalhe_Pedido_Romaneio = dialog.get();
        // `carga` is filled before show(), so the dialog already knows its load when its show
        // event runs.
        CargaMontagem& c = dialog->carga;
        c.SEQUENCIAL_ROMANEIO = std::int64_t(50);
        c.CODIGO_EMPRESA = std::int64_t(1);
        // The same expressions as in the stored row of load 50, so the dialog and the table agree
        // on both times.
        c.DATA = dataDe("TRUNC(SYSDATE) + 0.3");
        c.DATA_SAIDA = dataDe("TRUNC(SYSDATE) + 0.5");
        c.empresaSelecionada = std::int64_t(1);
        c.romaneioPedidoAtual = std::int64_t(50);
        c.v_ordem_carregamento_romaneio = ordemCarregamento;
        // Only counts the dialog's requests to refresh the weight. It captures the fixture, which
        // outlives the dialog because TearDown destroys the dialog first.
        c.atualizaPeso = [this] { ++pesoAtualizado; };
        // Not modal, so the call returns and the test can work on the open dialog.
        dialog->show();
        return *dialog;
    }

    // The values of a column of a dataset, by SEQUENCIAL_PEDIDO.
    static std::map<int, std::string> coluna(db::Dataset& d, const std::string& campo) {
        // An order found in several rows keeps the value of its last one. The walk leaves the
        // dataset at its end, so a test that needs a current row must position it again.
        std::map<int, std::string> r;
        for (d.first(); !d.eof(); d.next())
            r[int(d.fieldByName("SEQUENCIAL_PEDIDO").asInteger())] = d.fieldByName(campo).asString();
        return r;
    }
    static std::vector<int> pedidos(db::Dataset& d) {
        // Keeps the dataset's order and its repeated orders, so it suits checks on sorting, which
        // the map from coluna() cannot show. An empty dataset gives an empty list.
        std::vector<int> r;
        for (d.first(); !d.eof(); d.next()) r.push_back(int(d.fieldByName("SEQUENCIAL_PEDIDO").asInteger()));
        return r;
    }

    // Declared before the dialog, so it is still alive whenever the dialog is destroyed.
    forms::testing::ScriptedUi ui;
    std::unique_ptr<TF_Romaneio_Detalhe_Pedido_Romaneio, DestroyWindow> dialog;
    // Starts at 0 for each test and is not reset by mostra(), so it adds up over several dialogs
    // in one test.
    int pesoAtualizado = 0;
};

}  // namespace loads::test
