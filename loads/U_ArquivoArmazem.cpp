/*
 * Turns the items of one load into the fixed-width text of the warehouse file. The statement
 * computes pieces and weight per item, the line builder pads each value to its column, and the
 * content builder walks the open dataset and joins the lines. Everything stays in UTF-8 until a
 * line is complete, because the padding counts UTF-8 characters. Running the query and saving the
 * text are left to the caller.
 */
#include "loads/U_ArquivoArmazem.h"

#include "platform/core/Windows1252.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/grid/DisplayFormat.h"

#include <cmath>
#include <cstdio>

namespace loads {

std::string SqlArquivoArmazem() {
    // MEDIO: the average piece weight of the item's reservation.
    const std::string medio =
        "CASE WHEN NVL(ER.PESO, 0) = 0 OR NVL(ER.QUANTIDADE, 0) = 0 THEN 0 "
        "ELSE NVL(I.PESO_MEDIO_ESTOQUE, ROUND(ER.PESO / ER.QUANTIDADE, 3)) END";
    // The item's own stock average is used only when the reservation has both weight and quantity;
    // otherwise the average counts as 0. A zero average is replaced by 1 here, which avoids a
    // division by zero and leaves the quantity unchanged: 50 kg without an average give 50 pieces.
    const std::string divisor = "CASE WHEN (" + medio + ") = 0 THEN 1 ELSE (" + medio + ") END";
    // Adding 0.499 before ROUND rounds pieces up: 10 kg at 4 kg each is 2.5, then 2.999, so 3,
    // while 8 kg is 2, then 2.499, so 2. The other way round, 3 pieces at 4 kg weigh 12. A null
    // dispatched amount matches none of the tests and falls to the plain ordered quantity.
    // Reservations are summed per item before the join, so several of them do not repeat the
    // item's line.
    return "SELECT /*PRG # 4233*/ PR.CODIGO_PRODUTO,\n"
           "       CASE WHEN I.QUANTIDADE_EXPEDIDO > 0 THEN I.QUANTIDADE_EXPEDIDO\n"
           "            WHEN I.QUANTIDADE_EXPEDIDO = 0 AND I.TIPO_UNIDADE_MEDIDA = 'U' THEN I.QUANTIDADE\n"
           "            WHEN I.QUANTIDADE_EXPEDIDO = 0 AND I.TIPO_UNIDADE_MEDIDA = 'P'\n"
           "                 THEN ROUND(I.QUANTIDADE / " +
           divisor +
           " + 0.499)\n"
           "            ELSE I.QUANTIDADE END QUANTIDADE,\n"
           "       PR.CODIGO_UNIDADE_MEDIDA UNIDADE,\n"
           "       CASE WHEN I.QUANTIDADE_PESO > 0 THEN I.QUANTIDADE_PESO\n"
           "            WHEN I.QUANTIDADE_PESO = 0 AND I.TIPO_UNIDADE_MEDIDA = 'P' THEN I.QUANTIDADE\n"
           "            WHEN I.QUANTIDADE_PESO = 0 AND I.TIPO_UNIDADE_MEDIDA = 'U'\n"
           "                 THEN ROUND(I.QUANTIDADE * " +
           divisor +
           ", 3)\n"
           "            ELSE I.QUANTIDADE END PESO,\n"
           "       SUBSTR(REPLACE(R.PLACA_VEICULO, ' ', ''), 1, 7) PLACA,\n"
           "       R.SEQUENCIAL_ROMANEIO CARGA,\n"
           "       P.SEQUENCIAL_PEDIDO PEDIDO,\n"
           "       NVL(SE.ID_SETOR_ENTREGA, 0) LINHA_ENTREGA,\n"
           "       P.DATA_EMISSAO DATA_INICIAL,\n"
           "       P.DATA_EMISSAO DATA_FINAL,\n"
           "       '00' DECORRIDO,\n"
           "       'N' VENCIDO,\n"
           "       CASE WHEN PR.TIPO_CLASSIFICACAO = 'CCO' THEN 'S' ELSE 'N' END CCO\n"
           "  FROM ORVEX_VEN.ROMANEIO R\n"
           "  JOIN ORVEX_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND P.LOCAL_EXPEDICAO = 'A'\n"
           "  JOIN ORVEX_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
           "  JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
           "  LEFT JOIN ORVEX_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = R.ID_SETOR_ENTREGA\n"
           "  LEFT JOIN (SELECT E.SEQUENCIAL_ITEM_PEDIDO, SUM(E.QUANTIDADE) QUANTIDADE, SUM(E.PESO) PESO\n"
           "               FROM ORVEX_VEN.ESTOQUE_RESERVADO E GROUP BY E.SEQUENCIAL_ITEM_PEDIDO) ER\n"
           "         ON ER.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO\n"
           " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
           " ORDER BY P.SEQUENCIAL_PEDIDO, I.SEQUENCIAL_ITEM_PEDIDO";
}

std::string CompletaEspacos(const std::string& texto, int tamanho) {
    int caracteres = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "Pão" takes four bytes
    // but counts as three characters and gets two blanks for a width of 5. Counting bytes would
    // shift the columns after accented text.
    for (unsigned char c : texto)
        if ((c & 0xC0) != 0x80) ++caracteres;
    return caracteres >= tamanho ? texto : texto + std::string(static_cast<std::size_t>(tamanho - caracteres), ' ');
}

namespace {

double numero(const db::Dataset& q, const char* campo) {
    const db::Field* f = const_cast<db::Dataset&>(q).findField(campo);
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

std::string texto(const db::Dataset& q, const char* campo) {
    const db::Field* f = const_cast<db::Dataset&>(q).findField(campo);
    if (!f || f->isNull()) return {};
    // Numeric keys are written as rounded whole numbers, so a load held as a float comes out as
    // 1234567, with no decimals or exponent.
    if (f->dataType() == db::DataType::Float || f->dataType() == db::DataType::Integer) {
        char b[32];
        std::snprintf(b, sizeof b, "%lld", static_cast<long long>(std::llround(f->asFloat())));
        return b;
    }
    return f->asString();
}

// A whole number with `digitos` digits, zeros on the left.
std::string digitos(double valor, int digitos) {
    // The width is a minimum: 7 in five digits gives 00007, but 123456 keeps its six digits and
    // pushes the later columns along. A minus sign takes up one of the positions.
    char b[48];
    std::snprintf(b, sizeof b, "%0*lld", digitos, static_cast<long long>(std::llround(valor)));
    return b;
}

std::string data(const db::Dataset& q, const char* campo) {
    const db::Field* f = const_cast<db::Dataset&>(q).findField(campo);
    return f && !f->isNull() ? grid::formatDateTime(f->asDateTime(), "dd/mm/yyyy") : std::string();
}

}  // namespace

std::string LinhaArquivoArmazem(const db::Dataset& q) {
    const std::string dois(2, ' ');
    const std::string seis(6, ' ');
    // The widths and gaps must keep adding up to the 165 positions of the line. The weight takes
    // positions 35 to 48: 12.5 is scaled to 125000 and written as 00000000125000.
    return CompletaEspacos(texto(q, "CODIGO_PRODUTO"), 20) + digitos(numero(q, "QUANTIDADE"), 5) + dois +
           CompletaEspacos(texto(q, "UNIDADE"), 5) + dois +
           // Ten whole digits and four decimals, without the point.
           digitos(numero(q, "PESO") * 10000, 14) + dois + CompletaEspacos(texto(q, "PLACA"), 7) + dois +
           CompletaEspacos(texto(q, "CARGA"), 20) + dois + CompletaEspacos(texto(q, "PEDIDO"), 20) + dois +
           digitos(numero(q, "LINHA_ENTREGA"), 20) + dois + data(q, "DATA_INICIAL") + dois + data(q, "DATA_FINAL") +
           dois + texto(q, "DECORRIDO") + seis + texto(q, "VENCIDO") + seis + texto(q, "CCO");
}

// Starts again from the first row wherever the dataset stood and leaves it at the end. A dataset
// without rows gives an empty text.
std::string ConteudoArquivoArmazem(db::Dataset& arquivo) {
    std::string conteudo;
    for (arquivo.first(); !arquivo.eof(); arquivo.next())
        conteudo += core::utf8ToWindows1252(LinhaArquivoArmazem(arquivo)) + "\r\n";
    return conteudo;
}

}  // namespace loads
