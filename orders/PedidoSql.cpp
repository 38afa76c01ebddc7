/*
 * Assembles the SQL text of the order list and of its items, and the conditions that narrow them.
 * ramo writes the select shared by the two halves of the list, SqlListaPedidos joins the halves
 * and derives statuses and totals over them, and SqlItemPedido reads items with the same value
 * rule. Nothing is executed here: the functions return strings with binds and with comment markers
 * where conditions are to be put. MontaCondicaoPesquisa names the marker its condition belongs to,
 * while the other filters come back as bare fragments that begin with AND.
 */
#include "orders/PedidoSql.h"

#include <QDate>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace orders {
namespace {

// Average stock weight of the product, else its net weight.
const char* kPesoMedio = "DECODE(NVL(PR.PESO_MEDIO_ESTOQUE, 0), 0, PR.PESO_LIQUIDO, PR.PESO_MEDIO_ESTOQUE)";

// Tail of the correlated subqueries over an order's items. It expects the enclosing query to call
// the order table PEDIDO, and it offers the aliases IT and PR that the item value and weight
// expressions use. The leading space lets it follow a closing parenthesis directly.
const char* kItensPedido =
    " FROM ORVEX_VEN.ITEM_PEDIDO IT, ORVEX_VEN.PRODUTO PR"
    " WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO"
    " AND PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO";

}  // namespace

// Supplies every derived column that SituacaoPedido reads. The enclosing query must have the
// aliases PEDIDO, TP and PAR, and valorItem must be written against IT, PR and PEDIDO because it
// is placed inside kItensPedido. The text ends with a comma, so the caller has to add at least one
// more column after it. NVL around the sums turns an order without items into 0 instead of null,
// which keeps the later comparisons with PEDIDO_MINIMO decidable.
std::string ColunasSituacaoPedido(const std::string& valorItem) {
    std::string s;
    s += "       NVL((SELECT SUM(" + valorItem + ")" + kItensPedido + "), 0) VALOR_TOTAL,\n";
    s += "       NVL((SELECT ECR.PEDIDO_MINIMO FROM ORVEX_FIN.ESPECIE_COBRANCA_REPRES ECR"
         " WHERE ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE"
         " AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,\n";
    s += "       (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)"
         " QUANTIA_ITENS,\n";
    s += "       (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO"
         " AND IT.EXPEDIDO = 1) COUNT_EXPEDIDO,\n";
    s += "       NVL((SELECT SUM(IT.QUANTIDADE_PESO) FROM ORVEX_VEN.ITEM_PEDIDO IT"
         " WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_PESO,\n";
    s += "       NVL((SELECT SUM(IT.QUANTIDADE_EXPEDIDO) FROM ORVEX_VEN.ITEM_PEDIDO IT"
         " WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_EXPEDIDO,\n";
    s += "       (SELECT COUNT(*) FROM ORVEX_FIN.ESPECIE_COBRANCA_CLIENTE ECC"
         " WHERE ECC.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE) ESPCOB_CLIENTE,\n";
    s += "       CASE WHEN NVL(TP.VARIACAO_UNIDADE_VENDIDA, 0) = 1 AND TP.TIPO_QTDE_NEGOCIADA = 'P' THEN 1 ELSE 0 END"
         " PEDIDO_MIX,\n";
    s += "       NVL(PEDIDO.FECHADO, 0) FECHADO_PEDIDO,\n";
    s += "       NVL(PAR.CORTE_AUTOMATICO_PEDIDO, 0) CORTE_AUTOMATICO_PEDIDO,\n";
    return s;
}

// Chooses the item value per order at run time, for queries that do not split the orders into the
// two halves of SqlListaPedidos. The arguments must stay equal to those used there: rounded with
// average weight when the order has no sales team, unrounded with net weight when it has one.
// Otherwise the same order would show different totals.
std::string ValorItemPedidoRamo() {
    return "CASE WHEN PEDIDO.ID_EQUIPE_VENDA IS NULL THEN " + ValorItemPedido(true, true) + " ELSE " +
           ValorItemPedido(false, false) + " END";
}

