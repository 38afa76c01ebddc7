// ORVEX_VEN.PKG_PEDIDO: an order's place in its load.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"
#include "platform/db/Convert.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace erp::packages {
namespace {

std::string numero(std::int64_t n) { return std::to_string(n); }

// ADIANTA_ORDEM_CARREGAMENTO(load, order) and RETARDA_ORDEM_CARREGAMENTO(load,
// order). The stand-in's rule: the load's orders are taken in loading order
// (ORDEM_CARREGAMENTO ascending, 0 after every set position, ties by order
// number); the order changes place with its neighbour before it (advance) or
// after it (delay), and every order of the load is then written with its
// place, 1 to n. The first order does not advance and the last one is not
// delayed: nothing is written then. An unknown load, or an order that is not
// in the load, raises -20001 naming it.
oracle::Routine moveOrdem(int passo, const char* routine) {
    return [passo, routine](oracle::RoutineCall& call) {
        expectArgCount(call, 2, routine);
        const auto romaneio = integerArg(call, 0);
        const auto pedido = integerArg(call, 1);
        std::vector<db::BoundParam> params{{"ROMANEIO", romaneio ? db::Value(*romaneio) : db::Value{}}};
        auto existe =
            call.session.execute("SELECT 1 FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO", params);
        if (!romaneio || existe.rows.empty())
            throw oracle::applicationError(-20001,
                                           "Romaneio " + (romaneio ? numero(*romaneio) : "") + " não encontrado.");
        auto rs = call.session.execute(
            "SELECT SEQUENCIAL_PEDIDO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :ROMANEIO"
            " ORDER BY CASE WHEN NVL(ORDEM_CARREGAMENTO, 0) = 0 THEN 1 ELSE 0 END, ORDEM_CARREGAMENTO,"
            " SEQUENCIAL_PEDIDO",
            params);
        std::vector<std::int64_t> ordem;
        for (const auto& row : rs.rows) ordem.push_back(db::toInteger(row.at(0), "SEQUENCIAL_PEDIDO"));
        const auto achado = pedido ? std::find(ordem.begin(), ordem.end(), *pedido) : ordem.end();
        if (achado == ordem.end())
            throw oracle::applicationError(-20001, "Pedido " + (pedido ? numero(*pedido) : "") +
                                                       " não pertence ao Romaneio " + numero(*romaneio) + ".");
        const auto posicao = achado - ordem.begin();
        const auto vizinho = posicao + passo;
        if (vizinho < 0 || vizinho >= static_cast<std::ptrdiff_t>(ordem.size())) return db::Value{};
        std::swap(ordem[static_cast<std::size_t>(posicao)], ordem[static_cast<std::size_t>(vizinho)]);
        for (std::size_t i = 0; i < ordem.size(); ++i) {
            std::vector<db::BoundParam> grava{{"ORDEM", static_cast<std::int64_t>(i + 1)}, {"PEDIDO", ordem[i]}};
            call.session.execute(
                "UPDATE ORVEX_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :ORDEM WHERE SEQUENCIAL_PEDIDO = :PEDIDO", grava);
        }
        return db::Value{};
    };
}

}  // namespace

void registerPkgPedido() {
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO",
                            moveOrdem(-1, "ADIANTA_ORDEM_CARREGAMENTO"));
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO",
                            moveOrdem(+1, "RETARDA_ORDEM_CARREGAMENTO"));
}

}  // namespace erp::packages
