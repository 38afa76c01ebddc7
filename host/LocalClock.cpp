#include "host/LocalClock.h"

#include "platform/oracle/DateFormat.h"

#include <QDateTime>

namespace {

std::function<db::DateTime()>& testClock() {
    static std::function<db::DateTime()> clock;
    return clock;
}

}  // namespace

db::DateTime Now() {
    if (testClock()) return testClock()();
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    return {oracle::fromCivil({date.year(), date.month(), date.day()}) + now.time().msecsSinceStartOfDay() / 86400000.0};
}

void setLocalClockForTests(std::function<db::DateTime()> clock) { testClock() = std::move(clock); }
