/*
 * Builds the SQL text for spreading an order's items over a fixed set of store columns. The
 * numbered columns are generated in loops up to kColunasRede, so reading, saving and the search
 * for used columns stay in step with that constant. Nothing is executed here; callers bind the
 * named parameters. Rows have to be created before quantities can be saved, because the save is an
 * update by row key.
 */
#include "orders/DistribuicaoRedeSql.h"

#include <stdexcept>

namespace orders {
namespace {

std::string n(int i) { return std::to_string(i); }

// Average stock weight of the product, else its net weight.
const char* kPeso = "NVL(DECODE(NVL(PR.PESO_MEDIO_ESTOQUE, 0), 0, PR.PESO_LIQUIDO, PR.PESO_MEDIO_ESTOQUE), 0)";

// Rows of the order's items.
const char* kLinhasPedido =
    " FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE D JOIN ORVEX_VEN.ITEM_PEDIDO IT"
    " ON IT.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";

}  // namespace

// The check keeps the result to column names that exist: 7 gives CODIGO_CLIENTE_7, while 0 and 51
// throw.
std::string ColunaClienteRede(int coluna) {
    if (coluna < 1 || coluna > kColunasRede)
        throw std::out_of_range("Coluna de loja " + n(coluna) + " fora de 1 a " + n(kColunasRede) + ".");
    return "CODIGO_CLIENTE_" + n(coluna);
}

std::string SqlItemDistribuicaoRede() {
    std::string s = "SELECT /*PRG#270*/ D.ID_PEDIDO_DISTRIBUICAO_REDE, IT.SEQUENCIAL_ITEM_PEDIDO";
    std::string total;
    // One pass builds both the column list and the sum. Each quantity is wrapped in NVL because a
    // single null would make the whole sum null.
    for (int i = 1; i <= kColunasRede; ++i) {
        s += ", D.CODIGO_CLIENTE_" + n(i) + ", D.QUANTIDADE_" + n(i);
        total += std::string(i > 1 ? " + " : "") + "NVL(D.QUANTIDADE_" + n(i) + ", 0)";
    }
    for (int i = 1; i <= 15; ++i)
        s += ", (SELECT C.RAZAO_SOCIAL FROM ORVEX_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = D.CODIGO_CLIENTE_" + n(i) +
             ") RAZAO_SOCIAL_" + n(i);
    // The table spells the column NOME_FANTAZIA but the result calls it NOME_FANTASIA_1 and so on.
    // As subqueries, empty store columns give a null name without dropping the item.
    for (int i = 1; i <= kColunasRede; ++i)
        s += ", (SELECT C.NOME_FANTAZIA FROM ORVEX_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = D.CODIGO_CLIENTE_" + n(i) +
             ") NOME_FANTASIA_" + n(i);
    s += ", " + total + " TOTAL_DISTRIBUIDO";
    s += ", PR.CODIGO_PRODUTO, PR.DESCRICAO";
    // This column and the next test the shipped flag first, then the unit kind. Ten unshipped
    // units at 2.5 each weigh 25; an unshipped weight item of 25 counts as 10 units.
    s += ", CASE WHEN NVL(IT.EXPEDIDO, 0) = 1 THEN NVL(IT.QUANTIDADE_PESO, IT.QUANTIDADE)"
         " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN IT.QUANTIDADE * " +
         std::string(kPeso) + " ELSE IT.QUANTIDADE END PESO_ITEM";
    // A weight item whose product has no weight counts as one unit.
    s += ", CASE WHEN NVL(IT.EXPEDIDO, 0) = 1 THEN NVL(IT.QUANTIDADE_EXPEDIDO, IT.QUANTIDADE)"
         " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(IT.QUANTIDADE, 1)"
         " WHEN " +
         std::string(kPeso) + " > 0 AND IT.QUANTIDADE / " + kPeso + " >= 1 THEN IT.QUANTIDADE / " + kPeso +
         " ELSE 1 END QUANTIDADE_ITEM";
    s += ", IT.QUANTIDADE, DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'KG') TIPO_UNIDADE_MEDIDA";
    s += " FROM ORVEX_VEN.ITEM_PEDIDO IT JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"
         " LEFT JOIN ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE D ON D.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO"
         " WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO ORDER BY IT.SEQUENCIAL_ITEM_PEDIDO";
    return s;
}

// Items that have no distribution row have a null key, which matches nothing here, so
// SqlCriaLinhasRede must have run for them.
std::string SqlGravaQuantidadesRede() {
    std::string s = "UPDATE /*PRG#270*/ ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE SET ";
    for (int i = 1; i <= kColunasRede; ++i)
        s += std::string(i > 1 ? ", " : "") + "QUANTIDADE_" + n(i) + " = :QUANTIDADE_" + n(i);
    return s + " WHERE ID_PEDIDO_DISTRIBUICAO_REDE = :OLD_ID_PEDIDO_DISTRIBUICAO_REDE";
}

// Each branch is an aggregate without GROUP BY and so gives exactly one row, with a null code when
// the column is empty; the outer WHERE removes those.
std::string SqlColunasRede() {
    std::string s = "SELECT /*PRG#270*/ CODIGO_CLIENTE, COLUNA FROM (";
    for (int i = 1; i <= kColunasRede; ++i)
        s += std::string(i > 1 ? " UNION ALL " : "") + "SELECT MIN(D.CODIGO_CLIENTE_" + n(i) + ") CODIGO_CLIENTE, " +
             n(i) + " COLUNA" + kLinhasPedido;
    return s + ") X WHERE CODIGO_CLIENTE IS NOT NULL ORDER BY COLUNA";
}

// NOT EXISTS makes the block repeatable: a second run finds no item without a row and inserts
// nothing.
std::string SqlCriaLinhasRede() {
    return "BEGIN\n"
           "  FOR R IN (SELECT IT.SEQUENCIAL_ITEM_PEDIDO FROM ORVEX_VEN.ITEM_PEDIDO IT"
           " WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND NOT EXISTS (SELECT 1 FROM"
           " ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE D WHERE D.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO)) LOOP\n"
           "    INSERT /*PRG#270*/ INTO ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE,"
           " SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (ORVEX_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL,"
           " R.SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO);\n"
           "  END LOOP;\n"
           "END;";
}

}  // namespace orders
