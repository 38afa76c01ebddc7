/*
 * Builds CNAB240 remittances for bank 104 and compares the lines with expected text, position by
 * position. The fixture holds one collection whose layout, movement type, file number and date
 * feed the headers; a test adds its slips to a collection and then asks for the lines. Positions
 * count from 1, and both ends of a range are included. The first test covers all six records of a
 * one-slip file from end to end, the middle ones vary slips and movement type, and the last two
 * check refusals and their messages.
 */
#include "tests/banking/cnab/ExemplosCnab.h"

#include "banking/qzErros.h"

#include <functional>

using namespace banking;
using namespace cnabteste;

namespace {

class Remessa240 : public ComCobranca {
protected:
    // googletest builds a new fixture object for each test, so slips added in one test are not
    // there in the next. Within a test they pile up until Clear is called.
    TqzCobranca cobranca;

    void SetUp() override {
        cobranca.LayoutArquivo = laCNAB240;
        cobranca.TipoMovimento = tmRemessa;
        // This number fills fields of two widths: 000017 at 158-163 of the file header and
        // 00000017 at 184-191 of the batch header.
        cobranca.NumeroArquivo = 17;
        // TDateTime counts in days, so the time of day goes in as a fraction: 14:30:05 is 52205
        // seconds, and 52205 / 86400 is about 0.6042. The file header has to give it back as
        // 143005.
        cobranca.DataArquivo = TDateTime{TDateTime::FromDate(2024, 6, 1).Dias + (14 * 3600 + 30 * 60 + 5) / 86400.0};
    }

