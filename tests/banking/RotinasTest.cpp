// Text routines and check-digit routines shared by the banks.
#include "banking/qzErros.h"
#include "banking/qzModulos.h"
#include "banking/qzRotinas.h"

#include <gtest/gtest.h>

using namespace banking;

// The third argument picks the side: true sets the text at the left and fills after it, false sets
// it at the right and fills before it. The last argument is the filler.
TEST(FormatarCampo, FitsAlignsAndFolds) {
    EXPECT_EQ(FormatarCampo(QStringLiteral("123"), 5, false, u'0'), QStringLiteral("00123"));
    // Right-aligned text that is too long loses its beginning: 7 digits in 5 places drop "12" and
    // keep "34567".
    EXPECT_EQ(FormatarCampo(QStringLiteral("1234567"), 5, false, u'0'), QStringLiteral("34567"));
    EXPECT_EQ(FormatarCampo(QStringLiteral("ação"), 6, true, u' '), QStringLiteral("ACAO  "));
    EXPECT_EQ(FormatarCampo(QString(), 3, false, u'0'), QStringLiteral("000"));
    EXPECT_EQ(FormatarCampo(QStringLiteral("ab"), 4, true, u'x'), QStringLiteral("ABXX"));
    // The filler goes through the same rules as the text, so a sign the files refuse, here "*",
    // pads with blanks.
    EXPECT_EQ(FormatarCampo(QStringLiteral("ab"), 4, true, u'*'), QStringLiteral("AB  "));
    // The blank and tab at the start are trimmed before padding. Accented letters lose their
    // accent, but Å, ×, Ø and € leave no letter behind: 7 letters plus 6 blanks make 13.
    EXPECT_EQ(FormatarCampo(QStringLiteral(" \tÀÇÉÍÑÕÜ Å×Ø€ "), 13, true, u' '), QStringLiteral("ACEINOU      "));
    EXPECT_EQ(FormatarCampo(QStringLiteral("R$ 1.234,56 @#%"), 15, true, u' '), QStringLiteral("R$ 1.234,56 @#%"));
    // Plain ASCII: signs the files refuse become blanks inside the text, a
    // lower-case filler is written in upper case on either side.
    EXPECT_EQ(FormatarCampo(QStringLiteral("  a\tb?c~ "), 7, true, u'z'), QStringLiteral("A B C~Z"));
    EXPECT_EQ(FormatarCampo(QStringLiteral("x7"), 4, false, u'y'), QStringLiteral("YYX7"));
    EXPECT_EQ(FormatarCampo(QStringLiteral("abc"), 0, true, u' '), QString());
    // A letter whose upper case is longer than itself.
    EXPECT_EQ(FormatarCampo(QStringLiteral("straße"), 8, true, u' '), QStringLiteral("STRASSE "));
}

TEST(RemoverZerosEsquerda, StartsAtTheFirstSignOrSignificantDigit) {
    EXPECT_EQ(RemoverZerosEsquerda(QStringLiteral("000123")), QStringLiteral("123"));
    // Letters are skipped along with the zeros, so the scan passes "0A" and stops at the 1.
    EXPECT_EQ(RemoverZerosEsquerda(QStringLiteral("0A12")), QStringLiteral("12"));
    // With no significant digit the result is empty, not a single "0"; a caller that needs a
    // number has to allow for that.
    EXPECT_EQ(RemoverZerosEsquerda(QStringLiteral("0000")), QString());
    EXPECT_EQ(RemoverZerosEsquerda(QStringLiteral("00-5")), QStringLiteral("-5"));
}

