// The routines without database access: rounding, digits, dates, text
// replacement, value choice and the temporary folder.
#include "dbutil/Rotinas.h"
#include "dbutil/U_Global_Library.h"
#include "platform/db/Convert.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Negatives do not mirror positives: 2.5 gives 3, yet both -2.5 and -2.6 give -2. std::round,
// which rounds halves away from zero, would give -3 for both and fail here.
TEST(Rounding, ArredondaValorRoundsHalfUpAndTruncatesNegativesTowardZero) {
    const struct {
        double value;
        std::int64_t expected;
    } cases[] = {{2.5, 3},
                 {2.4999, 2},
                 {-2.5, -2},
                 {-2.6, -2},
                 {0.5, 1},
                 {2.49995, 3} /* exact to four places: 2.5000 */,
                 {1234567.5, 1234568},
                 {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(ArredondaValor(c.value), c.expected) << c.value;
    // 1e300 is far beyond the 64-bit range of about 9.2e18. Converting it directly would be
    // undefined behaviour, so the caller must get an exception.
    EXPECT_THROW(ArredondaValor(1e300), std::range_error);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 1.25 to one place gives 1.2.
// ArredondaValor differs, as its 2.5 gives 3, so the two are not interchangeable.
TEST(Rounding, ArredondaCasasRoundsHalvesToEven) {
    const struct {
        double value;
        std::uint8_t places;
        double expected;
    } cases[] = {{2.5, 0, 2},    {3.5, 0, 4},        {-2.5, 0, -2},      {1.25, 1, 1.2},
                 {1.35, 1, 1.4}, {1.23456, 2, 1.23}, {1.23556, 2, 1.24}, {7, 3, 7}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ArredondaCasas(c.value, c.places), c.expected) << c.value;
}

TEST(TextRoutines, SomenteNumerosKeepsTheDigitsInOrder) {
    EXPECT_EQ(SomenteNumeros("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(SomenteNumeros(""), "");
    // The accented letter takes two bytes in UTF-8, and neither may pass as a digit.
    EXPECT_EQ(SomenteNumeros("sem dígitos"), "");
    EXPECT_EQ(SomenteNumeros("(45) 3025-1000"), "4530251000");
}

// Text just inserted is not searched again: "aaa" with a replaced by aa ends at six letters, where
// rescanning would never finish. An empty search text leaves the input alone, and matching is
// case-sensitive.
TEST(TextRoutines, SubstituiTextoReplacesWithoutRescanning) {
    const struct {
        const char *text, *from, *to, *expected;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},     {"abcabc", "bc", "", "aa"},  {"texto", "", "x", "texto"},
        {"Abc abc", "abc", "x", "Abc x"}, {"::a::", "::", ":", ":a:"}, {"a:b", ":", "::", "a::b"},
    };
    for (const auto& c : cases) EXPECT_EQ(SubstituiTexto(c.text, c.from, c.to), c.expected) << c.text;
}

TEST(DateRoutines, PrimeiroDiaMesIsTheFirstAtMidnight) {
    // The fraction is the time of day, so 0.75 is 18:00, which the result must drop.
    const double feb = double(db::dayNumber(2024, 2, 29)) + 0.75;
    EXPECT_EQ(PrimeiroDiaMes(db::DateTime{feb}).days, double(db::dayNumber(2024, 2, 1)));
    EXPECT_EQ(PrimeiroDiaMes(db::DateTime{double(db::dayNumber(2023, 12, 1))}).days,
              double(db::dayNumber(2023, 12, 1)));
    // Before 1899-12-30 day numbers are negative: the month still starts on the 1st.
    EXPECT_EQ(PrimeiroDiaMes(db::DateTime{double(db::dayNumber(1850, 7, 19)) + 0.5}).days,
              double(db::dayNumber(1850, 7, 1)));
}

TEST(ValueRoutines, EscolheValorFollowsTheCondition) {
    EXPECT_EQ(EscolheValor(db::Value(std::int64_t(1)), db::Value("sim"), db::Value("não")), db::Value("sim"));
    EXPECT_EQ(EscolheValor(db::Value(std::int64_t(0)), db::Value("sim"), db::Value("não")), db::Value("não"));
    EXPECT_EQ(EscolheValor(db::Value("True"), db::Value(2.5), db::Value{}), db::Value(2.5));
}

TEST(ValueRoutines, TemporaryFolderEndsWithASeparator) {
    const std::string folder = RetornaDiretorioTemporario();
    // Asserted rather than expected, because back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), QDir::separator().toLatin1());
    EXPECT_TRUE(QDir(QString::fromStdString(folder)).exists());
}

}  // namespace
