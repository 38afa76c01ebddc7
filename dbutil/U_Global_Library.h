#pragma once
// Shared database routines of the library, all on the database "Data_Base".
#include "platform/db/Value.h"

#include <string>

// The database server's date and time.
db::DateTime RetornaDataServidor();

// The host's connection parameters left as "*BDE*" rows of the session table,
// as "NAME=value" lines in row order; the rows are consumed.
std::string LeParametrosSessaoBDE();
