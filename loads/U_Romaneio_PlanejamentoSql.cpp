/*
 * Builds the Oracle statements for planning a day's loads as plain strings; nothing here opens a
 * query, so the caller binds the named parameters and runs the text. Small fragments (order value,
 * minimum order, free order, marchant test) are pasted into the larger statements. A fragment
 * refers to its tables by alias, so the statement that embeds it must declare the same alias:
 * PEDIDO for the value and the minimum, the given alias elsewhere. The sector list and the order
 * list share one definition of a free order, and the load list takes its weight and capacity
 * expressions from the weight module.
 */
#include "loads/U_Romaneio_PlanejamentoSql.h"

#include "loads/U_Romaneio_PesoSql.h"

#include <cctype>

namespace loads {

// The subquery is correlated to PEDIDO and the rounding is applied once, to the sum and not to
// each item. With 10 units at a price of 4, a KG product of gross weight 2.5 gives 10 * 2.5 * 4 =
// 100; a product not weighed in KG gives 8 * 4 = 32 when 8 were shipped and 40 when none were. An
// order without items sums to null, which the outer NVL turns into 0.
std::string ValorTotalPedido() {
    return "NVL((SELECT ROUND(SUM(CASE"
           " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'"
           " THEN IT.QUANTIDADE * NVL(PR.PESO_BRUTO, 0) * IT.VALOR_UNITARIO"
           " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U'"
           " THEN DECODE(NVL(IT.QUANTIDADE_EXPEDIDO, 0), 0, IT.QUANTIDADE, IT.QUANTIDADE_EXPEDIDO) * IT.VALOR_UNITARIO"
           " ELSE IT.QUANTIDADE * IT.VALOR_UNITARIO END), 2)"
           " FROM ORVEX_VEN.ITEM_PEDIDO IT, ORVEX_VEN.PRODUTO PR"
           " WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO"
           " AND PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO), 0)";
}

// The text brings its own leading AND, so it must follow an existing condition, and the outer
// parentheses keep its OR from loosening the conditions before it. Without a registered minimum
// the limit is 0. With a minimum of 500, an order of 320 passes if its customer has one charge row
// and fails with none or two. The minimum is read as a scalar, so more than one row for a
// representative and charge kind would make Oracle raise an error.
std::string CondicaoPedidoMinimo(const std::string& valor) {
    return " AND (" + valor +
           " >= NVL((SELECT ECR.PEDIDO_MINIMO FROM ORVEX_FIN.ESPECIE_COBRANCA_REPRES ECR"
           " WHERE ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE"
           " AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA), 0)"
           " OR (SELECT COUNT(*) FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE ECC"
           " WHERE ECC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) = 1)";
}

// Unlike the minimum-order condition, this one has no leading AND; the caller writes it. The alias
// is pasted in twice and must differ from RM, TC and CM, which would hide the outer order inside
// the subquery.
std::string CondicaoMarchant(const std::string& p) {
    return "EXISTS (SELECT 1 FROM ORVEX_FIN.REPRESENTANTE RM, ORVEX_FIN.TIPO_COMISSAO TC, ORVEX_FIN.CLIENTE CM"
           " WHERE RM.CODIGO_REPRESENTANTE = " +
           p +
           ".CODIGO_REPRESENTANTE AND TC.ID_TIPO_COMISSAO = RM.ID_TIPO_COMISSAO AND TC.COMPOSICAO = 'R'"
           " AND CM.CODIGO_CLIENTE = " +
           p + ".CODIGO_CLIENTE AND CM.ID_ENTIDADE = RM.ID_ENTIDADE)";
}

// The (+) joins keep an order whose customer, delivery place or charge kind is not found. The
// counts over P2 cover the whole load and so repeat on each row, while ITEM_EXPEDIDO counts the
// lots of the row's own order. POSICAO is numbered after turning a null or 0 loading order into
// 9999: orders with 1, 0 and 2 get positions 1, 3 and 2, and equal loading orders are separated by
// order number, then by the remaining keys.
std::string SqlPedidoRomaneioPlanejado(const std::string& marcador) {
    return "SELECT " + marcador +
           " PEDIDO.*, C.NOME_FANTAZIA FANTASIA, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,\n"
           "       " +
           ValorTotalPedido() +
           " VALOR_TOTAL,\n"
           "       NVL(ORVEX_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO), 0) PESO_TOTAL_PEDIDO,\n"
           "       DECODE(PEDIDO.TIPO_FRETE, 'C', 'CIF', 'F', 'FOB') FRETE,\n"
           "       NVL(LE.ENDERECO, C.ENDERECO) || ' - ' || NVL(LE.NUMERO, C.NUMERO) || ' ,' || C.CIDADE "
           "LOCAL_ENTREGA,\n"
           "       C.CEP, C.CEP CEP_CLIENTE, C.HORARIO_RECEBIMENTO HORARIO_ENTREGA, C.CIDADE, C.UF,"
           " NVL(LE.BAIRRO, C.BAIRRO) BAIRRO,\n"
           "       EC.ID_ESPECIE_COBRANCA || ' - ' || EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,\n"
           "       (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO_LOTE L, ORVEX_VEN.ITEM_PEDIDO I"
           " WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO"
           " AND I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) ITEM_EXPEDIDO,\n"
           "       (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO_LOTE L, ORVEX_VEN.ITEM_PEDIDO I, ORVEX_VEN.PEDIDO P2"
           " WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO AND I.SEQUENCIAL_PEDIDO = P2.SEQUENCIAL_PEDIDO"
           " AND P2.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO) QDTE_EXPEDIDO,\n"
           "       (SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO P2 WHERE P2.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO)"
           " QUANTIDADE_REGISTROS,\n"
           "       (SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO P2 WHERE P2.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO"
           " AND " +
           CondicaoMarchant("P2") +
           ") MARCHANT,\n"
           "       ROW_NUMBER() OVER (ORDER BY DECODE(NVL(PEDIDO.ORDEM_CARREGAMENTO, 0), 0, 9999,"
           " PEDIDO.ORDEM_CARREGAMENTO), PEDIDO.NUMERO_PEDIDO, PEDIDO.DATA_EMISSAO, PEDIDO.CODIGO_CLIENTE,"
           " PEDIDO.SEQUENCIAL_LOCAL_ENTREGA) POSICAO\n"
           "  FROM ORVEX_VEN.PEDIDO PEDIDO, ORVEX_FIN.CLIENTE C, ORVEX_FIN.LOCAL_ENTREGA LE,"
           " ORVEX_FIN.ESPECIE_COBRANCA EC\n"
           " WHERE C.CODIGO_CLIENTE(+) = PEDIDO.CODIGO_CLIENTE\n"
           "   AND LE.SEQUENCIAL_LOCAL_ENTREGA(+) = PEDIDO.SEQUENCIAL_LOCAL_ENTREGA\n"
           "   AND EC.ID_ESPECIE_COBRANCA(+) = PEDIDO.ID_ESPECIE_COBRANCA\n"
           "   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
           "   AND PEDIDO.SEQUENCIAL_ROMANEIO = :ROMANEIO\n"
           " ORDER BY POSICAO";
}

namespace {

// Closed orders of the company on no load, of a category the company lets
// onto loads, within the delivery dates when asked (order alias `a`;
// parameter names in lower case unless `maiusculas`).
std::string pedidoLivre(const std::string& a, bool maiusculas) {
    // Takes the name by value because it is lowered in place. The two statements that use this
    // condition spell their parameters in different case, and both spellings come from here.
    const auto p = [maiusculas](std::string n) {
        // The cast to unsigned char is needed because std::tolower is undefined for a negative
        // char.
        if (!maiusculas)
            for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return ":" + n;
    };
    // Starts with a space and no AND, so it can follow either WHERE or AND. With the date switch
    // at 0 the range is ignored; otherwise the end is exclusive at the next midnight, so a final
    // date of 10 March still takes an order at 23:59 that day. NVL keeps an order with a null
    // SITUACAO, which NOT IN would drop, and treats a null FECHADO as not closed. An order of
    // operation 'T' passes if the company's parameter is 1; MAX holds that subquery to one row.
    return " " + a + ".CODIGO_EMPRESA = " + p("CODIGO_EMPRESA") + " AND " + a +
           ".SEQUENCIAL_ROMANEIO IS NULL"
           " AND NVL(" +
           a + ".SITUACAO, ' ') NOT IN ('C', 'R', 'E') AND NVL(" + a + ".FECHADO, 0) = 1 AND (" + p("DATA_ENTREGA") +
           " = 0 OR " + a + ".DATA_ENTREGA >= TRUNC(" + p("DATA_ENTREGA_INICIAL") + ") AND " + a +
           ".DATA_ENTREGA < TRUNC(" + p("DATA_ENTREGA_FINAL") +
           ") + 1)"
           " AND (NVL((SELECT MAX(PA.PEDIDO_TROCA_ROMANEIO) FROM ORVEX_VEN.PARAMETROS PA"
           " WHERE PA.CODIGO_EMPRESA = " +
           a +
           ".CODIGO_EMPRESA), 0) = 1"
           " OR NOT EXISTS (SELECT 1 FROM ORVEX_VEN.CATEGORIA_PEDIDO CP"
           " WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = " +
           a + ".SEQUENCIAL_CATEGORIA_PEDIDO AND CP.OPERACAO = 'T'))";
}

// A sector's part of the list: `setor` the sector columns, `juncao` how the
// customer meets the sector, `peso` the weight of an item.
std::string parteSetor(const std::string& setor, const std::string& juncao, const std::string& peso) {
    // Joining the items repeats an order once per item, hence COUNT(DISTINCT): an order with 3
    // items counts once while its 3 weights are summed. The left joins keep an order without
    // items, with weight 0. The text ends inside the WHERE clause, so the caller can append
    // further conditions, GROUP BY or HAVING.
    return "SELECT " + setor +
           ", COUNT(DISTINCT P.SEQUENCIAL_PEDIDO) QTDE_PEDIDO, COUNT(DISTINCT P.CODIGO_CLIENTE) TOTAL_ENTREGAS,"
           " NVL(SUM(" +
           peso +
           "), 0) PESO_BRUTO"
           " FROM ORVEX_VEN.PEDIDO P"
           " JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE " +
           juncao +
           " LEFT JOIN ORVEX_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
           " LEFT JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
           " WHERE " +
           pedidoLivre("P", false) + " AND NVL(P.PEDIDO_PLATAFORMA, 0) <> 1";
}

}  // namespace

std::string SqlSetorEntrega() {
    // A shipped item counts its weighed quantity if that is above 0; otherwise it falls through to
    // the planned weight. For 10 units with an average stock weight of 2.3 that is 23, and the
    // product's net weight steps in when the average is null.
    const std::string pesoSetor =
        "CASE WHEN NVL(I.EXPEDIDO, 0) = 1 AND NVL(I.QUANTIDADE_PESO, 0) > 0 THEN I.QUANTIDADE_PESO"
        " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 0) * NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, "
        "0))"
        " ELSE NVL(I.QUANTIDADE, 0) END";
    // Differs from the expression above for a shipped item without a weighed quantity: it takes
    // the item's own PESO_BRUTO and does not fall back to the planned weight.
    const std::string pesoSemSetor =
        "CASE WHEN NVL(I.EXPEDIDO, 0) = 1 THEN DECODE(NVL(I.QUANTIDADE_PESO, 0), 0, I.PESO_BRUTO, I.QUANTIDADE_PESO)"
        " WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(I.QUANTIDADE, 0) * NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, "
        "0))"
        " ELSE NVL(I.QUANTIDADE, 0) END";
    // The first part groups free orders by sector, the second gathers customers without a sector,
    // and the third adds zero rows for active sectors. The outer sum merges them, so a sector with
    // 4 orders stays at 4 + 0. The second part has no GROUP BY and would return a row even with no
    // orders, which its HAVING prevents.
    return "SELECT /*PRG # 4232*/ 0 SELECIONADO, S.ID_SETOR_ENTREGA, S.CODIGO_SETOR_ENTREGA, S.DESCRICAO_SETOR,\n"
           "       SUM(S.QTDE_PEDIDO) QTDE_PEDIDO, SUM(S.TOTAL_ENTREGAS) TOTAL_ENTREGAS, SUM(S.PESO_BRUTO) PESO_BRUTO\n"
           "  FROM (" +
           parteSetor("SE.ID_SETOR_ENTREGA, SE.CODIGO_SETOR_ENTREGA, SE.DESCRICAO DESCRICAO_SETOR",
                      "JOIN ORVEX_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA", pesoSetor) +
           " GROUP BY SE.ID_SETOR_ENTREGA, SE.CODIGO_SETOR_ENTREGA, SE.DESCRICAO\n"
           "        UNION ALL\n" +
           parteSetor("0 ID_SETOR_ENTREGA, '' CODIGO_SETOR_ENTREGA, 'Sem Setor Definido' DESCRICAO_SETOR", "",
                      pesoSemSetor) +
           " AND C.ID_SETOR_ENTREGA IS NULL HAVING COUNT(DISTINCT P.SEQUENCIAL_PEDIDO) > 0\n"
           "        UNION ALL\n"
           "        SELECT SE.ID_SETOR_ENTREGA, SE.CODIGO_SETOR_ENTREGA, SE.DESCRICAO, 0, 0, 0\n"
           "          FROM ORVEX_VEN.SETOR_ENTREGA SE\n"
           "         WHERE :exibir_todos = 1 AND NVL(SE.ATIVO, 0) = 1) S\n"
           " GROUP BY S.ID_SETOR_ENTREGA, S.CODIGO_SETOR_ENTREGA, S.DESCRICAO_SETOR\n"
           " ORDER BY S.DESCRICAO_SETOR, S.CODIGO_SETOR_ENTREGA";
}

// The value expression is pasted in twice, as a column and inside the minimum-order condition,
// because Oracle does not accept a select alias in the WHERE clause of the same query. Sector 0
// matches customers with a null sector through NVL. A user whose VISUALIZA_PEDIDOS_USUARIO is set
// to other than 0 sees just the orders they typed; a user with no FUNCIONARIO row sees all that
// qualify. These extra conditions are not in the sector list, so its order count can differ from
// the rows returned here.
std::string SqlPedidoDisponivel() {
    const std::string valor = ValorTotalPedido();
    return "SELECT /*PRG # 4232*/ 0 SELECIONADO, PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.NUMERO_PEDIDO, PEDIDO.DATA_EMISSAO,\n"
           "       PEDIDO.DATA_ENTREGA, " +
           valor +
           " VALOR_TOTAL, PEDIDO.CODIGO_CLIENTE, C.NOME_FANTAZIA FANTASIA, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,\n"
           "       SUBSTR(ORVEX_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(PEDIDO.CODIGO_CLIENTE,"
           " PEDIDO.SEQUENCIAL_LOCAL_ENTREGA), 1, 200) LOCAL_ENTREGA,\n"
           "       PEDIDO.CODIGO_MODALIDADE_FRETE, MF.DESCRICAO DESCRICAO_MODALIDADE_FRETE,\n"
           "       NVL(LE.CEP, C.CEP) CEP, NVL(LE.CIDADE, C.CIDADE) CIDADE, NVL(LE.BAIRRO, C.BAIRRO) BAIRRO,\n"
           "       DECODE(TC.COMPOSICAO, 'S', 'Padrão', 'O', 'Sobre Preço', 'R', 'Repasse', 'M', 'Margem')"
           " DESCRICAO_COMPOSICAO,\n"
           "       NVL(ORVEX_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO), 0) PESO_TOTAL_PEDIDO,\n"
           "       PEDIDO.DATA_EMBARQUE, NVL(SE.DESCRICAO, 'NÃO DEFINDO') SETOR_ENTREGA,"
           " C.HORARIO_RECEBIMENTO HORARIO_ENTREGA,\n"
           "       EC.ID_ESPECIE_COBRANCA || ' - ' || EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA,"
           " PEDIDO.SEQUENCIAL_LOCAL_ENTREGA\n"
           "  FROM ORVEX_VEN.PEDIDO PEDIDO\n"
           "  JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE\n"
           "  LEFT JOIN ORVEX_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA\n"
           "  LEFT JOIN ORVEX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = PEDIDO.SEQUENCIAL_LOCAL_ENTREGA\n"
           "  LEFT JOIN ORVEX_FIS.MODALIDADE_FRETE_NFE MF ON MF.CODIGO_MODALIDADE_FRETE = "
           "PEDIDO.CODIGO_MODALIDADE_FRETE\n"
           "  LEFT JOIN ORVEX_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE\n"
           "  LEFT JOIN ORVEX_FIN.TIPO_COMISSAO TC ON TC.ID_TIPO_COMISSAO = REP.ID_TIPO_COMISSAO\n"
           "  LEFT JOIN ORVEX_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA\n"
           " WHERE NVL(C.ID_SETOR_ENTREGA, 0) = :ID_SETOR_ENTREGA AND" +
           pedidoLivre("PEDIDO", true) +
           "\n   AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO IX WHERE IX.SEQUENCIAL_PEDIDO = "
           "PEDIDO.SEQUENCIAL_PEDIDO)\n"
           "   AND NVL(PEDIDO.SITUACAO_SINTEGRA, ' ') NOT IN ('N', 'B')\n"
           "   AND (NVL((SELECT MAX(F.VISUALIZA_PEDIDOS_USUARIO) FROM ORVEX_RH.FUNCIONARIO F"
           " WHERE F.USERNAME = USER), 0) = 0 OR PEDIDO.USUARIO_DIGITACAO = USER)\n  " +
           CondicaoPedidoMinimo(valor) +
           "\n ORDER BY SE.DESCRICAO, PEDIDO.SEQUENCIAL_PEDIDO, PEDIDO.DATA_EMISSAO, VALOR_TOTAL, "
           "PEDIDO.CODIGO_CLIENTE,"
           " C.NOME_FANTAZIA, PEDIDO.SEQUENCIAL_LOCAL_ENTREGA";
}

std::string SqlRomaneioPlanejado() {
    const ExpressoesPeso e = expressoesPeso();
    // Ends in a WHERE clause, as PesoCaixas requires, and is tied to the outer load through R, so
    // it makes sense only inside a query that declares that alias.
    const std::string itens =
        "ORVEX_VEN.PEDIDO P, ORVEX_VEN.ITEM_PEDIDO I, ORVEX_VEN.PRODUTO PR"
        " WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND NVL(P.SITUACAO, ' ') <> 'C'"
        " AND I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO";
    // Restricts the per-unit sums to products with one unit per box (null counts as 1); box
    // products are added separately through PesoCaixas, so the two sums must stay disjoint.
    const std::string unidades = itens + " AND NVL(I.QUANTIDADE_FATURAR, 0) > 0 AND NVL(PR.QUANTIDADE_CAIXA, 1) = 1";
    // Reads orders without joining items, so an order that has no item yet still counts in the
    // quantity, the deliveries and the loading position.
    const std::string pedidos =
        "FROM ORVEX_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND NVL(P.SITUACAO, ' ') <> 'C'";
    // The NVL matters because the result is added to the box total: a load without unit items
    // would otherwise turn the whole weight or volume into null.
    const auto soma = [&](const std::string& expr) {
        return "(SELECT NVL(SUM(" + expr + "), 0) FROM " + unidades + ")";
    };
    // The inner query is wrapped as Z because a select list cannot refer to its own aliases, and
    // the remaining capacity needs them. With a capacity of 10000, 6200 from units and 1300 from
    // boxes, 2500 is left; an overloaded load shows a negative figure. The value sums over all
    // items, not just the unit ones. A load without orders also appears, since NOT EXISTS rejects
    // just loads holding an order in situation 'F'.
    return "SELECT /*PRG # 4232*/ Z.*, Z.CAPACIDADE_CARGA - Z.PESO_BRUTO CAPACIDADE_DISPONIVEL,\n"
           "       Z.CAPACIDADE_M3 - Z.VOLUME_M3 CAPACIDADE_DISPONIVEL_M3\n"
           "  FROM (SELECT R.SEQUENCIAL_ROMANEIO, TRUNC(R.DATA) DATA, "
           "R.OBSERVACOES, SUBSTR(R.OBSERVACOES, 1, 120)"
           " DESCRICAO,\n"
           "               (SELECT COUNT(DISTINCT P.SEQUENCIAL_PEDIDO) " +
           pedidos +
           ") QUANTIDADE_TOTAL,\n"
           "               (SELECT COUNT(DISTINCT P.CODIGO_CLIENTE) " +
           pedidos +
           ") QUANTIDADE_ENTREGAS,\n"
           "               (SELECT NVL(MAX(P.ORDEM_CARREGAMENTO), 0) " +
           pedidos +
           ") ORDEM_CARREGAMENTO,\n"
           "               (SELECT NVL(SUM(" +
           e.valor + "), 0) FROM " + itens +
           ") VALOR_TOTAL,\n"
           "               " +
           CapacidadeRomaneio("CARGA", "R.TIPO_TRANSPORTE", "R.CODIGO_VEICULO", "R.SEQUENCIAL_TRANSPORTADORA") +
           " CAPACIDADE_CARGA,\n"
           "               " +
           CapacidadeRomaneio("M3", "R.TIPO_TRANSPORTE", "R.CODIGO_VEICULO", "R.SEQUENCIAL_TRANSPORTADORA") +
           " CAPACIDADE_M3,\n"
           "               " +
           soma(e.bruto) + " + (SELECT C.PB FROM (" + PesoCaixas(itens) + ") C) PESO_BRUTO,\n               " +
           soma(e.liquido) + " + (SELECT C.PL FROM (" + PesoCaixas(itens) + ") C) PESO_LIQUIDO,\n               " +
           soma(e.volume) + " + (SELECT C.VOL FROM (" + PesoCaixas(itens) +
           ") C) VOLUME_M3\n"
           "          FROM ORVEX_VEN.ROMANEIO R\n"
           "         WHERE R.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
           "           AND R.DATA >= TRUNC(:DATA_BASE) AND R.DATA < TRUNC(:DATA_BASE) + 1\n"
           "           AND NVL(R.SITUACAO, 'A') <> 'C'\n"
           "           AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.PEDIDO PF WHERE PF.SEQUENCIAL_ROMANEIO = "
           "R.SEQUENCIAL_ROMANEIO"
           " AND PF.SITUACAO = 'F')) Z\n"
           " ORDER BY Z.SEQUENCIAL_ROMANEIO";
}

}  // namespace loads
