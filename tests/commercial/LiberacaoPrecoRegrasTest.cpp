// The rules of price releases: discount, bands, table price, condition validity.
#include "commercial/LiberacaoPrecoRegras.h"
#include "tests/support/ErpDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace commercial;

namespace {

// The third member says what the limits measure: false compares them with the discount's
// percentage, true with its amount in money.
FaixaLiberacao pct(double a, double b) { return {a, b, false}; }
FaixaLiberacao vlr(double a, double b) { return {a, b, true}; }

// One row for aplicaFaixas. The prices are kept instead of a ready discount, so a row passes
// through calculaDesconto first; permite is the user's right to release outside the bands.
struct CasoFaixa {
    const char* nome;
    std::vector<FaixaLiberacao> faixas;
    bool permite;
    double anterior;
    double liberado;
    ResultadoFaixa resultado;
    std::string mensagem;
};

}  // namespace

// The result is an optional, filled only when the second price is below the first. An equal or
// higher price gives no discount at all, rather than a zero or negative one.
TEST(ReleaseDiscount, PercentageAndValueRoundedOnlyWhenThePriceDrops) {
    auto d = calculaDesconto(100.00, 90.00);
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->percentual, 10);
    EXPECT_DOUBLE_EQ(d->valor, 10.00);
    d = calculaDesconto(3.0, 2.0);
    ASSERT_TRUE(d);
    // 1 off 3 is 33.333... %, so the percentage is rounded to two decimals. The band limits are
    // compared with this rounded figure.
    EXPECT_DOUBLE_EQ(d->percentual, 33.33);
    EXPECT_FALSE(calculaDesconto(90, 90));
    EXPECT_FALSE(calculaDesconto(90, 95));
}

TEST(ReleaseBands, FirstHoldingBandDecidesElseTheRightOrTheLastBandsMessage) {
    const std::string de = "Usuário não tem permissão de liberação de preço de ";
    // Both ends of a band belong to it: 10 % is inside 5-10 and 50.00 inside 0-50. Outside the
    // bands, permite chooses between fora and recusado. A refusal quotes the last band's kind:
    // 765.50 off 2000 is 38.28 %, outside 0-1 % and above 50, and since the value band stands last
    // the text names the price 1.234,5000. With no bands there is no kind to quote, so the text is
    // a general one.
    const std::vector<CasoFaixa> casos{
        {"percentage band holds 10", {pct(5, 10)}, false, 100, 90, ResultadoFaixa::dentro, ""},
        {"value band holds 50.00 exactly", {vlr(0, 50)}, false, 150, 100, ResultadoFaixa::dentro, ""},
        {"gap between bands refused", {pct(0, 5), pct(12, 20)}, false, 100, 90, ResultadoFaixa::recusado, de + "10%"},
        {"fraction with the decimal comma", {pct(0, 5)}, false, 100, 87.5, ResultadoFaixa::recusado, de + "12,5%"},
        {"value band names the released price",
         {pct(0, 1), vlr(0, 50)},
         false,
         2000,
         1234.5,
         ResultadoFaixa::recusado,
         de + "R$ 1.234,5000"},
        {"below the first minimum is out of band", {pct(5, 10)}, true, 100, 97, ResultadoFaixa::fora, ""},
        {"no bands, no right",
         {},
         false,
         100,
         90,
         ResultadoFaixa::recusado,
         "Usuário não tem permissão para liberação de preço."},
        {"no bands with the right", {}, true, 100, 90, ResultadoFaixa::fora, ""},
    };
    for (const CasoFaixa& c : casos) {
        const auto d = calculaDesconto(c.anterior, c.liberado);
        // The discount is dereferenced just below, so a row whose price does not drop must stop
        // the test here. ASSERT leaves the whole test, and the rows after it are not run.
        ASSERT_TRUE(d) << c.nome;
        const DecisaoFaixa r = aplicaFaixas(c.faixas, c.permite, *d, c.liberado);
        EXPECT_EQ(r.resultado, c.resultado) << c.nome;
        EXPECT_EQ(r.mensagem, c.mensagem) << c.nome;
    }
}

