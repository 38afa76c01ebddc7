// Every bank through name, nosso-número check digit, free field, barcode and typing line,
// and the variants that switch a bank's rules.
#include "tests/banking/TituloExemplo.h"

#include "banking/qzBanco.h"
#include "banking/qzCobCodBar.h"
#include "banking/qzRegistroBancos.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace banking;
using banking::teste::PreencherTituloExemplo;

namespace {

// One bank's expected results, compared as exact text, so leading zeros and spaces count: the name
// of bank 212 starts with a space, and trimming it in either place would fail the test.
struct CasoBanco {
    const char* codigo;
    const char* nome;
    // Text and not a number, because bank 021 gives two digits, "90", and other slips of bank 237
    // can give the letter P.
    const char* digito;
    // The 25 characters that each bank lays out by its own rule. The same text must come back as
    // the tail of the barcode and, cut in three, inside the typing line.
    const char* campoLivre;
    // 44 digits: bank (3), currency digit 9, overall check digit, due date factor (4), amount in
    // cents (10), free field (25). Row 001 splits as 001, 9, 1, 4608, 0000012345 and then its free
    // field, so a wrong free field also changes this column.
    const char* codigoBarras;
    // The barcode in another order, with a check digit closing each of the first three groups. For
    // bank 004 the free field is cut into 12340, 0678901234 and 5678709000, which gives
    // 00491.23409, 06789.012348 and 56787.090002, followed by the overall check digit and then
    // factor with amount.
    const char* linhaDigitavel;
};

// Worked by hand from the example slip (due 2010-05-20, factor 4608, amount 123.45).
const CasoBanco kCasos[] = {
    {"001", "Banco do Brasil SA", "9", "0000000000000001234567809", "00191460800000123450000000000000001234567809",
     "00190.00009 00000.000000 12345.678093 1 46080000012345"},
    {"004", "BANCO DO NORDESTE", "7", "1234006789012345678709000", "00491460800000123451234006789012345678709000",
     "00491.23409 06789.012348 56787.090002 1 46080000012345"},
    {"021", "BANESTES", "90", "1234567800000678901402181", "02191460800000123451234567800000678901402181",
     "02191.23452 67800.000670 89014.021813 1 46080000012345"},
    {"033", "Santander", "9", "9445566700001234567890109", "03391460800000123459445566700001234567890109",
     "03399.44555 66700.001234 45678.901096 1 46080000012345"},
    {"104", "Caixa Econ. Federal", "9", "4556678000000000123456780", "10491460800000123454556678000000000123456780",
     "10494.55668 78000.000006 01234.567806 1 46080000012345"},
    {"212", " Banco Original S/A", "7", "1234109765432100123456787", "21292460800000123451234109765432100123456787",
     "21291.23416 09765.432100 01234.567871 2 46080000012345"},
    {"224", "BANCO FIBRA", "7", "1234109765432100123456787", "22496460800000123451234109765432100123456787",
     "22491.23411 09765.432100 01234.567871 6 46080000012345"},
    {"237", "BRADESCO S.A.", "8", "1234090001234567800678900", "23792460800000123451234090001234567800678900",
     "23791.23405 90001.234567 78006.789008 2 46080000012345"},
    {"246", "ABC do Brasil", "7", "1234109765432100123456787", "24697460800000123451234109765432100123456787",
     "24691.23414 09765.432100 01234.567871 7 46080000012345"},
    {"275", "Banco Real S.A.", "6", "1234006789010000012345678", "27596460800000123451234006789010000012345678",
     "27591.23405 06789.010003 00123.456782 6 46080000012345"},
    {"329", "QI SCD", "8", "1234090001234567800678900", "32998460800000123451234090001234567800678900",
     "32991.23400 90001.234567 78006.789008 8 46080000012345"},
    {"341", "Banco Itaú S.A.", "7", "1091234567871234678900000", "34193460800000123451091234567871234678900000",
     "34191.09123 34567.871230 46789.000000 3 46080000012345"},
    {"347", "SUDAMERIS", "6", "1234445566700000012345678", "34791460800000123451234445566700000012345678",
     "34791.23444 45566.700006 00123.456782 1 46080000012345"},
    {"356", "Banco Real ABN AMRO", "6", "1234006789060000012345678", "35694460800000123451234006789060000012345678",
     "35691.23403 06789.060008 00123.456782 4 46080000012345"},
    {"399", "HSBC", "5", "0012345678512346789001001", "39997460800000123450012345678512346789001001",
     "39990.01237 45678.512349 67890.010019 7 46080000012345"},
    {"409", "UNIBANCO", "9", "0410052012345001234567892", "40997460800000123450410052012345001234567892",
     "40990.41008 52012.345006 12345.678929 7 46080000012345"},
    {"422", "Banco Safra", "9", "7012340006789081234567892", "42291460800000123457012340006789081234567892",
     "42297.01232 40006.789081 12345.678929 1 46080000012345"},
    {"453", "BANCO RURAL", "3", "0234123456789023456783000", "45392460800000123450234123456789023456783000",
     "45390.23418 23456.789025 34567.830004 2 46080000012345"},
    {"457", "UY3", "8", "1234090001234567800678900", "45791460800000123451234090001234567800678900",
     "45791.23409 90001.234567 78006.789008 1 46080000012345"},
    {"479", "Bank Boston", "9", "0044556670000001234567898", "47994460800000123450044556670000001234567898",
     "47990.04454 56670.000001 12345.678986 4 46080000012345"},
    {"604", "BANCO INDUSTRIAL DO BRASIL", "7", "1234109765432100123456787",
     "60497460800000123451234109765432100123456787", "60491.23414 09765.432100 01234.567871 7 46080000012345"},
    {"643", "Banco Pine S/A", "7", "1234109765432100123456787", "64398460800000123451234109765432100123456787",
     "64391.23412 09765.432100 01234.567871 8 46080000012345"},
    {"653", "Banco Indusval S. A. - Voiter", "2", "3000012345678112233440000",
     "65397460800000123453000012345678112233440000", "65393.00001 12345.678119 22334.400003 7 46080000012345"},
    {"707", "DAYCOVAL", "7", "1234109765432100123456787", "70798460800000123451234109765432100123456787",
     "70791.23415 09765.432100 01234.567871 8 46080000012345"},
    {"745", "CITIBANK", "9", "3109007654321000123456789", "74591460800000123453109007654321000123456789",
     "74593.10905 07654.321004 01234.567897 1 46080000012345"},
    {"748", "SICREDI", "6", "1912345678612340755667103", "74891460800000123451912345678612340755667103",
     "74891.91234 45678.612347 07556.671035 1 46080000012345"},
    {"756", "SICOOB", "0", "9123409455667823456780100", "75695460800000123459123409455667823456780100",
     "75699.12343 09455.667825 34567.801005 5 46080000012345"},
};

// The bank names hold accented letters, so the bytes are read as UTF-8; reading them as Latin-1
// would turn one such letter into two characters and break the comparison.
QString S(const char* texto) { return QString::fromUtf8(texto); }

// Asks the bank class directly, without building a barcode. The class name is made from the slip's
// current bank code, "TqzBanco237" for 237, so the code has to be set before the call.
QString CampoLivre(const TqzTitulo& t) {
    return CriarClasseBanco(QStringLiteral("TqzBanco") + t.Cedente.ContaBancaria.Banco.Codigo())
        ->GetCampoLivreCodigoBarra(t);
}

}  // namespace

