#pragma once
// The host ERP's own queries behind its freight-bill list window, over the
// stand-in tables: the freight bills of a company, situations and period,
// and one rural property.
namespace erp {

inline constexpr const char* kConsultaFretesCTRC =
    "SELECT F.*,\n"
    "       TO_CHAR(F.CODIGO_NATUREZA) CODIGO_NATUREZA_OPERACAO\n"
    "  FROM ORVEX_FRO.CONHECIMENTO_FRETE F\n"
    " WHERE F.CODIGO_EMPRESA = :Empresa\n"
    "   AND F.SITUACAO IN (:Pendentes, :Impressos, :Cancelados)\n"
    "   AND F.DATA_EMISSAO >= TRUNC(:Data_Inicial)\n"
    "   AND F.DATA_EMISSAO < TRUNC(:Data_Final) + 1\n"
    " ORDER BY F.NUMERO_CTRC";

inline constexpr const char* kConsultaPropriedadeRural =
    "SELECT P.ID_PROPRIEDADE,\n"
    "       P.NOME_PROPRIEDADE PROPRIEDADE,\n"
    "       P.CIDADE,\n"
    "       P.UF,\n"
    "       NVL(P.CNPJ, P.CPF_CNPJ_PROPRIETARIO) CPF,\n"
    "       P.INSCRICAO_PRODUTOR INSCRICAO\n"
    "  FROM ORVEX_PEC.PROPRIEDADE_RURAL P\n"
    " WHERE P.ID_PROPRIEDADE = :Propriedade";

}  // namespace erp
