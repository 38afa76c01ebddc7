// The date and number masks of the backend (TO_CHAR, TO_DATE, TO_NUMBER) and
// the data layer's own conversions of text to dates and numbers. The input is
// "mask\nvalue"; without a newline the whole input is both.
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/SqlSession.h"
#include "platform/oracle/DateFormat.h"
#include "platform/oracle/NumberFormat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr double kToday = 45332.0;  // 10/02/2024

// Runs one conversion; db::DatabaseError (ORA-01xxx) and db::DatasetError are
// the refusals of bad text.
template <class F>
void tolerant(F&& f) {
    try {
        f();
    } catch (const db::DatabaseError&) {
    } catch (const db::DatasetError&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string mask = cut == std::string::npos ? input : input.substr(0, cut);
    const std::string value = cut == std::string::npos ? input : input.substr(cut + 1);

    tolerant([&] { (void)oracle::isDateMask(mask); });
    tolerant([&] {
        const double days = oracle::parseDate(value, mask, kToday);
        (void)oracle::formatDate(days, mask);
        (void)oracle::formatDate(days, oracle::kDefaultDateTimeMask);
    });
    tolerant([&] { (void)oracle::formatDate(kToday + 0.6, mask); });
    tolerant([&] {
        if (std::optional<double> n = oracle::parseNumber(value)) {
            (void)oracle::numberText(*n);
            (void)oracle::formatNumber(*n, mask);
        }
    });
    tolerant([&] { (void)oracle::formatNumber(-1234567.891, mask); });

    // The data layer's own text forms: a date read back is written as text.
    tolerant([&] { (void)db::toText(db::toDateTime(value, "fuzz")); });
    tolerant([&] { (void)db::toText(db::toFloat(value, "fuzz")); });
    tolerant([&] { (void)db::toInteger(value, "fuzz"); });
    tolerant([&] { (void)db::toBoolean(value, "fuzz"); });
    return 0;
}