namespace {

// The columns and joins both branches share; `valorItem` is the branch's
// item value, `equipe` its sales-team columns, `visibilidade` whose orders it shows.
std::string ramo(const std::string& valorItem, const std::string& equipeColunas, const std::string& equipeJoin,
                 const std::string& visibilidade) {
    // The two halves meet in a UNION ALL, which pairs columns by position. A column added here
    // reaches both, but one added through equipeColunas has to be added to both callers, in the
    // same place and with a compatible type.
    const std::string itens = kItensPedido;
    std::string s;
    s += "SELECT PEDIDO.*,\n";
    s += equipeColunas;
    s += ColunasSituacaoPedido(valorItem);
    // What is left of QUANTIDADE_PREVISTA after the items. The quantity handed to CALCULA_FATOR is
    // the dispatched one for a dispatched item (the ordered one when that is zero), the ordered
    // one for an item sold by unit, and otherwise the weight divided by the average weight: 50 at
    // 2.5 each passes 20. The test for a zero weight before the last case avoids a division by
    // zero.
    s +=
        "       NVL(PEDIDO.QUANTIDADE_PREVISTA, 0) - NVL((SELECT SUM(CASE"
        " WHEN NVL(IT.EXPEDIDO, 0) = 1 THEN ORVEX_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(PEDIDO.SEQUENCIAL_TABELA_PRECO,"
        " IT.SEQUENCIAL_PRODUTO, DECODE(NVL(IT.QUANTIDADE_EXPEDIDO, 0), 0, IT.QUANTIDADE, IT.QUANTIDADE_EXPEDIDO))"
        " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN ORVEX_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(PEDIDO.SEQUENCIAL_TABELA_PRECO,"
        " IT.SEQUENCIAL_PRODUTO, IT.QUANTIDADE)"
        " WHEN NVL(" +
        std::string(kPesoMedio) +
        ", 0) = 0 THEN 0"
        " ELSE ORVEX_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(PEDIDO.SEQUENCIAL_TABELA_PRECO, IT.SEQUENCIAL_PRODUTO, "
        "IT.QUANTIDADE / " +
        kPesoMedio + ") END)" + itens + "), 0) RESTANTE_MIX_PRODUTO,\n";
    s += "       (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO"
         " AND IT.MODO_EMBARQUE = 'B') MODO_EMBARQUE,\n";
    s += "       (SELECT COUNT(*) FROM ORVEX_MAT.NOTA_SAIDA N WHERE N.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)"
         " NOTA_SAIDA,\n";
    // A dispatched item counts with its recorded weight; one sold by unit counts with an estimate,
    // so 10 units of 2.5 add 25; for the rest the quantity is taken as the weight.
    s += "       NVL((SELECT SUM(CASE WHEN IT.EXPEDIDO = 1 AND IT.QUANTIDADE_PESO > 0 THEN IT.QUANTIDADE_PESO"
         " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * " +
         std::string(kPesoMedio) + " ELSE IT.QUANTIDADE END)" + itens + "), 0) PESO,\n";
    s += "       CASE WHEN PEDIDO.PEDIDO_PLATAFORMA = 1 AND EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_DISTRIBUICAO_PEDIDO D"
         " WHERE D.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) THEN 1 ELSE 0 END V_PEDIDO_PLATAFORMA,\n";
    // The CASE keeps the package function from being called for each order unless the caller asked
    // for orders awaiting release and the user may release prices. With the filter on, a user
    // without that permission gets 0 here, and the outer WHERE of SqlListaPedidos then drops all
    // rows.
    s += "       CASE WHEN :SOMENTE_AGUARDANDO_LIBERACAO = 1 AND NVL(F.PERMITE_LIBERAR_PRECO_VENDA, 0) <> 0 THEN"
         " ORVEX_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO(PEDIDO.SEQUENCIAL_PEDIDO, "
         "PEDIDO.SEQUENCIAL_TABELA_PRECO,"
         " PEDIDO.CODIGO_EMPRESA, PEDIDO.CODIGO_CLIENTE, PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO, PEDIDO.DATA_EMISSAO,"
         " PEDIDO.SEQUENCIAL_REGIAO_VENDA, PEDIDO.CODIGO_REPRESENTANTE, PEDIDO.ID_ESPECIE_COBRANCA,"
         " PEDIDO.ID_SECAO_COMERCIAL, PEDIDO.QUANTIDADE_PREVISTA) ELSE 0 END QTDE_AGUARDANDO_LIBERACAO,\n";
    s += "       PAR.BLOQUEIA_FORMA_EXPEDICAO,\n";
    s += "       CLIENTE.ID_ENTIDADE CODIGO_ENTIDADE_CLI, CLIENTE.CGC CGC_CLIENTE, CLIENTE.NOME_FANTAZIA,"
         " CLIENTE.RAZAO_SOCIAL, CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE SITUACAO_CLIENTE, SC.DESCRICAO "
         "DESCRICAO_SITUACAO_CLIENTE,"
         " CLIENTE.CGC_MATRIZ, CLIENTE.ENDERECO CLIENTE_ENDERECO, CLIENTE.CEP CLIENTE_CEP,"
         " CLIENTE.CIDADE CLIENTE_CIDADE, CLIENTE.UF CLIENTE_UF, CLIENTE.TIPO_PESSOA TIPO_PESSOA_CLIENTE,\n";
    s += "       DECODE(CLIENTE.TIPO_PESSOA, 'F', 'Física', 'Jurídica') TIPO_PESSOA,\n";
    s += "       SUBSTR(ORVEX_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(PEDIDO.CODIGO_CLIENTE, :CODIGO_EMPRESA), 1, 60)"
         " NOME_CLIENTE,\n";
    s += "       TP.NUMERO_TABELA, TP.TIPO_TABELA, TP.TIPO_QTDE_NEGOCIADA, TP.VARIACAO_UNIDADE_VENDIDA,\n";
    s += "       TP.DESCRICAO || DECODE(CFG.CODIGO_PAIS_EMPRESA, 5860, ' - ' || IND.DESCRICAO, '')"
         " DESCRICAO_TABELA_PRECO,\n";
    s += "       CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,\n";
    s += "       ENTREP.CODIGO_ENTIDADE CODIGO_ENTIDADE_REPRESENTANTE, REP.NOME_FANTASIA NOME_FANTASIA_REPRESENTANTE,"
         " REP.RAZAO_SOCIAL RAZAO_SOCIAL_REPRESENTANTE,\n";
    s += "       EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, EC.TIPO TIPO_ESPECIE_COBRANCA, EC.VALIDA_MINIMO_PARCELAS,"
         " EC.VALOR_MINIMO_PARCELA,\n";
    s += "       DECODE(EC.VALIDA_MINIMO_PARCELAS, 1, TRIM(TO_CHAR(EC.VALOR_MINIMO_PARCELA, '999G999G990D00')),"
         " 'Não há') DESCR_VALOR_MIN_PARCELA,\n";
    s += "       CAT.DESCRICAO DESCRICAO_CATEGORIA, CAT.TOLERANCIA, CAT.UTILIZA_COTA_ESTOQUE, CAT.BLOQUEIO_POR_LIMITE,"
         " CAT.NECESSITA_APROVACAO CATG_NECESSITA_APROVACAO, CAT.MODELO_IMPRESSAO_PEDIDO,\n";
    s += "       PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO || ' - ' || CAT.DESCRICAO DESCRICAO_CATEGORIA_GRID,\n";
    s += "       DECODE(CFG.CALCULO_FATURAMENTO, 'METODO_M', CAT.INFORMAR_QTDE_AUX_MOV_ESTOQUE, 0)"
         " INFORMAR_QTDE_AUX_MOV_ESTOQUE,\n";
    s += "       IND.CIFRA, ROMANEIO.NUMERO_LACRE, NVL(ROMANEIO.EXPEDIDO, 0) ROM_EXPEDIDO,\n";
    s += "       EST.UF, EST.CODIGO_REGIAO_UF,\n";
    s += "       F.PERMITE_LIBERAR_PRECO_VENDA,\n";
    s += "       RV.NOME REGIAO_VENDA, RV.SEQUENCIAL_SETOR_VENDA, SV.DESCRICAO DESCRICAO_SETOR_VENDA,\n";
    s += "       SCO.DESCRICAO DESCRICAO_SECAO_COMERCIAL, PORTO.DESCRICAO DESCRICAO_PORTO,\n";
    s += "       (SELECT MAX(ER.NOME) FROM ORVEX_VEN.ENTIDADE ER WHERE ER.CODIGO_ENTIDADE ="
         " PEDIDO.CODIGO_CLIENTE_REMESSA) RAZAO_CLIENTE_REMESSA,\n";
    s += "       CASE WHEN BPR.SEQUENCIAL_PEDIDO IS NULL THEN 0 ELSE 1 END PEDIDO_REFATURADO,\n";
    s += "       'Nota: ' || NE.NOTA_ENTRADA || ' Série: ' || NE.SERIE DESC_ENTRADA_DEV,\n";
    // The outer DECODE separates an order without an invoice, which stays null, from an invoice
    // whose state is null or not among those listed, which reads 'Divergente'. DECODE treats two
    // nulls as equal, so the comparison with NULL works here.
    s += "       DECODE(NS.SEQUENCIAL_NOTA_SAIDA, NULL, NULL, DECODE(NS.SITUACAO_NFE, 'G', 'Gerada', 'I', 'Autorizada',"
         " 'C', 'Cancelada', 'R', 'Denegada', 'Divergente')) SITUACAO_NF,\n";
    s += "       NS.NOTA_SAIDA NR_NF, NS.ESPECIE, NS.SERIE,"
         " NVL(NS.CODIGO_MODELO_DOCUMENTO, CAT.CODIGO_MODELO_DOCUMENTO) MODELO_NF,\n";
    s += "       TO_CHAR(NVL(PEDIDO.DATA_CRIACAO, PEDIDO.DATA_EMISSAO), 'DD/MM/YYYY HH24:mi:ss') CRIACAO,\n";
    s +=
        "       TO_CHAR(NVL(PEDIDO.DATA_CRIACAO, PEDIDO.DATA_EMISSAO), 'DD/MM/YYYY HH24:mi:ss') DATA_CRIACAO_TRATADA\n";
    s += "  FROM ORVEX_VEN.PEDIDO PEDIDO\n";
    // An inner join on the database user: it brings the permission flags that the visibility
    // conditions test, and a user with no row in FUNCIONARIO sees no orders.
    s += "  JOIN ORVEX_RH.FUNCIONARIO F ON F.USERNAME = USER\n";
    s += equipeJoin;
    // The lookups from here on are left joins, so an order whose customer, price table or category
    // is absent is still listed, with nulls in those columns.
    s += "  LEFT JOIN ORVEX_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE\n";
    s += "  LEFT JOIN ORVEX_FIN.SITUACAO_CLIENTE SC ON SC.SEQUENCIAL_SITUACAO_CLIENTE = "
         "CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE\n";
    s += "  LEFT JOIN ORVEX_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE\n";
    s += "  LEFT JOIN ORVEX_VEN.ENTIDADE ENTREP ON ENTREP.ID_ENTIDADE = REP.ID_ENTIDADE\n";
    s += "  LEFT JOIN ORVEX_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = PEDIDO.SEQUENCIAL_TABELA_PRECO\n";
    s += "  LEFT JOIN ORVEX_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO ="
         " PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO\n";
    s += "  LEFT JOIN ORVEX_VEN.CATEGORIA_PEDIDO CAT ON CAT.SEQUENCIAL_CATEGORIA_PEDIDO ="
         " PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO\n";
    s += "  LEFT JOIN ORVEX_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA\n";
    s += "  LEFT JOIN ORVEX_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA\n";
    s += "  LEFT JOIN ORVEX_FIN.SETOR_VENDA SV ON SV.SEQUENCIAL_SETOR_VENDA = RV.SEQUENCIAL_SETOR_VENDA\n";
    s += "  LEFT JOIN ORVEX_VEN.SECAO_COMERCIAL SCO ON SCO.ID_SECAO_COMERCIAL ="
         " PEDIDO.ID_SECAO_COMERCIAL\n";
    s += "  LEFT JOIN ORVEX_VEN.PORTO PORTO ON PORTO.SEQUENCIAL_PORTO = PEDIDO.SEQUENCIAL_PORTO\n";
    s += "  LEFT JOIN ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO BPR ON BPR.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO\n";
    s += "  LEFT JOIN ORVEX_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = BPR.SEQUENCIAL_NOTA_ENTRADA\n";
    s += "  LEFT JOIN ORVEX_FIN.INDICE IND ON IND.CODIGO_INDICE = TP.CODIGO_INDICE\n";
    s += "  LEFT JOIN ORVEX_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA\n";
    s += "  LEFT JOIN ORVEX_MAT.ESTADO EST ON EST.UF = CLIENTE.UF\n";
    s += "  LEFT JOIN ORVEX_VEN.ROMANEIO ROMANEIO ON ROMANEIO.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO\n";
    // One invoice per order (its latest), so that an order never shows twice.
    s += "  LEFT JOIN ORVEX_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = (SELECT MAX(N2.SEQUENCIAL_NOTA_SAIDA)"
         " FROM ORVEX_MAT.NOTA_SAIDA N2 WHERE N2.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)\n";
    s += "  LEFT JOIN ORVEX_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = PEDIDO.CODIGO_EMPRESA\n";
    // An aggregate without GROUP BY returns exactly one row even from an empty table, so the cross
    // join neither drops nor repeats orders.
    s += "  CROSS JOIN (SELECT MAX(CODIGO_PAIS_EMPRESA) CODIGO_PAIS_EMPRESA, MAX(CALCULO_FATURAMENTO)"
         " CALCULO_FATURAMENTO FROM ORVEX.CONFIG_ORVEX) CFG\n";
    // Gives the WHERE a first condition, so that whatever replaces the markers can begin with AND.
    s += " WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0\n";
    // These markers are plain SQL comments, so the statement stays valid when one is left in
    // place. They sit inside ramo and therefore occur twice in the full list; a condition has to
    // replace both occurrences, or one half stays unfiltered. Here the aliases PEDIDO and ROMANEIO
    // can still be used.
    s += "/*FILTRO_DATA*/\n";
    s += "/*FILTRO_PEDIDO*/\n";
    s += "/*FILTRO_ROMANEIO*/\n";
    s += "   AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA\n";
    // Orders that have a container appear only when :CONSULTA is 1.
    s += "   AND (:CONSULTA = 1 OR NOT EXISTS (SELECT 1 FROM ORVEX_VEN.CONTAINER CT"
         " WHERE CT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO))\n";
    s += visibilidade;
    return s;
}

}  // namespace

