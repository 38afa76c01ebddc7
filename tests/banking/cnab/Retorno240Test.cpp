/*
 * Puts together 240-position return files in memory and checks how bank 104 reads them into slips.
 * The helpers each make one record, and Arquivo wraps the segments between file header, batch
 * header and the two trailers, the order the reader demands. A segment T opens a slip and the U
 * that follows completes it; the headers give the beneficiary, the file number and the date. The
 * last two tests check that a file with a fault is refused with an exact message and, where
 * checked, leaves no slips.
 */
#include "tests/banking/cnab/ExemplosCnab.h"

#include "banking/qzErros.h"

using namespace banking;
using namespace cnabteste;

namespace {

// The parameters are the three values a refusal case needs to spoil: the bank, the record type at
// position 8 and the file type at 143, where 2 means return and 1 remittance.
QString CabecalhoArquivo(const QString& ABanco = "104", const QString& ATipo = "0", const QString& AArquivo = "2") {
    return Registro(240, {{1, ABanco},
                          {4, "0000"},
                          {8, ATipo},
                          {18, "2"},
                          {19, "12345678000199"},
                          {33, "0000000000445566"},
                          {53, "01234"},
                          {58, "7"},
                          {59, "000000005678"},
                          {71, "3"},
                          {73, "FRIGORIFICO SAO JOAO"},
                          {143, AArquivo}});
}

// File number and date exist only in this record, since the file header above sets neither; the 17
// and 1 June 2024 expected by the tests must therefore come from here. R01 in place of T01 is what
// a remittance batch carries.
QString CabecalhoLote(const QString& AServico = "T01") {
    return Registro(240, {{1, "104"}, {4, "0001"}, {8, "1"}, {9, AServico}, {184, "00000017"}, {192, "01062024"}});
}

// The slip's number has ten positions from 47. Occurrence 06 is read as settled and 02 as
// registration confirmed. The date is text, so a case can pass zeros or a day that does not exist.
QString SegmentoT(const QString& ANossoNumero, const QString& AOcorrencia = "06",
                  const QString& AVencimento = "15042024") {
    return Registro(240, {{1, "104"},
                          {4, "0001"},
                          {8, "3"},
                          {14, "T"},
                          {16, AOcorrencia},
                          {47, ANossoNumero},
                          {59, "PED-991"},
                          {74, AVencimento},
                          {82, "000000000123456"},
                          {133, "1"},
                          {134, "000098765432100"},
                          {149, "JOSE DA CONCEICAO"},
                          {199, "000000000000250"},
                          {214, "A1B2"}});
}

// Carries no slip number, so only its place after a T ties it to a slip. The field at 123 is
// filled with blanks before 000050 and must still be read as 0.50.
QString SegmentoU(const QString& ACredito = "20042024") {
    return Registro(240, {{1, "104"},
                          {4, "0001"},
                          {8, "3"},
                          {14, "U"},
                          {18, "000000000000041"},
                          {33, "000000000001000"},
                          {48, "000000000000250"},
                          {63, "000000000000007"},
                          {108, "000000000000100"},
                          {123, "         000050"},
                          {146, ACredito}});
}

// Has only the bank, the record type and the letter, enough for a segment the reader has to pass
// over.
QString Segmento(const QString& ALetra) { return Registro(240, {{1, "104"}, {8, "3"}, {14, ALetra}}); }
QString TrailerLote() { return Registro(240, {{1, "104"}, {4, "0001"}, {8, "5"}}); }
QString TrailerArquivo() { return Registro(240, {{1, "104"}, {4, "9999"}, {8, "9"}}); }

QStringList Arquivo(const QStringList& ADetalhes) {
    return QStringList{CabecalhoArquivo(), CabecalhoLote()} + ADetalhes + QStringList{TrailerLote(), TrailerArquivo()};
}

// Turns a refusal into its text so that cases can be compared in one line. The collection belongs
// to the caller, who can look at what state the failed read left it in.
QString Mensagem(TqzCobranca& ACobranca, const QStringList& ALinhas) {
    try {
        Retorno(ACobranca, "104", ALinhas);
    } catch (const EqzCobranca& e) {
        return e.Mensagem();
    }
    // Differs from each expected message, so a file that is accepted by mistake fails the
    // comparison.
    return "no error";
}

using Retorno240 = ComCobranca;

TEST_F(Retorno240, ReadsEachSlipFromItsSegmentsTAndU) {
    TqzCobranca c;
    ASSERT_TRUE(
        Retorno(c, "104", Arquivo({SegmentoT("0000000123"), SegmentoU(), SegmentoT("0000000456", "02"), SegmentoU()})));
    // The reader sets the layout itself; the test never assigns it.
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.DataArquivo, TDateTime::FromDate(2024, 6, 1));
    EXPECT_EQ(c.NumeroArquivo, 17);
    ASSERT_EQ(c.Titulos().Count(), 2);
    const TqzTitulo& t = c.Titulos()[0];
    // The beneficiary's data comes from the file header and is copied into the slip, though
    // neither segment contains it.
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678000199");
    EXPECT_EQ(t.Cedente.CodigoCedente, "0000000000445566");
    EXPECT_EQ(t.Cedente.Nome, "FRIGORIFICO SAO JOAO");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "104");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "01234");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, "7");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "000000005678");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "3");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, "0000000123");
    EXPECT_EQ(t.SeuNumero, E("PED-991", 11));
    EXPECT_EQ(t.DataVencimento, TDateTime::FromDate(2024, 4, 15));
    // The last two digits are centavos: 000000000123456 is 1234.56.
    EXPECT_EQ(t.ValorDocumento, Currency::FromDouble(1234.56));
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    // The payer's document keeps all 15 positions, leading zeros included.
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, "000098765432100");
    EXPECT_EQ(t.Sacado.Nome, "JOSE DA CONCEICAO");
    // The collection charge is read from position 199 of T, whereas the interest, discount and the
    // other amounts below come from U.
    EXPECT_EQ(t.ValorDespesaCobranca, Currency::FromDouble(2.5));
    EXPECT_EQ(t.MotivoRejeicaoComando, E("A1B2", 10));
    EXPECT_EQ(t.ValorMoraJuros, Currency::FromDouble(0.41));
    EXPECT_EQ(t.ValorDesconto, Currency::FromDouble(10));
    EXPECT_EQ(t.ValorAbatimento, Currency::FromDouble(2.5));
    EXPECT_EQ(t.ValorIOF, Currency::FromDouble(0.07));
    EXPECT_EQ(t.ValorOutrasDespesas, Currency::FromDouble(1));
    EXPECT_EQ(t.ValorOutrosCreditos, Currency::FromDouble(0.5));
    EXPECT_EQ(t.DataCredito, TDateTime::FromDate(2024, 4, 20));
    EXPECT_EQ(c.Titulos()[1].NossoNumero, "0000000456");
    EXPECT_EQ(c.Titulos()[1].TipoOcorrencia, toRetornoRegistroConfirmado);
}

