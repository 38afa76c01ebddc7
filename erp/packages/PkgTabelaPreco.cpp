// ORVEX_VEN.PKG_TABELA_PRECO. PRECO_MINIMO(table, product, company, client,
// condition, date, product line, sales region[, representative]) is the
// lowest price the table allows for the item: its table price for no
// particular quantity, 0 when the table has no price for the product.
//
// PPL_TABELA_PRECO(table, product, company, client, condition, date, product
// line, sales region, representative, payment kind, section, weight,
// planned quantity, order item, FIFO campaign) is a table function: one row
// for a product the table prices, none otherwise. The stand-in's rule:
// PRECO_TABELA and PRECO_MINIMO_TABELA are the table price for the planned
// quantity (as PRECO_MINIMO reckons it), VENDA_LIBERADA the item price's
// (1 when null); PRECO_LIBERADO is the price of the client's release through
// the representative for table, product and company valid on the date (from
// DATA_VENCIMENTO to DATA_VENCIMENTO_FINAL, or that day alone), the order
// item's own before one made for no item, 0 when none, and
// PESO_MINIMO_NEGOCIADO its PESO_MINIMO_LIBERACAO; PRECO_MINIMO is the
// released price when there is one, else the table price. PRECO_ACORDO is
// the customer's agreed price for the product (ORVEX_VEN.ACORDO_COMERCIAL_PRECO,
// the latest row), PRECO_PROMOCAO the promotional price of table, product and
// company valid on the date (ORVEX_VEN.PROMOCAO_PRECO, the latest row) and
// PRECO_FIFO the campaign item's price of the FIFO campaign given, each 0
// when none. The stand-in keeps no ceilings or base tables: PRECO_MAXIMO,
// for a product without a ceiling, is the largest price a price column holds
// (kSemPrecoMaximo); TABELA_PRECO_BASE, SEQUENCIAL_PRODUTO_BASE,
// NUMERO_TABELA_BASE and PRECO_BASE are 0.
//
// VALOR_UNITARIO_TABELA(table, product, product line, condition, client,
// sales region) is the table's unit price of the product as PRECO_MINIMO
// reckons it, 0 when the table has no price for the product.
#include "erp/packages/PkgTabelaPreco.h"

#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace erp::packages {
namespace {

std::optional<double> numero(const db::Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (s->empty()) return std::nullopt;
        return std::strtod(s->c_str(), nullptr);
    }
    return std::nullopt;
}

double ou0(const std::optional<double>& v) { return v.value_or(0); }

constexpr double kSemPrecoMaximo = 99999999999.9999;

}  // namespace

double arredondaBanco(double valor, int casas) {
    if (valor == 0 || !std::isfinite(valor)) return valor;
    const double escala = std::pow(10.0, casas);
    if (!(std::fabs(valor * escala) < 1e17)) return valor;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", valor * escala);
    return std::round(std::strtod(buf, nullptr)) / escala;
}

PrecoTabela calculaPrecoTabela(const ItemPrecoVariacao& item, const TermosCondicao& termos, double quantidade) {
    double base = 0;
    if (ou0(item.VARIACAO_UNIDADE_VENDIDA) == 1) {
        double p = ou0(item.PRECO);
        if (ou0(item.PERMITE_DESCONTO) == 1) p -= p * ou0(item.DESCONTO) / 100;
        std::size_t faixa = 5;
        for (std::size_t i = 0; i < 5; ++i) {
            const bool cabe = item.FAIXA[i] && quantidade <= *item.FAIXA[i];
            if (cabe || !item.FAIXA[i + 1]) {
                faixa = i;
                break;
            }
        }
        base = p + ou0(item.VLR_DESCONTO_FAIXA[faixa]);
    } else {
        base = ou0(item.PRECO);
    }
    const int casas = int(termos.PRECISAO);
    double preco = base;
    if (termos.ACRESCIMO != 0) preco += arredondaBanco(base * termos.ACRESCIMO / 100, casas);
    if (termos.LIMITE_DESCONTO != 0) preco -= arredondaBanco(base * termos.LIMITE_DESCONTO / 100, casas);
    return {preco, ou0(item.PRECO_CUSTO), item.VENDA_LIBERADA};
}