// Value of one item as an SQL expression over IT and PR. An item sold by unit but weighed in KG is
// priced by weight: 10 units of 2.5 at 4.00 give 100, and once dispatched with a recorded weight
// of 26 they give 104. Other items sold by unit use the dispatched quantity, and items sold by
// weight the recorded weight. While a dispatched figure is null or zero, the ordered quantity
// stands in for it. Rounding is applied per item, before any SUM around it, so a total can differ
// by cents from one rounded at the end.
std::string ValorItemPedido(bool arredonda, bool pesoMedio) {
    const std::string peso = pesoMedio ? kPesoMedio : "PR.PESO_LIQUIDO";
    const std::string kg =
        "IT.TIPO_UNIDADE_MEDIDA = 'U' AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'";
    const std::string valor =
        "CASE WHEN NVL(IT.EXPEDIDO, 0) = 1 THEN"
        " CASE WHEN " +
        kg + " THEN DECODE(NVL(IT.QUANTIDADE_PESO, 0), 0, IT.QUANTIDADE * " + peso +
        ", IT.QUANTIDADE_PESO) * IT.VALOR_UNITARIO"
        " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN DECODE(NVL(IT.QUANTIDADE_EXPEDIDO, 0), 0, IT.QUANTIDADE,"
        " IT.QUANTIDADE_EXPEDIDO) * IT.VALOR_UNITARIO"
        " ELSE DECODE(NVL(IT.QUANTIDADE_PESO, 0), 0, IT.QUANTIDADE, IT.QUANTIDADE_PESO) * IT.VALOR_UNITARIO END"
        " ELSE CASE WHEN " +
        kg + " THEN IT.QUANTIDADE * " + peso +
        " * IT.VALOR_UNITARIO"
        " ELSE IT.QUANTIDADE * IT.VALOR_UNITARIO END END";
    return arredonda ? "ROUND(" + valor + ", 2)" : valor;
}

