// The barcode road: due factor, amount, general check digit, typing line, bars and picture,
// and the refusals of bad slips.
#include "tests/banking/TituloExemplo.h"

#include "banking/qzCobCodBar.h"
#include "banking/qzErros.h"
#include "banking/qzModulos.h"

#include <gtest/gtest.h>

using namespace banking;

namespace {

// The Itaú slip of the worked example: agency 57, account 12345, portfolio 109.
void PreencherItau(TqzTitulo& t) {
    // The agency is given as 57, without padding, so the expected barcode also proves that it is
    // widened to 0057. Tests that need another amount, date or account overwrite that one field
    // after this call.
    TqzContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(QStringLiteral("341"));
    conta.CodigoAgencia = QStringLiteral("57");
    conta.NumeroConta = QStringLiteral("12345");
    t.Carteira = QStringLiteral("109");
    t.NossoNumero = QStringLiteral("12345678");
    t.DataVencimento = TDateTime::FromDate(2000, 7, 3);
    t.ValorDocumento = Currency::FromCentavos(100);
}

// Gives the text of the refusal so that tests can compare it. Just EqzCobranca is caught: an
// exception outside that type leaves the helper and fails the calling test. An accepted slip gives
// "(sem erro)", which matches none of the expected fragments.
QString MensagemDe(TqzTitulo& t) {
    try {
        t.CodigoBarra();
    } catch (const EqzCobranca& e) {
        return e.Mensagem();
    }
    return QStringLiteral("(sem erro)");
}

}  // namespace

TEST(CodigoBarra, WorkedExampleOfBank341) {
    TqzTitulo t;
    PreencherItau(t);
    EXPECT_EQ(t.DigitoNossoNumero(), QStringLiteral("0"));
    // The 44 digits read 341, 9, check digit 7, due factor 1000, amount 0000000100, then 25 digits
    // laid out by the bank: 109, 12345678, its digit 0, agency 0057, account 12345, a 7 and 000.
    const TqzCobCodBar codigo = t.CodigoBarra();
    EXPECT_EQ(codigo.Codigo, QStringLiteral("34197100000000001001091234567800057123457000"));
    // The typing line reorders the same digits: 3419 plus the first five bank digits, then two
    // groups of ten, closed by the check digits 3, 6 and 1. The general digit 7 follows, and last
    // the factor joined to the amount.
    EXPECT_EQ(codigo.LinhaDigitavel(), QStringLiteral("34191.09123 34567.800056 71234.570001 7 10000000000100"));
}

TEST(CodigoBarra, WorkedExampleOfBank001) {
    TqzTitulo t;
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("1"));
    t.Cedente.CodigoConvenio = QStringLiteral("1234567");
    t.NossoNumero = QStringLiteral("12345678901234567");
    t.Carteira = QStringLiteral("18");
    t.DataVencimento = TDateTime::FromDate(2000, 7, 3);
    t.ValorDocumento = Currency::FromDouble(1.00);
    // Here the 25 bank digits are six zeros, the 17-digit NossoNumero and portfolio 18. The
    // agreement 1234567 gets no place of its own; it appears just as the first seven digits of
    // NossoNumero.
    const TqzCobCodBar codigo = t.CodigoBarra();
    EXPECT_EQ(codigo.Codigo, QStringLiteral("00191100000000001000000001234567890123456718"));
    EXPECT_EQ(codigo.LinhaDigitavel(), QStringLiteral("00190.00009 01234.567897 01234.567186 1 10000000000100"));
}

TEST(CodigoBarra, GeneralCheckDigitIsNeverZero) {
    // Amounts whose 43 digits leave the remainders 10, 0 and 1 on the Itaú example.
    TqzTitulo t;
    PreencherItau(t);
    // With weights 2 to 9 from the right, 100 centavos sum to 576, remainder 4, digit 11 - 4 = 7.
    // An amount of 102 adds 6: 582 leaves 10, digit 1. For 106 and 115 the remainders 0 and 1
    // would give 11 and 10, which do not fit one position, so both become 1.
    for (const std::int64_t centavos : {102, 106, 115}) {
        t.ValorDocumento = Currency::FromCentavos(centavos);
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(4, 1), QStringLiteral("1")) << centavos;
    }
}

