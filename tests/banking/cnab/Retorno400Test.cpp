/*
 * Checks how CNAB400 return files are read into TqzCobranca, for the layout shared by banks 341
 * and 653 and for the one of bank 104. Builder functions make 400-character header, detail and
 * trailer records from position and text pairs, and Retorno hands the lines to the collection
 * object under a bank code. The tests then compare the titles it holds, or the message of the
 * exception it raised. A file must start with a matching header and end with a type 9 record, and
 * a refused file leaves no titles behind. Positions count from 1, as in the error messages.
 */
#include "tests/banking/cnab/ExemplosCnab.h"

#include "banking/qzErros.h"

using namespace banking;
using namespace cnabteste;

namespace {

// The defaults give a valid header for bank 341. Tests vary the bank code to provoke a mismatch
// and the DDMMYY date to probe the two-digit year: 010170 is read as 1970 and 311269 as 2069.
QString Cabecalho341(const QString& ABanco = "341", const QString& AData = "010170") {
    return Registro(
        400, {{1, "02RETORNO01COBRANCA"}, {47, "  FRIGORIFICO SAO JOAO  "}, {77, ABanco}, {95, AData}, {109, "00042"}});
}

// Almost every field gets its own value, so a field read from the wrong position shows up as a
// wrong result. Amounts are 13 digits with two implied decimals: 0000000123456 at position 153 is
// 1234.56. The amount at 280 is padded with blanks instead of zeros and must still be read, as
// 1.23.
QString Detalhe341(const QString& AOcorrencia = "06", const QString& ACredito = "200424") {
    return Registro(400, {{1, "1"},
                          {2, "02"},
                          {4, "12345678000199"},
                          {18, "1234"},
                          {24, "05678"},
                          {29, "3"},
                          {38, "PED-991"},
                          {63, "00000123"},
                          {83, "109"},
                          {109, AOcorrencia},
                          {153, "0000000123456"},
                          {174, "01"},
                          {176, "0000000000250"},
                          {215, "0000000000007"},
                          {228, "0000000000100"},
                          {241, "0000000000200"},
                          {267, "0000000000041"},
                          {280, "          123"},
                          {296, ACredito},
                          {325, "JOSE DA CONCEICAO"}});
}

// Both layouts share this trailer, since the record type in position 1 is the one thing set in it.
QString Trailer400() { return Registro(400, {{1, "9"}}); }

// Turns the expected exception into text that can be compared. When nothing is thrown the result
// is "no error", which matches none of the expected messages; an exception of another type passes
// through and fails the test.
QString Mensagem(const std::function<void()>& AAcao) {
    try {
        AAcao();
    } catch (const EqzCobranca& e) {
        return e.Mensagem();
    }
    return "no error";
}

using Retorno341 = ComCobranca;

TEST_F(Retorno341, ReadsHeaderAndDetailFields) {
    TqzCobranca c;
    ASSERT_TRUE(Retorno(c, "341", {Cabecalho341(), Detalhe341(), Trailer400()}));
    EXPECT_EQ(c.DataArquivo, TDateTime::FromDate(1970, 1, 1));
    EXPECT_EQ(c.NumeroArquivo, 42);
    ASSERT_EQ(c.Titulos().Count(), 1);
    const TqzTitulo& t = c.Titulos()[0];
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678000199");
    EXPECT_EQ(t.Cedente.Nome, "FRIGORIFICO SAO JOAO");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "341");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "05678");
    // In this layout the account number and its digit also serve as the assignor code and its
    // digit. The test for bank 104 expects CodigoCedente to stay empty.
    EXPECT_EQ(t.Cedente.CodigoCedente, "05678");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "3");
    EXPECT_EQ(t.Cedente.DigitoCodigoCedente, "3");
    // The 25 is the width of the field, from position 38 up to NossoNumero at 63.
    EXPECT_EQ(t.SeuNumero, E("PED-991", 25));
    EXPECT_EQ(t.NossoNumero, "00000123");
    EXPECT_EQ(t.Carteira, "109");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.ValorDocumento, Currency::FromDouble(1234.56));
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::FromDouble(2.5));
    EXPECT_EQ(t.ValorIOF, Currency::FromDouble(0.07));
    EXPECT_EQ(t.ValorAbatimento, Currency::FromDouble(1));
    EXPECT_EQ(t.ValorDesconto, Currency::FromDouble(2));
    EXPECT_EQ(t.ValorMoraJuros, Currency::FromDouble(0.41));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::FromDouble(1.23));
    EXPECT_EQ(t.DataCredito, TDateTime::FromDate(2024, 4, 20));
    // Detalhe341 supplies a name for Sacado but no registration type, hence tiOutro.
    EXPECT_EQ(t.Sacado.TipoInscricao, tiOutro);
    EXPECT_EQ(t.Sacado.Nome, E("JOSE DA CONCEICAO", 30));
}

