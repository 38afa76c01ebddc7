// The demo database is made in one transaction: all of it or nothing.
#include "erp/demo/DemoData.h"

#include "platform/db/Convert.h"
#include "tests/erp/ErpDatabase.h"

#include <gtest/gtest.h>

namespace erp::test {
namespace {

TEST(DemoData, CreationFailingMidwayLeavesNothingBehind) {
    erp::registerPackages();
    auto session = oracle::openOwner(":memory:");
    // The second demo user is taken already: creation fails after the
    // schemas, the role and the first user were made.
    const std::string taken = erp::demo::demoUsers().at(1);
    oracle::createUser(*session, taken, "someone-else");

    EXPECT_THROW(erp::demo::createDemoDatabase(*session, "role-secret", "user-secret"), db::DatabaseError);

    EXPECT_FALSE(session->inTransaction());
    std::vector<db::BoundParam> none;
    EXPECT_THROW(session->execute("SELECT COUNT(*) FROM ORVEX_FIS.EMPRESA", none), db::DatabaseError)
        << "a demo table was left behind";
    // Names already in use would be refused (ORA-01920).
    EXPECT_NO_THROW(oracle::createRole(*session, "ORVEX_USER", "role-secret")) << "the demo role was left behind";
    EXPECT_NO_THROW(oracle::createUser(*session, erp::demo::demoUsers().at(0), "user-secret"))
        << "the first demo user was left behind";
}

TEST(DemoData, FirstCompanyHasItsLogoAsPng) {
    erp::registerPackages();
    auto session = oracle::openOwner(":memory:");
    erp::demo::createDemoDatabase(*session, "role-secret", "user-secret");
    std::vector<db::BoundParam> none;
    const db::ResultSet rows =
        session->execute("SELECT CODIGO_EMPRESA, LOGOTIPO FROM ORVEX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA", none);
    ASSERT_EQ(rows.rows.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<db::Blob>(rows.rows[0][1]));
    const std::string& png = std::get<db::Blob>(rows.rows[0][1]).bytes;
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const auto word = [&](std::size_t at) {
        return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
               (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(word(16), 240u);  // width and height of the header chunk
    EXPECT_EQ(word(20), 80u);
    EXPECT_TRUE(db::isNull(rows.rows[1][1]));  // the second company has none
}

// What the forms check of a customer and an order holds for every demo row:
// the postal code has its row, its city and the city's IBGE code, and an
// order carries a customer entity code.
TEST(DemoData, CustomersAndOrdersPassTheHeaderLookups) {
    erp::registerPackages();
    auto session = oracle::openOwner(":memory:");
    erp::demo::createDemoDatabase(*session, "role-secret", "user-secret");
    std::vector<db::BoundParam> none;
    const auto faltando = [&](const std::string& sql) {
        std::string lista;
        for (const auto& linha : session->execute(sql, none).rows) lista += db::toText(linha[0]) + " ";
        return lista;
    };
    const std::string cidadeDoCep =
        " NOT EXISTS (SELECT 1 FROM ORVEX_FIN.CEP CE JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = CE.CODIGO_CIDADE"
        " WHERE CE.CEP = X.CEP AND CI.CODIGO_MUNICIPIO_IBGE IS NOT NULL)";
    EXPECT_EQ(faltando("SELECT X.CODIGO_CLIENTE FROM ORVEX_FIN.CLIENTE X WHERE" + cidadeDoCep), "");
    EXPECT_EQ(faltando("SELECT X.CODIGO_ENTIDADE FROM ORVEX_VEN.ENTIDADE X WHERE EXISTS (SELECT 1 FROM"
                       " ORVEX_FIN.CLIENTE C WHERE C.ID_ENTIDADE = X.ID_ENTIDADE) AND" +
                       cidadeDoCep),
              "");
    EXPECT_EQ(faltando("SELECT X.SEQUENCIAL_LOCAL_ENTREGA FROM ORVEX_FIN.LOCAL_ENTREGA X WHERE" + cidadeDoCep), "");
    EXPECT_EQ(faltando("SELECT P.SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO P WHERE P.CODIGO_CLIENTE IS NOT NULL"
                       " AND P.CODIGO_ENTIDADE_CLIENTE IS NULL"),
              "");
}

// The order value of the stand-in is the one the load assembly list shows:
// unit items of products weighed in kilos priced by their net weight.
TEST(DemoData, OrderValueIsTheAssemblyListsValue) {
    erp::registerPackages();
    auto session = oracle::openOwner(":memory:");
    erp::demo::createDemoDatabase(*session, "role-secret", "user-secret");
    std::vector<db::BoundParam> none;
    const auto valor = session->execute("SELECT ORVEX_VEN.VALOR_PEDIDO(2026) FROM DUAL", none).rows.at(0).at(0);
    EXPECT_DOUBLE_EQ(db::toFloatOrZero(valor), 128677.80);
}

}  // namespace
}  // namespace erp::test