// Returns a CASE over an alias D, which must carry the columns of ColunasSituacaoPedido as well as
// SITUACAO and SITUACAO_SINTEGRA. The first matching WHEN wins, so the order of the tests is part
// of the rule. There is no ELSE: an order that fits no test has a null status.
std::string SituacaoPedido(RegraSituacao regra) {
    const bool lista = regra == RegraSituacao::lista;
    std::string s =
        "CASE WHEN D.FECHADO_PEDIDO = 1 AND D.SITUACAO = 'E' AND D.QUANTIA_ITENS > 0"
        " AND (D.PEDIDO_MIX = 0 OR (D.PEDIDO_MIX = 1 AND D.FECHADO_PEDIDO = 1))"
        " AND (D.VALOR_TOTAL >= D.PEDIDO_MINIMO OR D.CORTE_AUTOMATICO_PEDIDO = 1) THEN 'Pendente'";
    if (lista) {
        // Cancelled, invoiced and rejected orders skip 'Incompleto' and reach their own texts
        // further down. A total below the minimum does not count against a customer with exactly
        // one row in ESPECIE_COBRANCA_CLIENTE. Orders without items are caught here, before the
        // dispatch test could match 0 = 0. With 3 of 3 items dispatched the result is 'Expedido';
        // with 2 of 3 and some weight recorded it is 'Em Expedição'.
        s += " WHEN NVL(D.SITUACAO, ' ') NOT IN ('C', 'F', 'R') AND (D.FECHADO_PEDIDO = 0 OR D.QUANTIA_ITENS = 0"
             " OR (D.ESPCOB_CLIENTE <> 1 AND D.VALOR_TOTAL < D.PEDIDO_MINIMO AND D.CORTE_AUTOMATICO_PEDIDO = 0)"
             " OR D.SITUACAO_SINTEGRA = 'N') THEN 'Incompleto'"
             " WHEN D.SITUACAO = 'A' AND D.QUANTIA_ITENS = D.COUNT_EXPEDIDO THEN 'Expedido'"
             " WHEN D.SITUACAO = 'A' AND (D.QUANTIDADE_EXPEDIDO <> 0 OR D.QUANTIDADE_PESO <> 0) THEN 'Em Expedição'";
    } else {
        // Only cancelled orders are exempt in this variant, so an invoiced order that is not
        // closed reads 'Incompleto' here and 'Faturado' under the list rule. The minimum also
        // applies regardless of the customer's number of charge kinds.
        s += " WHEN NVL(D.SITUACAO, ' ') <> 'C' AND (D.FECHADO_PEDIDO = 0 OR D.QUANTIA_ITENS = 0"
             " OR (D.VALOR_TOTAL < D.PEDIDO_MINIMO AND D.CORTE_AUTOMATICO_PEDIDO = 0)"
             " OR D.SITUACAO_SINTEGRA = 'N') THEN 'Incompleto'"
             " WHEN D.SITUACAO = 'A' AND (D.QUANTIDADE_EXPEDIDO <> 0 OR D.QUANTIDADE_PESO <> 0)"
             " AND D.QUANTIA_ITENS = D.COUNT_EXPEDIDO AND D.VALOR_TOTAL >= D.PEDIDO_MINIMO THEN 'Em Expedição'"
             " WHEN D.SITUACAO = 'A' AND D.QUANTIA_ITENS = D.COUNT_EXPEDIDO"
             " AND D.VALOR_TOTAL >= D.PEDIDO_MINIMO THEN 'Expedido'";
    }
    // Reached when nothing above matched: an approved order with nothing dispatched yet ends as
    // 'Aprovado'.
    s += " WHEN D.SITUACAO = 'A' THEN 'Aprovado'"
         " WHEN D.SITUACAO = 'C' THEN 'Cancelado'"
         " WHEN D.SITUACAO = 'F' THEN 'Faturado'"
         " WHEN D.SITUACAO = 'R' THEN 'Reprovado' END";
    return s;
}

