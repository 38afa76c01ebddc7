#pragma once
// A calendar day as the database's day number.
#include "platform/db/Value.h"

#include <QDate>

namespace testsupport {

inline db::DateTime dia(int y, int m, int d) {
    return db::DateTime{double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)))};
}

}  // namespace testsupport
