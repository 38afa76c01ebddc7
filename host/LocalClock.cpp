/*
 * Gives the local time as a day count whose fraction is the time of day, unless a test has
 * installed its own clock.
 */
#include "host/LocalClock.h"

#include "platform/forms/DateEdit.h"

#include <QDateTime>

namespace {

// A static inside the function is built at first use, whatever the initialisation order of the
// other files.
std::function<db::DateTime()>& testClock() {
    static std::function<db::DateTime()> clock;
    return clock;
}

}  // namespace

db::DateTime Now() {
    if (testClock()) return testClock()();
    const QDateTime now = QDateTime::currentDateTime();
    // 06:00 is 21,600,000 ms, which adds 0.25 to the day number.
    return {forms::fromQDate(now.date()).days + now.time().msecsSinceStartOfDay() / 86400000.0};
}

void setLocalClockForTests(std::function<db::DateTime()> clock) { testClock() = std::move(clock); }