// List equality includes the order, so the rows of kCasos must follow the registry's order. A bank
// registered without a row here, or a row without a registered bank, fails this test.
TEST(Bancos, RegistryHoldsTheTwentySevenBanks) {
    QStringList esperados;
    for (const CasoBanco& caso : kCasos) esperados << S(caso.codigo);
    EXPECT_EQ(CodigosBancos(), esperados);
    // Creating each bank by its class name and asking for its code catches a class registered
    // under another bank's name, which the list comparison alone would not show.
    for (const CasoBanco& caso : kCasos)
        EXPECT_EQ(CriarClasseBanco(S("TqzBanco") + S(caso.codigo))->Codigo(), S(caso.codigo));
}

TEST(Bancos, EachBankComputesItsSlip) {
    for (const CasoBanco& caso : kCasos) {
        // Puts the bank code into every failure message of this round; without it a failed
        // comparison inside the loop would not say which row it belongs to.
        SCOPED_TRACE(caso.codigo);
        TqzTitulo t;
        PreencherTituloExemplo(t, S(caso.codigo));
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), S(caso.nome));
        EXPECT_EQ(t.DigitoNossoNumero(), S(caso.digito));
        EXPECT_EQ(CampoLivre(t), S(caso.campoLivre));
        const TqzCobCodBar codigo = t.CodigoBarra();
        EXPECT_EQ(codigo.Codigo, S(caso.codigoBarras));
        EXPECT_EQ(codigo.LinhaDigitavel(), S(caso.linhaDigitavel));
        // Read after the free field and barcode calls above, since the key is something the slip
        // keeps from that work. Bank 021 must leave its whole free field here, while the other
        // banks must leave it empty.
        EXPECT_EQ(t.ChaveASBACE, S(caso.codigo) == QStringLiteral("021") ? S(caso.campoLivre) : QString());
    }
}

