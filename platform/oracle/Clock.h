#pragma once
// The database server's clock (SYSDATE): the local clock, or one set by tests.
#include "platform/db/Value.h"

#include <functional>

namespace oracle {

db::DateTime serverNow();
// Replaces the clock of every session; an empty function restores the local clock.
void setClockForTests(std::function<db::DateTime()> clock);

}  // namespace oracle
