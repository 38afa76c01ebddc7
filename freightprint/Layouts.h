#pragma once
// The two freight-bill layouts as data: each printed value with its line,
// column, alignment, font and format.
#include "platform/textprint/PrintComponent.h"

#include <string_view>
#include <vector>

namespace freightprint {

enum class Formato {
    texto,  // the text unchanged
    seisDigitos,  // "000000"
    inteiro,  // "0"
    duasCasas,  // "0.00", decimal comma
    umaCasa,  // "0.0", decimal comma
    literal,  // the content itself
};

// What a place prints: a column of the freight-bill row, or one of the
// values the layout works out (names starting with "@").
namespace valor {
inline constexpr std::string_view remetenteEndereco = "@REMETENTE_ENDERECO";
inline constexpr std::string_view remetenteCidade = "@REMETENTE_CIDADE";
inline constexpr std::string_view remetenteUf = "@REMETENTE_UF";
inline constexpr std::string_view remetenteCpfCnpj = "@REMETENTE_CPF_CNPJ";
inline constexpr std::string_view remetenteInscricao = "@REMETENTE_INSCRICAO";
inline constexpr std::string_view destinatarioEndereco = "@DESTINATARIO_ENDERECO";
inline constexpr std::string_view destinatarioCidade = "@DESTINATARIO_CIDADE";
inline constexpr std::string_view destinatarioUf = "@DESTINATARIO_UF";
inline constexpr std::string_view destinatarioCpfCnpj = "@DESTINATARIO_CPF_CNPJ";
inline constexpr std::string_view destinatarioInscricao = "@DESTINATARIO_INSCRICAO";
inline constexpr std::string_view dataEmissao = "@DATA_EMISSAO";  // dd/mm/yyyy
inline constexpr std::string_view diaEmissao = "@DIA_EMISSAO";
inline constexpr std::string_view mesEmissao = "@MES_EMISSAO";
inline constexpr std::string_view anoEmissao = "@ANO_EMISSAO";
inline constexpr std::string_view marcaPagador = "@MARCA_PAGADOR";  // "X" at the payer's box
inline constexpr std::string_view cidadeEntrega = "@CIDADE_ENTREGA";  // typed city, else the entity's
inline constexpr std::string_view observacao = "@OBSERVACAO";  // trimmed, one line
}  // namespace valor

// Column of the payer mark, chosen when the bill is printed.
inline constexpr int colunaDoPagador = 0;

struct Campo {
    int linha;
    int coluna;  // colunaDoPagador: the payer's box
    bool direita;  // right-aligned to end at the column
    textprint::FontSet fonte;
    std::string_view conteudo;
    Formato formato;
    int colunaPropriedade = 0;  // the column when the addressee is a rural property (0: the same)
};

const std::vector<Campo>& layoutTessoral();
const std::vector<Campo>& layoutColvane();

}  // namespace freightprint