std::string SqlListaPedidos() {
    // Orders without a sales team. VISUALIZAR_PEDIDOS opens every region, else only those tied to
    // the user in REGIAO_USUARIO. VISUALIZA_PEDIDOS_USUARIO narrows the result further, to orders
    // the user typed or whose representative shares the user's ID_ENTIDADE. The team column is a
    // NULL placeholder that keeps the halves aligned.
    const std::string regiao =
        ramo(ValorItemPedido(true, true), "       NULL DESCRICAO_EQUIPE_VENDA,\n", "",
             "   AND PEDIDO.ID_EQUIPE_VENDA IS NULL\n"
             "   AND (F.VISUALIZAR_PEDIDOS = 1 OR (NVL(F.VISUALIZAR_PEDIDOS, 0) = 0 AND EXISTS"
             " (SELECT 1 FROM ORVEX_FIN.REGIAO_USUARIO RU WHERE RU.USUARIO = USER"
             " AND RU.SEQUENCIAL_REGIAO_VENDA = PEDIDO.SEQUENCIAL_REGIAO_VENDA)))\n"
             "   AND (NVL(F.VISUALIZA_PEDIDOS_USUARIO, 0) = 0 OR (F.VISUALIZA_PEDIDOS_USUARIO = 1"
             " AND (PEDIDO.USUARIO_DIGITACAO = USER OR EXISTS (SELECT 1 FROM"
             " ORVEX_FIN.REPRESENTANTE R2 WHERE R2.CODIGO_REPRESENTANTE ="
             " PEDIDO.CODIGO_REPRESENTANTE AND R2.ID_ENTIDADE = F.ID_ENTIDADE))))\n");
    // Orders with a sales team, reachable only by members of that team through the inner join on
    // EQUIPE_VENDA_USUARIO. Without VISUALIZA_PEDIDO_EQUIPE a member sees just the orders typed
    // under the own user name. The null tests on ID_EQUIPE_VENDA make the halves disjoint, so
    // UNION ALL does not list an order in both.
    const std::string equipe =
        ramo(ValorItemPedido(false, false), "       EV.DESCRICAO DESCRICAO_EQUIPE_VENDA,\n",
             "  JOIN ORVEX_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA\n"
             "  JOIN ORVEX_VEN.EQUIPE_VENDA_USUARIO EVU ON EVU.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA"
             " AND EVU.USERNAME = USER\n",
             "   AND PEDIDO.ID_EQUIPE_VENDA IS NOT NULL\n"
             "   AND (NVL(EVU.VISUALIZA_PEDIDO_EQUIPE, 0) = 1 OR PEDIDO.USUARIO_DIGITACAO = USER)\n");

    std::string s;
    s += "/*PRG# 0263*/\n";
    s += "SELECT L.*,\n";
    s += "       0 SELECIONA,\n";
    // Window functions are computed after the WHERE of this level, so the totals cover the rows
    // left by the filters and repeat on each of them.
    s += "       SUM(L.VALOR_TOTAL) OVER () VALOR_TOTAL_GERAL,\n";
    s += "       SUM(L.PESO) OVER () TOTAL_PESO,\n";
    s += "       COUNT(*) OVER () TOTAL_PEDIDO,\n";
    s += "       1 QTD_PEDIDOS,\n";
    s += "       L.VALOR_TOTAL VALOR_TOTAL_GRID,\n";
    s += "       :DATA DATA, :DATA_FINAL DATA_FINAL, :REGIAO_VENDA RE, :CODIGO_EQUIPE_VENDA EV\n";
    // The extra level is needed because a WHERE cannot use an alias defined in its own select
    // list: D holds the raw columns, L adds the statuses, and only outside L can SITUACAO_PED be
    // filtered.
    s += "  FROM (SELECT D.*,\n";
    s += "               " + SituacaoPedido(RegraSituacao::lista) + " SITUACAO_PED,\n";
    // The codes here do not mean the same as in SITUACAO: a cancelled order becomes 'CA', while
    // 'C' marks an order that has items and reaches the minimum.
    s += "               CASE WHEN D.SITUACAO = 'C' THEN 'CA'"
         " WHEN D.QUANTIA_ITENS > 0 AND D.VALOR_TOTAL >= D.PEDIDO_MINIMO THEN 'C' ELSE 'E' END SITUACAO_PEDIDO,\n";
    // Tested from the most final state down: cancelled, then invoiced (an invoice, a distributed
    // platform order, or a fully discounted order with state F), and only then whether it has a
    // ROMANEIO.
    s += "               CASE WHEN D.SITUACAO = 'C' THEN 'CANCELADO'"
         " WHEN D.NOTA_SAIDA > 0 OR D.V_PEDIDO_PLATAFORMA = 1 OR (D.DESCONTO_ESPECIAL = 100 AND D.SITUACAO = 'F')"
         " THEN 'FATURADO' WHEN D.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO' ELSE 'EXPEDIDO' END CONDICAO_PEDIDO,\n";
    s += "               DECODE(D.SITUACAO_SINTEGRA, 'N', 'Não foi possível consultar...', 'H', 'HABILITADO',"
         " 'B', 'NÃO HABILITADO - VENDA BLOQUEADA!', 'F', 'HABILITADO PELO USUÁRIO') DESCRICAO_SITUACAO_SINTEGRA,\n";
    s += "               DECODE(D.CARTAO_SITUACAO, 'P', 'Aguardando Aprovação Financeira', 'A', 'Financeiro Aprovado',"
         " 'R', 'Financeiro Reprovado', 'C', 'Aprovação Cancelado') DESCRICAO_CARTAO_SITUACAO\n";
    s += "          FROM (\n";
    s += regiao;
    s += "UNION ALL\n";
    s += equipe;
    s += "               ) D) L\n";
    s += " WHERE ((:SOMENTE_AGUARDANDO_LIBERACAO = 1 AND L.QTDE_AGUARDANDO_LIBERACAO > 0)"
         " OR :SOMENTE_AGUARDANDO_LIBERACAO = 0)\n";
    // Conditions placed here see the columns of L, so they name them without the inner table
    // aliases, and they need replacing only once.
    s += "/*FILTRO*/\n";
    s += "/*FILTRO_SITUACAO*/\n";
    s += " ORDER BY L.NUMERO_PEDIDO DESC";
    return s;
}

