/*
 * Three independent helpers without stored state: one filters text, one rounds, one finds a
 * month's start.
 */
#include "dbutil/Rotinas.h"

#include "platform/db/Convert.h"

#include <cfenv>
#include <cmath>

std::string SomenteNumeros(const std::string& texto) {
    std::string digits;
    // Punctuation and blanks drop out, so "12.345-6" gives "123456"; leading zeros stay.
    for (char c : texto)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

double ArredondaCasas(double valor, std::uint8_t casas) {
    const float power = std::pow(10.0f, float(casas));
    // nearbyint rounds in the current mode: to nearest, halves to even.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // Halves go to the even neighbour: 0.125 to 2 places becomes 12.5, then 12, giving 0.12.
    const double rounded = std::nearbyint(valor * double(power));
    std::fesetround(mode);
    return rounded / double(power);
}

db::DateTime PrimeiroDiaMes(db::DateTime data) {
    int year = 0, month = 0, day = 0;
    // floor drops the time of day.
    db::civilDate(static_cast<std::int64_t>(std::floor(data.days)), year, month, day);
    return db::DateTime{double(db::dayNumber(year, month, 1))};
}