std::optional<ItemPrecoVariacao> leItemPrecoVariacao(db::SqlSession& session, double tabela, double produto,
                                                     double condicao) {
    std::vector<db::BoundParam> params{{"TABELA", tabela}, {"PRODUTO", produto}, {"CONDICAO", condicao}};
    auto rs = session.execute(
        "SELECT PRECO, PRECO_CUSTO, PERMITE_DESCONTO, DESCONTO, VENDA_LIBERADA, VARIACAO_UNIDADE_VENDIDA, "
        "FAIXA1, FAIXA2, FAIXA3, FAIXA4, FAIXA5, FAIXA6, VLR_DESCONTO_FAIXA, VLR_DESCONTO_FAIXA2, "
        "VLR_DESCONTO_FAIXA3, VLR_DESCONTO_FAIXA4, VLR_DESCONTO_FAIXA5, VLR_DESCONTO_FAIXA6 "
        "FROM ORVEX_VEN.V_TABELA_PRECO_VARIACAO WHERE SEQUENCIAL_TABELA_PRECO = :TABELA "
        "AND SEQUENCIAL_PRODUTO = :PRODUTO "
        "AND (SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO) "
        "ORDER BY NVL(SEQUENCIAL_CONDICAO_PAGAMENTO, -1) DESC",
        params);
    if (rs.rows.empty()) return std::nullopt;
    const auto& r = rs.rows[0];
    ItemPrecoVariacao item;
    item.PRECO = numero(r[0]);
    item.PRECO_CUSTO = numero(r[1]);
    item.PERMITE_DESCONTO = numero(r[2]);
    item.DESCONTO = numero(r[3]);
    item.VENDA_LIBERADA = numero(r[4]);
    item.VARIACAO_UNIDADE_VENDIDA = numero(r[5]);
    for (std::size_t i = 0; i < 6; ++i) {
        item.FAIXA[i] = numero(r[6 + i]);
        item.VLR_DESCONTO_FAIXA[i] = numero(r[12 + i]);
    }
    return item;
}

TermosCondicao leTermosCondicao(db::SqlSession& session, double tabela, double condicao) {
    std::vector<db::BoundParam> params{{"TABELA", tabela}, {"CONDICAO", condicao}};
    auto rs = session.execute(
        "SELECT ACRESCIMO, LIMITE_DESCONTO, PRECISAO FROM ORVEX_VEN.TABELA_PRECO_CONDICAO "
        "WHERE SEQUENCIAL_TABELA_PRECO = :TABELA AND SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO",
        params);
    if (rs.rows.empty()) return {};
    return {ou0(numero(rs.rows[0][0])), ou0(numero(rs.rows[0][1])), ou0(numero(rs.rows[0][2]))};
}

