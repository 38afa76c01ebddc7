/*
 * Checks the 400-position remittances of banks 341, 653 and 104: a header, one detail per slip and
 * a trailer, each ending in its sequence number at 395-400. Tests put slips into a collection,
 * call the bank's writer and compare positions, counted from 1 with both ends included.
 * LayoutArquivo is set only in the test for other layouts, so the rest rely on the collection's
 * initial value giving this format. The refusal test builds its own collections and also looks at
 * the lines left behind by a failed run.
 */
#include "tests/banking/cnab/ExemplosCnab.h"

#include "banking/qzErros.h"

using namespace banking;
using namespace cnabteste;

namespace {

class Remessa400 : public ComCobranca {
protected:
    TqzCobranca cobranca;

    void Adicionar(const TqzTitulo& ATitulo) { cobranca.Titulos().Add(ATitulo); }

    // The date goes out with a two-digit year, 010624 at 95-100. The file number appears only in
    // the header of bank 104, as 00017 at 390-394; bank 341 leaves those positions blank.
    void SetUp() override {
        cobranca.DataArquivo = TDateTime::FromDate(2024, 6, 1);
        cobranca.NumeroArquivo = 17;
    }
};

TEST_F(Remessa400, Bank341WritesHeaderDetailAndTrailerAtTheirPositions) {
    Adicionar(*Titulo("341"));
    const QStringList linhas = Remessa(cobranca, "341");
    // One slip gives one detail between header and trailer. A wrong count stops the test before
    // the list is indexed.
    ASSERT_EQ(linhas.size(), 3);
    // The agency has four digits and the account five here, while the 240-position records write
    // the same values as 01234 and 000000005678. The ranges cover all 400 positions without a gap.
    ConferirCampos(linhas[0], 400,
                   {{1, 11, "01REMESSA01"},
                    {12, 26, E("COBRANCA", 15)},
                    {27, 30, "1234"},
                    {31, 32, "00"},
                    {33, 37, "05678"},
                    {38, 38, "3"},
                    {39, 46, B(8)},
                    {47, 76, E("FRIGORIFICO SAO JOAO LTDA", 30)},
                    {77, 79, "341"},
                    {80, 94, "BANCO ITAU S.A."},
                    {95, 100, "010624"},
                    {101, 394, B(294)},
                    {395, 400, "000001"}});
    // Amounts take 13 digits in centavos, so 1234.56 is 0000000123456. The slip has a discount of
    // 10.00 at 180-192 but no discount date, hence the zeros at 174-179. Two different numbers of
    // the slip are carried: PED-991 at 38-62 and NF 4410 at 111-120.
    ConferirCampos(linhas[1], 400,
                   {{1, 1, "1"},
                    {2, 3, "02"},
                    {4, 17, "12345678000199"},
                    {18, 21, "1234"},
                    {22, 23, "00"},
                    {24, 28, "05678"},
                    {29, 29, "3"},
                    {30, 37, B(8)},
                    {38, 62, E("PED-991", 25)},
                    {63, 70, "00000123"},
                    {71, 83, Z(13)},
                    {84, 86, "109"},
                    {87, 107, B(21)},
                    {108, 108, "I"},
                    {109, 110, "01"},
                    {111, 120, E("NF 4410", 10)},
                    {121, 126, "150424"},
                    {127, 139, "0000000123456"},
                    {140, 142, "341"},
                    {143, 147, Z(5)},
                    {148, 149, "01"},
                    {150, 150, "A"},
                    {151, 156, "050324"},
                    {157, 160, B(4)},
                    {161, 173, "0000000000041"},
                    {174, 179, "000000"},
                    {180, 192, "0000000001000"},
                    {193, 205, "0000000000007"},
                    {206, 218, "0000000000250"},
                    {219, 220, "01"},
                    {221, 234, "00098765432100"},
                    {235, 264, E("JOSE DA CONCEICAO", 30)},
                    {265, 274, B(10)},
                    {275, 314, E("AVENIDA PARANA 12", 40)},
                    {315, 326, E("CENTRO", 12)},
                    {327, 334, "80010000"},
                    {335, 349, E("CURITIBA", 15)},
                    {350, 351, "PR"},
                    {352, 394, B(43)},
                    {395, 400, "000002"}});
    // The trailer has no totals, only the record type and the sequence number, which for one slip
    // is 3.
    ConferirCampos(linhas[2], 400, {{1, 1, "9"}, {2, 394, B(393)}, {395, 400, "000003"}});
}

// Changes several independent fields of one slip at once; each lands in its own range, so a
// failure still points to a single field.
TEST_F(Remessa400, Bank341FieldVariants) {
    auto titulo = Titulo("341");
    TqzTitulo& t = *titulo;
    // Twelve digits for a field of eight: the last eight are kept, 56789012, and the leading 1234
    // is dropped.
    t.NossoNumero = "123456789012";
    t.DataDesconto = TDateTime::FromDate(2024, 4, 10);
    // The complement is joined to the street after a space and put in capitals, all within the 40
    // positions of the address.
    t.Sacado.Endereco.Complemento = "sala 3";
    // A state of one letter is moved to the right of its two positions, giving a blank and then S.
    t.Sacado.Endereco.Estado = "S";
    t.Sacado.TipoInscricao = tiOutro;
    t.AceiteDocumento = adNao;
    // Occurrence codes depend on the layout: this one is 47 here and 31 in segment P of bank 104.
    t.TipoOcorrencia = toRemessaDispensarJuros;
    t.EspecieDocumento = edWarrant;
    Adicionar(t);
    const QString d = Remessa(cobranca, "341")[1];
    EXPECT_EQ(Pos(d, 63, 70), "56789012");
    EXPECT_EQ(Pos(d, 174, 179), "100424");
    EXPECT_EQ(Pos(d, 275, 314), E("AVENIDA PARANA 12 SALA 3", 40));
    EXPECT_EQ(Pos(d, 350, 351), " S");
    EXPECT_EQ(Pos(d, 219, 220), "03");
    EXPECT_EQ(Pos(d, 150, 150), "N");
    EXPECT_EQ(Pos(d, 109, 110), "47");
    EXPECT_EQ(Pos(d, 148, 149), "99");
}

// Only what tells this bank from 341 is checked: its code in header and detail, and its name,
// which needs one blank to fill 15 positions.
TEST_F(Remessa400, Bank653CarriesItsOwnCodeAndName) {
    Adicionar(*Titulo("653"));
    const QStringList linhas = Remessa(cobranca, "653");
    EXPECT_EQ(Pos(linhas[0], 77, 79), "653");
    EXPECT_EQ(Pos(linhas[0], 80, 94), "BANCO INDUSVAL ");
    EXPECT_EQ(Pos(linhas[1], 140, 142), "653");
}

TEST_F(Remessa400, Bank104WritesItsOwnLayout) {
    auto titulo = Titulo("104");
    TqzTitulo& t = *titulo;
    // The two lines fill the 30 positions at 77-106 exactly: 16 characters, two blanks and 12
    // characters. Accents are removed and letters turned into capitals on the way.
    t.Instrucoes = QStringList{"Não receber após", "o vencimento"};
    // Bank 341 refuses this same occurrence, as the refusal cases show; here 109-110 is still
    // expected to be 01.
    t.TipoOcorrencia = toRemessaConcederDesconto;  // not read by this layout
    Adicionar(t);
    const QStringList linhas = Remessa(cobranca, "104");
    // In the detail checked below, the 58 zeros at 161-218 stand where bank 341 writes interest,
    // discount date, discount and two more amounts: 13 + 6 + 13 + 13 + 13 = 58.
    ASSERT_EQ(linhas.size(), 3);
    // The account takes 11 digits here against five for bank 341, which moves its check digit from
    // 38 to 42; the company name starts at 47 in both.
    ConferirCampos(linhas[0], 400,
                   {{1, 11, "01REMESSA01"},
                    {12, 26, E("COBRANCA", 15)},
                    {27, 30, "1234"},
                    {31, 41, "00000005678"},
                    {42, 42, "3"},
                    {43, 46, B(4)},
                    {47, 76, E("FRIGORIFICO SAO JOAO LTDA", 30)},
                    {77, 79, "104"},
                    {80, 94, "C ECON FEDERAL "},
                    {95, 100, "010624"},
                    {101, 389, B(289)},
                    {390, 394, "00017"},
                    {395, 400, "000001"}});
    // Nosso número 123 fitted to 17 digits: 3*2 + 2*3 + 1*4 = 16, 16 mod 11 = 5, digit 11 - 5 = 6.
    ConferirCampos(linhas[1], 400,
                   {{1, 1, "1"},
                    {2, 3, "02"},
                    {4, 17, "12345678000199"},
                    {18, 21, "1234"},
                    {22, 32, "00000005678"},
                    {33, 33, "3"},
                    {34, 35, B(2)},
                    {36, 37, "00"},
                    {38, 62, E("PED-991", 25)},
                    {63, 72, "0000000123"},
                    {73, 73, "6"},
                    {74, 76, B(3)},
                    {77, 106, "NAO RECEBER APOS  O VENCIMENTO"},
                    {107, 108, "09"},
                    {109, 110, "01"},
                    {111, 120, E("PED-991", 10)},
                    {121, 126, "150424"},
                    {127, 139, "0000000123456"},
                    {140, 142, "104"},
                    {143, 147, Z(5)},
                    {148, 149, "09"},
                    {150, 150, "N"},
                    {151, 156, "050324"},
                    {157, 160, B(4)},
                    {161, 218, Z(58)},
                    {219, 220, "01"},
                    {221, 234, "00098765432100"},
                    {235, 274, E("JOSE DA CONCEICAO", 40)},
                    {275, 314, E("AVENIDA PARANA 12", 40)},
                    {315, 326, E("CENTRO", 12)},
                    {327, 334, "80010000"},
                    {335, 349, E("CURITIBA", 15)},
                    {350, 351, "PR"},
                    {352, 367, Z(16)},
                    {368, 389, B(22)},
                    {390, 393, "0000"},
                    {394, 394, "1"},
                    {395, 400, "000002"}});
    // Same trailer as bank 341: type, blanks and sequence number.
    ConferirCampos(linhas[2], 400, {{1, 1, "9"}, {2, 394, B(393)}, {395, 400, "000003"}});
}

// A layout the writer does not handle is not an error: it produces no lines and reports false
// instead of throwing.
TEST_F(Remessa400, Bank104DeclinesOtherLayouts) {
    Adicionar(*Titulo("104"));
    cobranca.LayoutArquivo = laOutro;
    // Starts as true so that the false expected below can only have been set by the call.
    bool gerou = true;
    EXPECT_TRUE(Remessa(cobranca, "104", &gerou).isEmpty());
    EXPECT_FALSE(gerou);
}

TEST_F(Remessa400, RefusesSlipsTheLayoutCannotCarry) {
    // The bank picks both the writer class and the sample slips; the change is applied to the
    // second slip only.
    struct Caso {
        const char* banco;
        std::function<void(TqzTitulo&)> alterar;
        QString mensagem;
    };
    const QString slip = "Nosso número: 123 / Seu número: PED-991";
    // The large amount is 10^13 centavos, which has 14 digits; the highest that fits in 13 is
    // 9999999999999, or 99999999999.99. Negative amounts are refused by the same message. An
    // occurrence without a code in the layout is refused rather than replaced by a default.
    const Caso casos[] = {
        {"341", [](TqzTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("237"); },
         "Titulo não pertence ao banco 341 - Banco Itaú S.A."},
        {"104", [](TqzTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("1"); },
         "Titulo não pertence ao banco 104 - Caixa Econ. Federal"},
        {"341", [](TqzTitulo& t) { t.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - " + slip},
        {"653", [](TqzTitulo& t) { t.TipoOcorrencia = toRemessaAlterarNomeEnderecoSacado; },
         "Ocorrência inválida em remessa - " + slip},
        {"341", [](TqzTitulo& t) { t.ValorDesconto = Currency::FromDouble(-1); },
         "Valor inválido em remessa (ValorDesconto = -1.00 não cabe em 13 dígitos) - " + slip},
        {"104", [](TqzTitulo& t) { t.ValorDocumento = Currency::FromCentavos(10'000'000'000'000); },
         "Valor inválido em remessa (ValorDocumento = 100000000000.00 não cabe em 13 dígitos) - " + slip},
    };
    for (const Caso& caso : casos) {
        TqzCobranca c;
        // The valid slip has to come first, since the count of lines checked after the refusal
        // includes its detail.
        c.Titulos().Add(*Titulo(caso.banco));
        auto segundo = Titulo(caso.banco);
        caso.alterar(*segundo);
        c.Titulos().Add(*segundo);
        // Declared outside the try block and passed straight to the writer, so the lines written
        // before the exception can still be counted.
        QStringList linhas;
        try {
            CriarClasseBanco(QString("TqzBanco") + caso.banco)->GerarRemessa(c, linhas);
            // Marks the case as failed when the writer accepts the slip, then lets the loop
            // continue.
            ADD_FAILURE() << caso.mensagem.toStdString();
        } catch (const EqzCobranca& e) {
            EXPECT_EQ(e.Mensagem(), caso.mensagem);
            // The header and the first slip's detail were written before the refusal.
            EXPECT_EQ(linhas.size(), 2);
        }
    }
}

}  // namespace
