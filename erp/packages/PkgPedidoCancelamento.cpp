// ORVEX_VEN.PKG_PEDIDO: cancelling an order and moving it to another company
// of the group. The stand-in's rules:
// - CANCELAR(order, date, reason): the order gets SITUACAO "C", the date as
//   DATA_CANCELAMENTO, the session user as USUARIO_CANCELAMENTO and the
//   reason's description (ORVEX_VEN.MOTIVO_CANCELAMENTO) as
//   MOTIVO_CANCELAMENTO, and leaves its load (SEQUENCIAL_ROMANEIO null,
//   ORDEM_CARREGAMENTO 0). Refused with -20001: an unknown order, an order
//   already cancelled, an unknown reason, an order with an outgoing invoice
//   that is not cancelled.
// - MOVER_PEDIDO_EMPRESA(order, company): the order is copied, items
//   included, into the company under new keys (ORVEX_VEN.SQ_PEDIDO,
//   ORVEX_VEN.SQ_ITEM_PEDIDO) with SEQUENCIAL_PEDIDO_ORIGEM left as it was,
//   and the original is cancelled with the text "Pedido movido para a Empresa
//   " + company. Refused with -20001: an unknown order, a cancelled order, an
//   order in a load, an open order (FECHADO not 1), an unknown company or the
//   order's own company.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"
#include "platform/db/Convert.h"

#include <cstdint>
#include <string>
#include <vector>