TEST_F(Retorno240, SlipsNeverInheritAnotherSlipsFields) {
    TqzCobranca c;
    // A T without its U, in the middle and at the end; another segment between T and U is passed over.
    ASSERT_TRUE(Retorno(c, "104",
                        Arquivo({SegmentoT("1"), SegmentoU(), SegmentoT("2"), SegmentoT("3"), Segmento("Y"),
                                 SegmentoU(), SegmentoT("4")})));
    // Each T makes a slip, with or without a U, so four T records give four slips.
    ASSERT_EQ(c.Titulos().Count(), 4);
    EXPECT_EQ(c.Titulos()[0].ValorMoraJuros, Currency::FromDouble(0.41));
    // Slips 2 and 4 have no U. Zero amounts and an unset credit date show that nothing was carried
    // over from the slip before.
    for (int i : {1, 3}) {
        const TqzTitulo& semU = c.Titulos()[i];
        EXPECT_EQ(semU.ValorMoraJuros, Currency()) << i;
        EXPECT_EQ(semU.ValorDesconto, Currency()) << i;
        EXPECT_FALSE(semU.DataCredito.Definida()) << i;
    }
    // The Y between this slip's T and U neither closes the slip nor takes its place: the U still
    // reaches slip 3.
    EXPECT_EQ(c.Titulos()[2].NossoNumero, E("3", 10));
    EXPECT_EQ(c.Titulos()[2].ValorIOF, Currency::FromDouble(0.07));
}

TEST_F(Retorno240, ConfirmationWithoutDatesLeavesThemUnset) {
    TqzCobranca c;
    // Both ways of leaving a date empty are used: zeros for the due date and blanks for the credit
    // date.
    ASSERT_TRUE(Retorno(c, "104", Arquivo({SegmentoT("1", "02", "00000000"), SegmentoU("        ")})));
    EXPECT_FALSE(c.Titulos()[0].DataVencimento.Definida());
    EXPECT_FALSE(c.Titulos()[0].DataCredito.Definida());
}