void registerPkgTabelaPreco() {
    oracle::registerRoutine("ORVEX_VEN.PKG_TABELA_PRECO.PRECO_MINIMO", [](oracle::RoutineCall& call) -> db::Value {
        if (call.args.size() != 9) expectArgCount(call, 8, "PRECO_MINIMO");
        const auto tabela = numberArg(call, 0);
        const auto produto = numberArg(call, 1);
        if (!tabela || !produto) return 0.0;
        const double condicao = numberArg(call, 4).value_or(0);
        const auto item = leItemPrecoVariacao(call.session, *tabela, *produto, condicao);
        if (!item) return 0.0;
        return calculaPrecoTabela(*item, leTermosCondicao(call.session, *tabela, condicao), 0).preco;
    });

    oracle::registerRoutine(
        "ORVEX_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA", [](oracle::RoutineCall& call) -> db::Value {
            expectArgCount(call, 6, "VALOR_UNITARIO_TABELA");
            const auto tabela = numberArg(call, 0);
            const auto produto = numberArg(call, 1);
            if (!tabela || !produto) return 0.0;
            const double condicao = numberArg(call, 3).value_or(0);
            const auto item = leItemPrecoVariacao(call.session, *tabela, *produto, condicao);
            if (!item) return 0.0;
            return calculaPrecoTabela(*item, leTermosCondicao(call.session, *tabela, condicao), 0).preco;
        });

    oracle::TableRoutine ppl;
    ppl.argCount = 15;
    ppl.columns = {"VENDA_LIBERADA",        "PRECO_FIFO",          "PRECO_TABELA",
                   "PRECO_MINIMO",          "PRECO_MINIMO_TABELA", "PRECO_LIBERADO",
                   "PRECO_ACORDO",          "PRECO_PROMOCAO",      "PRECO_MAXIMO",
                   "PESO_MINIMO_NEGOCIADO", "TABELA_PRECO_BASE",   "SEQUENCIAL_PRODUTO_BASE",
                   "NUMERO_TABELA_BASE",    "PRECO_BASE"};
    ppl.rows = [](oracle::RoutineCall& call) {
        std::vector<std::vector<db::Value>> linhas;
        const auto tabela = numberArg(call, 0);
        const auto produto = numberArg(call, 1);
        if (!tabela || !produto) return linhas;
        const double condicao = numberArg(call, 4).value_or(0);
        const auto item = leItemPrecoVariacao(call.session, *tabela, *produto, condicao);
        if (!item) return linhas;
        const PrecoTabela preco = calculaPrecoTabela(*item, leTermosCondicao(call.session, *tabela, condicao),
                                                     numberArg(call, 12).value_or(0));
        std::vector<db::BoundParam> params{{"CLIENTE", call.args[3]},
                                           {"REPRESENTANTE", call.args[8]},
                                           {"TABELA", *tabela},
                                           {"PRODUTO", *produto},
                                           {"EMPRESA", call.args[2]},
                                           {"DATA", call.args[5]},
                                           {"ITEM", numberArg(call, 13).value_or(0)}};
        auto rs = call.session.execute(
            "SELECT PRECO_LIBERADO, PESO_MINIMO_LIBERACAO FROM ORVEX_VEN.LIBERACAO_PRECO"
            " WHERE CODIGO_CLIENTE = :CLIENTE AND CODIGO_REPRESENTANTE = :REPRESENTANTE"
            " AND SEQUENCIAL_TABELA_PRECO = :TABELA AND SEQUENCIAL_PRODUTO = :PRODUTO AND CODIGO_EMPRESA = :EMPRESA"
            " AND TRUNC(:DATA) BETWEEN TRUNC(DATA_VENCIMENTO) AND TRUNC(NVL(DATA_VENCIMENTO_FINAL, DATA_VENCIMENTO))"
            " AND (SEQUENCIAL_ITEM_PEDIDO = :ITEM OR SEQUENCIAL_ITEM_PEDIDO IS NULL)"
            " ORDER BY CASE WHEN SEQUENCIAL_ITEM_PEDIDO IS NULL THEN 1 ELSE 0 END, ID_LIBERACAO_PRECO DESC",
            params);
        const double liberado = rs.rows.empty() ? 0 : ou0(numero(rs.rows[0][0]));
        const double pesoMinimo = rs.rows.empty() ? 0 : ou0(numero(rs.rows[0][1]));
        params.push_back({"CAMPANHA", numberArg(call, 14).value_or(0)});
        auto especiais = call.session.execute(
            "SELECT NVL((SELECT A.PRECO_ACORDO FROM ORVEX_VEN.ACORDO_COMERCIAL_PRECO A"
            " WHERE A.ID_ACORDO_COMERCIAL_PRECO = (SELECT MAX(A2.ID_ACORDO_COMERCIAL_PRECO)"
            " FROM ORVEX_VEN.ACORDO_COMERCIAL_PRECO A2 WHERE A2.CODIGO_CLIENTE = :CLIENTE"
            " AND A2.SEQUENCIAL_PRODUTO = :PRODUTO)), 0),"
            " NVL((SELECT PP.PRECO_PROMOCAO FROM ORVEX_VEN.PROMOCAO_PRECO PP"
            " WHERE PP.ID_PROMOCAO_PRECO = (SELECT MAX(P2.ID_PROMOCAO_PRECO) FROM ORVEX_VEN.PROMOCAO_PRECO P2"
            " WHERE P2.SEQUENCIAL_TABELA_PRECO = :TABELA AND P2.SEQUENCIAL_PRODUTO = :PRODUTO"
            " AND P2.CODIGO_EMPRESA = :EMPRESA"
            " AND TRUNC(:DATA) BETWEEN TRUNC(P2.DATA_INICIAL) AND TRUNC(P2.DATA_FINAL))), 0),"
            " NVL((SELECT CI.PRECO FROM ORVEX_VEN.CAMPANHA_FIFO_ITEM CI WHERE CI.ID_CAMPANHA_FIFO = :CAMPANHA"
            " AND CI.SEQUENCIAL_PRODUTO = :PRODUTO), 0) FROM DUAL",
            params);
        const auto& e = especiais.rows.at(0);
        linhas.push_back({item->VENDA_LIBERADA.value_or(1), ou0(numero(e[2])), preco.preco,
                          liberado > 0 ? liberado : preco.preco, preco.preco, liberado, ou0(numero(e[0])),
                          ou0(numero(e[1])), kSemPrecoMaximo, pesoMinimo, 0.0, 0.0, 0.0, 0.0});
        return linhas;
    };
    oracle::registerTableRoutine("ORVEX_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO", ppl);
}

}  // namespace erp::packages
