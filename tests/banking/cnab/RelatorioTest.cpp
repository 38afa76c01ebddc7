/*
 * Checks the text report of a collection line by line. The fixture fixes the file data and locale,
 * a helper supplies a settled slip, and the tests compare either the complete list or the lines
 * that appear and vanish with certain dates and amounts. The header comes first, then one block
 * per slip closed by a dashed rule.
 */
#include "tests/banking/cnab/ExemplosCnab.h"

#include <QLocale>

using namespace banking;
using namespace cnabteste;

namespace {

class Relatorio : public ComCobranca {
protected:
    TqzCobranca cobranca;

    void SetUp() override {
        // Amounts follow the default locale: Brazilian Portuguese gives "1.234,50". The default is
        // shared by the whole process, so TearDown puts the C locale back for the suites that
        // follow.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        cobranca.NomeArquivo = "retorno.ret";
        cobranca.NumeroArquivo = 42;
        // The time is the fraction of a day: 14:30:05 is 52205 seconds, and 52205 / 86400 is about
        // 0.6042.
        cobranca.DataArquivo = TDateTime{TDateTime::FromDate(2024, 6, 1).Dias + (14 * 3600 + 30 * 60 + 5) / 86400.0};
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The slip of the report's worked example: amount 100, expense 2.50, interest 1, IOF 3.
    std::unique_ptr<TqzTitulo> TituloLiquidado() {
        auto t = std::make_unique<TqzTitulo>();
        t->TipoOcorrencia = toRetornoLiquidado;
        t->SeuNumero = "PED-991";
        t->NossoNumero = "123";
        t->Carteira = "109";
        t->DataDocumento = TDateTime::FromDate(2024, 3, 5);
        t->DataVencimento = TDateTime::FromDate(2024, 4, 15);
        t->DataCredito = TDateTime::FromDate(2024, 4, 20);
        t->ValorDocumento = Currency::FromDouble(100);
        // The credit reported is 100 + 1 - 2.50 = 98.50; the IOF has its own line but does not
        // enter the sum.
        t->ValorDespesaCobranca = Currency::FromDouble(2.5);
        t->ValorMoraJuros = Currency::FromDouble(1);
        t->ValorIOF = Currency::FromDouble(3);
        t->Cedente.TipoInscricao = tiPessoaJuridica;
        t->Cedente.Nome = "FRIGORIFICO";
        t->Cedente.NumeroCPFCGC = "12345678000199";
        // The blanks are trimmed in the report, and the dash is printed even though no check digit
        // is set, giving "445566-".
        t->Cedente.CodigoCedente = " 445566 ";
        t->Cedente.ContaBancaria.Banco.SetCodigo("341");
        t->Cedente.ContaBancaria.CodigoAgencia = "1234";
        t->Cedente.ContaBancaria.NumeroConta = "5678";
        t->Cedente.ContaBancaria.DigitoConta = "3";
        t->Sacado.Nome = "José";
        // Printed through a mask of 14 places: the 11 digits fill from the right, so the first
        // group stays blank before ".987.654.321-00".
        t->Sacado.NumeroCPFCGC = "98765432100";
        t->Sacado.Endereco.Rua = "Avenida Paraná";
        t->Sacado.Endereco.Numero = "12";
        t->Sacado.Endereco.Bairro = "Centro";
        t->Sacado.Endereco.Cidade = "Curitiba";
        t->Sacado.Endereco.Estado = "PR";
        t->Sacado.Endereco.CEP = "80010000";
        // The two lines become a single report entry, each ended with CR LF.
        t->Instrucoes = QStringList{"Não receber após", "o vencimento"};
        return t;
    }
};

TEST_F(Relatorio, ListsTheFileAndEachSlip) {
    cobranca.Titulos().Add(*TituloLiquidado());
    // Compared as a complete list, so order, blank lines and left-out lines count as well. Layout
    // CNAB400 and movement Retorno are not set by the fixture; they are what a new collection
    // starts with.
    const QStringList esperado = {
        QString(80, u'='),
        "",
        "Nome do arquivo  : retorno.ret",
        "Número do arquivo: 42",
        "Data do arquivo  : 01/06/2024 14:30:05",
        "Layout do arquivo: CNAB400",
        "Tipo de movimento: Retorno",
        "",
        QString(80, u'='),
        "",
        "Tipo ocorrência  : O título foi liquidado",
        "Seu número       : PED-991",
        "Nosso número     : 123",
        "Carteira         : 109",
        "Data documento   : 05/03/2024",
        "Data vencimento  : 15/04/2024",
        "Data crédito     : 20/04/2024",
        "Valor documento  : 100,00",
        "Despesa cobrança : 2,50",
        "Valor mora/juros : 1,00",
        "Valor IOF        : 3,00",
        "Valor do crédito : 98,50",
        "CEDENTE",
        " Nome / CNPJ     : FRIGORIFICO / 12.345.678/0001-99",
        " Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 1234 / 5678-3",
        " Código cedente  : 445566-",
        "SACADO",
        " Nome / CPF      : José /    .987.654.321-00",
        " Endereço        : Avenida Paraná 12  - Centro - Curitiba - PR - 80010-000",
        "<INSTRUÇÕES>     :",
        "Não receber após\r\no vencimento\r\n",
        "",
        QString(80, u'-'),
    };
    EXPECT_EQ(cobranca.Relatorio(), esperado);
}

TEST_F(Relatorio, DiscountAndInterestLinesDependOnTheirDates) {
    auto t = TituloLiquidado();
    t->ValorDesconto = Currency::FromDouble(1234.5);
    // A date for the interest swaps the line "Valor mora/juros" for a starting date and an amount
    // per day.
    t->DataMoraJuros = TDateTime::FromDate(2024, 4, 16);
    // Without a credit date the line with the credited amount is left out.
    t->DataCredito = {};
    // An occurrence the report has no text for falls back to the general wording.
    t->TipoOcorrencia = toRemessaAlterarNumeroControle;
    t->Cedente.ContaBancaria.Banco.SetCodigo("104");
    t->Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    // The collection keeps its own copy, so the changes to t below reach only the second slip.
    cobranca.Titulos().Add(*t);
    t->DataDesconto = TDateTime::FromDate(2024, 4, 10);
    t->ValorMoraJuros = {};
    cobranca.Titulos().Add(*t);
    // A whole day without a fraction prints the date alone, with no time.
    cobranca.DataArquivo = TDateTime::FromDate(2024, 6, 1);
    cobranca.TipoMovimento = tmOutro;
    cobranca.LayoutArquivo = laCNAB240;

    const QStringList linhas = cobranca.GerarRelatorio();
    EXPECT_TRUE(linhas.contains("Data do arquivo  : 01/06/2024"));
    EXPECT_TRUE(linhas.contains("Layout do arquivo: CNAB240"));
    EXPECT_TRUE(linhas.contains("Tipo de movimento: Outro"));
    EXPECT_EQ(linhas.count("Tipo ocorrência  : Outra ocorrência não identificada"), 2);
    // Nosso número 123 of bank 104: 16 mod 11 = 5, digit 6.
    EXPECT_EQ(linhas.count("Nosso número     : 123-6"), 2);
    EXPECT_EQ(linhas.count(" Banco/Ag./Conta : 104-0 - Caixa Econ. Federal / 1234 / 5678-3"), 2);
    EXPECT_FALSE(linhas.join('\n').contains("Valor do crédito"));
    // First slip: discount without a date, interest from a date.
    const qsizetype segundo = linhas.indexOf(QString(80, u'-'));
    // The dashed rule ends a slip, so this part holds the file header and the first slip.
    const QStringList primeiro = linhas.mid(0, segundo);
    EXPECT_TRUE(primeiro.contains("Valor desconto   : 1.234,50"));
    EXPECT_TRUE(primeiro.contains("Juros a partir de: 16/04/2024"));
    EXPECT_TRUE(primeiro.contains("Valor juros/dia  : 1,00"));
    EXPECT_FALSE(primeiro.join('\n').contains("Desconto até"));
    // Second slip: discount up to a date, no interest.
    const QStringList ultimo = linhas.mid(segundo);
    EXPECT_TRUE(ultimo.contains("Desconto até     : 10/04/2024"));
    EXPECT_TRUE(ultimo.contains("Vr. desconto/dia : 1.234,50"));
    // The discount date replaces the plain label with "Desconto até" and an amount per day.
    EXPECT_FALSE(ultimo.join('\n').contains("Valor desconto"));
    // The lower-case word is common to "Valor mora/juros" and "Valor juros/dia", so one check
    // covers both; the zero amount suppresses them even though DataMoraJuros is still set.
    EXPECT_FALSE(ultimo.join('\n').contains("juros"));
}

}  // namespace