TEST_F(Retorno341, OccurrenceCodesAndYears) {
    // Code 08 counts as a settlement just like the default 06, and 99 falls under the other
    // occurrences.
    const std::pair<const char*, TTipoOcorrencia> codigos[] = {
        {"02", toRetornoRegistroConfirmado}, {"08", toRetornoLiquidado},
        {"17", toRetornoComandoRecusado},    {"44", toRetornoDebitoTarifas},
        {"45", toRetornoDespesasProtesto},   {"46", toRetornoDespesasSustacaoProtesto},
        {"99", toRetornoOutrasOcorrencias},
    };
    for (const auto& [codigo, tipo] : codigos) {
        TqzCobranca c;
        // Bank 653 takes the same records as 341, provided the header carries the bank code that
        // was asked for.
        Retorno(c, "653", {Cabecalho341("653", "311269"), Detalhe341(codigo), Trailer400()});
        EXPECT_EQ(c.Titulos()[0].TipoOcorrencia, tipo) << codigo;
        EXPECT_EQ(c.DataArquivo, TDateTime::FromDate(2069, 12, 31));
    }
}

TEST_F(Retorno341, ConfirmationWithoutCreditDateAndOtherRecordTypes) {
    TqzCobranca c;
    // A credit date of zeros and one of blanks both mean that there is no date; neither is an
    // error.
    const QString semData = Detalhe341("02", "000000");
    const QString emBranco = Detalhe341("02", "      ");
    // A type 5 record between two details is skipped without becoming a title, so the count below
    // is 2.
    const QString opcional = Registro(400, {{1, "5"}, {2, "qualquer coisa"}});
    ASSERT_TRUE(Retorno(c, "341", {Cabecalho341(), semData, opcional, emBranco, Trailer400()}));
    ASSERT_EQ(c.Titulos().Count(), 2);
    EXPECT_FALSE(c.Titulos()[0].DataCredito.Definida());
    EXPECT_FALSE(c.Titulos()[1].DataCredito.Definida());
    EXPECT_EQ(c.Titulos()[1].TipoOcorrencia, toRetornoRegistroConfirmado);
}

TEST_F(Retorno341, MalformedFilesAreRefusedWholeWithTheLineNumber) {
    const QString bom = Detalhe341();
    QString curta = Detalhe341();
    curta.chop(1);
    QString valorInvalido = Detalhe341();
    // QString counts from 0, so index 152 is position 153. Replacing the leading 000 turns
    // 0000000123456 into 1A20000123456, the text the message must quote.
    valorInvalido.replace(152, 3, "1A2");
    // 31 February has valid digits but is no calendar date.
    QString dataInvalida = Detalhe341("06", "310224");
    struct Caso {
        QStringList linhas;
        QString mensagem;
    };
    // Type 9 is accepted on the last line and nowhere else: a file without it is incomplete, and
    // one in the middle is an unknown record type. The last three cases fail on the file as a
    // whole, so their messages carry no line number.
    const Caso casos[] = {
        {{Cabecalho341(), bom, bom},
         "Linha 3 do arquivo retorno: a última linha não é o registro trailer (tipo 9); o arquivo está incompleto"},
        {{Cabecalho341(), bom, curta, Trailer400()},
         "Linha 3 do arquivo retorno: registro de 399 posições; o layout CNAB400 tem 400"},
        {{Cabecalho341(), bom, Registro(400, {{1, "X"}}), Trailer400()},
         "Linha 3 do arquivo retorno: tipo de registro 'X' desconhecido"},
        {{Cabecalho341(), bom, Trailer400(), bom, Trailer400()},
         "Linha 3 do arquivo retorno: tipo de registro '9' desconhecido"},
        {{Cabecalho341(), bom, valorInvalido, Trailer400()},
         "Linha 3 do arquivo retorno, posições 153 a 165: '1A20000123456' não é um número válido"},
        {{Cabecalho341(), bom, dataInvalida, Trailer400()},
         "Linha 3 do arquivo retorno, posições 296 a 301: '310224' não é uma data válida"},
        {{Cabecalho341("237"), bom, Trailer400()}, "Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A."},
        {{Registro(400, {{1, "02RETORNO01COBRANCX"}}), bom, Trailer400()},
         "ret.txt não é um arquivo de retorno de cobrança"},
        {{}, "O retorno está vazio. Não há dados para processar"},
    };
    for (const Caso& caso : casos) {
        TqzCobranca c;
        c.NomeArquivo = "ret.txt";
        // A title put in beforehand shows that a refused load also clears what the object held,
        // even when the file is empty.
        c.Titulos().Add(TqzTitulo());
        EXPECT_EQ(Mensagem([&] { Retorno(c, "341", caso.linhas); }), caso.mensagem);
        EXPECT_EQ(c.Titulos().Count(), 0) << caso.mensagem.toStdString();
    }
}

