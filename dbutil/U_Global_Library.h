#pragma once
// Shared database routines of the library, all on the database "Data_Base".
#include "platform/db/Value.h"

#include <string>

// The database server's date and time.
db::DateTime RetornaDataServidor();

// The host's connection parameters left as "*BDE*" rows of the session table,
// as "NAME=value" lines in row order; the rows are consumed.
std::string LeParametrosSessaoBDE();

// Grid export
namespace grid {
class TableView;
}

// Asks for the file of a grid export (XLSX or XLS) and, when it exists,
// whether to replace it; empty text when cancelled or not to be replaced.
std::string SelecionaArquivoExportacao();
// Exports every record of the grid to the file the user chooses, as XLS or
// XLSX by its extension ("Extensão de arquivo não suportada!" for any other).
void ExportaGridExcel(const grid::TableView& grid);
