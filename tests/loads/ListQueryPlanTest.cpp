// The list statements of the order and load windows find their orders, items
// and loads through indexes: none reads the whole of PEDIDO, ITEM_PEDIDO or
// ROMANEIO, whatever the period asked.
#include "tests/erp/ErpDatabase.h"

#include "loads/U_Adiciona_Pedido_RomaneioSql.h"
#include "loads/U_Romaneio_PlanejamentoSql.h"
#include "orders/PedidoSql.h"
#include "platform/oracle/QueryPlan.h"

#include <algorithm>
#include <regex>
#include <set>

namespace {

using ListQueryPlan = erp::test::ErpDatabase;

std::string replaceAll(std::string s, const std::string& marker, const std::string& by) {
    for (auto at = s.find(marker); at != std::string::npos; at = s.find(marker, at + by.size()))
        s.replace(at, marker.size(), by);
    return s;
}

// The order list as the window opens it on a period of one of its dates.
std::string orderList(const std::string& column) {
    return replaceAll(orders::SqlListaPedidos(), "/*FILTRO_DATA*/", orders::FiltroDataPedidos(column));
}

// The names a plan line gives PEDIDO, ITEM_PEDIDO and ROMANEIO in `sql`: the
// aliases the statement gives them, and their stored names where it gives none.
std::set<std::string> watchedNames(const std::string& sql) {
    std::set<std::string> names{"ORVEX_VEN$PEDIDO", "ORVEX_VEN$ITEM_PEDIDO", "ORVEX_VEN$ROMANEIO"};
    const std::regex aliased(R"(ORVEX_VEN\.(PEDIDO|ITEM_PEDIDO|ROMANEIO)\s+([A-Z][A-Z0-9_]*))", std::regex::icase);
    const std::set<std::string> keywords{"WHERE", "ON",    "LEFT",  "RIGHT",   "INNER", "JOIN", "SET",
                                         "GROUP", "ORDER", "UNION", "CONNECT", "START", "AS"};
    for (std::sregex_iterator it(sql.begin(), sql.end(), aliased), end; it != end; ++it) {
        std::string alias = (*it)[2];
        std::transform(alias.begin(), alias.end(), alias.begin(), ::toupper);
        if (!keywords.contains(alias)) names.insert(alias);
    }
    return names;
}

// A plan line reading every row of one of `names` ("SCAN X", with or without an index).
bool fullScan(const std::string& line, const std::set<std::string>& names) {
    if (!line.starts_with("SCAN ")) return false;
    const std::string scanned = line.substr(5, line.find(' ', 5) - 5);
    return names.contains(scanned);
}

TEST_F(ListQueryPlan, ListsSearchOrdersItemsAndLoadsThroughIndexes) {
    const std::pair<const char*, std::string> statements[] = {
        {"order list by emission date", orderList("PEDIDO.DATA_EMISSAO")},
        {"order list by invoicing date", orderList("PEDIDO.DATA_FATURAMENTO")},
        {"items of the listed orders",
         replaceAll(orders::SqlItemPedido(), "/*FILTRO*/", orders::FiltroItensListados())},
        {"add orders by region", loads::SqlPedidosDisponiveis(true, true, false)},
        {"add orders by team", loads::SqlPedidosDisponiveis(true, false, false)},
        {"add orders by region and delivery date", loads::SqlPedidosDisponiveis(true, true, true)},
        {"add orders by team and delivery date", loads::SqlPedidosDisponiveis(false, false, true)},
        {"planning: available orders", loads::SqlPedidoDisponivel()},
        {"planning: planned loads", loads::SqlRomaneioPlanejado()},
        {"planning: orders of a planned load", loads::SqlPedidoRomaneioPlanejado("")},
    };
    for (const auto& [name, sql] : statements) {
        SCOPED_TRACE(name);
        std::vector<std::string> plan;
        ASSERT_NO_THROW(plan = oracle::queryPlan(*session, sql));
        ASSERT_FALSE(plan.empty());
        const auto names = watchedNames(sql);
        for (const std::string& line : plan) EXPECT_FALSE(fullScan(line, names)) << line;
    }
}

// The period of the order list narrows the search of the company's orders by
// the date's index, not only by the company.
TEST_F(ListQueryPlan, OrderListPeriodUsesTheDateIndex) {
    for (const char* column : {"DATA_EMISSAO", "DATA_FATURAMENTO"}) {
        SCOPED_TRACE(column);
        const auto plan = oracle::queryPlan(*session, orderList(std::string("PEDIDO.") + column));
        const std::string range = std::string("(CODIGO_EMPRESA=? AND ") + column + ">? AND " + column + "<?)";
        EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [&](const std::string& line) {
            return line.starts_with("SEARCH PEDIDO ") && line.find(range) != std::string::npos;
        }));
    }
}

// The detector itself: a scan through an index still reads every row.
TEST_F(ListQueryPlan, AFullScanIsSeenUnderItsAlias) {
    const auto names = watchedNames("SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO IT, ORVEX_VEN.PEDIDO WHERE 1 = 1");
    EXPECT_TRUE(fullScan("SCAN IT USING INDEX ORVEX_VEN$IX_ITEM_PEDIDO_PEDIDO", names));
    EXPECT_TRUE(fullScan("SCAN ORVEX_VEN$PEDIDO", names));
    EXPECT_FALSE(fullScan("SEARCH IT USING INDEX ORVEX_VEN$IX_ITEM_PEDIDO_PEDIDO (SEQUENCIAL_PEDIDO=?)", names));
    EXPECT_FALSE(fullScan("SCAN PR", names));
    EXPECT_TRUE(fullScan("SCAN PEDIDO", watchedNames("SELECT 1 FROM ORVEX_VEN.PEDIDO PEDIDO")));
}

}  // namespace
