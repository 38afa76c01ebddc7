/*
 * Checks the order list's search in two layers. The first tests call the functions that turn the
 * user's choices of period, situations, field and operator into dates, SQL fragments and a value
 * to bind, without a database. The PedidoSqlLista tests insert orders and items, run the whole
 * list query and compare its computed columns, looked up by order number. They start from the rows
 * of SetUp and adjust rights by updating the single employee row, so within a test the order of
 * updates and queries matters.
 */
#include "orders/PedidoSql.h"

#include "tests/support/ErpDatabase.h"

#include "platform/db/Query.h"

#include <QDate>

#include <map>
#include <stdexcept>

namespace {

using orders::MontaCondicaoPesquisa;
using orders::PeriodoPesquisa;

// Whole days since 30 December 1899, so a result is midnight and compares exactly: 14 and 17
// December 2026 are 3.0 apart.
db::DateTime dia(int y, int m, int d) { return db::DateTime{double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)))}; }

// ---- Period, situation and search-field rules

TEST(PedidoSqlPeriodo, TableOfPeriods) {
    const db::DateTime segunda = dia(2026, 12, 14);  // a Monday
    const db::DateTime quinta = dia(2026, 12, 17);
    // Index 0 is today, 1 yesterday, 2 this week from Monday, 3 the full week before, 4 this month
    // up to today, 5 the full month before and 6 the dates the user typed. The edges are a Monday,
    // where index 2 shrinks to one day, and January, where index 5 must step back into the
    // previous year.
    struct Caso {
        int indice;
        db::DateTime hoje;
        db::DateTime data;
        db::DateTime dataFinal;
    } casos[] = {
        {0, quinta, quinta, quinta},
        {1, quinta, dia(2026, 12, 16), dia(2026, 12, 16)},
        {2, quinta, segunda, quinta},
        {2, segunda, segunda, segunda},
        {3, segunda, dia(2026, 12, 7), dia(2026, 12, 13)},  // previous Monday to yesterday
        {3, quinta, dia(2026, 12, 7), dia(2026, 12, 13)},
        {4, quinta, dia(2026, 12, 1), quinta},
        {5, quinta, dia(2026, 11, 1), dia(2026, 11, 30)},
        {5, dia(2026, 1, 10), dia(2025, 12, 1), dia(2025, 12, 31)},
        {6, quinta, dia(2026, 3, 1), dia(2026, 3, 5)},
    };
    for (const auto& c : casos) {
        // The typed dates carry times, 18:00 and 04:48, while index 6 expects whole days, so the
        // time must be cut off. They are passed for the other indexes too, whose results must not
        // be touched by them.
        const auto p = PeriodoPesquisa(c.indice, c.hoje, db::DateTime{dia(2026, 3, 1).days + 0.75},
                                       db::DateTime{dia(2026, 3, 5).days + 0.2});
        EXPECT_EQ(p.data, c.data) << c.indice;
        EXPECT_EQ(p.dataFinal, c.dataFinal) << c.indice;
    }
}

// A filter naming each situation would exclude nothing, so a full set of ticks gives the same
// empty text as no tick. The position of a flag selects its name: the second one is 'Pendente'.
TEST(PedidoSqlSituacao, OneToSevenBoxesNarrowNoneOrAllDoNot) {
    EXPECT_EQ(orders::FiltroSituacao({}), "");
    EXPECT_EQ(orders::FiltroSituacao({true, true, true, true, true, true, true, true}), "");
    EXPECT_EQ(orders::FiltroSituacao({false, true, false, false, false, false, false, false}),
              " AND SITUACAO_PED IN ('Pendente') ");
    // The names come out in box order, and the fragment brings its own " AND " and blanks so that
    // it can be put straight into the query. They must match the texts of SITUACAO_PED, accents
    // included.
    EXPECT_EQ(orders::FiltroSituacao({true, true, true, true, true, true, true, false}),
              " AND SITUACAO_PED IN ('Incompleto', 'Pendente', 'Expedido', 'Em Expedição', 'Aprovado', "
              "'Cancelado', 'Faturado') ");
}

