#pragma once
// Money and date-time values of the collection data model.
#include <chrono>
#include <compare>
#include <cstdint>

namespace banking {

// Fixed-point money with four decimal places (value x 10000).
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency FromUnits(std::int64_t decimosDeMilesimo) { return Currency(decimosDeMilesimo); }
    // The value rounded to four decimal places, halves away from zero.
    static Currency FromDouble(double valor);
    static constexpr Currency FromCentavos(std::int64_t centavos) { return Currency(centavos * 100); }

    constexpr std::int64_t Units() const { return valor_; }
    double ToDouble() const { return static_cast<double>(valor_) / 10000.0; }
    // Whole cents, a fraction of a cent rounded half away from zero.
    std::int64_t Centavos() const;

    friend constexpr Currency operator+(Currency a, Currency b) { return Currency(a.valor_ + b.valor_); }
    friend constexpr Currency operator-(Currency a, Currency b) { return Currency(a.valor_ - b.valor_); }
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(std::int64_t v) : valor_(v) {}
    std::int64_t valor_ = 0;
};

// A date and time as a day count from 1899-12-30, the fraction being the time of day;
// 0 means "not set".
struct TDateTime {
    double Dias = 0;

    static TDateTime FromDate(std::chrono::year_month_day data);
    static TDateTime FromDate(int ano, unsigned mes, unsigned dia);
    // Today at midnight, from the system clock in local time.
    static TDateTime Hoje();

    bool Definida() const { return Dias != 0; }
    // The calendar date (the time of day dropped; days before 1899-12-30 round down).
    std::chrono::year_month_day Data() const;
    // Whole days from 1899-12-30, truncated toward zero.
    std::int64_t DiasInteiros() const { return static_cast<std::int64_t>(Dias); }
    // The time of day in whole seconds (0 to 86399), rounded to the nearest second.
    std::int64_t SegundosDoDia() const;

    friend auto operator<=>(const TDateTime&, const TDateTime&) = default;
};

}  // namespace banking