TEST(FormatarMascara, TaxNumbersAndPostalCode) {
    // A backslash makes the next sign a literal, so the 11 zeros of the mask take the 11 digits in
    // order.
    EXPECT_EQ(FormatarMascara(QStringLiteral("12345678901"), QStringLiteral("!000\\.000\\.000\\-00;0; ")),
              QStringLiteral("123.456.789-01"));
    EXPECT_EQ(FormatarMascara(QStringLiteral("12345678000195"), QStringLiteral("!00\\.000\\.000\\/0000\\-00;0; ")),
              QStringLiteral("12.345.678/0001-95"));
    // The hyphen has no backslash here and is still copied as it stands.
    EXPECT_EQ(FormatarMascara(QStringLiteral("12345678"), QStringLiteral("00000-000;0; ")),
              QStringLiteral("12345-678"));
    // Placed from the right with "!": missing leading positions stay blank.
    EXPECT_EQ(FormatarMascara(QStringLiteral("1234501"), QStringLiteral("!###\\.###\\.###\\.###\\-##;0; ")),
              QStringLiteral("   .   . 12.345-01"));
}

TEST(Modulos, CheckDigits) {
    // Weights 2, 1, 2 ... run from the right: 9 * 1 + 1 * 2 = 11, and 9 is missing to reach 20.
    EXPECT_EQ(Modulo10(QStringLiteral("001900000")), QStringLiteral("9"));
    // 3 * 2 + 2 * 1 + 1 * 2 = 10 is already a multiple of ten, which gives 0 and not 10.
    EXPECT_EQ(Modulo10(QStringLiteral("123")), QStringLiteral("0"));
    EXPECT_EQ(Modulo10(QString()), QStringLiteral("0"));
    // 5 * 2 = 10: remainder 10, digit mode gives 11 - 10; remainders 0 and 1 give 0.
    EXPECT_EQ(Modulo11(QStringLiteral("5"), 9, true), QStringLiteral("10"));
    EXPECT_EQ(Modulo11(QStringLiteral("5"), 9), QStringLiteral("1"));
    // 6 * 2 = 12 leaves 1, and 11 - 1 = 10 would not fit one digit.
    EXPECT_EQ(Modulo11(QStringLiteral("6"), 9), QStringLiteral("0"));
    // 3 * 2 = 6: 11 - 6 = 5; weights cycle: "10000000" has 1 at weight 9 (=2..9), "100000000" at 2.
    EXPECT_EQ(Modulo11(QStringLiteral("3")), QStringLiteral("5"));
    EXPECT_EQ(Modulo11(QStringLiteral("10000000"), 9, true), QStringLiteral("9"));
    EXPECT_EQ(Modulo11(QStringLiteral("100000000"), 9, true), QStringLiteral("2"));
    // The second argument is the highest weight: with 7 the cycle is 2 to 7, so the sixth digit
    // from the right weighs 7 and the seventh starts again at 2.
    EXPECT_EQ(Modulo11(QStringLiteral("100000"), 7, true), QStringLiteral("7"));
    EXPECT_EQ(Modulo11(QStringLiteral("1000000"), 7, true), QStringLiteral("2"));
    // The variant differs at remainder 0, which gives 1 instead of 0; remainder 1 still gives 0.
    EXPECT_EQ(Modulo11Variante(QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(Modulo11Variante(QStringLiteral("6")), QStringLiteral("0"));
    EXPECT_EQ(Modulo11Variante(QStringLiteral("3")), QStringLiteral("5"));
    EXPECT_EQ(Modulo11Base9(QStringLiteral("3")), QStringLiteral("5"));
    // Weights 0, 1, 9, 7, 3 ...: 9*0 + 1*1 + 1*9 + 1*7 = 17 -> 7.
    EXPECT_EQ(Modulo10Pesos1973(QStringLiteral("9111")), QStringLiteral("7"));
}

TEST(Modulos, NonDigitIsAConversionError) {
    EXPECT_THROW(Modulo10(QStringLiteral("12a")), EConvertError);
    EXPECT_THROW(Modulo11(QStringLiteral("00-6")), EConvertError);
    // The blank stands where the weight is 0, yet it is converted like the other characters and so
    // refused.
    EXPECT_THROW(Modulo10Pesos1973(QStringLiteral(" 1")), EConvertError);
}