TEST(PedidoSqlPesquisa, OperatorAndMarkerPerField) {
    // The marker is the comment in the query where the condition belongs. Operators 0, 1 and 2
    // become LIKE with the wildcard on both sides, after or before the text; 3 to 8 are =, <, <=,
    // >, >= and <>. A numeric field under LIKE binds text, so customer "20" with operator 1 gives
    // "20%", while a comparison binds a number. Field 5 keeps just the digits: "E-12 " gives 12.
    struct Caso {
        int campo;
        int operador;
        const char* texto;
        const char* marcador;
        const char* condicao;
        db::Value valor;
    } casos[] = {
        {0, 3, " 2001 ", "/*FILTRO_PEDIDO*/", " AND PEDIDO.NUMERO_PEDIDO = :PESQUISA ", std::string("2001")},
        {0, 0, "20", "/*FILTRO_PEDIDO*/", " AND PEDIDO.NUMERO_PEDIDO LIKE :PESQUISA ", std::string("%20%")},
        {1, 4, "3", "/*FILTRO*/", " AND SEQUENCIAL_CATEGORIA_PEDIDO < :PESQUISA ", 3.0},
        {2, 3, "7", "/*FILTRO_ROMANEIO*/", " AND ROMANEIO.SEQUENCIAL_ROMANEIO = :PESQUISA ", 7.0},
        {3, 1, "20", "/*FILTRO*/", " AND CODIGO_CLIENTE LIKE :PESQUISA ", std::string("20%")},
        {4, 2, "0001-90", "/*FILTRO*/", " AND CGC_CLIENTE LIKE :PESQUISA ", std::string("%0001-90")},
        {4, 8, "123", "/*FILTRO*/", " AND CGC_CLIENTE <> :PESQUISA ", std::string("123")},
        {5, 3, "E-12 ", "/*FILTRO*/", " AND CODIGO_EQUIPE_VENDA = :PESQUISA ", 12.0},
        {6, 7, "5", "/*FILTRO*/", " AND SEQUENCIAL_REGIAO_VENDA >= :PESQUISA ", 5.0},
        {6, 5, "5", "/*FILTRO*/", " AND SEQUENCIAL_REGIAO_VENDA <= :PESQUISA ", 5.0},
        {6, 6, "5", "/*FILTRO*/", " AND SEQUENCIAL_REGIAO_VENDA > :PESQUISA ", 5.0},
    };
    for (const auto& c : casos) {
        auto r = MontaCondicaoPesquisa(c.campo, c.operador, c.texto);
        // Stops the test on a missing condition, before the lines below dereference it.
        ASSERT_TRUE(r) << c.campo;
        EXPECT_EQ(r->marcador, c.marcador);
        EXPECT_EQ(r->condicao, c.condicao);
        // Compares type as well as content: the text "3" would not equal the number 3.0.
        EXPECT_EQ(r->valor, c.valor) << c.campo << " " << c.texto;
    }
    // Blank text means no search, which is an empty result and not an error.
    EXPECT_FALSE(MontaCondicaoPesquisa(3, 3, "   "));
    EXPECT_FALSE(MontaCondicaoPesquisa(5, 3, "abc"));  // no digits: no condition
}

// The text must never reach the SQL: it is refused with an exception whose message quotes the
// field's label, so the user can tell which entry to correct. FAIL covers the case where the call
// returns normally.
TEST(PedidoSqlPesquisa, NonNumericTextOnNumericFieldNamesTheField) {
    try {
        MontaCondicaoPesquisa(3, 3, "abc' OR 1=1 --");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"Cliente\""), std::string::npos) << e.what();
    }
    // Well formed as a number but beyond the range of a double (about 1.8e308), so it must be
    // refused and not turn into infinity.
    EXPECT_THROW(MontaCondicaoPesquisa(2, 3, "1e999"), std::invalid_argument);
}

// Fields 0 and 2 look up an order number or a romaneio number, where a period or situation filter
// could hide the very order asked for. With blank text there is no such lookup, so the filters
// stay in force.
TEST(PedidoSqlPesquisa, FieldsZeroAndTwoSkipPeriodAndSituations) {
    EXPECT_TRUE(orders::IgnoraPeriodoESituacao(0, "12"));
    EXPECT_TRUE(orders::IgnoraPeriodoESituacao(2, "12"));
    EXPECT_FALSE(orders::IgnoraPeriodoESituacao(0, "  "));
    for (int campo : {1, 3, 4, 5, 6}) EXPECT_FALSE(orders::IgnoraPeriodoESituacao(campo, "12"));
}

}  // namespace

