#pragma once
// The warehouse file of a load: one fixed-width line of 165 positions per
// item of each order of the load that leaves from the export warehouse,
// lines ended by CR LF, text in the Windows-1252 code page.
#include "platform/db/Query.h"

#include <string>

namespace loads {

// The statement of Q_Arquivo (parameter :SEQUENCIAL_ROMANEIO): per item,
// CODIGO_PRODUTO, QUANTIDADE and PESO (by the unit kind, from what was
// dispatched or from the reservation's average piece weight), UNIDADE,
// PLACA, CARGA, PEDIDO, LINHA_ENTREGA, DATA_INICIAL, DATA_FINAL, DECORRIDO,
// VENCIDO and CCO.
std::string SqlArquivoArmazem();

// `texto` with blanks on the right up to `tamanho` characters; never cut.
std::string CompletaEspacos(const std::string& texto, int tamanho);

// The line of the current row of Q_Arquivo (UTF-8, without its line end).
std::string LinhaArquivoArmazem(const db::Dataset& arquivo);

// Every line of the open Q_Arquivo, each followed by CR LF, in Windows-1252.
std::string ConteudoArquivoArmazem(db::Dataset& arquivo);

}  // namespace loads
