/*
 * Builds the Oracle statements behind the add-orders windows as plain text; nothing here opens a
 * query or binds a parameter. One flag, carregamento, picks between the plain window and its
 * loading-order twin, and the list of available orders is put together clause by clause from that
 * flag and two more. The other functions give the orders already on a load, the block that
 * reverses their order and the routing check. The set of parameters in the list statement changes
 * with the flags, so a caller has to bind according to the same flags it passed.
 */
#include "loads/U_Adiciona_Pedido_RomaneioSql.h"

#include "loads/U_Romaneio_PlanejamentoSql.h"

namespace loads {
namespace {

std::string marcador(bool carregamento) { return carregamento ? "/*PRG# 6544*/" : "/*PRG# 0231*/"; }

// The twin prices unit items by the product's unit alone, and an item whose
// shipped quantity is null adds nothing.
std::string valorCarregamento() {
    // A correlated subquery: it relies on the outer statement naming its order table PEDIDO. A
    // unit item of a KG product is priced by gross weight, so 10 units of 2.5 kg at 4.00 give
    // 100.00. Other unit items use the shipped quantity, or the ordered one when 0 was shipped: 8
    // shipped of 10 at 5.00 give 40.00. Rounding comes after the sum, and the outer NVL turns an
    // order without priced items into 0.
    return "NVL((SELECT ROUND(SUM(CASE"
           " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' AND PR.CODIGO_UNIDADE_MEDIDA = 'KG'"
           " THEN IT.QUANTIDADE * NVL(PR.PESO_BRUTO, 0) * IT.VALOR_UNITARIO"
           " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'"
           " THEN DECODE(IT.QUANTIDADE_EXPEDIDO, 0, IT.QUANTIDADE, IT.QUANTIDADE_EXPEDIDO) * IT.VALOR_UNITARIO"
           " ELSE IT.QUANTIDADE * IT.VALOR_UNITARIO END), 2)"
           " FROM ORVEX_VEN.ITEM_PEDIDO IT, ORVEX_VEN.PRODUTO PR"
           " WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO"
           " AND PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO), 0)";
}

}  // namespace

std::string SqlPedidosDisponiveis(bool carregamento, bool regiao, bool filtroData) {
    const std::string valor = carregamento ? valorCarregamento() : ValorTotalPedido();
    // The twin leaves the delivery day out of the QTDE_MARCHANT count; the plain window compares
    // it except for the team family without the delivery filter.
    const bool mesmaEntrega = !carregamento && (regiao || filtroData);
    std::string s = "SELECT " + marcador(carregamento) +
                    " PEDIDO.*, C.NOME_FANTAZIA FANTASIA, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,\n"
                    "       " +
                    valor + " VALOR_TOTAL,\n";
    s += "       NVL(ORVEX_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO), 0) PESO_TOTAL_PEDIDO,\n";
    if (!carregamento)
        s += "       DECODE(TC.COMPOSICAO, 'S', 'Padrão', 'O', 'Sobre Preço', 'R', 'Repasse', 'M', 'Margem')"
             " DESCRICAO_COMPOSICAO,\n";
    s += "       TC.COMPOSICAO,\n";
    // Counts the orders of the same company, family and emission day that are neither cancelled
    // nor on a load; the order itself is among them if it meets CondicaoMarchant. A null region or
    // team equals nothing in SQL, so such an order shows 0.
    s += "       (SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO P2 WHERE P2.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA";
    s += regiao ? " AND P2.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA"
                : " AND P2.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA";
    // The same day as a range on the emission date, so that the company's date index serves it.
    s += " AND P2.DATA_EMISSAO >= TRUNC(PEDIDO.DATA_EMISSAO) AND P2.DATA_EMISSAO < TRUNC(PEDIDO.DATA_EMISSAO) + 1";
    if (mesmaEntrega) s += " AND TRUNC(P2.DATA_ENTREGA) = TRUNC(PEDIDO.DATA_ENTREGA)";
    s += " AND NVL(P2.SITUACAO, 'A') <> 'C' AND P2.SEQUENCIAL_ROMANEIO IS NULL AND " + CondicaoMarchant("P2") +
         ") QTDE_MARCHANT,\n";
    s += "       DECODE(PEDIDO.TIPO_FRETE, 'C', 'CIF', 'F', 'FOB') FRETE,\n";
    // Street, number and district fall back one by one to the customer's own when the delivery
    // place lacks them, while the city comes from the customer in either case.
    s +=
        "       NVL(LE.ENDERECO, C.ENDERECO) || ' - ' || NVL(LE.NUMERO, C.NUMERO) || ' ,' || C.CIDADE LOCAL_ENTREGA,\n";
    s += "       C.CEP, C.CIDADE, C.UF, NVL(LE.BAIRRO, C.BAIRRO) BAIRRO\n";
    s += "  FROM ORVEX_VEN.PEDIDO PEDIDO, ORVEX_FIN.CLIENTE C, ORVEX_FIN.LOCAL_ENTREGA LE,"
         " ORVEX_FIN.REPRESENTANTE R, ORVEX_FIN.TIPO_COMISSAO TC";
    s += regiao ? ", ORVEX_FIN.SITUACAO_CLIENTE SC" : ", ORVEX_VEN.EQUIPE_VENDA EQP";
    s += "\n WHERE C.CODIGO_CLIENTE(+) = PEDIDO.CODIGO_CLIENTE\n";
    // The region family keeps the orders of customers without a matching situation.
    if (regiao) s += "   AND SC.SEQUENCIAL_SITUACAO_CLIENTE(+) = C.SEQUENCIAL_SITUACAO_CLIENTE\n";
    s += "   AND LE.SEQUENCIAL_LOCAL_ENTREGA(+) = PEDIDO.SEQUENCIAL_LOCAL_ENTREGA\n";
    s += "   AND R.CODIGO_REPRESENTANTE(+) = PEDIDO.CODIGO_REPRESENTANTE\n";
    // TC hangs on R, which is itself outer joined. Without the (+) here, an order with no
    // representative would drop out of the list.
    s += "   AND TC.ID_TIPO_COMISSAO(+) = R.ID_TIPO_COMISSAO\n";
    s += "   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA\n";
    s += "   AND PEDIDO.SEQUENCIAL_ROMANEIO IS NULL\n";
    // The NVL matters: a null situation compared with 'C' is neither true nor false, and the order
    // would vanish. Read as 'A', it stays.
    s += carregamento ? "   AND NVL(PEDIDO.SITUACAO, 'A') <> 'C'\n"
                      : "   AND NVL(PEDIDO.SITUACAO, 'A') NOT IN ('C', 'R', 'E')\n   AND PEDIDO.FECHADO = 1\n";
    // Region 0 or team '0' switches the family filter off. The team code is compared as text, and
    // its table is inner joined, so an order without a matching team is not listed.
    if (regiao)
        s += "   AND (:SEQUENCIAL_REGIAO_VENDA = 0 OR PEDIDO.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA)\n";
    else
        s += "   AND EQP.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA\n"
             "   AND (:CODIGO_EQUIPE_VENDA = '0' OR TO_CHAR(EQP.CODIGO_EQUIPE_VENDA) = :CODIGO_EQUIPE_VENDA)\n";
    // The period as bounds on the emission date itself, so that the company's date index serves
    // them; without the period (FILTRAR_DATA 0) the bounds take in every day.
    if (carregamento || filtroData) {
        // Adding a day and comparing with "less than" keeps the whole last day: with DATA_FINAL on
        // 10 March, an order issued that day at 23:59 is in and one at 00:00 on 11 March is out.
        s += "   AND PEDIDO.DATA_EMISSAO >= TRUNC(:DATA) AND PEDIDO.DATA_EMISSAO < TRUNC(:DATA_FINAL) + 1\n";
    } else {
        s += "   AND PEDIDO.DATA_EMISSAO >= CASE WHEN :FILTRAR_DATA = 1 THEN TRUNC(:DATA) ELSE -1000000 END\n";
        s += "   AND PEDIDO.DATA_EMISSAO < CASE WHEN :FILTRAR_DATA = 1 THEN TRUNC(:DATA_FINAL) + 1 ELSE 10000000 END\n";
    }
    // This narrows the emission period further instead of replacing it, and an order with no
    // delivery date fails both comparisons.
    if (filtroData)
        s += "   AND PEDIDO.DATA_ENTREGA >= TRUNC(:DATA_INICIAL_FILTRO) AND PEDIDO.DATA_ENTREGA < "
             "TRUNC(:DATA_FINAL_FILTRO) + 1\n";
    // Any value but 0 limits the list to orders entered by the database user of the session.
    if (!carregamento) s += "   AND (:VISUALIZA_PEDIDOS_USUARIO = 0 OR PEDIDO.USUARIO_DIGITACAO = USER)\n";
    s += "   AND NVL(PEDIDO.SITUACAO_SINTEGRA, 'H') NOT IN ('N', 'B')\n";
    s += "   AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_PEDIDO = "
         "PEDIDO.SEQUENCIAL_PEDIDO)\n";
    // The whole pricing expression is handed over because Oracle does not let a WHERE clause refer
    // to the select alias VALOR_TOTAL.
    s += "  " + CondicaoPedidoMinimo(valor) + "\n";
    // The marker has to stay between the last condition and the ordering, since text put in its
    // place must still belong to the WHERE clause.
    if (!carregamento && !filtroData) s += "/*FILTRO_PEDIDOS*/\n";
    s += "/* Clausula ORDER BY */\n";
    s += " ORDER BY PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.DATA_EMISSAO, VALOR_TOTAL, PEDIDO.CODIGO_CLIENTE, FANTASIA,"
         " PEDIDO.SEQUENCIAL_LOCAL_ENTREGA";
    return s;
}

std::string SqlPedidoRomaneio(bool carregamento) {
    std::string s = SqlPedidoRomaneioPlanejado(marcador(carregamento));
    // Sorting by a title replaces the ordering.
    const std::string ordem = " ORDER BY POSICAO";
    // The search runs from the end so that an equal text earlier in the statement is left alone.
    // The shared statement must contain this exact text: if it is not found, replace gets npos and
    // throws std::out_of_range.
    s.replace(s.rfind(ordem), ordem.size(), "/* Clausula ORDER BY */\n ORDER BY POSICAO");
    return s;
}

// Positions 1, 2, 3 become 3, 2, 1, and gaps close: 2, 5, 9 also end as 3, 2, 1. The cursor sees
// the rows as they were when it opened, so the updates inside the loop do not disturb its order.
// Oracle puts nulls first in a descending sort, so orders without a position get the lowest
// numbers. The block does not commit.
std::string SqlInverteOrdem() {
    return "DECLARE\n"
           "  v_nova_ordem NUMBER := 1;\n"
           "BEGIN\n"
           "  FOR r IN (SELECT sequencial_pedido FROM orvex_ven.pedido\n"
           "             WHERE sequencial_romaneio = :p_sequencial_romaneio\n"
           "             ORDER BY ordem_carregamento DESC) LOOP\n"
           "    UPDATE orvex_ven.pedido SET ordem_carregamento = v_nova_ordem\n"
           "     WHERE sequencial_pedido = r.sequencial_pedido;\n"
           "    v_nova_ordem := v_nova_ordem + 1;\n"
           "  END LOOP;\n"
           "END;";
}

// The marker text goes right after SELECT. POSSUI_ROTEIRIZACAO is 1 as soon as one order of the
// load has an integration row in situation 'E' or 'R'. The outer join keeps the load when its
// company has no parameters; the description and router name are then null, as they are for a
// layout other than 1, 2 or 3.
std::string SqlVerificaRoteirizacao(const std::string& m) {
    return "SELECT " + m +
           " CASE WHEN EXISTS (SELECT 1 FROM ORVEX_VEN.PEDIDO P, ORVEX_VEN.PEDIDO_INTEGRACAO PI"
           " WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
           " AND PI.SITUACAO IN ('E', 'R')) THEN 1 ELSE 0 END POSSUI_ROTEIRIZACAO,\n"
           "       DECODE(PAR.LAYOUT_EXPORTACAO_DADOS, 1, 'Integrado pleo Roteirizador', 2,"
           " 'Integrado pleo Roteirizador Visilog', 3, 'Integrado pleo Pathfind') DESCRICAO_ROTEIRIZACAO,\n"
           "       DECODE(PAR.LAYOUT_EXPORTACAO_DADOS, 1, 'Roteirizador', 2, 'Roteirizador Visilog', 3, 'Pathfind')"
           " ROTEIRIZADOR\n"
           "  FROM ORVEX_VEN.ROMANEIO R, ORVEX_VEN.PARAMETROS PAR\n"
           " WHERE PAR.CODIGO_EMPRESA(+) = R.CODIGO_EMPRESA\n"
           "   AND R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO";
}

}  // namespace loads