namespace {

// ---- The list query on a small fixture (user ORVEX, company 1)

class PedidoSqlLista : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        // Entity 900 is what WhoSeesWhichOrders later gives an agent to make that agent the user's
        // own. The flags start with viewing and price release allowed.
        exec(
            "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_PEDIDOS,"
            " VISUALIZA_PEDIDOS_USUARIO, PERMITE_LIBERAR_PRECO_VENDA, ID_ENTIDADE) VALUES (1, 'ORVEX', 1, 0, 1, 900)");
        exec("INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, CORTE_AUTOMATICO_PEDIDO) VALUES (1, 0)");
        exec(
            "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, NOME_FANTAZIA, RAZAO_SOCIAL, TIPO_PESSOA)"
            " VALUES (10, 'Mercado Bom', 'Mercado Bom Ltda', 'J')");
        // The three products tell the weight rules apart. Product 1 has a net weight of 2.0 and a
        // stock average of 2.5, so a result shows which was used; product 2 has a net weight
        // alone, and product 3 has neither.
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
            "PESO_LIQUIDO,"
            " PESO_MEDIO_ESTOQUE) VALUES (1, 1, 'FRANGO', 'KG', 2.0, 2.5)");
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
            "PESO_LIQUIDO)"
            " VALUES (2, 2, 'CAIXA', 'CX', 3.0)");
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA) "
            "VALUES (3, 3, 'SEM PESO', "
            "'KG')");
        // Key and code of a team differ (5 and 12, 6 and 13), so a join on the wrong one would not
        // find the team.
        exec(
            "INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (5, 12, "
            "'Sul')");
        exec(
            "INSERT INTO ORVEX_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (6, 13, "
            "'Norte')");
    }

    void exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        session->execute(sql, none);
    }
    // An order of company 1 emitted on 2026-12-17 (region 1, customer 10).
    void pedido(int seq, const std::string& extraCols = "", const std::string& extraVals = "") {
        // Typed by 'OUTRO', so the user does not see it as the typist. Region, customer and typist
        // are already in the column list and can't be repeated in `extraCols`; a test changes them
        // with an UPDATE afterwards. Both extra strings begin with a comma.
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE,"
            " SEQUENCIAL_REGIAO_VENDA, DATA_EMISSAO, USUARIO_DIGITACAO" +
            extraCols + ") VALUES (" + std::to_string(seq) + ", '" + std::to_string(seq) +
            "', 1, 10, 1, TO_DATE('17/12/2026', 'DD/MM/YYYY'), 'OUTRO'" + extraVals + ")");
    }
    void item(int seq, int pedido, int produto, const char* unidade, double qtd, double preco,
              const std::string& extraCols = "", const std::string& extraVals = "") {
        // std::to_string writes six decimals, so 1.333 becomes 1.333000 and a finer price would be
        // rounded. Unit 'U' sells by piece and 'P' by weight, which decides how value and weight
        // are worked out.
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA, QUANTIDADE, VALOR_UNITARIO" +
            extraCols + ") VALUES (" + std::to_string(seq) + ", " + std::to_string(pedido) + ", " +
            std::to_string(produto) + ", '" + unidade + "', " + std::to_string(qtd) + ", " + std::to_string(preco) +
            extraVals + ")");
    }

    // The listed orders by number, each a map of column to value.
    std::map<std::string, std::map<std::string, db::Value>> lista(int consulta = 0, int aguardando = 0) {
        // Region 0 and team 0 mean no narrowing, and the period is the single day on which pedido
        // emits its orders.
        std::vector<db::BoundParam> p{{"CODIGO_EMPRESA", 1.0},
                                      {"CONSULTA", double(consulta)},
                                      {"REGIAO_VENDA", 0.0},
                                      {"CODIGO_EQUIPE_VENDA", 0.0},
                                      {"DATA", dia(2026, 12, 17)},
                                      {"DATA_FINAL", dia(2026, 12, 17)},
                                      {"SOMENTE_AGUARDANDO_LIBERACAO", double(aguardando)}};
        auto rs = session->execute(orders::SqlListaPedidos(), p);
        std::map<std::string, std::map<std::string, db::Value>> r;
        for (const auto& row : rs.rows) {
            std::map<std::string, db::Value> m;
            for (std::size_t i = 0; i < rs.columns.size(); ++i) m[rs.columns[i].name] = row[i];
            // The map sorts by the number as text, which the string of visible orders in
            // WhoSeesWhichOrders relies on.
            r[std::get<std::string>(m["NUMERO_PEDIDO"])] = m;
        }
        return r;
    }
    static std::string texto(const db::Value& v) { return db::isNull(v) ? "" : std::get<std::string>(v); }
    // Null or text gives -1, so a check against 0 also proves that the column is not null.
    static double numero(const db::Value& v) {
        if (auto i = std::get_if<std::int64_t>(&v)) return double(*i);
        if (auto d = std::get_if<double>(&v)) return *d;
        return -1;
    }
};