TEST(CodigoBarra, AmountIsRoundedToTheCent) {
    TqzTitulo t;
    PreencherItau(t);
    // As doubles, 0.29 * 100 falls just below 29 and 1.005 lies just below its decimal value, so
    // truncating or rounding the raw product would lose a cent. The last amount is the largest
    // that fits the ten digits.
    const std::pair<double, const char*> casos[] = {
        {0.29, "0000000029"}, {1234.56, "0000123456"}, {1.005, "0000000101"}, {99999999.99, "9999999999"}};
    for (const auto& [valor, campo] : casos) {
        t.ValorDocumento = Currency::FromDouble(valor);
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(9, 10), QString::fromLatin1(campo)) << valor;
    }
}

TEST(FatorVencimento, AroundBothBoundaries) {
    // The factor counts days from 07/10/1997 and has four digits. After 9999 it restarts at 1000,
    // not at 0000, so a cycle lasts 9000 days and the same factor can stand for dates of different
    // cycles.
    const std::tuple<int, unsigned, unsigned, const char*> casos[] = {
        {1997, 10, 8, "0001"}, {2000, 7, 2, "0999"},  {2000, 7, 3, "1000"},   {2025, 2, 21, "9999"},
        {2025, 2, 22, "1000"}, {2025, 2, 23, "1001"}, {2049, 10, 13, "9999"}, {2049, 10, 14, "1000"},
    };
    for (const auto& [ano, mes, dia, fator] : casos)
        EXPECT_EQ(FatorVencimento(TDateTime::FromDate(ano, mes, dia)), QString::fromLatin1(fator)) << ano << mes << dia;
    // The time of day is a fraction of Dias and must not push the slip to the next day's factor.
    EXPECT_EQ(FatorVencimento(TDateTime{TDateTime::FromDate(2000, 7, 3).Dias + 0.75}), QStringLiteral("1000"));
    // A slip without a due date is valid and gets 0000. The base date itself would also count zero
    // days, so it is refused to keep the two apart.
    EXPECT_EQ(FatorVencimento(TDateTime{}), QStringLiteral("0000"));
    EXPECT_THROW(FatorVencimento(TDateTime::FromDate(1997, 10, 7)), EqzCobranca);
}

TEST(CodigoBarra, RefusesBadSlipsNamingThem) {
    TqzTitulo t;
    PreencherItau(t);
    t.NumeroDocumento = QStringLiteral("NF-77");
    const QString titulo = QStringLiteral("nosso número \"12345678\", documento \"NF-77\"");

    // One field is bad at a time, and each is restored before the next is spoiled; otherwise an
    // earlier fault could supply the message.
    t.ValorDocumento = Currency::FromCentavos(-1);
    EXPECT_TRUE(MensagemDe(t).contains(titulo)) << MensagemDe(t).toStdString();
    EXPECT_TRUE(MensagemDe(t).contains(QStringLiteral("negativo")));

    // One centavo more than the largest amount that fits: eleven digits would shift the positions
    // after it.
    t.ValorDocumento = Currency::FromCentavos(10'000'000'000);
    EXPECT_TRUE(MensagemDe(t).contains(titulo));
    EXPECT_TRUE(MensagemDe(t).contains(QStringLiteral("excede")));

    t.ValorDocumento = Currency::FromCentavos(100);
    t.DataVencimento = TDateTime::FromDate(1990, 1, 1);
    EXPECT_TRUE(MensagemDe(t).contains(titulo));
    EXPECT_TRUE(MensagemDe(t).contains(QStringLiteral("07/10/1997")));

    t.DataVencimento = TDateTime::FromDate(2000, 7, 3);
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("12A45");
    // CodigoBarra reports the bad account as EqzCobranca with the slip named, while a direct call
    // to DigitoNossoNumero lets the plain EConvertError out.
    EXPECT_EQ(MensagemDe(t),
              QStringLiteral("Título (%1): o campo NumeroConta deve conter somente dígitos (\"12A45\")").arg(titulo));
    EXPECT_THROW(t.DigitoNossoNumero(), EConvertError);
}

TEST(CodigoBarra, UnavailableBank) {
    TqzTitulo t;
    PreencherItau(t);
    t.ChaveASBACE = QStringLiteral("antes");
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("999"));
    EXPECT_EQ(MensagemDe(t), QStringLiteral("Os boletos para o banco 999 não estão disponíveis"));
    // The failed call must leave the slip's own fields as they were.
    EXPECT_EQ(t.ChaveASBACE, QStringLiteral("antes"));
    t.Cedente.ContaBancaria.Banco.SetCodigo(QString());
    try {
        (void)t.Cedente.ContaBancaria.Banco.Nome();
        FAIL();
    } catch (const EqzCobranca& e) {
        // An empty bank code is shown as 000 in the message.
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O banco 000 não está disponível"));
    }
}