std::string SqlItemPedido() {
    std::string s;
    s += "/*PRG# 0263*/\n";
    s += "SELECT IT.*, PR.CODIGO_PRODUTO, PR.DESCRICAO NOME,\n";
    s += "       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'Und', 'Peso') TIPO_UNIDADE,\n";
    // Zero for items sold by unit and for products of standard weight; only the others carry the
    // gross weight.
    s += "       CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' OR NVL(PR.PESO_PADRAO, 0) = 1 THEN 0 ELSE PR.PESO_BRUTO END"
         " FAIXA_LIMITE,\n";
    s += "       NVL(IT.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE_ITEM,\n";
    // Converts a weight into units by the net weight, so 50 at 2.5 gives 20. A null or zero net
    // weight gives 0 instead of a division error.
    s += "       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', IT.QUANTIDADE, DECODE(NVL(PR.PESO_LIQUIDO, 0), 0, 0,"
         " IT.QUANTIDADE / PR.PESO_LIQUIDO)) QUANTIDADE_UND_PEDIDO,\n";
    s += "       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', IT.QUANTIDADE * PR.PESO_LIQUIDO, IT.QUANTIDADE)"
         " QUANTIDADE_PESO_PEDIDO,\n";
    // A recorded weight is taken even when it is zero, since NVL replaces only null. The estimate
    // uses the net weight for invoiced and cancelled orders and the average stock weight for the
    // rest, so it can move with the stock while an order is open.
    s += "       NVL(IT.QUANTIDADE_PESO, CASE WHEN PEDIDO.SITUACAO IN ('F', 'C') THEN"
         " DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', IT.QUANTIDADE * PR.PESO_LIQUIDO, IT.QUANTIDADE)"
         " ELSE DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', IT.QUANTIDADE * " +
         std::string(kPesoMedio) + ", IT.QUANTIDADE) END) PESO,\n";
    s += "       NVL(IT.QUANTIDADE_EXPEDIDO, 0) PESADO_UND, NVL(IT.QUANTIDADE_PESO, 0) PESADO_PESO,\n";
    s += "       CASE WHEN IT.EXPEDIDO = 1 AND IT.QUANTIDADE_PESO > 0 THEN IT.QUANTIDADE_PESO"
         " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * " +
         std::string(kPesoMedio) + " ELSE IT.QUANTIDADE END PESO_LIQUIDO,\n";
    s += "       " + ValorItemPedido(true, true) + " VALOR_TOTAL,\n";
    s += "       (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO_LOG L WHERE L.SEQUENCIAL_ITEM_PEDIDO ="
         " IT.SEQUENCIAL_ITEM_PEDIDO AND L.LIBERACAO = 1) LIBERADO,\n";
    s += "       (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO_LOTE L WHERE L.SEQUENCIAL_ITEM_PEDIDO ="
         " IT.SEQUENCIAL_ITEM_PEDIDO) TEM_ITEM_LOTE,\n";
    s += "       PR.ROMANEIO_COMPOSICAO COMPOSICAO, PR.PESO_MINIMO_EXPEDICAO, PR.CODIGO_MATERIAL,\n";
    // When the weight unit is not KG, or is null, the gross weight is divided by the package
    // quantity: 10 units with a gross weight of 6 and 12 per package give 5. A package quantity of
    // null or zero counts as 1.
    s += "       DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', IT.QUANTIDADE * DECODE(PR.CODIGO_UNIDADE_PESO, 'KG',"
         " PR.PESO_BRUTO, PR.PESO_BRUTO / DECODE(NVL(PR.QUANTIDADE_EMBALAGEM, 0), 0, 1, PR.QUANTIDADE_EMBALAGEM)),"
         " IT.QUANTIDADE) PESO_BRUTO\n";
    s += "  FROM ORVEX_VEN.ITEM_PEDIDO IT, ORVEX_VEN.PRODUTO PR, ORVEX_VEN.PEDIDO PEDIDO\n";
    s += " WHERE PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n";
    s += "   AND PEDIDO.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO\n";
    s += "/*FILTRO*/\n";
    s += " ORDER BY IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_ITEM_PEDIDO";
    return s;
}

