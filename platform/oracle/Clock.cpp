/*
 * Gives the current time from the system's local clock, in whole seconds, or from a replacement
 * function when one is set.
 */
#include "platform/oracle/Clock.h"

#include "platform/oracle/DateFormat.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace oracle {
namespace {

std::mutex mutex;
std::function<db::DateTime()>& testClock() {
    static std::function<db::DateTime()> clock;
    return clock;
}

db::DateTime localNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    return {fromCivil({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec})};
}

}  // namespace

db::DateTime serverNow() {
    std::lock_guard lock(mutex);
    // The replacement runs while the mutex is held, so it must not call serverNow or
    // setClockForTests, which would lock it again.
    return testClock() ? testClock()() : localNow();
}

void setClockForTests(std::function<db::DateTime()> clock) {
    std::lock_guard lock(mutex);
    testClock() = std::move(clock);
}

}  // namespace oracle