TEST(LinhaDigitavel, ShapeOfAFullCode) {
    const QString linha = TqzCobCodBar(QStringLiteral("34197100000000001001091234567800057123457000")).LinhaDigitavel();
    ASSERT_EQ(linha.size(), 54);
    // The groups are 5.5, 5.6 and 5.6 digits, then 1 and 14, which with the separators makes 54
    // characters.
    for (const int i : {5, 17, 30}) EXPECT_EQ(linha[i], u'.');
    for (const int i : {11, 24, 37, 39}) EXPECT_EQ(linha[i], u' ');
}

TEST(CodificarBarras, InterleavesPairsBetweenStartAndStop) {
    // "12": 1 = 10001 (bars), 2 = 01001 (spaces) -> 1 0 0 1 0 0 0 0 1 1.
    EXPECT_EQ(CodificarBarras(QStringLiteral("12")),
              QStringLiteral("0000") + QStringLiteral("1001000011") + QStringLiteral("100"));
    // Digits are encoded in pairs, so an odd count gets a leading zero.
    EXPECT_EQ(CodificarBarras(QStringLiteral("123")), CodificarBarras(QStringLiteral("0123")));
    EXPECT_EQ(CodificarBarras(QStringLiteral("12a4")), QStringLiteral("Erro"));
    // 4 for the start, 22 pairs of 10 elements, 3 for the stop: 227.
    EXPECT_EQ(CodificarBarras(QStringLiteral("34197100000000001001091234567800057123457000")).size(), 227);
}

TEST(Imagem, BarsOfAFullCode) {
    const QImage imagem = TqzCobCodBar(QStringLiteral("34197100000000001001091234567800057123457000")).Imagem();
    // A narrow element is 1 pixel and a wide one 3. Each pair has six narrow and four wide, 18
    // pixels, so 4 + 22 * 18 + 5 = 405.
    EXPECT_EQ(imagem.width(), 405);
    EXPECT_EQ(imagem.height(), 50);
    // Start pattern: four narrow elements, bar and space alternating; the stop ends in a
    // narrow bar after a wide bar and a narrow space.
    for (int y : {0, 49}) {
        EXPECT_EQ(imagem.pixel(0, y), qRgb(0, 0, 0));
        EXPECT_EQ(imagem.pixel(1, y), qRgb(255, 255, 255));
        EXPECT_EQ(imagem.pixel(2, y), qRgb(0, 0, 0));
        EXPECT_EQ(imagem.pixel(3, y), qRgb(255, 255, 255));
        EXPECT_EQ(imagem.pixel(400, y), qRgb(0, 0, 0));
        EXPECT_EQ(imagem.pixel(403, y), qRgb(255, 255, 255));
        EXPECT_EQ(imagem.pixel(404, y), qRgb(0, 0, 0));
    }
    // Digits that cannot be encoded give an empty picture instead of bars for the text "Erro".
    EXPECT_EQ(TqzCobCodBar(QStringLiteral("12x")).Imagem().width(), 0);
}
