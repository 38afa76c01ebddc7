// ORVEX_VEN.PKG_CONDICAO_DESCONTO: the discounts an order may have by the
// discount conditions agreed. Each function takes (company, agent, customer,
// payment kind, payment condition) and answers the column of the best
// matching ORVEX_VEN.CONDICAO_DESCONTO row, 0 when none matches. A row
// matches when each of its keys is null or equals the order's; the best is
// the customer's own before a general one, then the agent's, the payment
// kind's, the condition's and the company's (a key that is set before one
// left empty). Head-office rows (REDE 1) are not read here.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <string>
#include <vector>

namespace erp::packages {
namespace {

db::Value melhorCondicao(oracle::RoutineCall& call, const std::string& coluna, const char* rotina) {
    expectArgCount(call, 5, rotina);
    const char* chaves[] = {"EMPRESA", "REPRESENTANTE", "CLIENTE", "ESPECIE", "CONDICAO"};
    std::vector<db::BoundParam> params;
    for (std::size_t i = 0; i < 5; ++i) {
        const auto v = numberArg(call, i);
        params.push_back({chaves[i], v ? db::Value(*v) : db::Value()});
    }
    const auto rs = call.session.execute(
        "SELECT NVL(" + coluna +
            ", 0) FROM ORVEX_VEN.CONDICAO_DESCONTO CD WHERE NVL(CD.REDE, 0) = 0"
            " AND (CD.CODIGO_EMPRESA IS NULL OR CD.CODIGO_EMPRESA = :EMPRESA)"
            " AND (CD.CODIGO_REPRESENTANTE IS NULL OR CD.CODIGO_REPRESENTANTE = :REPRESENTANTE)"
            " AND (CD.CODIGO_CLIENTE IS NULL OR CD.CODIGO_CLIENTE = :CLIENTE)"
            " AND (CD.ID_ESPECIE_COBRANCA IS NULL OR CD.ID_ESPECIE_COBRANCA = :ESPECIE)"
            " AND (CD.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR CD.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO)"
            " ORDER BY CASE WHEN CD.CODIGO_CLIENTE IS NULL THEN 1 ELSE 0 END,"
            " CASE WHEN CD.CODIGO_REPRESENTANTE IS NULL THEN 1 ELSE 0 END,"
            " CASE WHEN CD.ID_ESPECIE_COBRANCA IS NULL THEN 1 ELSE 0 END,"
            " CASE WHEN CD.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL THEN 1 ELSE 0 END,"
            " CASE WHEN CD.CODIGO_EMPRESA IS NULL THEN 1 ELSE 0 END, CD.ID_CONDICAO_DESCONTO",
        params);
    if (rs.rows.empty()) return 0.0;
    return rs.rows.front().at(0);
}

template <const char* Coluna, const char* Rotina>
db::Value funcao(oracle::RoutineCall& call) {
    return melhorCondicao(call, std::string("CD.") + Coluna, Rotina);
}

constexpr char kPromocional[] = "DESCONTO_PROMOCIONAL";
constexpr char kPromocionalAte[] = "DESCONTO_PROMOCIONAL_ATE";
constexpr char kEspecial[] = "DESCONTO_ESPECIAL";
constexpr char kEspecialAte[] = "DESCONTO_ESPECIAL_ATE";
constexpr char kFinanceiro[] = "DESCONTO_FINANCEIRO";
constexpr char kFinanceiroAte[] = "DESCONTO_FINANCEIRO_ATE";
constexpr char kValorPromocional[] = "VALOR_DESCONTO_PROMOCIONAL";
constexpr char kValorEspecial[] = "VALOR_DESCONTO_ESPECIAL";

}  // namespace

void registerPkgCondicaoDesconto() {
    const std::string pkg = "ORVEX_VEN.PKG_CONDICAO_DESCONTO.";
    oracle::registerRoutine(pkg + kValorPromocional, funcao<kPromocional, kValorPromocional>);
    oracle::registerRoutine(pkg + kPromocionalAte, funcao<kPromocionalAte, kPromocionalAte>);
    oracle::registerRoutine(pkg + kValorEspecial, funcao<kEspecial, kValorEspecial>);
    oracle::registerRoutine(pkg + kEspecialAte, funcao<kEspecialAte, kEspecialAte>);
    oracle::registerRoutine(pkg + kFinanceiro, funcao<kFinanceiro, kFinanceiro>);
    oracle::registerRoutine(pkg + kFinanceiroAte, funcao<kFinanceiroAte, kFinanceiroAte>);
}

}  // namespace erp::packages