namespace erp::packages {
namespace {

std::string numero(double n) { return std::to_string(static_cast<std::int64_t>(n)); }

[[noreturn]] void recusa(const std::string& texto) { throw oracle::applicationError(-20001, texto); }

db::ResultSet consulta(oracle::RoutineCall& call, const std::string& sql, std::vector<db::BoundParam> params) {
    return call.session.execute(sql, params);
}

struct Pedido {
    bool existe = false;
    std::string situacao;
    bool emRomaneio = false;
    bool fechado = false;
    double empresa = 0;
};

Pedido lePedido(oracle::RoutineCall& call, double pedido) {
    auto rs = consulta(call,
                       "SELECT SITUACAO, SEQUENCIAL_ROMANEIO, NVL(FECHADO, 0), CODIGO_EMPRESA FROM ORVEX_VEN.PEDIDO"
                       " WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
                       {{"PEDIDO", pedido}});
    Pedido p;
    if (rs.rows.empty()) return p;
    const auto& r = rs.rows[0];
    p.existe = true;
    p.situacao = db::isNull(r[0]) ? std::string() : db::toText(r[0]);
    p.emRomaneio = !db::isNull(r[1]) && db::toFloat(r[1], "SEQUENCIAL_ROMANEIO") != 0;
    p.fechado = db::toFloat(r[2], "FECHADO") == 1;
    p.empresa = db::isNull(r[3]) ? 0 : db::toFloat(r[3], "CODIGO_EMPRESA");
    return p;
}

void cancela(oracle::RoutineCall& call, double pedido, const db::Value& data, const std::string& motivo) {
    consulta(call,
             "UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = :DATA, USUARIO_CANCELAMENTO = USER,"
             " MOTIVO_CANCELAMENTO = :MOTIVO, SEQUENCIAL_ROMANEIO = NULL, ORDEM_CARREGAMENTO = 0"
             " WHERE SEQUENCIAL_PEDIDO = :PEDIDO",
             {{"DATA", data}, {"MOTIVO", motivo}, {"PEDIDO", pedido}});
}

db::Value cancelar(oracle::RoutineCall& call) {
    expectArgCount(call, 3, "CANCELAR");
    const auto pedido = numberArg(call, 0);
    const auto motivo = numberArg(call, 2);
    const Pedido p = pedido ? lePedido(call, *pedido) : Pedido{};
    if (!p.existe) recusa("Pedido " + (pedido ? numero(*pedido) : std::string()) + " não encontrado.");
    if (p.situacao == "C") recusa("Pedido " + numero(*pedido) + " já está cancelado.");
    auto rs = consulta(call,
                       "SELECT DESCRICAO FROM ORVEX_VEN.MOTIVO_CANCELAMENTO"
                       " WHERE SEQUENCIAL_MOTIVO_CANCELAMENTO = :MOTIVO",
                       {{"MOTIVO", motivo ? db::Value(*motivo) : db::Value{}}});
    if (rs.rows.empty())
        recusa("Motivo de cancelamento " + (motivo ? numero(*motivo) : std::string()) + " não encontrado.");
    auto notas = consulta(call,
                          "SELECT COUNT(*) FROM ORVEX_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :PEDIDO"
                          " AND NVL(SITUACAO, 'N') <> 'C'",
                          {{"PEDIDO", *pedido}});
    if (db::toFloat(notas.rows.at(0).at(0), "COUNT") > 0)
        recusa("Pedido " + numero(*pedido) + " possui nota fiscal não cancelada.");
    const db::Value data = call.args.at(1);
    cancela(call, *pedido, db::isNull(data) ? db::Value{} : data,
            db::isNull(rs.rows[0][0]) ? std::string() : db::toText(rs.rows[0][0]));
    return db::Value{};
}

// INSERT ... SELECT of every column of `tabela` but the key, which takes `novaChave`.
void copia(oracle::RoutineCall& call, const std::string& tabela, const std::string& chave, const std::string& filtro,
           const std::string& novaChave, const std::vector<std::pair<std::string, std::string>>& trocas,
           std::vector<db::BoundParam> params) {
    auto colunas = consulta(call, "SELECT * FROM " + tabela + " WHERE 1 = 0", {});
    std::string nomes, valores;
    for (const auto& c : colunas.columns) {
        std::string valor = c.name == chave ? novaChave : c.name;
        for (const auto& [coluna, expressao] : trocas)
            if (c.name == coluna) valor = expressao;
        nomes += (nomes.empty() ? "" : ", ") + c.name;
        valores += (valores.empty() ? "" : ", ") + valor;
    }
    consulta(call,
             "INSERT INTO " + tabela + " (" + nomes + ") SELECT " + valores + " FROM " + tabela + " WHERE " + filtro,
             std::move(params));
}

db::Value moverPedidoEmpresa(oracle::RoutineCall& call) {
    expectArgCount(call, 2, "MOVER_PEDIDO_EMPRESA");
    const auto pedido = numberArg(call, 0);
    const auto empresa = numberArg(call, 1);
    const Pedido p = pedido ? lePedido(call, *pedido) : Pedido{};
    if (!p.existe) recusa("Pedido " + (pedido ? numero(*pedido) : std::string()) + " não encontrado.");
    if (p.situacao == "C") recusa("Pedido " + numero(*pedido) + " está cancelado.");
    if (p.emRomaneio) recusa("Pedido " + numero(*pedido) + " está em um romaneio.");
    if (!p.fechado) recusa("Pedido " + numero(*pedido) + " está aberto.");
    auto existe = consulta(call, "SELECT 1 FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA",
                           {{"EMPRESA", empresa ? db::Value(*empresa) : db::Value{}}});
    if (!empresa || existe.rows.empty())
        recusa("Empresa " + (empresa ? numero(*empresa) : std::string()) + " não encontrada.");
    if (*empresa == p.empresa) recusa("O pedido já pertence à Empresa " + numero(*empresa) + ".");

    auto seq = consulta(call, "SELECT ORVEX_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL", {});
    const double novo = db::toFloat(seq.rows.at(0).at(0), "SQ_PEDIDO");
    copia(call, "ORVEX_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PEDIDO = :PEDIDO", ":NOVO",
          {{"CODIGO_EMPRESA", ":EMPRESA"}, {"ORDEM_CARREGAMENTO", "0"}, {"IMPRESSO", "0"}},
          {{"PEDIDO", *pedido}, {"NOVO", novo}, {"EMPRESA", *empresa}});
    auto itens = consulta(call,
                          "SELECT SEQUENCIAL_ITEM_PEDIDO FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO"
                          " ORDER BY SEQUENCIAL_ITEM_PEDIDO",
                          {{"PEDIDO", *pedido}});
    for (const auto& row : itens.rows) {
        auto s = consulta(call, "SELECT ORVEX_VEN.SQ_ITEM_PEDIDO.NEXTVAL FROM DUAL", {});
        copia(call, "ORVEX_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO = :ITEM", ":NOVO_ITEM",
              {{"SEQUENCIAL_PEDIDO", ":NOVO"}},
              {{"ITEM", row.at(0)}, {"NOVO_ITEM", s.rows.at(0).at(0)}, {"NOVO", novo}});
    }
    cancela(call, *pedido, consulta(call, "SELECT SYSDATE FROM DUAL", {}).rows.at(0).at(0),
            "Pedido movido para a Empresa " + numero(*empresa));
    return db::Value{};
}

}  // namespace

void registerPkgPedidoCancelamento() {
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.CANCELAR", cancelar);
    oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA", moverPedidoEmpresa);
}

}  // namespace erp::packages
