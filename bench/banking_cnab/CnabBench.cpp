// Remittance detail records written and return detail records read per second,
// per layout, on files of 100,000 slips, through the collection's file
// operations; each against a plain line-by-line copy of the same file.
#include "banking/cnab/ComponenteCobranca.h"
#include "banking/qzCobranca.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

using namespace banking;

namespace {

// Times the writing of remittance files and the reading of return files for three bank and layout
// pairs, next to a plain copy of the same files. The sources for the copies are produced while
// main registers the benchmarks, and the Remessa and Retorno runs work on the same paths in one
// shared temporary folder. Razoes then joins each operation to its copy purely by benchmark name,
// so the "Copia" prefix and the case names have to stay in step.
constexpr int kTitulos = 100'000;

// Created on first use and deleted with its contents at exit, so paths handed out during
// registration are still valid when the benchmarks run.
QTemporaryDir& Pasta() {
    static QTemporaryDir pasta;
    return pasta;
}

std::unique_ptr<TqzCobranca> Cobranca(const QString& ABanco, TLayoutArquivo ALayout) {
    auto c = std::make_unique<TqzCobranca>();
    c->LayoutArquivo = ALayout;
    c->NumeroArquivo = 1;
    c->DataArquivo = TDateTime::FromDate(2024, 6, 1);
    // Bank and layout are both part of the name because bank 104 appears in two layouts; with the
    // bank alone, one case would overwrite the file of the other.
    c->NomeArquivo = Pasta().filePath(QStringLiteral("remessa-%1-%2.rem").arg(ABanco).arg(int(ALayout)));
    TqzTitulo t;
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.Nome = QStringLiteral("Frigorífico São João Ltda");
    t.Cedente.CodigoCedente = QStringLiteral("445566");
    t.Cedente.ContaBancaria.Banco.SetCodigo(ABanco);
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1234");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("5678");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("3");
    t.Carteira = QStringLiteral("109");
    t.EspecieDocumento = edDuplicataMercantil;
    t.DataDocumento = TDateTime::FromDate(2024, 3, 5);
    t.DataVencimento = TDateTime::FromDate(2024, 4, 15);
    t.ValorMoraJuros = Currency::FromDouble(0.41);
    t.Sacado.Nome = QStringLiteral("José da Conceição");
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432100");
    t.Sacado.Endereco.Rua = QStringLiteral("Avenida Paraná");
    t.Sacado.Endereco.Numero = QStringLiteral("12");
    t.Sacado.Endereco.Cidade = QStringLiteral("Curitiba");
    t.Sacado.Endereco.Estado = QStringLiteral("PR");
    t.Sacado.Endereco.CEP = QStringLiteral("80010000");
    // One slip serves as the template and only three fields change per turn: numbers run from 1 to
    // 100000, references from PED-0 to PED-99999, and values from 10,000 centavos (100.00) to
    // 109,999 centavos (1,099.99).
    for (int i = 0; i < kTitulos; ++i) {
        t.NossoNumero = QString::number(i + 1);
        t.SeuNumero = QStringLiteral("PED-%1").arg(i);
        t.ValorDocumento = Currency::FromCentavos(10'000 + i);
        c->Titulos().Add(t);
    }
    return c;
}

// CNAB 240 carries each slip in two detail records (segments P and Q, or T and U).
int RegistrosPorTitulo(TLayoutArquivo ALayout) { return ALayout == laCNAB240 ? 2 : 1; }

// The collection is built once, outside the timing. Items count detail records only, not headers
// or trailers: one CNAB 240 iteration counts 100,000 x 2 = 200,000.
void Remessa(benchmark::State& state, const QString& ABanco, TLayoutArquivo ALayout) {
    const auto cobranca = Cobranca(ABanco, ALayout);
    for (auto _ : state) benchmark::DoNotOptimize(cobranca->GerarRemessa());
    state.SetItemsProcessed(state.iterations() * kTitulos * RegistrosPorTitulo(ALayout));
}

// A return file of the layout, written once from the remittance records' shape.
QString ArquivoRetorno(const QString& ABanco, TLayoutArquivo ALayout) {
    const QString caminho = Pasta().filePath(QStringLiteral("retorno-%1-%2.ret").arg(ABanco).arg(int(ALayout)));
    // Starts from a blank record and lays each value over it at a 1-based column, so {8, "3"}
    // lands at index 7. A value must end within ATamanho, since replacing past the end would
    // lengthen the record. Latin-1 gives one byte per character, which keeps text columns and byte
    // columns equal.
    const auto linha = [](int ATamanho, std::initializer_list<std::pair<int, QString>> ACampos) {
        QString texto(ATamanho, u' ');
        for (const auto& [inicio, valor] : ACampos) texto.replace(inicio - 1, valor.size(), valor);
        return texto.toLatin1() + "\r\n";
    };
    QByteArray bytes;
    if (ALayout == laCNAB400) {
        bytes += linha(400, {{1, "02RETORNO01COBRANCA"},
                             {47, "FRIGORIFICO"},
                             {77, ABanco},
                             {95, "150524"},
                             {109, "00001"},
                             {390, "00001"}});
        // The credit date goes two columns earlier for bank 104 than for the other bank; every
        // other field of the record keeps its place.
        const int credito = ABanco == u"104" ? 294 : 296;
        // Built once and appended kTitulos times, so all slips in the file are identical.
        const QByteArray detalhe = linha(400, {{1, "1"},
                                               {2, "02"},
                                               {63, "0000000123"},
                                               {80, "021"},
                                               {109, "06"},
                                               {153, "0000000123456"},
                                               {174, "01"},
                                               {credito, "200424"},
                                               {325, "JOSE DA CONCEICAO"}});
        for (int i = 0; i < kTitulos; ++i) bytes += detalhe;
        bytes += linha(400, {{1, "9"}});
    } else {
        // The bank field is the literal 104 whatever ABanco holds, which matches the one CNAB 240
        // case that main registers. Column 8 gives the record type: 0 and 1 open the file and the
        // batch, 3 marks a detail, 5 and 9 close them again.
        bytes += linha(240, {{1, "104"}, {8, "0"}, {18, "2"}, {73, "FRIGORIFICO"}, {143, "2"}});
        bytes += linha(240, {{1, "104"}, {8, "1"}, {9, "T01"}, {184, "00000001"}, {192, "01062024"}});
        const QByteArray t = linha(240, {{1, "104"},
                                         {8, "3"},
                                         {14, "T"},
                                         {16, "06"},
                                         {47, "0000000123"},
                                         {74, "15042024"},
                                         {82, "000000000123456"},
                                         {149, "JOSE DA CONCEICAO"}});
        const QByteArray u = linha(240, {{1, "104"}, {8, "3"}, {14, "U"}, {18, "000000000000041"}, {146, "20042024"}});
        // Each T is followed at once by its U, because the two together describe one slip.
        for (int i = 0; i < kTitulos; ++i) bytes += t + u;
        bytes += linha(240, {{1, "104"}, {8, "5"}});
        bytes += linha(240, {{1, "104"}, {8, "9"}});
    }
    QFile arquivo(caminho);
    // A failed open or a short write ends the run instead of leaving a truncated file to be timed.
    // The QFile closes on return, before any caller opens the path.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size())
        throw std::runtime_error("could not write the return file");
    return caminho;
}

// Writes the return file again before the loop, to the path CopiaRetorno also reads. The contents
// depend only on the arguments, so the baseline still copies the same bytes.
void Retorno(benchmark::State& state, const QString& ABanco, TLayoutArquivo ALayout) {
    TqzCobranca cobranca;
    cobranca.NomeArquivo = ArquivoRetorno(ABanco, ALayout);
    for (auto _ : state) benchmark::DoNotOptimize(cobranca.LerRetorno());
    state.SetItemsProcessed(state.iterations() * kTitulos * RegistrosPorTitulo(ALayout));
}

// The floor the file operations are measured against: the same file copied
// line by line, each line read and written as text, with nothing parsed.
void CopiaLinhaALinha(benchmark::State& state, const QString& AOrigem, int ARegistros) {
    // The copy goes to a separate name beside the source, which therefore stays unchanged from one
    // iteration to the next.
    const QString destino = AOrigem + QStringLiteral(".copia");
    for (auto _ : state) {
        QFile origem(AOrigem);
        QFile copia(destino);
        if (!origem.open(QIODevice::ReadOnly | QIODevice::Text) || !copia.open(QIODevice::WriteOnly | QIODevice::Text))
            throw std::runtime_error("could not copy the file");
        // The streams are declared after the files and so destroyed before them: saida flushes its
        // buffer while copia is still open. Opening, flushing and closing all fall within the
        // timed iteration.
        QTextStream entrada(&origem);
        QTextStream saida(&copia);
        QString linha;
        while (entrada.readLineInto(&linha)) saida << linha << "\r\n";
    }
    state.SetItemsProcessed(state.iterations() * ARegistros);
}

// Remittance and return against the copy of their own file, as "ratio" lines.
class Razoes : public benchmark::ConsoleReporter {
public:
    // The base call keeps the normal console table. Only real iteration runs are stored, not
    // aggregates such as mean or median, and the accumulated time is divided by the iterations so
    // that runs of different length compare. Under repetitions the last run of a name wins.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                porIteracao_[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
    }
    // Looks up "Copia" plus the name, so "Remessa/cnab400_341" is held against
    // "CopiaRemessa/cnab400_341"; 300 ms against 100 ms would print 3.00. A pair with one side
    // filtered out prints nothing. A setting that adds a suffix to the benchmark name, such as a
    // fixed iteration count, has to be given to both sides or they no longer match.
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [nome, tempo] : porIteracao_) {
            if (nome.rfind("Copia", 0) == 0) continue;
            const auto copia = porIteracao_.find("Copia" + nome);
            if (copia != porIteracao_.end() && copia->second > 0)
                std::printf("ratio %-22s file/copy = %.2f\n", nome.c_str(), tempo / copia->second);
        }
    }

