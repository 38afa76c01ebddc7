#include "host/LocalClock.h"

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
    const double day = double(QDate(1899, 12, 30).daysTo(now.date()));
    return {day + now.time().msecsSinceStartOfDay() / 86400000.0};
}

void setLocalClockForTests(std::function<db::DateTime()> clock) { testClock() = std::move(clock); }
