/*
 * Checks the way between file bytes and text lines: decoding by byte-order mark or as
 * Windows-1252, splitting at line ends, and encoding back with CR LF.
 */
#include "banking/cnab/ArquivoLinhas.h"
#include "banking/qzErros.h"

#include <gtest/gtest.h>

using namespace banking;
using namespace banking::cnab;

namespace {

TEST(ArquivoLinhas, DecodesWindows1252AndTheUnicodeMarks) {
    EXPECT_EQ(DecodificarTexto("S\xC3O \x80 \x93x\x94"), QString::fromUtf8("SÃO € “x”"));
    EXPECT_EQ(DecodificarTexto("\xEF\xBB\xBFS\xC3\x83O"), QString::fromUtf8("SÃO"));
    // The length is given because the text holds zero bytes, and the literal is split so that the
    // "A" is not read as part of the hex escape.
    EXPECT_EQ(DecodificarTexto(QByteArray("\xFF\xFE"
                                          "A\0\xE7\0",
                                          6)),
              QString::fromUtf8("Aç"));
    EXPECT_EQ(DecodificarTexto(QByteArray("\xFE\xFF\0A\0\xE7", 6)), QString::fromUtf8("Aç"));
}

TEST(ArquivoLinhas, SplitsAtCrLfCrOrLf) {
    EXPECT_EQ(DividirLinhas("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
    // An empty line in the middle counts, but the final line end opens no further line.
    EXPECT_EQ(DividirLinhas("a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(DividirLinhas("").isEmpty());
}

TEST(ArquivoLinhas, EncodesEachLineWithCrLfAndRefusesWhatTheCodePageLacks) {
    EXPECT_EQ(CodificarLinhas({"AB", QString::fromUtf8("É€")}), QByteArray("AB\r\n\xC9\x80\r\n"));
    try {
        CodificarLinhas({"ok", QString::fromUtf8("a✓")});
        FAIL();
    } catch (const EqzCobranca& e) {
        EXPECT_EQ(e.Mensagem(), QString::fromUtf8("Caractere \"✓\" não pode ser gravado no arquivo (linha 2)"));
    }
}

}  // namespace
