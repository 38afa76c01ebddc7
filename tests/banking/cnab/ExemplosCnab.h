#pragma once
// Slips and file lines shared by the remittance and return tests.
#include "banking/cnab/ComponenteCobranca.h"
#include "banking/qzCobranca.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

// Readable failure messages for texts.
inline void PrintTo(const QString& ATexto, std::ostream* ASaida) { *ASaida << '"' << ATexto.toStdString() << '"'; }

namespace cnabteste {

// Cases run with the bank-collection component started, as the library starts it when it loads.
class ComCobranca : public ::testing::Test {
protected:
    static void SetUpTestSuite() { banking::cnab::RegistrarComponenteCobranca(); }
};

// The characters at 1-based positions AInicio to AFim.
inline QString Pos(const QString& ALinha, int AInicio, int AFim) { return ALinha.mid(AInicio - 1, AFim - AInicio + 1); }

// A slip of the given bank with every field the layouts write filled.
inline std::unique_ptr<banking::TqzTitulo> Titulo(const QString& ABanco) {
    using namespace banking;
    auto titulo = std::make_unique<TqzTitulo>();
    TqzTitulo& t = *titulo;
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = "12345678000199";
    t.Cedente.Nome = "Frigorífico São João Ltda";
    t.Cedente.CodigoCedente = "445566";
    t.Cedente.ContaBancaria.Banco.SetCodigo(ABanco);
    t.Cedente.ContaBancaria.CodigoAgencia = "1234";
    t.Cedente.ContaBancaria.DigitoAgencia = "7";
    t.Cedente.ContaBancaria.NumeroConta = "5678";
    t.Cedente.ContaBancaria.DigitoConta = "3";
    t.SeuNumero = "PED-991";
    t.NossoNumero = "123";
    t.NumeroDocumento = "NF 4410";
    t.Carteira = "109";
    t.AceiteDocumento = adSim;
    t.EspecieDocumento = edDuplicataMercantil;
    t.DataDocumento = TDateTime::FromDate(2024, 3, 5);
    t.DataVencimento = TDateTime::FromDate(2024, 4, 15);
    t.ValorDocumento = Currency::FromDouble(1234.56);
    t.ValorMoraJuros = Currency::FromDouble(0.41);
    t.ValorDesconto = Currency::FromDouble(10);
    t.ValorIOF = Currency::FromDouble(0.07);
    t.ValorAbatimento = Currency::FromDouble(2.5);
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = "98765432100";
    t.Sacado.Nome = "José da Conceição";
    t.Sacado.Endereco.Rua = "Avenida Paraná";
    t.Sacado.Endereco.Numero = "12";
    t.Sacado.Endereco.Bairro = "Centro";
    t.Sacado.Endereco.CEP = "80010";
    t.Sacado.Endereco.Cidade = "Curitiba";
    t.Sacado.Endereco.Estado = "PR";
    return titulo;
}

// A record of ATamanho blanks with the given fields placed at their positions.
struct Campo {
    int inicio;
    QString valor;
};
inline QString Registro(int ATamanho, std::initializer_list<Campo> ACampos) {
    QString linha(ATamanho, u' ');
    for (const Campo& c : ACampos) linha.replace(c.inicio - 1, c.valor.size(), c.valor);
    return linha;
}

}  // namespace cnabteste

#include "banking/qzRegistroBancos.h"

namespace cnabteste {

// The lines the bank's own writer produces for the collection.
inline QStringList Remessa(banking::TqzCobranca& ACobranca, const QString& ABanco, bool* AGerou = nullptr) {
    QStringList linhas;
    const bool gerou = banking::CriarClasseBanco("TqzBanco" + ABanco)->GerarRemessa(ACobranca, linhas);
    if (AGerou) *AGerou = gerou;
    return linhas;
}

// Reads the lines with the bank's own reader.
inline bool Retorno(banking::TqzCobranca& ACobranca, const QString& ABanco, QStringList ALinhas) {
    return banking::CriarClasseBanco("TqzBanco" + ABanco)->LerRetorno(ACobranca, ALinhas);
}

struct Esperado {
    int inicio;
    int fim;
    QString valor;
};

// Checks every field of a record and that the fields cover it whole.
inline void ConferirCampos(const QString& ALinha, int ATamanho, std::initializer_list<Esperado> ACampos) {
    ASSERT_EQ(ALinha.size(), ATamanho);
    int proxima = 1;
    for (const Esperado& e : ACampos) {
        EXPECT_EQ(e.inicio, proxima) << "gap or overlap before position " << e.inicio;
        EXPECT_EQ(e.valor.size(), e.fim - e.inicio + 1) << "expected value of " << e.inicio << "-" << e.fim;
        EXPECT_EQ(Pos(ALinha, e.inicio, e.fim).toStdString(), e.valor.toStdString())
            << "positions " << e.inicio << "-" << e.fim;
        proxima = e.fim + 1;
    }
    EXPECT_EQ(proxima, ATamanho + 1);
}

inline QString B(int n) { return QString(n, u' '); }
inline QString Z(int n) { return QString(n, u'0'); }
// The text followed by blanks up to n.
inline QString E(const QString& ATexto, int n) { return ATexto.leftJustified(n, u' '); }

}  // namespace cnabteste
