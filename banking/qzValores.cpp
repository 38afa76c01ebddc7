/*
 * Converts money to and from units of 1/10000, and dates to and from a day count that is shifted
 * by kDiasAte1970 against the one of std::chrono.
 */
#include "banking/qzValores.h"

#include <cmath>
#include <ctime>

namespace banking {

namespace {
// 1899-12-30 counted in days from 1970-01-01.
constexpr std::int64_t kDiasAte1970 = 25569;
}  // namespace

Currency Currency::FromDouble(double valor) {
    return Currency(static_cast<std::int64_t>(std::llround(valor * 10000.0)));
}

std::int64_t Currency::Centavos() const {
    const std::int64_t inteiros = valor_ / 100;
    // The remainder takes the sign of the amount, so halves round outward on both sides: 12350
    // units give 124 cents, -12350 give -124, and 12349 give 123.
    const std::int64_t resto = valor_ % 100;
    if (resto >= 50) return inteiros + 1;
    if (resto <= -50) return inteiros - 1;
    return inteiros;
}

TDateTime TDateTime::FromDate(std::chrono::year_month_day data) {
    const auto dias = std::chrono::sys_days(data).time_since_epoch().count();
    return TDateTime{static_cast<double>(dias + kDiasAte1970)};
}

TDateTime TDateTime::FromDate(int ano, unsigned mes, unsigned dia) {
    return FromDate(
        std::chrono::year_month_day{std::chrono::year(ano), std::chrono::month(mes), std::chrono::day(dia)});
}

TDateTime TDateTime::Hoje() {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    return FromDate(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                    static_cast<unsigned>(local.tm_mday));
}

// The floor keeps the fraction positive before 1899-12-30: -0.25 leaves 0.75, or 64800 seconds.
// The remainder turns a time that rounds up to 86400 into 0.
std::int64_t TDateTime::SegundosDoDia() const { return std::llround((Dias - std::floor(Dias)) * 86400.0) % 86400; }

std::chrono::year_month_day TDateTime::Data() const {
    // Floor, not truncation, puts -0.25 on 1899-12-29.
    const auto dias = static_cast<std::int64_t>(std::floor(Dias)) - kDiasAte1970;
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{dias}}};
}

}  // namespace banking