    // Segment P of one slip changed by AAlterar.
    QString SegmentoP(const std::function<void(TqzTitulo&)>& AAlterar) {
        auto t = Titulo("104");
        AAlterar(*t);
        // Adds to what the collection already holds, so a test that calls this more than once has
        // to clear the slips in between.
        cobranca.Titulos().Add(*t);
        // Index 2 follows the file header and the batch header, so it is the P of the first slip
        // in the collection, which is the changed one only if the collection was empty before.
        return Remessa(cobranca, "104")[2];
    }
};

// Agency 01234 and account 000000005678: the weighted sum 156 leaves 2 modulo 11, so the
// agency/account digit is 9.
TEST_F(Remessa240, OneSlipGivesSixRecordsAtTheirPositions) {
    // With weights 2 to 9 running from the right and starting again after 9, the account gives 8*2
    // + 7*3 + 6*4 + 5*5 = 86 and the agency 4*6 + 3*7 + 2*8 + 1*9 = 70, together 156.
    cobranca.Titulos().Add(*Titulo("104"));
    const QStringList linhas = Remessa(cobranca, "104");
    // Stops the test on a wrong count, because the checks below index the list up to 5 and would
    // run past its end.
    ASSERT_EQ(linhas.size(), 6);
    const QString nome = E("FRIGORIFICO SAO JOAO LTDA", 30);
    // File header. The ranges join end to end from 1 to 240, so a field that grows or moves shows
    // up as a mismatch. Position 143 holds 1 for a remittance; a return file has 2 there.
    ConferirCampos(linhas[0], 240,
                   {{1, 3, "104"},
                    {4, 7, "0000"},
                    {8, 8, "0"},
                    {9, 17, B(9)},
                    {18, 18, "2"},
                    {19, 32, "12345678000199"},
                    {33, 48, "0000000000445566"},
                    {49, 52, B(4)},
                    {53, 57, "01234"},
                    {58, 58, "7"},
                    {59, 70, "000000005678"},
                    {71, 71, "3"},
                    {72, 72, "9"},
                    {73, 102, nome},
                    {103, 132, E("CAIXA ECONOMICA FEDERAL", 30)},
                    {133, 142, B(10)},
                    {143, 143, "1"},
                    {144, 151, "01062024"},
                    {152, 157, "143005"},
                    {158, 163, "000017"},
                    {164, 166, "030"},
                    {167, 171, Z(5)},
                    {172, 191, B(20)},
                    {192, 211, B(20)},
                    {212, 240, B(29)}});
    // Batch header. The company's document takes 15 positions here against 14 in the file header,
    // so the fields after it sit one position further right: the agency starts at 54 instead of
    // 53.
    ConferirCampos(linhas[1], 240,
                   {{1, 3, "104"},
                    {4, 7, "0001"},
                    {8, 8, "1"},
                    {9, 9, "R"},
                    {10, 11, "01"},
                    {12, 13, "00"},
                    {14, 16, "020"},
                    {17, 17, " "},
                    {18, 18, "2"},
                    {19, 33, "012345678000199"},
                    {34, 49, "0000000000445566"},
                    {50, 53, B(4)},
                    {54, 58, "01234"},
                    {59, 59, "7"},
                    {60, 71, "000000005678"},
                    {72, 72, "3"},
                    {73, 73, "9"},
                    {74, 103, nome},
                    {104, 143, B(40)},
                    {144, 183, B(40)},
                    {184, 191, "00000017"},
                    {192, 199, "01062024"},
                    {200, 207, B(8)},
                    {208, 240, B(33)}});
    // Segment P. Money is written in centavos without a separator, so 1234.56 becomes
    // 000000000123456 at 86-100. The sample slip has interest and discount amounts but no date for
    // either, which leaves zeros at 119-126 and 143-150. Its own number is filled with zeros on
    // the left to 11 positions at 63-73.
    ConferirCampos(linhas[2], 240,
                   {{1, 3, "104"},
                    {4, 7, "0001"},
                    {8, 8, "3"},
                    {9, 13, "00001"},
                    {14, 14, "P"},
                    {15, 15, " "},
                    {16, 17, "01"},
                    {18, 22, "01234"},
                    {23, 23, "7"},
                    {24, 35, "000000005678"},
                    {36, 36, "3"},
                    {37, 37, "9"},
                    {38, 46, B(9)},
                    {47, 57, "00000000123"},
                    {58, 60, "111"},
                    {61, 62, "22"},
                    {63, 73, "0000PED-991"},
                    {74, 77, B(4)},
                    {78, 85, "15042024"},
                    {86, 100, "000000000123456"},
                    {101, 105, Z(5)},
                    {106, 106, " "},
                    {107, 108, "02"},
                    {109, 109, "A"},
                    {110, 117, "05032024"},
                    {118, 118, "1"},
                    {119, 126, Z(8)},
                    {127, 141, "000000000000041"},
                    {142, 142, "1"},
                    {143, 150, Z(8)},
                    {151, 165, "000000000001000"},
                    {166, 180, "000000000000007"},
                    {181, 195, "000000000000250"},
                    {196, 220, E("PED-991", 25)},
                    {221, 221, "3"},
                    {222, 223, "00"},
                    {224, 224, "2"},
                    {225, 227, "000"},
                    {228, 229, "09"},
                    {230, 240, B(11)}});
    // Segment Q carries the payer of the same slip. It takes the next record number, 00002, and
    // repeats the movement code of its P at 16-17.
    ConferirCampos(linhas[3], 240,
                   {{1, 3, "104"},
                    {4, 7, "0001"},
                    {8, 8, "3"},
                    {9, 13, "00002"},
                    {14, 14, "Q"},
                    {15, 15, " "},
                    {16, 17, "01"},
                    {18, 18, "1"},
                    {19, 33, "000098765432100"},
                    {34, 73, E("JOSE DA CONCEICAO", 40)},
                    {74, 113, E("AVENIDA PARANA 12", 40)},
                    {114, 128, E("CENTRO", 15)},
                    {129, 136, "80010000"},
                    {137, 151, E("CURITIBA", 15)},
                    {152, 153, "PR"},
                    {154, 154, "0"},
                    {155, 169, Z(15)},
                    {170, 240, B(71)}});
    // Batch trailer. The count at 18-23 includes the batch's own header and trailer: 1 + P + Q + 1
    // = 4.
    ConferirCampos(linhas[4], 240,
                   {{1, 3, "104"},
                    {4, 7, "0001"},
                    {8, 8, "5"},
                    {9, 17, B(9)},
                    {18, 23, "000004"},
                    {24, 29, Z(6)},
                    {30, 46, Z(17)},
                    {47, 69, B(23)},
                    {70, 75, Z(6)},
                    {76, 92, Z(17)},
                    {93, 240, B(148)}});
    // File trailer: one batch at 18-23, and at 24-29 the number of lines in the whole file, this
    // one included.
    ConferirCampos(linhas[5], 240,
                   {{1, 3, "104"},
                    {4, 7, "9999"},
                    {8, 8, "9"},
                    {9, 17, B(9)},
                    {18, 23, "000001"},
                    {24, 29, "000006"},
                    {30, 240, B(211)}});
}

// The number at 9-13 counts segments, not slips: the second slip starts at 00003 because the first
// used 00001 and 00002.
TEST_F(Remessa240, RecordNumbersAndCountsFollowTheSlips) {
    cobranca.Titulos().Add(*Titulo("104"));
    cobranca.Titulos().Add(*Titulo("104"));
    const QStringList linhas = Remessa(cobranca, "104");
    ASSERT_EQ(linhas.size(), 8);
    EXPECT_EQ(Pos(linhas[4], 9, 14), "00003P");
    EXPECT_EQ(Pos(linhas[5], 9, 14), "00004Q");
    // Two slips give four segments, so the batch counts 4 + 2 = 6 records and the file 6 + 2 = 8.
    EXPECT_EQ(Pos(linhas[6], 18, 23), "000006");
    EXPECT_EQ(Pos(linhas[7], 24, 29), "000008");
}

// The mark is the only thing checked here; the same 20 positions are blank in an ordinary
// remittance, as the first test shows.
TEST_F(Remessa240, TestFileIsMarkedInTheHeader) {
    cobranca.TipoMovimento = tmRemessaTeste;
    cobranca.Titulos().Add(*Titulo("104"));
    EXPECT_EQ(Pos(Remessa(cobranca, "104")[0], 192, 211), "REMESSA-TESTE       ");
}

TEST_F(Remessa240, CodedFieldsOfSegmentP) {
    // Has to equal the due date of the sample slip, seen as 15042024 at 78-85 of segment P,
    // because the day counts below are measured from it.
    const TDateTime vencimento = TDateTime::FromDate(2024, 4, 15);
    const auto dias = [&](int n) { return TDateTime{vencimento.Dias + n}; };
    struct Caso {
        const char* nome;
        std::function<void(TqzTitulo&)> alterar;
        int inicio;
        int fim;
        QString esperado;
    };
    // Each case changes one field of a fresh sample slip and compares only the range which that
    // field drives. A code digit comes first and its date, amount or day count follows: protest
    // ten days after the due date gives 1 and 10, while zero days gives 3 and 00, as for a slip
    // with no protest. A write-off before the due date likewise falls back to 2 and 000.
    const Caso casos[] = {
        {"no interest", [](TqzTitulo& t) { t.ValorMoraJuros = {}; }, 118, 141, "4" + Z(8) + Z(15)},
        {"interest without date", [](TqzTitulo& t) { t.ValorMoraJuros = Currency::FromDouble(1.5); }, 118, 141,
         "1" + Z(8) + "000000000000150"},
        {"interest with date", [&](TqzTitulo& t) { t.DataMoraJuros = dias(1); }, 118, 126, "116042024"},
        {"no discount", [](TqzTitulo& t) { t.ValorDesconto = {}; }, 142, 165, "0" + Z(8) + Z(15)},
        {"discount with date", [&](TqzTitulo& t) { t.DataDesconto = dias(-5); }, 142, 150, "110042024"},
        {"protest ten days after", [&](TqzTitulo& t) { t.DataProtesto = dias(10); }, 221, 223, "110"},
        {"protest on the due date", [&](TqzTitulo& t) { t.DataProtesto = vencimento; }, 221, 223, "300"},
        {"write-off after 120 days", [&](TqzTitulo& t) { t.DataBaixa = dias(120); }, 224, 227, "1120"},
        {"write-off before due", [&](TqzTitulo& t) { t.DataBaixa = dias(-1); }, 224, 227, "2000"},
        {"bank issues", [](TqzTitulo& t) { t.EmissaoBoleto = ebBancoEmite; }, 61, 62, "11"},
        {"bank reissues", [](TqzTitulo& t) { t.EmissaoBoleto = ebBancoReemite; }, 61, 62, "41"},
        {"bank does not reissue", [](TqzTitulo& t) { t.EmissaoBoleto = ebBancoNaoReemite; }, 61, 62, "52"},
        {"waive interest", [](TqzTitulo& t) { t.TipoOcorrencia = toRemessaDispensarJuros; }, 16, 17, "31"},
        {"cancel protest", [](TqzTitulo& t) { t.TipoOcorrencia = toRemessaCancelarInstrucaoProtesto; }, 16, 17, "10"},
        {"promissory note", [](TqzTitulo& t) { t.EspecieDocumento = edNotaPromissoria; }, 107, 108, "12"},
        {"warrant", [](TqzTitulo& t) { t.EspecieDocumento = edWarrant; }, 107, 108, "99"},
    };
    for (const Caso& caso : casos) {
        // Without this each case after the first would be compared with the P of the first case's
        // slip.
        cobranca.Titulos().Clear();
        EXPECT_EQ(Pos(SegmentoP(caso.alterar), caso.inicio, caso.fim), caso.esperado) << caso.nome;
    }
}

TEST_F(Remessa240, RefusesWhatTheLayoutCannotCarry) {
    const QString slip = "Nosso número: 123 / Seu número: PED-991";
    const TDateTime vencimento = TDateTime::FromDate(2024, 4, 15);
    struct Caso {
        std::function<void(TqzTitulo&)> alterar;
        QString mensagem;
    };
    // The day limits come from the field widths: protest has two digits, so 150 does not fit, and
    // write-off has three, so 1000 does not. A negative amount is refused even at one centavo. The
    // messages end with the slip's identification, except those for a wrong bank and a non-numeric
    // account, which name the slip in their own wording.
    const Caso casos[] = {
        {[](TqzTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("001"); },
         "O título (Nosso Número: 123) não pertence ao banco 104 (Caixa Econ. Federal)"},
        {[](TqzTitulo& t) { t.TipoOcorrencia = toRemessaAlterarNumeroControle; },
         "Ocorrência inválida em remessa - " + slip},
        {[](TqzTitulo& t) { t.EmissaoBoleto = static_cast<TEmissaoBoleto>(7); },
         "Identificação inválida de emissão de boleto em remessa - " + slip},
        {[&](TqzTitulo& t) { t.DataProtesto = TDateTime{vencimento.Dias + 150}; },
         "Prazo inválido em remessa (DataProtesto = 150 dias; o máximo é 99) - " + slip},
        {[&](TqzTitulo& t) { t.DataBaixa = TDateTime{vencimento.Dias + 1000}; },
         "Prazo inválido em remessa (DataBaixa = 1000 dias; o máximo é 999) - " + slip},
        {[](TqzTitulo& t) { t.ValorIOF = Currency::FromDouble(-0.01); },
         "Valor inválido em remessa (ValorIOF = -0.01 não cabe em 15 dígitos) - " + slip},
        {[](TqzTitulo& t) { t.Cedente.ContaBancaria.NumeroConta = "56A8"; },
         "Título (nosso número \"123\", documento \"NF 4410\"): o campo NumeroConta deve conter somente dígitos "
         "(\"56A8\")"},
    };
    for (const Caso& caso : casos) {
        TqzCobranca c;
        c.LayoutArquivo = laCNAB240;
        // An unchanged slip goes first, so the writer has to accept one and then refuse the next.
        c.Titulos().Add(*Titulo("104"));
        auto segundo = Titulo("104");
        caso.alterar(*segundo);
        c.Titulos().Add(*segundo);
        try {
            Remessa(c, "104");
            // Reached only when nothing was thrown; without it such a case would pass unnoticed.
            // The loop still goes on to the remaining cases.
            ADD_FAILURE() << caso.mensagem.toStdString();
        } catch (const EqzCobranca& e) {
            EXPECT_EQ(e.Mensagem(), caso.mensagem);
        }
    }
}

TEST_F(Remessa240, RefusesAnEmptyCollectionOrAFirstSlipOfAnotherBank) {
    EXPECT_THROW(
        {
            try {
                Remessa(cobranca, "104");
            } catch (const EqzCobranca& e) {
                EXPECT_EQ(e.Mensagem(), "Não há títulos para gerar remessa");
                // Thrown again so that the surrounding EXPECT_THROW sees it; catching it here
                // serves only to compare the message.
                throw;
            }
        },
        EqzCobranca);
    auto t = Titulo("341");
    cobranca.Titulos().Add(*t);
    // The old entry lets the last check tell a list emptied by the writer from one it never
    // touched.
    QStringList linhas{"old"};
    // Called directly, not through Remessa, because the list must still be at hand after the
    // exception.
    EXPECT_THROW(CriarClasseBanco("TqzBanco104")->GerarRemessa(cobranca, linhas), EqzCobranca);
    EXPECT_TRUE(linhas.isEmpty());
}

}  // namespace
