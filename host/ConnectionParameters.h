#pragma once
// Reading numbers from the connection parameter list.
#include "platform/db/Database.h"

#include <string>

// The value of the parameter as a number; `fallback` when the parameter is
// missing or its value is not a number.
double numericParameter(const db::Database& database, const std::string& name, double fallback);
