#pragma once
// ORVEX_VEN.PKG_TABELA_PRECO: prices of the price tables. The table price of
// an item is public so that the windows that release prices compute it with
// the very rule the database function uses.
#include "platform/oracle/Routines.h"

#include <array>
#include <optional>

namespace erp::packages {

// One item price as ORVEX_VEN.V_TABELA_PRECO_VARIACAO gives it; nullopt for NULL.
struct ItemPrecoVariacao {
    std::optional<double> PRECO;
    std::optional<double> PRECO_CUSTO;
    std::optional<double> PERMITE_DESCONTO;
    std::optional<double> DESCONTO;
    std::optional<double> VENDA_LIBERADA;
    std::optional<double> VARIACAO_UNIDADE_VENDIDA;
    std::array<std::optional<double>, 6> FAIXA;  // upper quantity of bands 1 to 6
    std::array<std::optional<double>, 6> VLR_DESCONTO_FAIXA;  // amount added by bands 1 to 6
};

// A table's terms for one payment condition (all 0 when the table has none).
struct TermosCondicao {
    double ACRESCIMO = 0;
    double LIMITE_DESCONTO = 0;
    double PRECISAO = 0;
};

struct PrecoTabela {
    double preco = 0;
    double custo = 0;
    std::optional<double> vendaLiberada;
};

// ROUND(x, places) as the database rounds: halves away from zero, on the
// value's shortest decimal form.
double arredondaBanco(double valor, int casas);

// The table price of an item for quantity `quantidade`: with quantity
// variation the discounted price plus the amount of the first band that
// takes the quantity, else the plain price; then the condition's increase
// and discount limit, each rounded to PRECISAO places.
PrecoTabela calculaPrecoTabela(const ItemPrecoVariacao& item, const TermosCondicao& termos, double quantidade);

// The item price row of the table and product for the condition (a row of
// that condition first, else one without condition); nullopt when none.
std::optional<ItemPrecoVariacao> leItemPrecoVariacao(db::SqlSession& session, double tabela, double produto,
                                                     double condicao);
// The table's terms for the condition; zeros when it has none.
TermosCondicao leTermosCondicao(db::SqlSession& session, double tabela, double condicao);

}  // namespace erp::packages
