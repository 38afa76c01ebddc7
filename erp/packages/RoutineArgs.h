#pragma once
// Reading the arguments of a package routine call the way PL/SQL converts them.
#include "platform/oracle/Routines.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace erp::packages {

// Raises the PL/SQL error of a call with the wrong number of arguments.
void expectArgCount(const oracle::RoutineCall& call, std::size_t count, std::string_view routine);

// The argument as a number; nullopt for null. Text is converted as the
// session's TO_NUMBER converts it; anything that is not a number raises ORA-06502.
std::optional<double> numberArg(const oracle::RoutineCall& call, std::size_t index);

// The argument as a whole number; nullopt for null. A fraction raises ORA-06502.
std::optional<std::int64_t> integerArg(const oracle::RoutineCall& call, std::size_t index);

// The argument as text, numbers written as the session's TO_CHAR writes
// them; empty for null (Oracle makes no difference).
std::string textArg(const oracle::RoutineCall& call, std::size_t index);

// A value of the session's package state; null when never set.
db::Value stateValue(const oracle::RoutineCall& call, const std::string& key);

}  // namespace erp::packages