private:
    std::map<std::string, double> porIteracao_;
};

}  // namespace

int main(int argc, char** argv) {
    // Comes first because the last registration loop below already calls GerarRemessa.
    cnab::RegistrarComponenteCobranca();
    const std::tuple<const char*, const char*, TLayoutArquivo> casos[] = {
        {"cnab400_341", "341", laCNAB400}, {"cnab400_104", "104", laCNAB400}, {"cnab240_104", "104", laCNAB240}};
    for (const auto& [nome, banco, layout] : casos)
        benchmark::RegisterBenchmark((std::string("Remessa/") + nome).c_str(), Remessa, QString::fromLatin1(banco),
                                     layout)
            ->Unit(benchmark::kMillisecond);
    for (const auto& [nome, banco, layout] : casos)
        benchmark::RegisterBenchmark((std::string("Retorno/") + nome).c_str(), Retorno, QString::fromLatin1(banco),
                                     layout)
            ->Unit(benchmark::kMillisecond);
    // Unlike the two loops above, this one does real work: it generates both files for every case
    // before any benchmark starts, even if a filter later leaves the copies out. The collection is
    // released at the end of each turn; only its file is needed afterwards.
    for (const auto& [nome, banco, layout] : casos) {
        const QString b = QString::fromLatin1(banco);
        const int registros = kTitulos * RegistrosPorTitulo(layout);
        const auto cobranca = Cobranca(b, layout);
        cobranca->GerarRemessa();
        benchmark::RegisterBenchmark((std::string("CopiaRemessa/") + nome).c_str(), CopiaLinhaALinha,
                                     cobranca->NomeArquivo, registros)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("CopiaRetorno/") + nome).c_str(), CopiaLinhaALinha,
                                     ArquivoRetorno(b, layout), registros)
            ->Unit(benchmark::kMillisecond);
    }
    // Initialize removes the flags it knows from argv, so whatever remains for the next check is
    // truly unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Razoes razoes;
    benchmark::RunSpecifiedBenchmarks(&razoes);
    benchmark::Shutdown();
    return 0;
}
