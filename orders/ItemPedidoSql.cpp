/*
 * Builds the statements that read, insert, update and delete the items of an order, and sets up
 * types and number formats for the item dataset. The read query computes weight, unit count and
 * value from SQL fragments shared between its columns. Insert and update take their columns from
 * one list and pass each through the same value rule, which turns what the query shows back into
 * what the table stores. No statement runs here; callers bind the parameters.
 */
#include "orders/ItemPedidoSql.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/grid/DisplayFormat.h"

#include <set>
#include <string>

namespace orders {
namespace {

// The item's average weight from stock, else the product's net weight, else 0.
const std::string kPesoMedio =
    "NVL(DECODE(NVL(IT.PESO_MEDIO_ESTOQUE, 0), 0, PR.PESO_LIQUIDO, IT.PESO_MEDIO_ESTOQUE), 0)";
// The quantity, rounded to 3 decimals for a company of country 5860 selling
// in its first foreign currency.
const std::string kQ = "DECODE(CFG.ARREDONDA, 1, ROUND(IT.QUANTIDADE, 3), IT.QUANTIDADE)";
// Marks an item counted in units whose product is measured in kilograms; the product's general
// unit code is used only when its weight unit is null. The text is pasted into CASE WHEN without
// parentheses, so an OR added to it would need its own.
const std::string kUnidadeKg =
    "IT.TIPO_UNIDADE_MEDIDA = 'U' AND NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'";
// A null flag counts as not shipped. These strings must keep their order, because the next one is
// assembled at start-up from those above it. As an example of that one, 50 kg at an average of 20
// gives 2.5 units, while 10 kg gives 0.5 and is raised to 1.
const std::string kExpedido = "NVL(IT.EXPEDIDO, 0) = 1";
// Units of a kilogram item: the quantity over the average weight, at least 1.
const std::string kUnidadesQuilos = "CASE WHEN " + kPesoMedio + " > 0 AND " + kQ + " / " + kPesoMedio + " >= 1 THEN " +
                                    kQ + " / " + kPesoMedio + " ELSE 1 END";

// Columns written by the update statements, both kinds.
const char* kColunasModificadas[] = {"SEQUENCIAL_PRODUTO",
                                     "QUANTIDADE",
                                     "VALOR_UNITARIO",
                                     "VALOR_UNITARIO_TABELA",
                                     "ACRESCIMO_FINANCEIRO",
                                     "DESCONTO",
                                     "TIPO_UNIDADE_MEDIDA",
                                     "DATA_VALIDADE",
                                     "MODO_EMBARQUE",
                                     "PRECO_CUSTO",
                                     "EXPEDIDO",
                                     "PESO_MINIMO_EXPEDICAO",
                                     "PERMITE_CARREGAR_PRODUCAO_DIA",
                                     "PESO_BRUTO",
                                     "SEQUENCIAL_PRODUTO_FATURAMENTO",
                                     "UNIDADE_MEDIDA_FATURAMENTO",
                                     "QUANTIDADE_FATURAMENTO",
                                     "VALOR_UNITARIO_FATURAMENTO",
                                     "DESATIVAR_CONTRATO",
                                     "ID_ORDEM_VENDA",
                                     "LIMITE_CREDITO_CLIENTE",
                                     "ID_DESTINO_ABATE",
                                     "QUANTIDADE_PESO_BRUTO",
                                     "QUANTIDADE_EXPEDIDO",
                                     "QUANTIDADE_PESO",
                                     "PESO_MINIMO_NEGOCIADO",
                                     "VALOR_UNITARIO_MINIMO",
                                     "CODIGO_ITEM_PEDIDO_CLIENTE",
                                     "CODIGO_PRODUTO_CLIENTE",
                                     "QUANTIDADE_AUXILIAR",
                                     "OBSERVACAO",
                                     "PESO_MEDIO_ESTOQUE",
                                     "NUMERO_DRAWNBACK",
                                     "SEQUENCIAL_TABELA_PRECO"};

// The value written into a column: empty surcharge and contract switch as 0,
// the shipped flag from the dataset's EXPEDIDO_ITEM, and the stored unit kind
// whatever the dataset shows.
std::string valor(const std::string& coluna) {
    // Matches the read query, which also delivers these two as 0 when they are null.
    if (coluna == "ACRESCIMO_FINANCEIRO" || coluna == "DESATIVAR_CONTRATO") return "NVL(:" + coluna + ", 0)";
    // The read query uses the name EXPEDIDO for the number of the item's lot rows and returns the
    // table's flag as EXPEDIDO_ITEM. Binding :EXPEDIDO would store a lot count, say 3, in the
    // flag.
    if (coluna == "EXPEDIDO") return ":EXPEDIDO_ITEM";
    // Reverses the read query's codes: 'UN' becomes 'U' and 'KG' becomes 'P'. Other values pass
    // unchanged, so a row already holding 'U' or 'P' is stored correctly too.
    if (coluna == "TIPO_UNIDADE_MEDIDA")
        return "DECODE(:TIPO_UNIDADE_MEDIDA, 'UN', 'U', 'KG', 'P', :TIPO_UNIDADE_MEDIDA)";
    // The read query shows a missing campaign as 0, which goes back to the table as null.
    if (coluna == "ID_CAMPANHA_FIFO") return "NULLIF(:ID_CAMPANHA_FIFO, 0)";
    // The parameter carries the column's own name, so a new entry in kColunasModificadas needs a
    // value supplied under that name.
    return ":" + coluna;
}

}  // namespace

// Works in two levels. The inner query computes one row per item; the outer one adds the line
// number and order totals, because SQL does not let a SELECT list refer to its own aliases. Both
// :SEQUENCIAL_PEDIDO and :V_INDICE_DOLAR have to be bound.
std::string SqlItemPedidoDetalhe() {
    std::string s;
    s += "SELECT /*PRG#270*/ X.*,\n";
    s += "       ROW_NUMBER() OVER (ORDER BY X.SEQUENCIAL_ITEM_PEDIDO) - 1 NUM_LINHA,\n";
    // Without NVL an item with a null label would drop out of the sum, since null <> 'CANCELADO'
    // is not true in SQL. Cancelled items stay in the list with their own value. The empty OVER ()
    // repeats the order's sum on every row: items of 100 and 50 and a cancelled one of 30 all show
    // 150.
    s += "       SUM(CASE WHEN NVL(X.ROTULO, ' ') <> 'CANCELADO' THEN X.VALOR_TOTAL ELSE 0 END) OVER ()"
         " VALOR_TOTAL_GERAL_PEDIDO,\n";
    s += "       SUM(CASE WHEN NVL(X.ROTULO, ' ') <> 'CANCELADO' THEN X.QUANTIDADE_ITEM_FATOR ELSE 0 END) OVER ()"
         " TOTAL_QUANTIDADE_ITEM\n";
    s += "  FROM (SELECT IT.SEQUENCIAL_ITEM_PEDIDO, IT.SEQUENCIAL_PEDIDO, IT.SEQUENCIAL_PRODUTO, IT.CODIGO_EMPRESA,\n";
    s += "               IT.SEQUENCIAL_PRODUTO_FATURAMENTO, IT.UNIDADE_MEDIDA_FATURAMENTO, IT.VALOR_UNITARIO,\n";
    s += "               IT.VALOR_UNITARIO_TABELA, IT.VALOR_UNITARIO_MINIMO, IT.VALOR_UNITARIO_FATURAMENTO,\n";
    s += "               IT.QUANTIDADE_FATURAMENTO, IT.PRECO_UNITARIO, IT.PRECO_CUSTO, IT.COMISSAO, IT.DESCONTO,\n";
    s += "               IT.EMBALAGEM, IT.MODO_EMBARQUE, IT.ID_ORDEM_VENDA, IT.ID_DESTINO_ABATE, IT.OBSERVACAO,\n";
    s += "               IT.ROTULO, IT.DATA_VALIDADE, IT.PESO_MINIMO_NEGOCIADO, IT.PESO_MINIMO_EXPEDICAO,\n";
    s += "               IT.LIMITE_CREDITO_CLIENTE, IT.QUANTIDADE_PESO, IT.QUANTIDADE_EXPEDIDO,\n";
    s += "               IT.QUANTIDADE_PESO_BRUTO, IT.QUANTIDADE_AUXILIAR, IT.CODIGO_ITEM_PEDIDO_CLIENTE,\n";
    s += "               IT.CODIGO_PRODUTO_CLIENTE, IT.PESO_MEDIO_ESTOQUE, IT.NUMERO_DRAWNBACK,\n";
    s += "               IT.PERMITE_CARREGAR_PRODUCAO_DIA, NVL(IT.ACRESCIMO_FINANCEIRO, 0) ACRESCIMO_FINANCEIRO,\n";
    s += "               ROUND(IT.QUANTIDADE, 3) QUANTIDADE, ROUND(IT.QUANTIDADE_ORIGINAL, 3) QUANTIDADE_ORIGINAL,\n";
    s += "               NVL(IT.QUANTIDADE_CORTE, 0) QUANTIDADE_CORTE,"
         " NVL(IT.DESATIVAR_CONTRATO, 0) DESATIVAR_CONTRATO,\n";
    s += "               NVL(IT.TRAVA_QTDE_ITEM_REFATURADO, 0) TRAVA_QTDE_ITEM_REFATURADO,"
         " NVL(IT.ID_CAMPANHA_FIFO, 0) ID_CAMPANHA_FIFO,\n";
    s += "               DECODE(NVL(IT.PERMITE_CARREGAR_PRODUCAO_DIA, 0), 1, 'Sim', 'Não')"
         " SITUACAO_PERMITE_CARREGAR,\n";
    s += "               IT.EXPEDIDO EXPEDIDO_ITEM,\n";
    s += "               (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO_LOTE L"
         " WHERE L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) EXPEDIDO,\n";
    s += "               DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG', IT.TIPO_UNIDADE_MEDIDA)"
         " TIPO_UNIDADE_MEDIDA,\n";
    // Every kind other than 'U', null included, is described as QUILOS.
    s += "               DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UNIDADE', 'QUILOS') DESC_UNIDADE,\n";
    s += "               PR.CODIGO_PRODUTO, PR.DESCRICAO NOME, PR.SEQUENCIAL_LINHA, PR.TIPO_CLASSIFICACAO,\n";
    s += "               PR.QUANTIDADE_EMBALAGEM, PR.CODIGO_UNIDADE_PESO, UP.DESCRICAO DESC_UNIDADE_PRODUTO,\n";
    s += "               NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) CODIGO_UNIDADE_MEDIDA,\n";
    // The net weight stands as it is for a product in KG and is otherwise divided by
    // QUANTIDADE_EMBALAGEM: 20 over 10 gives 2. A null or zero divisor is replaced by 1 to avoid a
    // division by zero.
    s += "               DECODE(NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA), 'KG', PR.PESO_LIQUIDO,"
         " PR.PESO_LIQUIDO / DECODE(NVL(PR.QUANTIDADE_EMBALAGEM, 0), 0, 1, PR.QUANTIDADE_EMBALAGEM)) PESO_BRUTO,\n";
    s += "               " + kPesoMedio + " PESO_MEDIO,\n";
    s += "               PF.CODIGO_PRODUTO CODIGO_PRODUTO_FATURAMENTO, PF.DESCRICAO NOME_PRODUTO_FATURAMENTO,\n";
    s += "               PF.DESCRICAO NOME_FATURAMENTO, UF.DESCRICAO DESC_UNIDADE_MEDIDA_FAT,\n";
    s += "               OV.DESCRICAO DESC_ORDEM_VENDA, DA.DESCRICAO DESCRICAO_DESTINO_ABATE,"
         " CF.DESCRICAO DESCRICAO_CAMPANHA,\n";
    // The item's own price table wins over the order's. The factor call and the join to
    // TABELA_PRECO repeat this expression, and the three must change together or the name shown
    // would belong to another table than the factor.
    s += "               NVL(IT.SEQUENCIAL_TABELA_PRECO, PEDIDO.SEQUENCIAL_TABELA_PRECO) SEQUENCIAL_TABELA_PRECO,\n";
    s += "               TP.NUMERO_TABELA, TP.DESCRICAO DESCRICAO_TABELA,\n";
    s += "               NVL(IT.QUANTIDADE_FATURAMENTO, 0) * NVL(IT.VALOR_UNITARIO_FATURAMENTO, 0)"
         " VALOR_TOTAL_FATURAMENTO,\n";
    s += "               '0.0000' PRECO_MINIMO,\n";
    // Weight of the item: what was shipped, else the quantity in kilograms.
    s += "               CASE WHEN " + kExpedido + " AND NVL(IT.QUANTIDADE_PESO, 0) > 0 THEN IT.QUANTIDADE_PESO" +
         " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN " + kQ + " * " + kPesoMedio + " ELSE NVL(" + kQ +
         ", 0) END PESO_ITEM,\n";
    // Count of units.
    s += "               CASE WHEN " + kExpedido + " THEN DECODE(NVL(IT.QUANTIDADE_EXPEDIDO, 0), 0, " + kQ +
         ", IT.QUANTIDADE_EXPEDIDO) WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(" + kQ + ", 1) ELSE " + kUnidadesQuilos +
         " END QUANTIDADE_ITEM,\n";
    // Repeats the unit count in full because the alias QUANTIDADE_ITEM cannot be used at this
    // level. The two differ in one case: an unshipped unit item with a null quantity enters here
    // as 0 but counts as 1 there.
    s += "               ORVEX_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(NVL(IT.SEQUENCIAL_TABELA_PRECO,"
         " PEDIDO.SEQUENCIAL_TABELA_PRECO), IT.SEQUENCIAL_PRODUTO, CASE WHEN " +
         kExpedido + " THEN DECODE(NVL(IT.QUANTIDADE_EXPEDIDO, 0), 0, " + kQ +
         ", IT.QUANTIDADE_EXPEDIDO) WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN NVL(" + kQ + ", 0) ELSE " + kUnidadesQuilos +
         " END) QUANTIDADE_ITEM_FATOR,\n";
    // Value: shipped items by what was shipped, the others by the quantity.
    s += "               ROUND(NVL(CASE WHEN " + kExpedido + " THEN CASE WHEN " + kUnidadeKg +
         " THEN DECODE(ROUND(NVL(IT.QUANTIDADE_PESO, 0), 3), 0, " + kQ + " * PR.PESO_LIQUIDO, IT.QUANTIDADE_PESO)" +
         " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN DECODE(NVL(IT.QUANTIDADE_EXPEDIDO, 0), 0, " + kQ +
         ", IT.QUANTIDADE_EXPEDIDO)" + " ELSE DECODE(ROUND(NVL(IT.QUANTIDADE_PESO, 0), 3), 0, " + kQ +
         ", ROUND(IT.QUANTIDADE_PESO, 3)) END" + " WHEN " + kUnidadeKg + " THEN " + kQ +
         " * DECODE(NVL(IT.PESO_MEDIO_ESTOQUE, 0), 0, PR.PESO_LIQUIDO, IT.PESO_MEDIO_ESTOQUE)" + " ELSE " + kQ +
         " END * IT.VALOR_UNITARIO, 0), 2) VALOR_TOTAL\n";
    // VALOR_TOTAL, just built, traced at a unit price of 10: three unshipped units of a kilogram
    // product averaging 17.5 give 525.00, and the same item shipped at 52.4 kg gives 524.00. Three
    // unshipped units of a product in another unit give 30.00. A shipped item with no recorded
    // weight or count falls back to the ordered quantity.
    s += "          FROM ORVEX_VEN.ITEM_PEDIDO IT\n";
    s += "          JOIN ORVEX_VEN.PEDIDO PEDIDO ON PEDIDO.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO\n";
    s += "          JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n";
    // Outer joins from here on, because an item may lack an invoicing product, campaign, sales
    // order or the like; an inner join would remove it from the list and from the totals.
    s += "          LEFT JOIN ORVEX_VEN.PRODUTO PF ON PF.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO_FATURAMENTO\n";
    s += "          LEFT JOIN ORVEX_VEN.CAMPANHA_FIFO CF ON CF.ID_CAMPANHA_FIFO = IT.ID_CAMPANHA_FIFO\n";
    s += "          LEFT JOIN ORVEX_MAT.UNIDADE_MEDIDA UF ON UF.UNIDADE_MEDIDA = IT.UNIDADE_MEDIDA_FATURAMENTO\n";
    s += "          LEFT JOIN ORVEX_MAT.UNIDADE_MEDIDA UP ON UP.UNIDADE_MEDIDA = PR.CODIGO_UNIDADE_MEDIDA\n";
    s += "          LEFT JOIN ORVEX_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = IT.ID_DESTINO_ABATE\n";
    s += "          LEFT JOIN ORVEX_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = IT.ID_ORDEM_VENDA\n";
    s += "          LEFT JOIN ORVEX_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO ="
         " NVL(IT.SEQUENCIAL_TABELA_PRECO, PEDIDO.SEQUENCIAL_TABELA_PRECO)\n";
    // MAX without GROUP BY gives exactly one row, even from an empty table, so the cross join
    // neither drops nor repeats items. Null values fall to ELSE and leave quantities unrounded.
    // With ARREDONDA at 1, a quantity of 2.34567 enters the calculations as 2.346.
    s += "         CROSS JOIN (SELECT CASE WHEN MAX(CODIGO_PAIS_EMPRESA) = 5860 AND"
         " MAX(MOEDA_ESTRANGEIRA1) = :V_INDICE_DOLAR THEN 1 ELSE 0 END ARREDONDA FROM ORVEX.CONFIG_ORVEX) CFG\n";
    s += "         WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n";
    s += "           AND IT.SEQUENCIAL_ITEM_PEDIDO > 0) X\n";
    s += " ORDER BY X.SEQUENCIAL_ITEM_PEDIDO";
    return s;
}

std::string SqlInsereItemPedido() {
    // The two lists grow in step, since the database pairs columns and values by position;
    // whatever is added to or skipped in one must be so in the other.
    std::string colunas = "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO";
    std::string valores = ":SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO";
    for (const char* c : kColunasModificadas) {
        const std::string coluna = c;
        // The shipped figures and the validity date are the dispatch's, never typed with a new item.
        if (coluna == "DATA_VALIDADE" || coluna == "QUANTIDADE_PESO_BRUTO" || coluna == "QUANTIDADE_EXPEDIDO" ||
            coluna == "QUANTIDADE_PESO")
            continue;
        colunas += ", " + coluna;
        valores += ", " + valor(coluna);
    }
    // These are not in the shared list. The original quantity starts out equal to the quantity,
    // and the campaign is set only here: neither form of the update writes it.
    colunas += ", QUANTIDADE_ORIGINAL, COMISSAO, ID_CAMPANHA_FIFO";
    valores += ", :QUANTIDADE, :COMISSAO, " + valor("ID_CAMPANHA_FIFO");
    return "INSERT /*PRG#270*/ INTO ORVEX_VEN.ITEM_PEDIDO (" + colunas + ") VALUES (" + valores + ")";
}

// Without `comissao` the statement writes the whole shared list; with it, the list minus the set
// below, plus the commission and the original quantity.
std::string SqlModificaItemPedido(bool comissao) {
    std::string s = "UPDATE /*PRG#270*/ ORVEX_VEN.ITEM_PEDIDO SET ";
    bool primeira = true;
    // The commission statement leaves the weighed and dispatched quantities,
    // the customer's codes, the remark, the drawback and the item's table alone.
    static const std::set<std::string> foraDaComissao{
        "QUANTIDADE_PESO_BRUTO",  "QUANTIDADE_EXPEDIDO",    "QUANTIDADE_PESO", "CODIGO_ITEM_PEDIDO_CLIENTE",
        "CODIGO_PRODUTO_CLIENTE", "QUANTIDADE_AUXILIAR",    "OBSERVACAO",      "PESO_MEDIO_ESTOQUE",
        "NUMERO_DRAWNBACK",       "SEQUENCIAL_TABELA_PRECO"};
    for (const char* c : kColunasModificadas) {
        if (comissao && foraDaComissao.count(c)) continue;
        s += std::string(primeira ? "" : ", ") + c + " = " + valor(c);
        // Cleared only after a column has been written, so the commas stay right even if the first
        // columns of the list were skipped.
        primeira = false;
    }
    // Moves the original quantity along with the current one. An item inserted with 100 and
    // changed to 80 ends with an original of 80 here, while the plain update keeps 100.
    if (comissao) s += ", COMISSAO = :COMISSAO, QUANTIDADE_ORIGINAL = :QUANTIDADE";
    // The key comes from its OLD_ parameter, the same one the delete statement uses, so both find
    // the row by the key it was read with.
    return s + " WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO";
}

std::string SqlExcluiItemPedido() {
    return "DELETE /*PRG#270*/ FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO";
}

// Gives fixed types to columns that the query computes or changes with NVL, DECODE or CASE. The
// names must match the query's aliases exactly.
void DeclaraCamposItemPedido(db::Dataset& itens) {
    for (const char* c :
         {"QUANTIDADE", "QUANTIDADE_ORIGINAL", "QUANTIDADE_CORTE", "ACRESCIMO_FINANCEIRO", "DESATIVAR_CONTRATO",
          "TRAVA_QTDE_ITEM_REFATURADO", "ID_CAMPANHA_FIFO", "PESO_BRUTO", "PESO_MEDIO", "SEQUENCIAL_TABELA_PRECO",
          "VALOR_TOTAL_FATURAMENTO", "PESO_ITEM", "QUANTIDADE_ITEM", "QUANTIDADE_ITEM_FATOR", "VALOR_TOTAL",
          "VALOR_TOTAL_GERAL_PEDIDO", "TOTAL_QUANTIDADE_ITEM"})
        itens.addField(c, db::DataType::Float);
    // These fields are added by the loop above and are looked up by name here, so the formatting
    // has to follow it.
    for (const char* c : {"VALOR_TOTAL", "VALOR_TOTAL_GERAL_PEDIDO", "VALOR_TOTAL_FATURAMENTO"})
        ExibeComFormato(itens.fieldByName(c), ",0.00");
    ExibeComFormato(itens.fieldByName("QUANTIDADE"), "###,###,##0.000");
    // Two characters hold the delivered 'UN' or 'KG', not just the single letter stored in the
    // table.
    itens.addField("TIPO_UNIDADE_MEDIDA", db::DataType::String, 2);
    itens.addField("DESC_UNIDADE", db::DataType::String, 10);
    itens.addField("CODIGO_UNIDADE_MEDIDA", db::DataType::String, 5);
    itens.addField("SITUACAO_PERMITE_CARREGAR", db::DataType::String, 3);
}

void ExibeComFormato(db::Field& campo, const std::string& formato) {
    campo.setDisplayFormat(formato);
    // Replaces any earlier text handler of the field. The text is changed only for display and
    // only when there is a value, so editing works on the unformatted number and null stays as it
    // was. The format is read from the field each time, so a later setDisplayFormat takes effect
    // without a new handler.
    campo.onGetText = [](const db::Field& f, std::string& texto, bool exibicao) {
        if (exibicao && !f.isNull()) texto = grid::formatNumber(f.asFloat(), f.displayFormat());
    };
}

}  // namespace orders