// GoogleTest builds a new fixture for each test, so a test may change the slip freely without
// affecting the next one.
class Variantes : public ::testing::Test {
protected:
    // Call this first in a test: it fills the slip with the example values, and the test then
    // overrides the few fields its variant depends on.
    void Banco(const char* codigo) { PreencherTituloExemplo(t, S(codigo)); }
    // Returns a reference, so that assignments through it change the slip itself and not a copy.
    TqzContaBancaria& Conta() { return t.Cedente.ContaBancaria; }
    TqzTitulo t;
};

TEST_F(Variantes, Banco001WithoutASevenCharacterAgreement) {
    Banco("001");
    // Six characters instead of seven switch the layout. The field becomes 00012345678, 1234,
    // 04455667 and 09, where the example's own agreement gives six zeros, a 17-digit number and
    // 09.
    t.Cedente.CodigoConvenio = QStringLiteral("123456");
    // NossoNumero[11] + CodigoAgencia[4] + CodigoCedente[8] + Carteira[2]; D = Modulo11 of NossoNumero[11].
    EXPECT_EQ(CampoLivre(t), QStringLiteral("0001234567812340445566709"));
    EXPECT_EQ(t.DigitoNossoNumero(), QStringLiteral("9"));
}

TEST_F(Variantes, Banco001SevenCharacterAgreementExample) {
    Banco("001");
    t.NossoNumero = QStringLiteral("12345678901234567");
    t.Carteira = QStringLiteral("18");
    // Six zeros, the 17 digits of NossoNumero in full and Carteira 18 fill the 25 positions, so a
    // number of this length needs no padding.
    EXPECT_EQ(CampoLivre(t), QStringLiteral("0000001234567890123456718"));
}

TEST_F(Variantes, Banco033ShortNossoNumeroUsesSevenDigits) {
    Banco("033");
    // Weights 2 to 8 from the right give a sum of 112, whose remainder by 11 is 2, and 11 - 2 = 9.
    t.NossoNumero = QStringLiteral("1234567");
    // D = Modulo11("1234567", 9) = 9; N = "00000" + "1234567".
    EXPECT_EQ(t.DigitoNossoNumero(), QStringLiteral("9"));
    EXPECT_EQ(CampoLivre(t), QStringLiteral("9445566700000123456790109"));
}

TEST_F(Variantes, Banco104SevenPositionAssignorCode) {
    Banco("104");
    // Only the first seven characters change, 4455667 for 4556678. The last digit is worked out
    // anew and is 0 both times by coincidence: the sums are 385 and 364, with remainders 0 and 1,
    // and both remainders give 0.
    t.Cedente.Cedente7posicoes = true;
    // CodigoCedente[7] in place of CodigoCedente[6] + its digit; last digit Modulo11 of the 24.
    EXPECT_EQ(CampoLivre(t), QStringLiteral("4455667000000000123456780"));
}

TEST_F(Variantes, Banco237CorrespondentsAndTheDigitP) {
    Banco("237");
    Conta().BancoCorrespondente = QStringLiteral("229");
    // Correspondent 229 puts the assignor code 4455667 in the seven positions where the plain slip
    // of bank 237 has the account, 0067890.
    EXPECT_EQ(CampoLivre(t), QStringLiteral("1234090001234567844556670"));
    Conta().BancoCorrespondente = QStringLiteral("320");
    Conta().CodigoAgenciaCorrespondente = QStringLiteral("3");
    // "09" + "03" + "012345678" with weights 2 to 7: remainder 7 gives 4.
    EXPECT_EQ(t.DigitoNossoNumero(), QStringLiteral("4"));
    Conta().BancoCorrespondente.clear();
    // A Carteira of zeros adds nothing to the weighted sum, so the single digit of NossoNumero
    // decides the remainder alone and each branch of the rule can be reached by hand.
    t.Carteira = QStringLiteral("00");
    t.NossoNumero = QStringLiteral("5");  // 5*2 = 10, remainder 10 gives 1
    EXPECT_EQ(t.DigitoNossoNumero(), QStringLiteral("1"));
    // Remainder 1 would give 11 - 1 = 10, which does not fit in one position, so the rule uses a
    // letter there.
    t.NossoNumero = QStringLiteral("6");  // 6*2 = 12, remainder 1 gives P
    EXPECT_EQ(t.DigitoNossoNumero(), QStringLiteral("P"));
    t.NossoNumero = QStringLiteral("0");  // remainder 0 gives 0
    EXPECT_EQ(t.DigitoNossoNumero(), QStringLiteral("0"));
}