TEST_F(PedidoSqlLista, SituationFirstMatchAndCondition) {
    // Orders 1 and 5 share the same situation and closed flag and differ by an item: without one,
    // "Incompleto" wins over "Pendente".
    pedido(1, ", SITUACAO, FECHADO", ", 'E', 1");  // no items
    pedido(2, ", SITUACAO, FECHADO", ", 'C', 1");
    item(21, 2, 2, "U", 1, 10);
    exec(
        "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO_NFE)"
        " VALUES (1, 2, 555, 'I')");
    // A second invoice of the same order: the order is still listed once.
    exec(
        "INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO_NFE)"
        " VALUES (2, 2, 556, 'C')");
    pedido(3, ", SITUACAO, FECHADO, DESCONTO_ESPECIAL", ", 'F', 1, 100");
    item(31, 3, 2, "U", 1, 10);
    exec("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (77, 1)");
    // The romaneio sets the condition to EXPEDIDO while the situation stays "Aprovado". Order 6 is
    // the reverse: its item is shipped, so the situation is "Expedido", but without a romaneio the
    // condition stays ABERTO.
    pedido(4, ", SITUACAO, FECHADO, SEQUENCIAL_ROMANEIO", ", 'A', 1, 77");
    item(41, 4, 2, "U", 1, 10);
    pedido(5, ", SITUACAO, FECHADO", ", 'E', 1");
    item(51, 5, 2, "U", 1, 10);
    pedido(6, ", SITUACAO, FECHADO", ", 'A', 1");
    item(61, 6, 2, "U", 2, 10, ", EXPEDIDO, QUANTIDADE_EXPEDIDO", ", 1, 2");
    // One item of two is shipped, which separates "Em Expedição" from the "Expedido" of order 6.
    pedido(7, ", SITUACAO, FECHADO", ", 'A', 1");
    item(71, 7, 2, "U", 2, 10, ", EXPEDIDO, QUANTIDADE_EXPEDIDO", ", 1, 2");
    item(72, 7, 2, "U", 2, 10);

    auto l = lista();
    // Checked first because l[...] below would create an empty entry for an order that was not
    // listed.
    ASSERT_EQ(l.size(), 7u);
    struct Caso {
        const char* numero;
        const char* situacaoPed;
        const char* situacaoPedido;
        const char* condicao;
    } casos[] = {
        {"1", "Incompleto", "E", "ABERTO"},   {"2", "Cancelado", "CA", "CANCELADO"}, {"3", "Faturado", "C", "FATURADO"},
        {"4", "Aprovado", "C", "EXPEDIDO"},   {"5", "Pendente", "C", "ABERTO"},      {"6", "Expedido", "C", "ABERTO"},
        {"7", "Em Expedição", "C", "ABERTO"},
    };
    for (const auto& c : casos) {
        auto& r = l[c.numero];
        EXPECT_EQ(texto(r["SITUACAO_PED"]), c.situacaoPed) << c.numero;
        EXPECT_EQ(texto(r["SITUACAO_PEDIDO"]), c.situacaoPedido) << c.numero;
        EXPECT_EQ(texto(r["CONDICAO_PEDIDO"]), c.condicao) << c.numero;
    }
    // An order without items must yield zeros, not nulls.
    EXPECT_EQ(numero(l["1"]["VALOR_TOTAL"]), 0);
    EXPECT_EQ(numero(l["1"]["PESO"]), 0);
    EXPECT_EQ(numero(l["1"]["QUANTIA_ITENS"]), 0);
    EXPECT_EQ(texto(l["2"]["SITUACAO_NF"]), "Cancelada");  // the latest invoice
    // 2 is the key of the later invoice, not its number 556.
    EXPECT_EQ(numero(l["2"]["NOTA_SAIDA"]), 2);
    // A total over the whole list, repeated on the row of each order, so the empty order 1 shows
    // it too.
    EXPECT_EQ(numero(l["1"]["TOTAL_PEDIDO"]), 7);
}