TEST(ReleaseBands, WorksheetMergesTouchingBandsOfAKindAndKeepsGapsOutside) {
    // The input is deliberately out of order. The result has the value bands first, then the
    // percentage bands by rising minimum. The value bands 0-20 and 10-50 overlap and become 0-50,
    // and limits 0.01 apart count as touching because percentages carry two decimals.
    const auto m = mesclaFaixas({pct(8, 10), vlr(0, 20), pct(0, 5), pct(5.01, 6), vlr(10, 50)});
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].valor, true);
    EXPECT_DOUBLE_EQ(m[0].maximo, 50);
    EXPECT_DOUBLE_EQ(m[1].minimo, 0);
    EXPECT_DOUBLE_EQ(m[1].maximo, 6);  // 0-5 and 5.01-6 touch
    // Merging across this gap would widen the user's rights: a discount of 7 % would pass although
    // neither band grants it.
    EXPECT_DOUBLE_EQ(m[2].minimo, 8);  // 6-8 is a gap

    // A value range 0-50 and a percentage range 5-10: the percentage range is
    // last and decides.
    const auto faixas = mesclaFaixas({vlr(0, 50), pct(5, 10)});
    // 30 off 1000 lies inside the value range 0-50, yet its 3 % misses 5-10, so the right makes it
    // fora, not dentro.
    EXPECT_EQ(aplicaFaixasPlanilha(faixas, true, *calculaDesconto(1000, 970), 970).resultado, ResultadoFaixa::fora);
    // The reverse case: 60 off 750 exceeds the value range, but 8 % lies inside 5-10, and that is
    // enough.
    EXPECT_EQ(aplicaFaixasPlanilha(faixas, false, *calculaDesconto(750, 690), 690).resultado, ResultadoFaixa::dentro);
    const auto recusa = aplicaFaixasPlanilha(faixas, false, *calculaDesconto(1000, 970), 970);
    EXPECT_EQ(recusa.mensagem, "Usuário não tem permissão de liberação de preço de 3%");
    // A discount in the gap between two percentage bands stays outside.
    EXPECT_EQ(
        aplicaFaixasPlanilha(mesclaFaixas({pct(0, 5), pct(8, 10)}), true, *calculaDesconto(100, 93), 93).resultado,
        ResultadoFaixa::fora);
}

// The release price has to agree with what the database computes, so a half moves away from zero
// on both sides: 0.5025 gives 0.503 and -0.5025 gives -0.503.
TEST(ReleaseRounding, HalvesAwayFromZeroAsTheDatabase) {
    EXPECT_DOUBLE_EQ(arredondaComoBanco(0.5025, 3), 0.503);
    EXPECT_DOUBLE_EQ(arredondaComoBanco(-0.5025, 3), -0.503);
    // As a double, 2.675 is stored slightly below the half, so plain binary rounding would give
    // 2.67. The expected 2.68 needs the decimal value to be respected.
    EXPECT_DOUBLE_EQ(arredondaComoBanco(2.675, 2), 2.68);
    // Rounding halves to the even neighbour would give 12 here.
    EXPECT_DOUBLE_EQ(arredondaComoBanco(12.5, 0), 13);
}

class ReleaseTables : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        // The base class is set up first because exec below works on the inherited session.
        ErpDatabase::SetUp();
        // Table 1 ("CA") has terms for condition 7 only: 5 % added, 2 % off, three decimals. Its
        // item allows a 50 % discount, which must stay unused because the table has no quantity
        // variation. Table 2 ("CO") varies by quantity, and its item price belongs to condition 7.
        // Table 3 ("UN") gets no item price. Client 1 is in situation 1, which admits conditions 7
        // and 8, while 9 belongs to situation 2.
        for (
            const char* sql : {
                "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, "
                "VARIACAO_UNIDADE_VENDIDA) VALUES (1, 10, 'CA', 'CA', 0)",
                "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, "
                "VARIACAO_UNIDADE_VENDIDA) VALUES (2, 20, 'CO', 'CO', 1)",
                "INSERT INTO ORVEX_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO) "
                "VALUES (3, 30, 'UN', 'UN')",
                "INSERT INTO ORVEX_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
                "ACRESCIMO, LIMITE_DESCONTO, PRECISAO) VALUES (1, 7, 5, 2, 3)",
                "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
                "PRECO, PRECO_CUSTO, PERMITE_DESCONTO, DESCONTO, VENDA_LIBERADA) VALUES (1, 1, 100, 10.05, 6, 1, 50, "
                "1)",
                "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
                "SEQUENCIAL_CONDICAO_PAGAMENTO, PRECO, PERMITE_DESCONTO, DESCONTO, FAIXA1, FAIXA2, FAIXA3, "
                "VLR_DESCONTO_FAIXA, VLR_DESCONTO_FAIXA2, VLR_DESCONTO_FAIXA3) "
                "VALUES (2, 2, 100, 7, 8, 1, 10, 100, 500, 1000, 3, 2, 1)",
                "INSERT INTO ORVEX_FIN.CLIENTE (CODIGO_CLIENTE, SEQUENCIAL_SITUACAO_CLIENTE) VALUES (1, 1)",
                "INSERT INTO ORVEX_FIN.CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO) "
                "VALUES (1, 7)",
                "INSERT INTO ORVEX_FIN.CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO) "
                "VALUES (1, 8)",
                "INSERT INTO ORVEX_FIN.CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO) "
                "VALUES (2, 9)",
            })
            exec(sql);
    }
    db::ResultSet exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return session->execute(sql, none);
    }
};

