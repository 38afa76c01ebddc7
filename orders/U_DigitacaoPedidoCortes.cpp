/*
 * Builds the SQL for cutting order items and for discarding or recovering those cuts, and runs it
 * as PL/SQL blocks on the server. The expression builders nest: kilos and boxes both derive from
 * the pending quantity, and RecuperaCortes embeds all three under the alias IT. Each operation
 * goes through executa as one block with its own COMMIT, so a caller cannot undo it afterwards.
 * Discarding and recovering take their items from the rows of ORVEX.CLAUSULA_IN with CHAVE 19,
 * which must be in place and visible to the session before the call.
 */
#include "orders/U_DigitacaoPedidoCortes.h"

#include "platform/db/Params.h"
#include "platform/db/Query.h"

namespace orders::cortes {
namespace {

// Runs one block on a fresh query. Parameters are bound by name, so a name that recurs in the
// block, such as :QTDE_CORTE, is listed once.
void executa(const std::string& sql, std::initializer_list<std::pair<const char*, db::Value>> parametros) {
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
    for (const auto& [nome, valor] : parametros) {
        db::Param& p = q.paramByName(nome);
        // Text is typed as String and anything else as Float, so a new kind of value, such as a
        // date, needs its own case here.
        p.setDataType(std::holds_alternative<std::string>(valor) ? db::DataType::String : db::DataType::Float);
        p.setValue(valor);
    }
    q.execSQL();
}

// Switches the replication mode off again before the error goes on.
const char* kTratamento =
    "EXCEPTION\n"
    "  WHEN OTHERS THEN\n"
    "    ROLLBACK;\n"
    "    ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
    "    RAISE;\n"
    "END;";

}  // namespace

// What was cut less what was already recovered, with nulls as zero: 10 cut and 4 recovered leave
// 6. The outer parentheses are needed because the expressions below multiply and divide this text.
std::string QuantidadePendente() { return "(NVL(IT.QUANTIDADE_CORTE, 0) - NVL(IT.QUANTIDADE_RESGATADA, 0))"; }

// For 'P' the pending cut is already in kilos. Otherwise it is multiplied by the mean weight and
// rounded to three decimals: 6 units of 12.3456 kg give 74.074. A null mean weight gives 0.
std::string PesoCorte() {
    return "DECODE(IT.TIPO_UNIDADE_MEDIDA, 'P', " + QuantidadePendente() + ", ROUND(" + QuantidadePendente() +
           " * NVL(IT.PESO_MEDIO_ESTOQUE, 0), 3))";
}

// For 'U' the pending cut is already a count. Otherwise kilos are divided by the mean weight, and
// adding 0.499 before ROUND lifts a fraction to the next box: 25 kg at 10 kg is 2.5, then 2.999,
// then 3, while 20 kg gives 2.499 and stays 2. A fraction below 0.001 is dropped. A zero or null
// mean weight gives 0 boxes, which also avoids a division by zero.
std::string QtdeCorte() {
    return "DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', " + QuantidadePendente() +
           ", DECODE(NVL(IT.PESO_MEDIO_ESTOQUE, 0), 0, 0, ROUND(" + QuantidadePendente() +
           " / IT.PESO_MEDIO_ESTOQUE + 0.499)))";
}

// The order of the two updates matters. The first lowers QUANTIDADE, stopping at zero; the second,
// under the replication mode, adds to the recorded cut and sets EXPEDIDO from the quantity already
// lowered. Cutting 4 of 10 leaves 6 and EXPEDIDO 0; cutting all 10 leaves 0 and EXPEDIDO 1. In a
// single UPDATE the DECODE would still see the old quantity. An error in either step rolls back
// both and switches the mode off.
void CortaItem(double sequencialItem, double quantidade, const std::string& justificativa) {
    executa(
        std::string("BEGIN /*PRG #8960*/\n"
                    "  UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE = GREATEST(NVL(QUANTIDADE, 0) - :QTDE_CORTE, 0)\n"
                    "   WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;\n"
                    "  ORVEX.PKG_RPL.ENABLE_REPLICATION_MODE;\n"
                    "  UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = NVL(QUANTIDADE_RESGATADA, 0),\n"
                    "         DATA_CORTE = SYSDATE, USUARIO_CORTE = USER,\n"
                    "         QUANTIDADE_CORTE = NVL(QUANTIDADE_CORTE, 0) + :QTDE_CORTE,\n"
                    "         JUSTIFICATIVA_CORTE = :JUSTIFICATIVA, EXPEDIDO = DECODE(QUANTIDADE, 0, 1, 0)\n"
                    "   WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;\n"
                    "  ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
                    "  COMMIT;\n") +
            kTratamento,
        {{"QTDE_CORTE", db::Value(quantidade)},
         {"SEQUENCIAL_ITEM_PEDIDO", db::Value(sequencialItem)},
         {"JUSTIFICATIVA", db::Value(justificativa)}});
}

// Stamps date and user on the selected items and leaves their quantities alone. The block does not
// enter the replication mode, so it needs no handler to leave it. An empty selection changes
// nothing.
void DescartaCortes() {
    executa(
        "BEGIN /*PRG #8959*/\n"
        "  UPDATE ORVEX_VEN.ITEM_PEDIDO SET DATA_DESCARTE = SYSDATE, USUARIO_DESCARTE = USER\n"
        "   WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 19);\n"
        "  COMMIT;\n"
        "END;",
        {});
}

// For a 'P' item with 25 kg pending at 10 kg a box, 3 boxes are needed. With 2 in stock, 20 kg are
// recovered and 5 kg stay pending; with 3, the full 25 kg are, not 30. LEAST keeps a partial
// recovery within the pending cut. Boxes and kilos are both computed because the item that
// receives them may use another unit than the cut. The commit follows the loop, so an error on one
// item rolls back the whole selection.
void RecuperaCortes(double pedido, double empresa) {
    // r: the boxes today's stock gives of the pending cut; the order's items
    // of the product grow by them (in kilos for items sold by weight), or a
    // new item takes them; the cut keeps in its own unit what was recovered.
    executa(
        "DECLARE\n"
        "  V_CAIXAS NUMBER;\n"
        "  V_CORTE NUMBER;\n"
        "  V_QUILOS NUMBER;\n"
        "BEGIN /*PRG #8959*/\n"
        "  FOR C IN (SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PRODUTO, IT.TIPO_UNIDADE_MEDIDA,\n"
        "                   IT.VALOR_UNITARIO, IT.MODO_EMBARQUE, IT.VALOR_UNITARIO_TABELA,\n"
        "                   NVL(IT.PESO_MEDIO_ESTOQUE, 0) PESO_MEDIO, " +
            QuantidadePendente() + " PENDENTE,\n                   " + PesoCorte() +
            " PESO_CORTE,\n                   " + QtdeCorte() +
            " QTDE_CORTE,\n"
            "                   NVL((SELECT S.QTDE_DISPONIVEL_PRODUCAO FROM TABLE(ORVEX_MAT.PKG_SALDO_ESTOQUE."
            "PPL_SALDO_DISPONIVEL(:CODIGO_EMPRESA, 0, PR.CODIGO_MATERIAL, TRUNC(SYSDATE))) S"
            " WHERE S.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO), 0) DISPONIVEL_CAIXA\n"
            "              FROM ORVEX_VEN.ITEM_PEDIDO IT, ORVEX_VEN.PRODUTO PR\n"
            "             WHERE IT.SEQUENCIAL_ITEM_PEDIDO IN (SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 19)\n"
            "               AND PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO) LOOP\n"
            "    IF C.DISPONIVEL_CAIXA >= C.QTDE_CORTE THEN\n"
            "      V_CAIXAS := C.QTDE_CORTE;\n"
            "    ELSE\n"
            "      V_CAIXAS := C.DISPONIVEL_CAIXA;\n"
            "    END IF;\n"
            "    IF C.TIPO_UNIDADE_MEDIDA = 'U' THEN\n"
            "      V_CORTE := V_CAIXAS;\n"
            "      V_QUILOS := ROUND(V_CAIXAS * C.PESO_MEDIO, 3);\n"
            "    ELSIF V_CAIXAS >= C.QTDE_CORTE THEN\n"
            "      V_CORTE := C.PENDENTE;\n"
            "      V_QUILOS := C.PENDENTE;\n"
            "    ELSE\n"
            "      V_CORTE := LEAST(C.PENDENTE, ROUND(V_CAIXAS * C.PESO_MEDIO, 3));\n"
            "      V_QUILOS := V_CORTE;\n"
            "    END IF;\n"
            "    UPDATE ORVEX_VEN.ITEM_PEDIDO\n"
            "       SET QUANTIDADE = NVL(QUANTIDADE, 0) + DECODE(TIPO_UNIDADE_MEDIDA, 'P', V_QUILOS, V_CAIXAS),\n"
            "           EXPEDIDO = DECODE(NVL(QUANTIDADE, 0) + DECODE(TIPO_UNIDADE_MEDIDA, 'P', V_QUILOS, V_CAIXAS),"
            " 0, 1, 0)\n"
            "     WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO;\n"
            "    IF SQL%NOTFOUND THEN\n"
            "      INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,\n"
            "             QUANTIDADE, QUANTIDADE_ORIGINAL, VALOR_UNITARIO, MODO_EMBARQUE, VALOR_UNITARIO_TABELA,"
            " TIPO_UNIDADE_MEDIDA, EXPEDIDO)\n"
            "      VALUES (ORVEX_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :SEQUENCIAL_PEDIDO, C.SEQUENCIAL_PRODUTO, V_CORTE, "
            "V_CORTE,\n"
            "             C.VALOR_UNITARIO, C.MODO_EMBARQUE, C.VALOR_UNITARIO_TABELA, C.TIPO_UNIDADE_MEDIDA,"
            " DECODE(V_CORTE, 0, 1, 0));\n"
            "    END IF;\n"
            "    ORVEX.PKG_RPL.ENABLE_REPLICATION_MODE;\n"
            "    UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = NVL(QUANTIDADE_RESGATADA, 0) + V_CORTE\n"
            "     WHERE SEQUENCIAL_ITEM_PEDIDO = C.SEQUENCIAL_ITEM_PEDIDO;\n"
            "    ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
            "  END LOOP;\n"
            "  COMMIT;\n" +
            kTratamento,
        {{"SEQUENCIAL_PEDIDO", db::Value(pedido)}, {"CODIGO_EMPRESA", db::Value(empresa)}});
}

}  // namespace orders::cortes