// Meant for the marker of SqlItemPedido, whose alias IT it uses. CLAUSULA_IN must already hold the
// listed orders' SEQUENCIAL_PEDIDO values under CHAVE 2 when the query runs; with no such rows the
// query returns no items.
std::string FiltroItensListados() {
    // An IN list, so that the items are reached through the listed orders' keys.
    return " AND IT.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 2) ";
}

namespace {

// Day 0 of db::DateTime is 30 December 1899. floor drops the time of day, so 1.75 becomes day 1;
// dataDe goes the other way and yields midnight.
QDate diaDe(db::DateTime d) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(d.days))); }
db::DateTime dataDe(QDate d) { return db::DateTime{static_cast<double>(QDate(1899, 12, 30).daysTo(d))}; }

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

// Turns the chosen period into its first and last day, both inclusive and without time, as
// FiltroDataPedidos expects. Today is passed in rather than read from the clock; data and
// dataFinal matter only for index 6, where their order is not checked.
Periodo PeriodoPesquisa(int indice, db::DateTime hoje, db::DateTime data, db::DateTime dataFinal) {
    const QDate s = diaDe(hoje);
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday (3) moves back 2 days and a
    // Sunday 6.
    const QDate segunda = s.addDays(1 - s.dayOfWeek());
    const QDate primeiroMes(s.year(), s.month(), 1);
    switch (indice) {
    case 0: return {dataDe(s), dataDe(s)};
    case 1: return {dataDe(s.addDays(-1)), dataDe(s.addDays(-1))};
    case 2: return {dataDe(segunda), dataDe(s)};
    case 3: return {dataDe(segunda.addDays(-7)), dataDe(segunda.addDays(-1))};
    case 4: return {dataDe(primeiroMes), dataDe(s)};
    // Counting back one day from the first of this month gives the last day of the previous one,
    // whatever its length.
    case 5: return {dataDe(primeiroMes.addMonths(-1)), dataDe(primeiroMes.addDays(-1))};
    case 6: return {dataDe(diaDe(data)), dataDe(diaDe(dataFinal))};
    default: throw std::invalid_argument("Período inválido!");
    }
}