TEST_F(ReleaseTables, TablePriceWithTheConditionsTermsAndQuantityBands) {
    // Without quantity variation the plain price, no table discount:
    // 10.05 + ROUND(0.5025, 3) - ROUND(0.201, 3) = 10.352.
    auto p = precoTabelaLiberacao(1, 100, 7, 0);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->preco, 10.352, 1e-9);
    EXPECT_DOUBLE_EQ(p->custo, 6);
    EXPECT_EQ(p->vendaLiberada, 1);
    // No terms for the condition: the plain price.
    EXPECT_NEAR(precoTabelaLiberacao(1, 100, 8, 0)->preco, 10.05, 1e-9);
    // With variation: 8 less 10 % plus the band's amount; band 3 takes every
    // quantity above band 2 (FAIXA4 is NULL).
    const std::vector<std::pair<double, double>> bandas{{0, 10.2}, {100, 10.2}, {100.5, 9.2}, {500, 9.2}, {9999, 8.2}};
    // The item price 8 less 10 % is 7.20; the bands add 3, 2 or 1, giving 10.20, 9.20 and 8.20. A
    // limit belongs to its own band: 100 still adds 3, while 100.5 already adds 2. The last row,
    // 9999, is far beyond FAIXA3 = 1000 and still adds 1.
    for (const auto& [q, esperado] : bandas)
        EXPECT_NEAR(precoTabelaLiberacao(2, 100, 7, q)->preco, esperado, 1e-9) << q;
    // Table 3 has no item price for the product, so the answer is an empty optional and not a
    // price of zero.
    EXPECT_FALSE(precoTabelaLiberacao(3, 100, 7, 0));
    // The database function gives the same price for no particular quantity.
    EXPECT_NEAR(std::get<double>(onlyValue(exec("SELECT ORVEX_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(1, 100, 1, 1, 7, "
                                                "SYSDATE, NULL, NULL) FROM DUAL"),
                                           "PRECO_MINIMO")),
                10.352, 1e-9);
    // Checks the database's own rounding on the same half that arredondaComoBanco is tested with,
    // so the two cannot drift apart unnoticed.
    EXPECT_NEAR(std::get<double>(onlyValue(exec("SELECT ROUND(0.5025, 3) FROM DUAL"), "ROUND")), 0.503, 1e-12);
}

TEST_F(ReleaseTables, ConditionValidityPerTableKind) {
    // This item price is for product 101, not 100. condicaoValida receives no product, so one item
    // price of the condition anywhere in a "CO" table makes it valid.
    exec(
        "INSERT INTO ORVEX_VEN.ITEM_PRECO (SEQUENCIAL_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
        "SEQUENCIAL_CONDICAO_PAGAMENTO, PRECO) VALUES (3, 2, 101, 8, 1)");
    struct Caso {
        double condicao, tabela;
        bool valida;
    };
    // Two tests have to hold: the client's situation admits the condition, and the table's kind
    // accepts it. Condition 8 passes the first for client 1 and then fails on table 1 but passes
    // on tables 2 and 3. A "UN" table names no conditions, so only the situation can refuse 9
    // there.
    const std::vector<Caso> casos{
        {7, 1, true},  // "CA" listing the condition
        {8, 1, false},  // "CA" not listing it
        {8, 2, true},  // "CO" with an item price of it
        {7, 2, true},   {11, 2, false},  // "CO" without
        {11, 1, false}, {8, 3, true},  // "UN"
        {9, 3, false},  // not a condition of the client's situation
    };
    for (const Caso& c : casos)
        EXPECT_EQ(condicaoValida(c.condicao, 1, c.tabela), c.valida) << c.condicao << " / " << c.tabela;
}