TEST_F(PedidoSqlLista, ValueAndWeightInBothBranches) {
    // Region branch: "KG" unit item weighed with the average stock weight, rounded per item.
    pedido(1, ", SITUACAO, FECHADO", ", 'E', 1");
    item(11, 1, 1, "U", 3, 1.333);  // 3 x 2.5 x 1.333 = 9.9975 -> 10.00
    item(12, 1, 1, "U", 3, 1.333);
    item(13, 1, 2, "P", 4, 2.5);  // weight item of a "CX" product: 10
    // Team branch: net weight, unrounded.
    exec(
        "INSERT INTO ORVEX_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME, VISUALIZA_PEDIDO_EQUIPE)"
        " VALUES (5, 'ORVEX', 1)");
    // The team column moves the order into the team branch, and the right granted just above lets
    // the user see it although 'OUTRO' typed it.
    pedido(2, ", SITUACAO, FECHADO, ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA", ", 'E', 1, 5, 12");
    item(21, 2, 1, "U", 3, 1.333);  // 3 x 2.0 x 1.333 = 7.998
    item(22, 2, 1, "U", 3, 1.333);

    auto l = lista();
    ASSERT_EQ(l.size(), 2u);
    // 10.00 + 10.00 + 10. Rounding the sum instead of each item would start from 29.995.
    EXPECT_DOUBLE_EQ(numero(l["1"]["VALOR_TOTAL"]), 30.0);
    // The unit items weigh 3 x 2.5 each and the weight item counts its quantity of 4: 19 in total.
    EXPECT_DOUBLE_EQ(numero(l["1"]["PESO"]), 3 * 2.5 * 2 + 4);
    EXPECT_NEAR(numero(l["2"]["VALOR_TOTAL"]), 15.996, 1e-9);
    EXPECT_EQ(texto(l["2"]["DESCRICAO_EQUIPE_VENDA"]), "Sul");
    // 30 from the region branch plus 15.996 from the team branch: the grand total spans both and
    // can be read from either row.
    EXPECT_NEAR(numero(l["1"]["VALOR_TOTAL_GERAL"]), 45.996, 1e-9);
}

TEST_F(PedidoSqlLista, MinimumInstalmentAndMixRemainder) {
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, VALIDA_MINIMO_PARCELAS,"
        " VALOR_MINIMO_PARCELA) VALUES (1, 'Boleto', 1, 1234.5)");
    exec(
        "INSERT INTO ORVEX_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, VALIDA_MINIMO_PARCELAS)"
        " VALUES (2, 'Dinheiro', 0)");
    pedido(1, ", ID_ESPECIE_COBRANCA, QUANTIDADE_PREVISTA", ", 1, 100");
    item(11, 1, 3, "P", 10, 1);  // weight item of a product without weights: counts 0
    item(12, 1, 2, "U", 4, 1);  // unit item: counts its quantity
    pedido(2, ", ID_ESPECIE_COBRANCA", ", 2");
    auto l = lista();
    // 1234.5 is shown in Brazilian format, with a point for thousands and two decimals after a
    // comma. A kind that does not validate the minimum shows a text instead of an amount.
    EXPECT_EQ(texto(l["1"]["DESCR_VALOR_MIN_PARCELA"]), "1.234,50");
    EXPECT_EQ(texto(l["2"]["DESCR_VALOR_MIN_PARCELA"]), "Não há");
    // 100 planned less the 4 units of item 12. Item 11 takes nothing off, as its 10 are weight
    // with no product weight to convert them by.
    EXPECT_DOUBLE_EQ(numero(l["1"]["RESTANTE_MIX_PRODUTO"]), 96.0);
}

