#include "loads/U_Romaneio_Detalhe_Pedido_RomaneioSql.h"

namespace montagem {
namespace {

const char* const kMarca = "/*PRG #4712*/";

// The product's weight unit, or its unit when it has none.
const char* const kUnidade = "NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)";

// Packs per box and similar divisors: empty (or zero) counts as 1.
std::string divisor(const std::string& coluna) { return "NVL(NULLIF(" + coluna + ", 0), 1)"; }

std::string somaItens(const std::string& expressao) {
    return "(SELECT NVL(SUM(" + expressao +
           "), 0) FROM ORVEX_VEN.ITEM_PEDIDO I"
           " LEFT JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
           " WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)";
}

std::string pesoBrutoItem() {
    return std::string("CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN NVL(I.QUANTIDADE_FATURAR, 0)") + " WHEN " +
           kUnidade + " = 'KG' THEN NVL(PR.PESO_BRUTO, 0) * NVL(I.QUANTIDADE_FATURAR, 0)" +
           " ELSE NVL(PR.PESO_BRUTO, 0) / " + divisor("PR.QUANTIDADE_EMBALAGEM") +
           " * NVL(I.QUANTIDADE_FATURAR, 0) END";
}

std::string volumeItem() {
    return std::string(
               "CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'P' THEN ROUND(NVL(I.QUANTIDADE_FATURAR, 0) / "
               "NULLIF(PR.PESO_BRUTO, 0))") +
           " WHEN " + kUnidade + " = 'KG' THEN NVL(I.QUANTIDADE_FATURAR, 0)" + " ELSE NVL(I.QUANTIDADE_FATURAR, 0) / " +
           divisor("PR.QUANTIDADE_EMBALAGEM") + " END";
}

const char* const kTemItens =
    "EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)";
const char* const kMetodoD = "(SELECT MAX(CALCULO_FATURAMENTO) FROM ORVEX.CONFIG_ORVEX) = 'METODO_D'";

// The delivery city's code: the delivery place's, else the customer's.
const char* const kCidadeEntrega =
    "CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CODIGO_CIDADE ELSE C.CODIGO_CIDADE END";

// A holiday's day and month taken in the year of `ano` (a date).
std::string feriadoNoAno(const std::string& ano) {
    return "ADD_MONTHS(TRUNC(F.DATA), 12 * (TO_NUMBER(TO_CHAR(" + ano +
           ", 'YYYY')) - TO_NUMBER(TO_CHAR(F.DATA, 'YYYY'))))";
}

const char* const kDiasEntrega =
    "(SELECT NVL(MAX(DIAS_MAXIMO_ENTREGA), 0) FROM ORVEX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The orders of the company that every list may show (exchange rule,
// platform orders left out), with their customer, delivery place, sector,
// representative, region and category.
std::string origemPedidos() {
    return std::string(
        "  FROM ORVEX_VEN.PEDIDO P\n"
        "  JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
        "  LEFT JOIN ORVEX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA\n"
        "        AND LE.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
        "  LEFT JOIN ORVEX_FIN.CIDADE CIC ON CIC.CODIGO = C.CODIGO_CIDADE\n"
        "  LEFT JOIN ORVEX_FIN.CIDADE CIL ON CIL.CODIGO = LE.CODIGO_CIDADE\n"
        "  LEFT JOIN ORVEX_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA\n"
        "  LEFT JOIN ORVEX_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE\n"
        "  LEFT JOIN ORVEX_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA\n"
        "  LEFT JOIN ORVEX_FIN.SETOR_VENDA SV ON SV.SEQUENCIAL_SETOR_VENDA = RV.SEQUENCIAL_SETOR_VENDA\n"
        "  LEFT JOIN ORVEX_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = "
        "P.SEQUENCIAL_CATEGORIA_PEDIDO\n"
        "  LEFT JOIN ORVEX_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.CODIGO_REPRESENTANTE = "
        "P.CODIGO_REPRESENTANTE\n"
        "        AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA\n"
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND NVL(P.PEDIDO_PLATAFORMA, 0) <> 1\n"
        "   AND (NVL(CP.OPERACAO, ' ') <> 'T'\n"
        "        OR (SELECT NVL(MAX(PEDIDO_TROCA_ROMANEIO), 0) FROM ORVEX_VEN.PARAMETROS\n"
        "             WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA) = 1)\n");
}

std::string colunasPedido() {
    return std::string(
               "SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.DATA_CHEGADA, P.SITUACAO, P.SITUACAO_SINTEGRA,\n"
               "       P.DATA_ENTREGA, P.PREFERENCIA_FATURAMENTO PREFERENCIA_PEDIDO, P.FATURAMENTO_ANTECIPADO, "
               "P.REENTREGA,\n"
               "       DECODE(P.REENTREGA, 1, 'Sim', 'Não') DESCRICAO_REENTREGA, P.ORDEM_CARREGAMENTO,\n"
               "       P.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_ROMANEIO_ANTERIOR, P.SEQUENCIAL_CATEGORIA_PEDIDO,\n"
               "       P.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL REPRESENTANTE, P.OBSERVACAO, P.OBSERVACAO_NOTA,\n"
               "       P.DESCONTO_PROMOCIONAL, P.DESCONTO_CONCEDIDO, P.DESCONTO_ESPECIAL,\n"
               "       P.CODIGO_CLIENTE, C.CGC, C.RAZAO_SOCIAL, C.NOME_FANTAZIA, C.HORARIO_RECEBIMENTO,\n"
               "       C.SEQUENCIAL_REGIAO_VENDA, C.ID_SETOR_ENTREGA, C.CODIGO_CIDADE CODIGO_CIDADE_CLIENTE,\n"
               "       RV.SEQUENCIAL_SETOR_VENDA, SV.DESCRICAO SETOR_VENDA,\n"
               "       SE.CODIGO_SETOR_ENTREGA, SE.DESCRICAO DESCRICAO_SETOR_ENTREGA, SE.DESCRICAO SETOR_ENTREGA,\n"
               "       (SELECT COUNT(*) FROM ORVEX_FIN.LOCAL_ENTREGA LC WHERE LC.CODIGO_CLIENTE = P.CODIGO_CLIENTE) "
               "LOCAL_ENTREGA,\n"
               "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.ENDERECO || ' ' || LE.NUMERO\n"
               "            ELSE C.ENDERECO || ' ' || C.NUMERO END ENDERECO,\n"
               "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.BAIRRO ELSE C.BAIRRO END BAIRRO,\n"
               "       CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN NVL(LE.CIDADE, CIL.DESCRICAO)\n"
               "            ELSE NVL(CIC.DESCRICAO, C.CIDADE) END CIDADE,\n"
               "       ") +
           kCidadeEntrega +
           " CODIGO_CIDADE,\n"
           "       (SELECT MIN(SEC.ORDEM) FROM ORVEX_VEN.SETOR_ENTREGA_CIDADE SEC\n"
           "         WHERE SEC.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA AND SEC.ID_CIDADE = CIC.ID_CIDADE) ORDEM,\n"
           "       (SELECT COUNT(*) FROM ORVEX_VEN.FERIADO_CIDADE F\n"
           "         WHERE F.CODIGO_CIDADE = " +
           kCidadeEntrega + "\n           AND " + feriadoNoAno(":DATA_SAIDA") +
           " BETWEEN TRUNC(:DATA_SAIDA)\n"
           "               AND TRUNC(:DATA_SAIDA) + " +
           kDiasEntrega +
           ") FERIADO_CIDADE,\n"
           "       (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) "
           "TOTAL_ITENS,\n"
           "       ECR.PEDIDO_MINIMO,\n"
           "       " +
           somaItens(valorItemSql()) + " VALOR_TOTAL,\n       " + somaItens(pesoBrutoItem()) + " PESO_BRUTO,\n       " +
           somaItens(volumeItem()) + " TOTAL_VOLUME";
}

// The working situation over the columns of one order row X.
const char* const kSituacaoTrabalho =
    "CASE WHEN (NVL(X.SITUACAO, ' ') <> 'C' AND X.TOTAL_ITENS = 0)\n"
    "              OR X.VALOR_TOTAL < X.PEDIDO_MINIMO OR X.SITUACAO_SINTEGRA = 'N' THEN 'P'\n"
    "            ELSE X.SITUACAO END";

// The list over the orders the condition picks (joined to `juncao` when
// given), with the preference date, the working situation and, when given,
// more columns computed over X; its outermost select is V. The computed
// columns come before X's so that the preference keeps its date type.
ListaPedidos lista(const std::string& condicao, const std::string& situacao, const std::string& maisColunas,
                   const std::string& ordem, const std::string& juncao = {}) {
    std::string origem = origemPedidos();
    if (!juncao.empty()) origem.insert(origem.find(" WHERE P.CODIGO_EMPRESA") + 1, juncao + " ");
    const std::string linhas =
        "SELECT NVL(X.PREFERENCIA_PEDIDO, NVL(X.DATA_ENTREGA, TO_DATE(NULL))) PREFERENCIA_FATURAMENTO,\n       " +
        std::string(kSituacaoTrabalho) + " SITUACAO_TRABALHO" + maisColunas + ",\n       X.*\n  FROM (" +
        colunasPedido() + "\n" + origem + "   AND " + condicao + ") X";
    std::string sql = std::string("SELECT ") + kMarca + " * FROM (" + linhas + ") V\n WHERE 1 = 1";
    if (!situacao.empty()) sql += " AND V.SITUACAO_TRABALHO = '" + situacao + "'";
    return {sql, ordem};
}

}  // namespace

std::string valorItemSql() {
    return std::string("NVL(CASE WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U' AND ") + kUnidade +
           " = 'KG'\n"
           "     THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO"
           " ELSE I.QUANTIDADE * PR.PESO_LIQUIDO END\n"
           "   WHEN I.EXPEDIDO = 1 AND I.TIPO_UNIDADE_MEDIDA = 'U'\n"
           "     THEN CASE WHEN NVL(I.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN I.QUANTIDADE_EXPEDIDO ELSE I.QUANTIDADE END\n"
           "   WHEN I.EXPEDIDO = 1\n"
           "     THEN CASE WHEN NVL(I.QUANTIDADE_PESO, 0) <> 0 THEN I.QUANTIDADE_PESO ELSE I.QUANTIDADE END\n"
           "   WHEN I.TIPO_UNIDADE_MEDIDA = 'U' AND " +
           kUnidade +
           " = 'KG' THEN I.QUANTIDADE * PR.PESO_LIQUIDO\n"
           "   ELSE I.QUANTIDADE END * I.VALOR_UNITARIO, 0)";
}

ListaPedidos pedidoDisponivelInicial() {
    return lista(std::string(kTemItens) + " AND NVL(P.SEQUENCIAL_ROMANEIO, 0) = 0", "A", "",
                 "ORDER BY V.DATA_CHEGADA DESC");
}

ListaPedidos pedidoDisponivel() {
    return lista(std::string("((") + kTemItens +
                     " AND P.SITUACAO = 'A'\n"
                     "         AND (NVL(P.SEQUENCIAL_ROMANEIO, 0) = 0"
                     " OR P.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO_ANTECIPADO))\n"
                     "        OR (NOT " +
                     kTemItens + " AND " + kMetodoD +
                     "\n            AND P.SITUACAO = 'A' AND NVL(P.SEQUENCIAL_ROMANEIO, 0) = 0))",
                 "", "", "ORDER BY V.DATA_CHEGADA DESC");
}

ListaPedidos pedidoMontado() {
    return lista(std::string("NVL(P.SEQUENCIAL_ROMANEIO, 0) <> 0 AND P.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO\n"
                             "   AND ((") +
                     kTemItens +
                     " AND P.SITUACAO = 'A'\n"
                     "         AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.ITEM_PEDIDO IE"
                     " WHERE IE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND IE.QUANTIDADE_EXPEDIDO > 0))\n"
                     "        OR (NOT " +
                     kTemItens + " AND " + kMetodoD + "))",
                 "A", ",\n       X.SEQUENCIAL_ROMANEIO ROMANEIO",
                 "ORDER BY V.ROMANEIO, V.NUMERO_PEDIDO, V.DATA_CHEGADA DESC");
}

ListaPedidos reentregas() {
    // One row per return report asking for a new delivery.
    ListaPedidos l = lista(
        "P.SITUACAO = 'F' AND NVL(P.SEQUENCIAL_ROMANEIO, 0) <> 0\n"
        "   AND NVL(P.SEQUENCIAL_ROMANEIO_ANTERIOR, P.SEQUENCIAL_ROMANEIO) <> :SEQUENCIAL_ROMANEIO\n"
        "   AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS CE\n"
        "                    WHERE CE.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV\n"
        "                      AND CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)",
        "F", "", "ORDER BY V.DATA_CHEGADA DESC",
        "  JOIN ORVEX_VEN.BOLETIM_OCORRENCIA_DEV B ON B.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
        "        AND B.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND B.OPERACAO = 'R'\n");
    const std::string colunas = colunasPedido();
    l.sql.replace(l.sql.find(colunas), colunas.size(),
                  colunas + ",\n       B.ID_BOLETIM_OCORRENCIA_DEV ID_BOLETIM_OCORRENCIA_DEV");
    return l;
}

ListaPedidos carga(bool transbordo) {
    const std::string reentregaPendente =
        "SELECT B.ID_BOLETIM_OCORRENCIA_DEV FROM ORVEX_VEN.BOLETIM_OCORRENCIA_DEV B,"
        " ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS CE\n"
        "         WHERE B.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND B.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
        "           AND B.OPERACAO = 'R' AND CE.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV\n"
        "           AND CE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND CE.SITUACAO = 'P'\n"
        "           AND CE.SEQUENCIAL_ROMANEIO_ANTERIOR = P.SEQUENCIAL_ROMANEIO_ANTERIOR";
    std::string condicao =
        std::string("P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n   AND ((") + kTemItens +
        " AND P.SITUACAO = 'A')\n        OR (NOT " + kTemItens + " AND " + kMetodoD + " AND P.SITUACAO IN ('A', 'F'))" +
        (transbordo ? std::string(")") : "\n        OR (P.SITUACAO = 'F' AND EXISTS (" + reentregaPendente + ")))");
    ListaPedidos l = lista(
        condicao, "",
        ",\n       (X.VALOR_FATURAR - X.VALOR_FATURAR * NVL(X.DESCONTO_PROMOCIONAL, 0) / 100"
        " - X.VALOR_FATURAR * NVL(X.DESCONTO_CONCEDIDO, 0) / 100"
        " - X.VALOR_FATURAR * NVL(X.DESCONTO_ESPECIAL, 0) / 100) VALOR_TOTAL_FATURAR",
        transbordo ? "ORDER BY V.NUMERO_PEDIDO"
                   : "ORDER BY CASE WHEN NVL(:ORDEM_CARREGAMENTO_ROMANEIO, 0) = 0 THEN V.ORDEM_CARREGAMENTO END,\n"
                     "         CASE WHEN NVL(:ORDEM_CARREGAMENTO_ROMANEIO, 0) <> 0 THEN V.ORDEM_CARREGAMENTO "
                     "END DESC,\n"
                     "         V.NUMERO_PEDIDO");
    // The invoice value and the pending re-delivery's report come with the inner row.
    const std::string colunas = colunasPedido();
    const std::string extra = colunas +
                              ",\n       ORVEX_VEN.VALOR_PEDIDO_FATURAR(P.SEQUENCIAL_PEDIDO) VALOR_FATURAR,\n"
                              "       (" +
                              reentregaPendente + ") ID_BOLETIM_OCORRENCIA_DEV";
    const auto at = l.sql.find(colunas);
    l.sql.replace(at, colunas.size(), extra);
    return l;
}

std::string pedidoSetor() {
    const std::string filtro =
        "   AND NVL(P.SEQUENCIAL_ROMANEIO, 0) = 0 AND P.SITUACAO IN ('A', 'F')\n"
        "   AND (P.PREFERENCIA_FATURAMENTO IS NULL OR TRUNC(P.PREFERENCIA_FATURAMENTO) <= TRUNC(SYSDATE))\n"
        "   AND (" +
        std::string(kTemItens) + " OR " + kMetodoD + ")\n";
    const std::string origem = origemPedidos() + filtro;
    // Origin of the sector rows: the orders, their customer's sector and city.
    const std::string setorCidade =
        "  JOIN ORVEX_VEN.SETOR_ENTREGA SE2 ON SE2.ID_SETOR_ENTREGA = C.ID_SETOR_ENTREGA\n"
        "  JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = C.CODIGO_CIDADE\n";
    auto comSetor = [&](const std::string& o) {
        const std::string marca = " WHERE P.CODIGO_EMPRESA";
        std::string r = o;
        r.insert(r.find(marca) + 1, setorCidade.substr(0) + " ");
        return r;
    };
    const std::string valorLinha =
        "ROUND(I.QUANTIDADE * I.VALOR_UNITARIO * (1 - NVL(I.DESCONTO, 0) / 100)"
        " * (1 - NVL(P.DESCONTO_PROMOCIONAL, 0) / 100) * (1 - NVL(P.DESCONTO_CONCEDIDO, 0) / 100)"
        " * (1 - NVL(P.DESCONTO_ESPECIAL, 0) / 100), 2)";
    const std::string itens =
        "  LEFT JOIN ORVEX_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
        "  LEFT JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n";
    auto comItens = [&](const std::string& o) {
        std::string r = comSetor(o);
        r.insert(r.find(" WHERE P.CODIGO_EMPRESA") + 1, itens + " ");
        return r;
    };
    return std::string("SELECT ") + kMarca +
           " S.*, S.ID_SETOR_ENTREGA || S.ID_CIDADE CHAVE,\n"
           "       NVL(S.PESO_UNIDADES, 0) + NVL(BX.PESO_CAIXAS, 0) PESO\n"
           "  FROM (SELECT SE2.ID_SETOR_ENTREGA, CI.ID_CIDADE, MAX(SE2.DESCRICAO) NOME_SETOR,\n"
           "               MAX(CI.CODIGO) CODIGO_CIDADE, MAX(CI.DESCRICAO) NOME_CIDADE,\n"
           "               (SELECT MIN(SEC.ORDEM) FROM ORVEX_VEN.SETOR_ENTREGA_CIDADE SEC\n"
           "                 WHERE SEC.ID_SETOR_ENTREGA = SE2.ID_SETOR_ENTREGA AND SEC.ID_CIDADE = CI.ID_CIDADE) "
           "ORDEM,\n"
           "               COUNT(DISTINCT P.CODIGO_CLIENTE) TOTAL_ENTREGAS,\n"
           "               COUNT(DISTINCT P.SEQUENCIAL_PEDIDO) QUANTIDADE,\n"
           "               NVL(SUM(" +
           valorLinha +
           "), 0) VALOR_TOTAL,\n"
           "               SUM(CASE WHEN NVL(PR.QUANTIDADE_CAIXA, 1) = 1 AND I.QUANTIDADE > 0\n"
           "                        THEN I.QUANTIDADE * NVL(PR.PESO_BRUTO, 0) END) PESO_UNIDADES\n" +
           comItens(origem) +
           "         GROUP BY SE2.ID_SETOR_ENTREGA, CI.ID_CIDADE) S\n"
           "  LEFT JOIN (SELECT B.ID_SETOR_ENTREGA, B.ID_CIDADE,\n"
           "                    SUM(TRUNC(B.QTD / B.QC) * NVL(B.PB, 0)"
           " + (B.QTD - TRUNC(B.QTD / B.QC) * B.QC) * NVL(B.PB, 0) / B.QC) PESO_CAIXAS\n"
           "               FROM (SELECT SE2.ID_SETOR_ENTREGA, CI.ID_CIDADE, PR.QUANTIDADE_CAIXA QC,"
           " SUM(I.QUANTIDADE) QTD,\n"
           "                            (SELECT MAX(U.PESO_BRUTO) FROM ORVEX_VEN.PRODUTO U\n"
           "                              WHERE U.CODIGO_MATERIAL = PR.CODIGO_MATERIAL AND U.QUANTIDADE_CAIXA = 1) "
           "PB\n" +
           comItens(origem) +
           "                AND NVL(PR.QUANTIDADE_CAIXA, 1) NOT IN (0, 1)\n"
           "              GROUP BY SE2.ID_SETOR_ENTREGA, CI.ID_CIDADE, PR.SEQUENCIAL_PRODUTO, PR.QUANTIDADE_CAIXA,"
           " PR.CODIGO_MATERIAL) B\n"
           "              GROUP BY B.ID_SETOR_ENTREGA, B.ID_CIDADE) BX\n"
           "         ON BX.ID_SETOR_ENTREGA = S.ID_SETOR_ENTREGA AND BX.ID_CIDADE = S.ID_CIDADE\n"
           " ORDER BY S.NOME_SETOR, S.ORDEM, S.NOME_CIDADE";
}

std::string verificaRoteirizacao() {
    return std::string("SELECT ") + kMarca +
           " R.POSSUI_ROTEIRIZACAO, R.ROTEIRIZADOR,\n"
           "       CASE WHEN R.POSSUI_ROTEIRIZACAO = 1 THEN R.DESCRICAO END DESCRICAO_ROTEIRIZACAO\n"
           "  FROM (SELECT NVL(MAX(CASE WHEN NVL(PI.SITUACAO, 'P') IN ('E', 'R') THEN 1 ELSE 0 END), 0)"
           " POSSUI_ROTEIRIZACAO,\n"
           "               MAX(DECODE(PAR.LAYOUT_EXPORTACAO_DADOS, 1, 'Roteirizador', 2, 'Roteirizador Visilog',"
           " 3, 'Pathfind', '')) ROTEIRIZADOR,\n"
           "               MAX(DECODE(PAR.LAYOUT_EXPORTACAO_DADOS, 1, 'Integrado peLo Roteirizador',"
           " 2, 'Integrado pelo Roteirizador Visilog', 3, 'Integrado pelo Pathfind', '')) DESCRICAO\n"
           "          FROM ORVEX_VEN.PEDIDO P\n"
           "          LEFT JOIN ORVEX_VEN.PEDIDO_INTEGRACAO PI ON PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
           "          LEFT JOIN ORVEX_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
           "         WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) R";
}

std::string envolve(const std::string& sql) {
    return std::string("select ") + kMarca + " * from ( " + sql + ") V Where 1 = 1";
}

namespace {

// Candidate orders of the value lists: "A", without a load, exchange rule,
// with items or item-less under method D.
std::string candidatos() {
    return origemPedidos() + "   AND P.SITUACAO = 'A' AND NVL(P.SEQUENCIAL_ROMANEIO, 0) = 0\n   AND (" + kTemItens +
           " OR " + kMetodoD + ")\n";
}

}  // namespace

std::string valoresCriterio(int criterio) {
    const std::string de = std::string("SELECT DISTINCT ") + kMarca + " ";
    switch (criterio) {
    case 0:
        return de +
               "C.SEQUENCIAL_REGIAO_VENDA CHAVE, (SELECT RG.NOME FROM ORVEX_FIN.REGIAO_VENDA RG"
               " WHERE RG.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_REGIAO_VENDA) DESCRICAO\n" +
               candidatos() + "   AND C.SEQUENCIAL_REGIAO_VENDA IS NOT NULL\n ORDER BY 2";
    case 1:
        return de +
               "R.CODIGO_REPRESENTANTE CHAVE, R.RAZAO_SOCIAL || ' (' || R.CODIGO_REPRESENTANTE || ')' DESCRICAO\n" +
               candidatos() + "   AND R.CODIGO_REPRESENTANTE IS NOT NULL\n ORDER BY 2";
    case 2: return de + "P.SEQUENCIAL_PEDIDO CHAVE, P.NUMERO_PEDIDO DESCRICAO\n" + candidatos() + " ORDER BY 2";
    case 3:
        return de + "C.CODIGO_CLIENTE CHAVE, C.RAZAO_SOCIAL || ' (' || C.CGC || ')' DESCRICAO\n" + candidatos() +
               " ORDER BY 2";
    case 4: return de + "C.CODIGO_CLIENTE CHAVE, C.NOME_FANTAZIA DESCRICAO\n" + candidatos() + " ORDER BY 2";
    case 5:
        return de + "CD.CODIGO CHAVE, CD.DESCRICAO || ' (' || CD.UF || ')' DESCRICAO\n  FROM ORVEX_FIN.CIDADE CD\n" +
               " WHERE CD.CODIGO IN (SELECT C.CODIGO_CIDADE\n" + candidatos() +
               "   UNION SELECT LD.CODIGO_CIDADE FROM ORVEX_FIN.LOCAL_ENTREGA LD\n"
               "          WHERE LD.CODIGO_CLIENTE IN (SELECT P.CODIGO_CLIENTE\n" +
               candidatos() + "))\n ORDER BY 2";
    case 6:
        return de + "CP.SEQUENCIAL_CATEGORIA_PEDIDO CHAVE, CP.DESCRICAO DESCRICAO\n" + candidatos() +
               "   AND NVL(CP.OPERACAO, ' ') <> 'T'\n ORDER BY 2";
    case 7:
        return std::string("SELECT ") + kMarca +
               " L.CHAVE, TO_CHAR(L.CHAVE, 'DD/MM/YYYY') || ' - ' || TO_CHAR(L.CHAVE, 'MON') || ' - ' ||"
               " TO_CHAR(L.CHAVE, 'DAY') DESCRICAO\n"
               "  FROM (SELECT DISTINCT TRUNC(V.PREFERENCIA_PEDIDO) CHAVE FROM (" +
               pedidoDisponivelInicial().sql +
               ") V\n"
               "         WHERE V.PREFERENCIA_PEDIDO IS NOT NULL AND V.SITUACAO = 'A') L\n ORDER BY L.CHAVE";
    case 8:
        return de + "SE.ID_SETOR_ENTREGA CHAVE, SE.DESCRICAO DESCRICAO\n" + candidatos() +
               "   AND SE.ID_SETOR_ENTREGA IS NOT NULL\n ORDER BY 2";
    case 9:
        return de + "SV.SEQUENCIAL_SETOR_VENDA CHAVE, SV.DESCRICAO DESCRICAO\n" + candidatos() +
               "   AND SV.SEQUENCIAL_SETOR_VENDA IS NOT NULL\n ORDER BY 2";
    default: return {};
    }
}

std::string condicaoCriterio(int criterio, const std::string& p) {
    switch (criterio) {
    case 0: return "V.SEQUENCIAL_REGIAO_VENDA = " + p;
    case 1: return "V.CODIGO_REPRESENTANTE = " + p;
    case 2: return "V.SEQUENCIAL_PEDIDO = " + p;
    case 3:
    case 4: return "V.CODIGO_CLIENTE = " + p;
    case 5:
        return "((V.LOCAL_ENTREGA > 0 AND EXISTS (SELECT 1 FROM ORVEX_FIN.LOCAL_ENTREGA LF"
               " WHERE LF.CODIGO_CLIENTE = V.CODIGO_CLIENTE AND LF.CODIGO_CIDADE = " +
               p + ")) OR (NVL(V.LOCAL_ENTREGA, 0) = 0 AND V.CODIGO_CIDADE_CLIENTE = " + p + "))";
    case 6: return "V.SEQUENCIAL_CATEGORIA_PEDIDO = " + p;
    case 7: return "TRUNC(V.PREFERENCIA_FATURAMENTO) = TRUNC(" + p + ")";
    case 8: return "V.ID_SETOR_ENTREGA = " + p;
    case 9: return "V.SEQUENCIAL_SETOR_VENDA = " + p;
    default: return {};
    }
}

std::string feriados(const std::string& listaSql) {
    const std::string data = feriadoNoAno("SYSDATE");
    return std::string("SELECT DISTINCT ") + kMarca + " " + data +
           " DATA, CI.DESCRICAO CIDADE, F.DESCRICAO FERIADO\n"
           "  FROM ORVEX_VEN.FERIADO_CIDADE F\n"
           "  JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = F.CODIGO_CIDADE\n"
           " WHERE F.CODIGO_CIDADE IN (SELECT L.CODIGO_CIDADE FROM (" +
           listaSql + ") L WHERE L.FERIADO_CIDADE > 0)\n   AND " + data +
           " BETWEEN TRUNC(:DATA_SAIDA) AND TRUNC(:DATA_SAIDA) + " + kDiasEntrega + "\n ORDER BY 1, 2, 3";
}

}  // namespace montagem