// Bank 104 keeps the file number at position 390, where the 341 header has it at 109.
QString Cabecalho104() {
    return Registro(400,
                    {{1, "02RETORNO01COBRANCA"}, {47, "FRIGORIFICO"}, {77, "104"}, {95, "150524"}, {390, "00007"}});
}

// Differs from Detalhe341 in several places: the account has 11 digits from position 22, the
// occurrence three digits from 80, and the credit date starts at 294 instead of 296.
QString Detalhe104(const QString& AOcorrencia, const QString& ACredito = "200424") {
    return Registro(400, {{1, "1"},
                          {2, "01"},
                          {4, "00098765432100"},
                          {18, "1234"},
                          {22, "00000005678"},
                          {33, "3"},
                          {38, "PED-991"},
                          {63, "0000000123"},
                          {80, AOcorrencia},
                          {107, "09"},
                          {153, "0000000123456"},
                          {176, "0000000000250"},
                          {215, "0000000000007"},
                          {228, "0000000000100"},
                          {241, "0000000000200"},
                          {267, "0000000000041"},
                          {280, "0000000000123"},
                          {294, ACredito},
                          {325, "JOSE"}});
}

using Retorno104Cnab400 = ComCobranca;

TEST_F(Retorno104Cnab400, ReadsItsOwnPositions) {
    TqzCobranca c;
    ASSERT_TRUE(Retorno(c, "104", {Cabecalho104(), Detalhe104("021"), Detalhe104("099", "000000"), Trailer400()}));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 7);
    EXPECT_EQ(c.DataArquivo, TDateTime::FromDate(2024, 5, 15));
    ASSERT_EQ(c.Titulos().Count(), 2);
    const TqzTitulo& t = c.Titulos()[0];
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "00098765432100");
    EXPECT_EQ(t.Cedente.Nome, "FRIGORIFICO");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "104");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "00000005678");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "3");
    EXPECT_TRUE(t.Cedente.CodigoCedente.isEmpty());
    EXPECT_EQ(t.NossoNumero, "0000000123");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    // The three-digit code is kept as the reason as well as being mapped to an occurrence type:
    // 021 is a settlement, while 099 in the second detail is a refusal.
    EXPECT_EQ(t.MotivoRejeicaoComando, "021");
    EXPECT_EQ(t.Carteira, "09");
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.ValorDocumento, Currency::FromDouble(1234.56));
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::FromDouble(2.5));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::FromDouble(1.23));
    EXPECT_EQ(t.DataCredito, TDateTime::FromDate(2024, 4, 20));
    EXPECT_EQ(t.Sacado.Nome, E("JOSE", 30));
    EXPECT_EQ(c.Titulos()[1].TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_FALSE(c.Titulos()[1].DataCredito.Definida());
}

// The checks are met in turn: record length, bank, then the kind of file. The object is reused, so
// each LayoutArquivo seen belongs to the latest load.
TEST_F(Retorno104Cnab400, RefusesOtherRecordLengthsAndBanks) {
    TqzCobranca c;
    c.NomeArquivo = "r.ret";
    EXPECT_EQ(Mensagem([&] {
                  Retorno(c, "104", {QString(399, u' '), Trailer400(), Trailer400()});
              }),
              "Tamanho de registro inválido: 399");
    // A length of 399 fits no known layout, so the layout reads laOutro after the refusal.
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    EXPECT_EQ(Mensagem([&] {
                  Retorno(c, "104", {Cabecalho341(), Detalhe104("01"), Trailer400()});
              }),
              "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal");
    EXPECT_EQ(Mensagem([&] {
                  Retorno(c, "104", {Registro(400, {{1, "01REMESSA01"}}), Trailer400(), Trailer400()});
              }),
              "r.ret não é um arquivo de retorno de cobrança com layout CNAB400");
    // The length of 400 had already settled the layout when the header was refused for announcing
    // a REMESSA.
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
}

}  // namespace
