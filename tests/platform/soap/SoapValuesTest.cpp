// The value kinds' XML Schema forms: decimal and date-time texts kept as
// validated text, doubles in their shortest round-trip text, integers with
// their ranges, and the characters XML can carry.
#include "platform/soap/Errors.h"
#include "platform/soap/Lexical.h"
#include "platform/soap/Remotable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace soap {
namespace {

TEST(SoapValues, DecimalAndDateTimeKeepTheirTextOrRefuseIt) {
    // Taken before anything is built, so the last check can show that a constructor that throws
    // gives back its count.
    const long live = Remotable::liveCount();
    // Outer blanks are accepted, and the 30-digit value shows that validity is judged on the text,
    // not on what a binary number could hold.
    for (const char* good : {"0", "-1.50", "+.5", "12.", "  3.25 ", "123456789012345678901234567890.000000000000001"})
        EXPECT_TRUE(Decimal::isValid(QString::fromLatin1(good))) << good;
    // The last entry is an Arabic-Indic digit one, so the list is read as UTF-8: a Unicode digit
    // outside ASCII is not a decimal digit here.
    for (const char* bad : {"", ".", "1e5", "1,5", "--1", "1.2.3", "NaN", "١"})
        EXPECT_FALSE(Decimal::isValid(QString::fromUtf8(bad))) << bad;
    // Trimming stops at the blanks; leading and trailing zeros stay, since the text is kept as
    // written and not normalised.
    EXPECT_EQ(Decimal(QStringLiteral(" 0010.10 ")).text(), QStringLiteral("0010.10"));
    EXPECT_THROW(Decimal(QStringLiteral("1e5")), ValueError);

    // 24:00:00 passes as the end of a day, while the refused list below has 24:00:01. February 29
    // depends on the leap year: 2024 passes and 2023 fails.
    for (const char* good : {"2024-02-29T13:05:00", "2000-01-01T00:00:00Z", "-0044-03-15T12:00:00.123456+14:00",
                             "1999-12-31T24:00:00", "12345-06-30T23:59:59.9-03:30"})
        EXPECT_TRUE(DateTime::isValid(QString::fromLatin1(good))) << good;
    for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-04-31T00:00:00", "2024-01-01",
                            "2024-01-01T24:00:01", "2024-01-01T12:60:00", "0000-01-01T00:00:00", "02024-01-01T00:00:00",
                            "2024-01-01T00:00:00+15:00", "2024-01-01T00:00:00.", "2024-1-01T00:00:00"})
        EXPECT_FALSE(DateTime::isValid(QString::fromLatin1(bad))) << bad;
    EXPECT_THROW(DateTime(QStringLiteral("ontem")), ValueError);
    EXPECT_EQ(Remotable::liveCount(), live);  // refused objects are not left counted
}

TEST(SoapValues, NumbersTravelExactly) {
    for (double d : {0.1, 1.0 / 3, 1e300, -2.5e-308, 5e-324, 123456789.0, -0.0}) {
        const QString text = formatDouble(d);
        ASSERT_TRUE(parseDouble(text)) << text.toStdString();
        EXPECT_EQ(*parseDouble(text), d) << text.toStdString();
    }
    EXPECT_EQ(formatDouble(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(formatDouble(std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    EXPECT_EQ(formatDouble(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
    EXPECT_EQ(formatDouble(std::nan("")), QStringLiteral("NaN"));
    EXPECT_TRUE(std::isnan(*parseDouble(u"NaN")));
    // Overflow gives infinity rather than a refusal, unlike the integer parsers below, which
    // refuse a value one past their range.
    EXPECT_EQ(*parseDouble(u"1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(*parseDouble(u" .5E1 "), 5.0);
    for (const char16_t* bad : {u"", u"inf", u"nan", u"1e", u"0x10", u"1.5f", u"+", u"."})
        EXPECT_FALSE(parseDouble(bad)) << QString::fromUtf16(bad).toStdString();

    EXPECT_EQ(*parseInt(u"-2147483648"), std::numeric_limits<std::int32_t>::min());
    // Range is judged on the value, not the digit count: a plus sign and leading zeros are
    // allowed.
    EXPECT_EQ(*parseInt(u"+0002147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(parseInt(u"2147483648"));
    EXPECT_FALSE(parseInt(u"1 2"));
    EXPECT_EQ(*parseLong(u"-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(parseLong(u"9223372036854775808"));
    EXPECT_EQ(parseBoolean(u" 1"), std::optional<bool>(true));
    EXPECT_FALSE(parseBoolean(u"True"));
    // The blank and newline are skipped, leaving AAH/, or 0, 0, 7, 63 in six-bit groups, which is
    // 00 01 ff. The explicit length 3 is needed because the first byte is zero.
    EXPECT_EQ(*parseBase64(u"AA H/\n"), QByteArray("\x00\x01\xff", 3));
    EXPECT_FALSE(parseBase64(u"AAH"));
}

TEST(SoapValues, CharactersXmlCanCarry) {
    EXPECT_TRUE(isXmlText(u"tab\tnew\nline\r ação 😀"));
    EXPECT_FALSE(isXmlText(u"\u0001"));
    // A lone low surrogate, then a high surrogate followed by a letter: neither forms a character,
    // while the paired emoji above passes.
    EXPECT_FALSE(isXmlText(QString(QChar(0xDC00))));
    EXPECT_FALSE(isXmlText(QString(QChar(0xD800)) + u'a'));
    EXPECT_FALSE(isXmlText(QString(QChar(0xFFFE))));
}

}  // namespace
}  // namespace soap
