#include "freightprint/Layouts.h"

namespace freightprint {
namespace {

using textprint::comp17;
using textprint::normal;
using textprint::padrao;
constexpr bool E = false;  // left: begins at the column
constexpr bool D = true;  // right: ends at the column
using enum Formato;

}  // namespace

const std::vector<Campo>& layoutTessoral() {
    // Built on the first call and kept until the program ends, so callers can hold the reference;
    // being const and shared, the table cannot be adjusted for one print.
    static const std::vector<Campo> campos = {
        {2, 120, E, padrao, "CODIGO_NATUREZA_OPERACAO", texto},
        {3, 120, E, padrao, "NUMERO_CTRC", seisDigitos},
        {4, 120, E, padrao, valor::dataEmissao, texto},
        {8, 12, E, padrao, "NOME_REMETENTE", texto},
        {9, 12, E, padrao, valor::remetenteEndereco, texto},
        {10, 12, E, padrao, valor::remetenteCidade, texto},
        {10, 60, E, padrao, valor::remetenteUf, texto},
        {11, 12, E, padrao, valor::remetenteInscricao, texto},
        {11, 41, E, padrao, valor::remetenteCpfCnpj, texto},
        {8, 81, E, padrao, "NOME_DESTINATARIO", texto},
        {9, 81, E, padrao, valor::destinatarioEndereco, texto},
        {10, 81, E, padrao, valor::destinatarioCidade, texto},
        {10, 130, E, padrao, valor::destinatarioUf, texto},
        {11, 81, E, padrao, valor::destinatarioInscricao, texto, 80},
        {11, 110, E, padrao, valor::destinatarioCpfCnpj, texto},
        {13, 12, E, padrao, "NOME_CONSIGNATARIO", texto},
        {14, 12, E, padrao, "ENDERECO_CONSIGNATARIO", texto},
        {15, 12, E, padrao, "CIDADE_CONSIGNATARIO", texto},
        {15, 60, E, padrao, "UF_CONSIGNATARIO", texto},
        {17, colunaDoPagador, E, padrao, valor::marcaPagador, literal},
        {20, 11, D, padrao, "PESO_FRETE", duasCasas},
        {20, 29, D, padrao, "VALOR_SUBTOTAL", duasCasas},
        {20, 43, D, padrao, "0,00", literal},
        {20, 56, D, padrao, "0,00", literal},
        {20, 66, D, padrao, "VALOR_DESPESAS", duasCasas},
        {20, 76, D, padrao, "VALOR_OUTROS", duasCasas},
        {20, 94, D, padrao, "VALOR_TOTAL", duasCasas},
        {20, 110, D, padrao, "BASE_CALCULO", duasCasas},
        {20, 119, D, padrao, "ALIQUOTA", umaCasa},
        {20, 132, D, padrao, "VALOR_ICMS", duasCasas},
        {23, 3, E, padrao, "DESCRICAO_NATUREZA", texto},
        {23, 25, E, padrao, "QTDE_VOLUMES", inteiro},
        {23, 37, E, padrao, "ESPECIE", texto},
        {23, 63, D, padrao, "PESO_FATURA", duasCasas},
        {23, 84, D, padrao, "TOTAL_FATURA", duasCasas},
        {25, 3, E, padrao, "NOTA_SAIDA_TRANSPORTADA", seisDigitos},
        {28, 6, E, padrao, valor::observacao, texto},
    };
    return campos;
}

const std::vector<Campo>& layoutColvane() {
    static const std::vector<Campo> campos = {
        {6, 86, E, normal, "CODIGO_NATUREZA_OPERACAO", texto},
        {8, 83, E, normal, valor::diaEmissao, texto},
        {8, 90, E, normal, valor::mesEmissao, texto},
        {8, 97, E, normal, valor::anoEmissao, texto},
        {10, 11, E, normal, "NOME_REMETENTE", texto},
        {12, 11, E, normal, valor::remetenteEndereco, texto},
        {13, 11, E, normal, valor::remetenteCidade, texto},
        {13, 76, E, normal, valor::remetenteUf, texto},
        {14, 11, E, normal, valor::remetenteCpfCnpj, texto},
        {15, 11, E, normal, valor::remetenteInscricao, texto},
        {17, 11, E, normal, "NOME_DESTINATARIO", texto},
        {19, 11, E, normal, valor::destinatarioEndereco, texto},
        {20, 11, E, normal, valor::destinatarioCidade, texto},
        {20, 76, E, normal, valor::destinatarioUf, texto},
        {21, 11, E, normal, valor::destinatarioCpfCnpj, texto},
        {22, 11, E, normal, valor::destinatarioInscricao, texto},
        {24, colunaDoPagador, E, normal, valor::marcaPagador, literal},
        {24, 63, E, normal, valor::cidadeEntrega, texto},
        {28, 1, E, comp17, "DESCRICAO_NATUREZA", texto},
        {28, 29, E, normal, "QTDE_VOLUMES", inteiro},
        {28, 42, E, normal, "ESPECIE", texto},
        {28, 71, D, normal, "PESO_FATURA", duasCasas},
        {28, 83, D, normal, "M3_LITROS", texto},
        {28, 86, E, normal, "NOTA_SAIDA_TRANSPORTADA", seisDigitos},
        {28, 130, D, normal, "TOTAL_FATURA", duasCasas},
        {32, 16, D, comp17, "PESO_FRETE", duasCasas},
        {32, 35, D, normal, "VALOR_SUBTOTAL", duasCasas},
        {32, 47, D, comp17, "VALOR_SEC_CAT", duasCasas},
        {32, 58, D, comp17, "VALOR_DESPESAS", duasCasas},
        {32, 67, D, comp17, "VALOR_PEDAGIO", duasCasas},
        {32, 76, D, comp17, "VALOR_OUTROS", duasCasas},
        {32, 94, D, normal, "VALOR_TOTAL", duasCasas},
        {32, 110, D, normal, "BASE_CALCULO", duasCasas},
        {32, 119, D, normal, "ALIQUOTA", umaCasa},
        {32, 130, D, normal, "VALOR_ICMS", duasCasas},
        {34, 82, E, comp17, valor::observacao, texto},
        {36, 10, E, normal, "RAZAO_SOCIAL_TRANSPORTADORA", texto},
        {36, 78, E, normal, "NOME_MOTORISTA", texto},
        {37, 10, E, normal, "ENDERECO_TRANSPORTADORA", texto},
        {37, 78, E, normal, "CNH_MOTORISTA", texto},
        {37, 105, E, normal, "RG_MOTORISTA", texto},
        {38, 10, E, normal, "CIDADE_TRANSPORTADORA", texto},
        {38, 78, E, normal, "PLACA", texto},
        {38, 112, E, normal, "PLACA_CARRETA", texto},
        {39, 10, E, normal, "CGC_TRANSPORTADORA", texto},
        {39, 47, E, normal, "TELEFONE_TRANSPORTADORA", texto},
        {39, 78, E, normal, "CIDADE_PLACA", texto},
        {40, 78, E, normal, "FONE_MOTORISTA", texto},
        {40, 105, E, normal, "CPF_MOTORISTA", texto},
    };
    return campos;
}

}  // namespace freightprint