TEST_F(PedidoSqlLista, WhoSeesWhichOrders) {
    // Agent 8 shares entity 900 with the employee of SetUp; that link makes order 3 one of the
    // user's own.
    exec("INSERT INTO ORVEX_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (8, 900)");
    exec("INSERT INTO ORVEX_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (2, 'ORVEX')");
    exec(
        "INSERT INTO ORVEX_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME, VISUALIZA_PEDIDO_EQUIPE)"
        " VALUES (5, 'ORVEX', 0)");
    pedido(1);  // region 1, typed by the user (below)
    pedido(2);  // region 2, one of the user's
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_REGIAO_VENDA = 2 WHERE SEQUENCIAL_PEDIDO = 2");
    pedido(3, ", CODIGO_REPRESENTANTE", ", 8");  // the user's own agent
    pedido(4, ", ID_EQUIPE_VENDA", ", 5");  // team member, typed by another
    exec("UPDATE ORVEX_VEN.PEDIDO SET USUARIO_DIGITACAO = 'ORVEX' WHERE SEQUENCIAL_PEDIDO = 1");
    pedido(5, ", ID_EQUIPE_VENDA", ", 6");  // a team the user is not in: never seen
    pedido(6);  // export order
    exec("INSERT INTO ORVEX_VEN.CONTAINER (ID_CONTAINER, SEQUENCIAL_PEDIDO) VALUES (1, 6)");
    // Written out because this order has neither customer nor region, both of which pedido fills
    // in.
    exec(
        "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, USUARIO_DIGITACAO,"
        " ID_EQUIPE_VENDA) VALUES (7, '7', 1, 'ORVEX', 5)");  // team order typed by the user

    auto numeros = [&](int consulta) {
        std::string s;
        for (auto& [n, r] : lista(consulta)) s += n;
        return s;
    };
    // The first case hides 4 (a colleague's team order, no team right), 5 and 6. Consultation mode
    // 1 adds the export order 6. Without the general right, 2 remains through the user's region
    // and 7 as his own team order. Limited to his own orders, he loses 2, typed by another, but
    // keeps 3 through his agent.
    struct Caso {
        const char* ajuste;
        int consulta;
        const char* vistos;
    } casos[] = {
        {"VISUALIZAR_PEDIDOS = 1, VISUALIZA_PEDIDOS_USUARIO = 0", 0, "1237"},
        {"VISUALIZAR_PEDIDOS = 1, VISUALIZA_PEDIDOS_USUARIO = 0", 1, "12367"},
        {"VISUALIZAR_PEDIDOS = 0, VISUALIZA_PEDIDOS_USUARIO = 0", 0, "27"},
        {"VISUALIZAR_PEDIDOS = 1, VISUALIZA_PEDIDOS_USUARIO = 1", 0, "137"},
    };
    for (const auto& c : casos) {
        // The update stays in force for the next case, so each case sets both columns.
        exec(std::string("UPDATE ORVEX_RH.FUNCIONARIO SET ") + c.ajuste);
        EXPECT_EQ(numeros(c.consulta), c.vistos) << c.ajuste;
    }
    // The team right brings in order 4, typed by a colleague. The update after it is needed
    // because the last case left the user limited to his own orders.
    exec("UPDATE ORVEX_VEN.EQUIPE_VENDA_USUARIO SET VISUALIZA_PEDIDO_EQUIPE = 1");
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 1, VISUALIZA_PEDIDOS_USUARIO = 0");
    EXPECT_EQ(numeros(0), "12347");
    // Without an employee row nothing is listed, not even the orders the user typed himself or
    // those of consultation mode.
    exec("DELETE FROM ORVEX_RH.FUNCIONARIO");
    EXPECT_EQ(numeros(1), "");
}

TEST_F(PedidoSqlLista, AwaitingReleaseNeedsTheRight) {
    pedido(1);
    item(11, 1, 2, "U", 1, 10);
    // A log row with LIBERACAO 0 makes order 1 await release. Order 2 has no log row, so the
    // filter leaves it out.
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PEDIDO_LOG (ID_ITEM_PEDIDO_LOG, SEQUENCIAL_ITEM_PEDIDO, LIBERACAO)"
        " VALUES (1, 11, 0)");
    pedido(2);
    item(21, 2, 2, "U", 1, 10);
    EXPECT_EQ(lista(0, 1).size(), 1u);
    EXPECT_EQ(lista(0, 0).size(), 2u);
    // The same filter now finds nothing: order 1 still waits, but the user may no longer release
    // prices.
    exec("UPDATE ORVEX_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 0");
    EXPECT_EQ(lista(0, 1).size(), 0u);
}

}  // namespace