// The flags follow the order of kSituacoes, whose texts must match those of SituacaoPedido
// exactly, since they are compared as strings. The fragment fits only the outermost WHERE of the
// list, where SITUACAO_PED exists.
std::string FiltroSituacao(const std::array<bool, 8>& marcadas) {
    std::string lista;
    int n = 0;
    for (std::size_t i = 0; i < marcadas.size(); ++i) {
        if (!marcadas[i]) continue;
        if (n++) lista += ", ";
        lista += std::string("'") + kSituacoes[i] + "'";
    }
    // All eight checked is treated like none checked. Beyond shortening the SQL, this keeps orders
    // with a null status visible, because an IN list would never match them.
    if (n == 0 || n == 8) return {};
    return " AND SITUACAO_PED IN (" + lista + ") ";
}

const char* NomeCampoPesquisa(int campo) {
    static const char* const nomes[] = {"Número Pedido",    "Categoria",       "Romaneio",       "Cliente",
                                        "CNPJ/CPF Cliente", "Equipe de Venda", "Região de Venda"};
    if (campo < 0 || campo > 6) throw std::invalid_argument("Campo de pesquisa inválido!");
    return nomes[campo];
}

// True for a search by order number or by ROMANEIO with text that is not blank. It only answers
// the question; leaving out the period and status filters is up to the caller.
bool IgnoraPeriodoESituacao(int campo, const std::string& texto) {
    return (campo == 0 || campo == 2) && !trim(texto).empty();
}

// Builds one search condition with its value bound as :PESQUISA, so the typed text never becomes
// part of the SQL. Blank text yields nullopt, meaning no condition, while a bad field, operator or
// number throws.
std::optional<CondicaoPesquisa> MontaCondicaoPesquisa(int campo, int operador, const std::string& texto) {
    struct Campo {
        const char* coluna;
        const char* marcador;
        bool numerico;
    };
    // Indexed by the same numbers as the names in NomeCampoPesquisa, so both tables have to change
    // together. Columns qualified with PEDIDO or ROMANEIO go to markers inside ramo; the plain
    // ones go to the outer marker.
    static const Campo campos[] = {
        {"PEDIDO.NUMERO_PEDIDO", "/*FILTRO_PEDIDO*/", false},
        {"SEQUENCIAL_CATEGORIA_PEDIDO", "/*FILTRO*/", true},
        {"ROMANEIO.SEQUENCIAL_ROMANEIO", "/*FILTRO_ROMANEIO*/", true},
        {"CODIGO_CLIENTE", "/*FILTRO*/", true},
        {"CGC_CLIENTE", "/*FILTRO*/", false},
        {"CODIGO_EQUIPE_VENDA", "/*FILTRO*/", true},
        {"SEQUENCIAL_REGIAO_VENDA", "/*FILTRO*/", true},
    };
    // Besides giving the name for the error message, this call rejects a field out of range before
    // campos is indexed with it.
    const std::string nome = NomeCampoPesquisa(campo);
    if (operador < 0 || operador >= static_cast<int>(kOperadores.size()))
        throw std::invalid_argument("Operador de pesquisa inválido!");
    std::string t = trim(texto);
    if (campo == 5)
        t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char c) { return !std::isdigit(c); }), t.end());
    if (t.empty()) return std::nullopt;

    const Campo& c = campos[campo];
    const std::string op = kOperadores[operador];
    CondicaoPesquisa r;
    r.marcador = c.marcador;
    // These three operators become LIKE, with the value kept as text even for numeric columns. For
    // 12, 'Iniciado' binds 12%, 'Finalizado' %12 and 'Contendo' %12%.
    if (op == "Contendo" || op == "Iniciado" || op == "Finalizado") {
        r.condicao = std::string(" AND ") + c.coluna + " LIKE :PESQUISA ";
        r.valor = (op == "Iniciado" ? "" : "%") + t + (op == "Finalizado" ? "" : "%");
        return r;
    }
    // Any other entry of kOperadores is copied into the SQL as it stands, so it must be a valid
    // comparison operator.
    r.condicao = std::string(" AND ") + c.coluna + " " + op + " :PESQUISA ";
    if (!c.numerico) {
        r.valor = t;
        return r;
    }
    bool ok = false;
    const double v = QString::fromStdString(t).toDouble(&ok);
    double num = v;
    // The text is first read with a decimal point, then again with commas turned into points: 1,5
    // becomes 1.5, whereas 1.234,5 turns into 1.234.5 and is refused.
    if (!ok) {
        // Brazilian decimal comma.
        std::string virgula = t;
        std::replace(virgula.begin(), virgula.end(), ',', '.');
        num = QString::fromStdString(virgula).toDouble(&ok);
    }
    if (!ok || !std::isfinite(num))
        throw std::invalid_argument("O valor \"" + t + "\" não é um número válido para o campo \"" + nome + "\".");
    r.valor = num;
    return r;
}

// The end is exclusive at the start of the day after :DATA_FINAL, so orders stamped at any hour of
// the last day are included. The column itself is not wrapped in TRUNC, which leaves an ordinary
// index on it usable.
std::string FiltroDataPedidos(const std::string& coluna) {
    return " AND " + coluna + " >= TRUNC(:DATA) AND " + coluna + " < TRUNC(:DATA_FINAL) + 1 ";
}

}  // namespace orders
