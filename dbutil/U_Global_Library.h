#pragma once
// Shared database routines of the library, all on the database "Data_Base".
// Each routine makes its own query, runs it and frees it; none keeps state.
#include "platform/db/Value.h"

#include <cstdint>
#include <string>

// The current database user (USER).
std::string RetornaUsuario();

// The current user's numeric id (UID).
std::int64_t RetornaCodigoUsuario();

// The database server's date and time.
db::DateTime RetornaDataServidor();

// The session's company (ORVEX.PKG_ORVEX.Get_Empresa), an integer value.
db::Value RetornaEmpresaAtual();

// "<Todas>" for a code of 0 or less, without reading; otherwise the company's
// RAZAO_SOCIAL in upper case, empty when there is no such company.
std::string RetornaNomeEmpresa(double codigoEmpresa);

// The host's connection parameters left as "*BDE*" rows of the session table,
// as "NAME=value" lines in row order; the rows are consumed.
std::string LeParametrosSessaoBDE();