TEST_F(Variantes, Banco237Correspondent422UsesTheCurrentYear) {
    Banco("237");
    Conta().BancoCorrespondente = QStringLiteral("422");
    // The layout reads the clock, so the expected value must do so too. The padding keeps two
    // positions: a year ending in 05 gives 5 after the division and must be written "05".
    const QString ano = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
    // M = year + NossoNumero[8] + Modulo11Variante(NossoNumero[8]) = year + "12345678" + "9".
    EXPECT_EQ(CampoLivre(t),
              QStringLiteral("123409") + ano + QStringLiteral("12345678") + u'9' + QStringLiteral("0067890") + u'0');
}

TEST_F(Variantes, SlipOfCode229IsServedByBank237) {
    Banco("229");
    EXPECT_EQ(t.DigitoNossoNumero(), QStringLiteral("8"));
    EXPECT_TRUE(t.CodigoBarra().Codigo.startsWith(QStringLiteral("2379")));
    // The name is not redirected to bank 237 as the digit and barcode are, so asking for it
    // throws. The try block, rather than EXPECT_THROW, lets the message be compared.
    try {
        (void)t.Cedente.ContaBancaria.Banco.Nome();
        FAIL();
    } catch (const EqzCobranca& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O banco 229 não está disponível"));
    }
}

TEST_F(Variantes, Banco399UnregisteredAndCorrespondent637) {
    Banco("399");
    Conta().BancoCorrespondente = QStringLiteral("637");
    // NumeroConta[6] + DigitoConta when the digit has one character.
    EXPECT_EQ(CampoLivre(t), QStringLiteral("0012345678512340678901001"));
    Conta().DigitoConta = QStringLiteral("123");
    // NumeroConta[5] + DigitoConta as stored: the field grows to 26 characters.
    EXPECT_EQ(CampoLivre(t), QStringLiteral("00123456785123467890123001"));
    // The unregistered layout has no place for the account or its digit, so the correspondent and
    // the three-character digit still set from above do not matter any more.
    t.CobrancaRegistrada = 0;
    t.NossoNumero = QStringLiteral("1234567890123");
    // CodigoCedente[7] + "1234567890" fitted to 13 + DataJuliana[4] + "2"; D = Modulo11 unfitted.
    EXPECT_EQ(CampoLivre(t), QStringLiteral("4455667000123456789012342"));
    EXPECT_EQ(t.DigitoNossoNumero(), QStringLiteral("0"));
}

TEST_F(Variantes, Banco748UsesTheAccountWhenTheAssignorCodeIsZero) {
    Banco("748");
    // The field takes the last five characters of this code. Here they are 00000, which makes the
    // rule fall back to the account number 24680.
    t.Cedente.CodigoCedente = QStringLiteral("100000");
    Conta().NumeroConta = QStringLiteral("24680");
    t.CobrancaRegistrada = 0;
    // X = "24680"; D = Modulo11("1234" "07" "24680" "12345678") = 4;
    // k = "3" "9" "123456784" "1234" "07" "24680" "10", then Modulo11(k) = 4.
    EXPECT_EQ(t.DigitoNossoNumero(), QStringLiteral("4"));
    EXPECT_EQ(CampoLivre(t), QStringLiteral("3912345678412340724680104"));
}

TEST_F(Variantes, Banco756InstalmentIsLeftAligned) {
    Banco("756");
    t.Parcela = QStringLiteral("001");
    EXPECT_TRUE(CampoLivre(t).endsWith(QStringLiteral("0001")));
    // The instalment is padded with zeros on the right to three positions, so "1" becomes 100
    // while "001" stays as it is. The 0 in front of it is the check digit of NossoNumero.
    t.Parcela = QStringLiteral("1");
    EXPECT_TRUE(CampoLivre(t).endsWith(QStringLiteral("0100")));
}

TEST_F(Variantes, Banco021RaisesTheFirstDigitWhenTheRemainderIsOne) {
    Banco("021");
    // With 3 as first digit the sum over weights 2 to 7 is 232, remainder 1, and 11 - 1 has no
    // single digit. Raising it to 4 adds 2 to the sum: 234, remainder 3, second digit 8.
    t.NossoNumero = QStringLiteral("9");
    // k = "00000009" + "00000678901" + "4021": Modulo10 gives 3, whose remainder 1 raises it
    // to 4; then remainder 3 gives 8.
    EXPECT_EQ(CampoLivre(t), QStringLiteral("0000000900000678901402148"));
}
