#pragma once
// The local computer's date and time, as a day number like the server's.
#include "platform/db/Value.h"

#include <functional>

db::DateTime Now();

// Replaces the local clock (tests); an empty function restores it.
void setLocalClockForTests(std::function<db::DateTime()> clock);