// A batch with no movement is a valid return: the read succeeds, and number and date are still
// taken from the batch header.
TEST_F(Retorno240, BatchWithoutSegmentsGivesNoSlips) {
    TqzCobranca c;
    ASSERT_TRUE(Retorno(c, "104", Arquivo({})));
    EXPECT_EQ(c.Titulos().Count(), 0);
    EXPECT_EQ(c.NumeroArquivo, 17);
    EXPECT_EQ(c.DataArquivo, TDateTime::FromDate(2024, 6, 1));
}

TEST_F(Retorno240, MalformedFilesAreRefusedWhole) {
    QString curta = SegmentoU();
    // Leaves 238 positions in a later record, which has its own message with the line number; a
    // wrong length in the first record is treated differently, as the last test shows.
    curta.chop(2);
    QStringList semTrailer = Arquivo({SegmentoT("1"), SegmentoU()});
    semTrailer.removeLast();
    QStringList semTrailerLote = Arquivo({SegmentoT("1"), SegmentoU()});
    semTrailerLote.removeAt(4);
    struct Caso {
        QStringList linhas;
        QString mensagem;
    };
    const Caso casos[] = {
        {semTrailer,
         "Linha 5 do arquivo retorno: a última linha não é o trailer do arquivo (registro tipo 9); o arquivo está "
         "incompleto"},
        {semTrailerLote,
         "Linha 4 do arquivo retorno: a penúltima linha não é o trailer do lote (registro tipo 5); o arquivo está "
         "incompleto"},
        {Arquivo({SegmentoT("1"), curta}),
         "Linha 4 do arquivo retorno: registro de 238 posições; o layout CNAB240 tem 240"},
        {Arquivo({SegmentoT("1"), SegmentoU(), TrailerLote(), CabecalhoLote(), SegmentoT("2")}),
         "Linha 6 do arquivo retorno: o arquivo traz um segundo lote; o retorno deve ter um único lote"},
        {Arquivo({SegmentoT("1"), SegmentoU(), TrailerLote()}),
         "Linha 5 do arquivo retorno: tipo de registro '5' inesperado entre o header e o trailer do lote"},
        {Arquivo({SegmentoT("1"), CabecalhoLote(), SegmentoT("2")}),
         "Linha 4 do arquivo retorno: o arquivo traz um segundo lote; o retorno deve ter um único lote"},
        {Arquivo({SegmentoT("1"), SegmentoU(), SegmentoU()}),
         "Linha 5 do arquivo retorno: segmento U sem o segmento T do título"},
        {Arquivo({SegmentoT("1"), SegmentoT("2", "0X")}),
         "Linha 4 do arquivo retorno, posições 16 a 17: '0X' não é um número válido"},
        {Arquivo({SegmentoT("1", "06", "31022024")}),
         "Linha 3 do arquivo retorno, posições 74 a 81: '31022024' não é uma data válida"},
        {{CabecalhoArquivo("104", "0", "1"), CabecalhoLote(), TrailerLote(), TrailerArquivo()},
         "ret.txt não é um arquivo de retorno de cobrança com layout CNAB240"},
        {{CabecalhoArquivo("341"), CabecalhoLote(), TrailerLote(), TrailerArquivo()},
         "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"},
        {{CabecalhoArquivo("104", "1"), CabecalhoLote(), TrailerLote(), TrailerArquivo()},
         "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
        {{CabecalhoArquivo(), CabecalhoLote("R01"), TrailerLote(), TrailerArquivo()},
         "Este não é um lote de retorno de cobrança"},
    };
    for (const Caso& caso : casos) {
        TqzCobranca c;
        // One of the messages quotes the file name, so it has to be set before reading.
        c.NomeArquivo = "ret.txt";
        EXPECT_EQ(Mensagem(c, caso.linhas), caso.mensagem);
        // Holds even where a complete T and U pair came before the faulty line: the slips already
        // read are not handed over.
        EXPECT_EQ(c.Titulos().Count(), 0) << caso.mensagem.toStdString();
        // The layout was recognised before the refusal and stays set.
        EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    }
}

TEST_F(Retorno240, FirstRecordOfAnotherLengthIsRefusedByTheLayout) {
    TqzCobranca c;
    QStringList linhas;
    // Only the first record has the wrong length, 241; the trailers after it are well formed. The
    // layout ends as laOutro, in contrast to the cases above.
    linhas << QString(241, u' ') << TrailerLote() << TrailerArquivo();
    EXPECT_EQ(Mensagem(c, linhas), "Tamanho de registro inválido: 241");
    EXPECT_EQ(c.LayoutArquivo, laOutro);
}

}  // namespace
