#include "loads/U_Romaneio_PesoSql.h"

namespace loads {

ExpressoesPeso expressoesPeso() {
    const std::string unidadeKg = "NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA) = 'KG'";
    const std::string porUnidadeKg = "(I.TIPO_UNIDADE_MEDIDA = 'U' AND " + unidadeKg + ")";
    // Null and zero differ here: a null QUANTIDADE_PESO yields 0 at once, while a zero falls
    // through to the quantity. With QUANTIDADE_PESO 0, QUANTIDADE 10 and PESO_LIQUIDO 2.5, an item
    // that reaches the last branch gives 25.
    const std::string bruto =
        "CASE WHEN I.QUANTIDADE_PESO IS NULL THEN 0"
        " WHEN I.QUANTIDADE_PESO <> 0 THEN I.QUANTIDADE_PESO"
        " WHEN I.MODO_EMBARQUE = 'L' AND NVL(I.EXPEDIDO, 0) = 1 THEN 0"
        " WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN NVL(I.QUANTIDADE, 0)"
        " ELSE NVL(I.QUANTIDADE, 0) * NVL(PR.PESO_LIQUIDO, 0) END";
    // In the last branch, 24 units at PESO_LIQUIDO 0.5 with QUANTIDADE_EMBALAGEM 12 give 24 * 0.5
    // / 12 = 1. NULLIF turns a packing quantity of 0 into null and NVL then into 1, which avoids a
    // division by zero.
    const std::string liquido =
        "CASE WHEN NVL(I.EXPEDIDO, 0) = 1 THEN"
        "   CASE WHEN NVL(I.QUANTIDADE_PESO, 0) > 0 THEN I.QUANTIDADE_PESO"
        "        WHEN I.TIPO_UNIDADE_MEDIDA = 'U'"
        "          THEN NVL(I.QUANTIDADE, 0) * NVL(I.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))"
        "        ELSE NVL(I.QUANTIDADE, 0) END"
        " ELSE"
        "   CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN NVL(I.QUANTIDADE, 0)"
        "        WHEN " +
        unidadeKg +
        " THEN NVL(I.QUANTIDADE, 0) * NVL(PR.PESO_LIQUIDO, 0)"
        "        ELSE NVL(I.QUANTIDADE, 0) * NVL(PR.PESO_LIQUIDO, 0) / NVL(NULLIF(PR.QUANTIDADE_EMBALAGEM, 0), 1) END"
        " END";
    const std::string volume =
        "CASE WHEN NVL(I.EXPEDIDO, 0) = 1 THEN NVL(I.QUANTIDADE_PESO_BRUTO, 0) * NVL(PR.VOLUME, 0)"
        " ELSE (" +
        bruto + ") * NVL(PR.VOLUME, 0) END";
    // The kilogram test must come before the plain 'U' test, which would match the same items.
    // Unshipped, 3 units at PESO_BRUTO 2 and price 10 give 60.
    const std::string valor =
        "CASE WHEN NVL(I.EXPEDIDO, 0) = 1 THEN"
        "   CASE WHEN " +
        porUnidadeKg +
        "          THEN (CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO"
        "                     ELSE NVL(I.QUANTIDADE, 0) * NVL(PR.PESO_BRUTO, 0) END) * NVL(I.VALOR_UNITARIO, 0)"
        "        WHEN I.TIPO_UNIDADE_MEDIDA = 'U'"
        "          THEN (CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN I.QUANTIDADE_EXPEDIDO"
        "                     ELSE NVL(I.QUANTIDADE, 0) END) * NVL(I.VALOR_UNITARIO, 0)"
        "        ELSE (CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO"
        "                   ELSE NVL(I.QUANTIDADE, 0) END) * NVL(I.VALOR_UNITARIO, 0) END"
        " ELSE"
        "   CASE WHEN " +
        porUnidadeKg +
        "          THEN NVL(I.QUANTIDADE, 0) * NVL(PR.PESO_BRUTO, 0) * NVL(I.VALOR_UNITARIO, 0)"
        "        ELSE NVL(I.QUANTIDADE, 0) * NVL(I.VALOR_UNITARIO, 0) END"
        " END";
    // The order must match the members of ExpressoesPeso; all four are strings, so a swap would
    // still compile.
    return {bruto, liquido, volume, valor};
}

// The argument c completes a column name: "M3" reads CAPACIDADE_M3. The vehicle counts only for
// type 'PR' and when it exists; otherwise the carrier's capacity is used, or 0 if there is none.
// The arguments are pasted in as SQL, so they must be expressions or parameter names.
std::string CapacidadeRomaneio(const std::string& c, const std::string& tipo, const std::string& veiculo,
                               const std::string& transportadora) {
    return "CASE WHEN " + tipo +
           " = 'PR' AND EXISTS (SELECT 1 FROM ORVEX_FRO.EQUIPAMENTO EQ"
           " WHERE EQ.CODIGO_EQUIPAMENTO = " +
           veiculo +
           ")"
           " THEN (SELECT NVL(EQ.CAPACIDADE_" +
           c + ", 0) FROM ORVEX_FRO.EQUIPAMENTO EQ WHERE EQ.CODIGO_EQUIPAMENTO = " + veiculo +
           ")"
           " ELSE NVL((SELECT T.CAPACIDADE_" +
           c +
           " FROM ORVEX_VEN.TRANSPORTADORA T"
           " WHERE T.SEQUENCIAL_TRANSPORTADORA = " +
           transportadora + "), 0) END";
}

// The text in itens must end inside a WHERE clause, because more AND conditions follow it.
// Quantities are summed per material and box size, then split: 25 with 10 per box gives CAIXAS 2
// and RESTO 5, weighing 2 * PESO_BRUTO + 5 * PESO_BRUTO / 10. Excluding box size 0 prevents a
// division by zero, and size 1 is counted in TotaisRomaneio.
std::string PesoCaixas(const std::string& itens) {
    return "SELECT NVL(SUM(CASE WHEN B.CAIXAS > 0 THEN B.CAIXAS * NVL(UP.PESO_BRUTO, 0) ELSE 0 END"
           "             + CASE WHEN B.RESTO > 0 THEN B.RESTO * NVL(UP.PESO_BRUTO, 0) / B.QC ELSE 0 END), 0) PB,"
           "       NVL(SUM(CASE WHEN B.CAIXAS > 0 THEN B.CAIXAS * NVL(UP.PESO_LIQUIDO, 0) ELSE 0 END"
           "             + CASE WHEN B.RESTO > 0 THEN B.RESTO * NVL(UP.PESO_LIQUIDO, 0) / B.QC ELSE 0 END), 0) PL,"
           "       NVL(SUM(CASE WHEN B.CAIXAS > 0 THEN B.CAIXAS * NVL(UP.VOLUME, 0) ELSE 0 END"
           "             + CASE WHEN B.RESTO > 0 THEN B.RESTO * NVL(UP.VOLUME, 0) / B.QC ELSE 0 END), 0) VOL"
           "  FROM (SELECT PR.CODIGO_MATERIAL, PR.QUANTIDADE_CAIXA QC,"
           "               TRUNC(SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA) CAIXAS,"
           "               (SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA"
           "                - TRUNC(SUM(I.QUANTIDADE_FATURAR) / PR.QUANTIDADE_CAIXA)) * PR.QUANTIDADE_CAIXA RESTO"
           "          FROM " +
           itens +
           "           AND NVL(I.QUANTIDADE_FATURAR, 0) > 0 AND NVL(PR.QUANTIDADE_CAIXA, 1) NOT IN (0, 1)"
           "         GROUP BY PR.CODIGO_MATERIAL, PR.QUANTIDADE_CAIXA) B,"
           "       ORVEX_VEN.PRODUTO UP"
           " WHERE UP.SEQUENCIAL_PRODUTO = (SELECT MIN(U2.SEQUENCIAL_PRODUTO) FROM ORVEX_VEN.PRODUTO U2"
           "                                 WHERE U2.CODIGO_MATERIAL = B.CODIGO_MATERIAL"
           "                                   AND NVL(U2.QUANTIDADE_CAIXA, 1) = 1)";
}

std::string TotaisRomaneio(const std::string& romaneios) {
    // Shared by the three subqueries so that they cover the same orders. NVL keeps orders whose
    // SITUACAO is null, which a bare <> 'C' would drop.
    const std::string itens =
        "ORVEX_VEN.PEDIDO P, ORVEX_VEN.ITEM_PEDIDO I, ORVEX_VEN.PRODUTO PR\n"
        "                 WHERE P.SEQUENCIAL_ROMANEIO " +
        romaneios +
        "\n"
        "                   AND NVL(P.SITUACAO, ' ') <> 'C'\n"
        "                   AND I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
        "                   AND PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO";
    const ExpressoesPeso e = expressoesPeso();
    const std::string capacidade =
        CapacidadeRomaneio("CARGA", ":TIPO_TRANSPORTE", ":CODIGO_VEICULO", ":SEQUENCIAL_TRANSPORTADORA");
    const std::string capacidadeM3 =
        CapacidadeRomaneio("M3", ":TIPO_TRANSPORTE", ":CODIGO_VEICULO", ":SEQUENCIAL_TRANSPORTADORA");
    // V, U and C are aggregates without an outer GROUP BY, so each gives one row and their product
    // is one row even for a load without orders. Z exists so the subtraction can use the aliases:
    // capacity 5000 and weight 5200 leave -200, as overload is not cut to zero.
    return "/*PRG # 4233*/\n"
           "SELECT Z.*, Z.CAPACIDADE_CARGA - Z.PESO_BRUTO CAPACIDADE_DISPONIVEL,\n"
           "       Z.CAPACIDADE_M3 - Z.VOLUME_M3 CAPACIDADE_DISPONIVEL_M3\n"
           "  FROM (SELECT V.QUANTIDADE_TOTAL, V.VALOR_TOTAL,\n"
           "               U.PB + C.PB PESO_BRUTO, U.PL + C.PL PESO_LIQUIDO, U.VOL + C.VOL VOLUME_M3,\n"
           "               " +
           capacidade +
           " CAPACIDADE_CARGA,\n"
           "               " +
           capacidadeM3 +
           " CAPACIDADE_M3\n"
           "          FROM (SELECT COUNT(DISTINCT P.SEQUENCIAL_PEDIDO) QUANTIDADE_TOTAL,\n"
           "                       NVL(SUM(" +
           e.valor +
           "), 0) VALOR_TOTAL\n"
           "                  FROM " +
           itens +
           ") V,\n"
           "               (SELECT NVL(SUM(" +
           e.bruto + "), 0) PB, NVL(SUM(" + e.liquido +
           "), 0) PL,\n"
           "                       NVL(SUM(" +
           e.volume +
           "), 0) VOL\n"
           "                  FROM " +
           itens +
           "\n"
           "                   AND NVL(I.QUANTIDADE_FATURAR, 0) > 0 AND NVL(PR.QUANTIDADE_CAIXA, 1) = 1) U,\n"
           "               (" +
           PesoCaixas(itens) + ") C) Z";
}

}  // namespace loads
