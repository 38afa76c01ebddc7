#pragma once
// Small helpers shared by the order form's header-entry units.
#include "dbutil/U_Global_Library.h"
#include "platform/db/Convert.h"
#include "platform/db/Query.h"

#include <cmath>
#include <string>

namespace orders::cabecalho {

inline void prepara(db::Query& q, const std::string& sql) {
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
}

// A whole number as statement text: the header's numeric codes formatted
// into a lookup's statement (never text a user typed).
inline std::string inteiro(double valor) { return std::to_string(static_cast<long long>(std::llround(valor))); }

// A column of the company's sales parameters; 0 when the company has none.
inline double parametroVenda(const char* coluna, double empresa) {
    return db::toFloatOrZero(RetornaCampo("ORVEX_VEN.PARAMETROS", coluna, "CODIGO_EMPRESA", "", empresa));
}

inline std::string texto(const db::Value& v) { return db::isNull(v) ? std::string() : db::toText(v); }

// The minimum instalment of a payment kind as the header shows it.
std::string descricaoValorMinimo(const db::Value& valida, const db::Value& valor);

// A number typed into a code edit; a clear message naming the field when
// the text is not one.
double codigoDigitado(const std::string& textoDigitado, const std::string& campo);

}  // namespace orders::cabecalho
