// Reading and writing a generated fixture reply of about 20 MB (a page of
// vehicles of the fixture unit), each against a bare pass of Qt's XML stream
// classes over the same bytes: reading into objects is meant to stay within
// 3 times a bare token pass, writing within 2 times a bare writer pass.
#include "bench/soap/XmlReplay.h"
#include "tests/platform/soap/WSFrota.h"

#include <benchmark/benchmark.h>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <vector>

namespace {

using namespace soapfixture;

soap::NamespaceRoots roots() {
    return {QStringLiteral("http://schemas.datacontract.org"), QStringLiteral("http://tempuri.org"),
            QStringLiteral("http://schemas.microsoft.com")};
}

const soap::UnitScope& scope() {
    static soap::Registries registries;
    // Runs the registration on the first call only; the registry is static so that the pointer
    // taken from it stays valid.
    static const soap::UnitScope* s = [] {
        RegisterWSFrota(registries, roots());
        return registries.find(QStringLiteral("WSFrota"));
    }();
    return *s;
}

// Resolves the short form to its full namespace and asks the scope for that namespace's prefix.
// Tags and declarations below both get their prefixes this way, so they always match.
QString prefixOf(const char* shortForm) { return scope().prefix(scope().ns(QString::fromLatin1(shortForm))); }

// The reply of ListarVeiculos with `count` vehicles.
QByteArray fixtureReply(int count) {
    const QString p = prefixOf("service"), f = prefixOf("Fixture.Frota"), s = prefixOf("Fixture.Pessoas"),
                  a = prefixOf("arrays"), e = prefixOf("Fixture.Enumeradores"), v = prefixOf("VUD.WebService");
    QString declarations;
    // Lists the six namespaces whose prefixes the templates use. A prefix used in a tag but not
    // declared here would make the reply malformed.
    for (const char* shortForm :
         {"service", "Fixture.Frota", "Fixture.Pessoas", "Fixture.Enumeradores", "arrays", "VUD.WebService"}) {
        const QString ns = scope().ns(QString::fromLatin1(shortForm));
        declarations += QStringLiteral(" xmlns:%1=\"%2\"").arg(scope().prefix(ns), ns);
    }
    QString text = QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
                       "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"%1><soap:Body><%2:ListarVeiculosResponse>"
                       "<%2:ListarVeiculosResult><%3:CodigoMensagem>200</%3:CodigoMensagem><%3:Objeto><%3:Itens>")
                       .arg(declarations, p, v);
    // The arg calls fill the lowest markers still left, so their order has to follow the
    // numbering: %1 and %2, then %3 to %6 one at a time, then %7 and %8. Vehicle 10 has 10 % 9 = 1
    // axle, a capacity of 10.25 and the date 2023-02-12; as that digit runs from 1 to 9, months
    // stay within 01 to 09 and days within 11 to 19.
    for (int i = 0; i < count; ++i) {
        text +=
            QStringLiteral(
                "<%1:Veiculo><%1:Ativo>true</%1:Ativo><%1:Capacidade>%3.25</"
                "%1:Capacidade><%1:Dono><%2:Nome>Transportes "
                "São João %3</%2:Nome><%2:Unidade>Quilo</%2:Unidade></%1:Dono><%1:Eixos>%4</%1:Eixos>"
                "<%1:Fabricacao>2023-0%5-1%5T08:30:00-03:00</%1:Fabricacao><%1:Placa>ABC-%3</%1:Placa>"
                "<%1:Reboques><%1:Veiculo><%1:Eixos>2</%1:Eixos><%1:Placa>RBQ-%3</%1:Placa><%1:Tara>7350.5</%1:Tara>"
                "</%1:Veiculo></%1:Reboques><%1:Renavam>%6</%1:Renavam><%1:Tags><%7:string>frio</%7:string>"
                "<%7:string>carga &amp; descarga</%7:string></%1:Tags><%1:Tara>%3.125</%1:Tara><%1:Tipo>Poupança"
                "</%1:Tipo><%1:Tipos><%8:TipoVeiculo>Reboque</%8:TipoVeiculo></%1:Tipos></%1:Veiculo>")
                .arg(f, s)
                .arg(i)
                .arg(i % 9)
                .arg(i % 9 + 1)
                .arg(90000000000LL + i)
                .arg(a, e);
    }
    // Filled in marker order again: the prefix, the count, then the service prefix. The total
    // stated equals the number of vehicles written.
    text += QStringLiteral(
                "</%1:Itens><%1:NumeroTotalDeRegistro>%2</%1:NumeroTotalDeRegistro></%1:Objeto>"
                "</%3:ListarVeiculosResult></%3:ListarVeiculosResponse></soap:Body></soap:Envelope>")
                .arg(v)
                .arg(count)
                .arg(p);
    return text.toUtf8();
}

const QByteArray& reply() {
    // The size checked in BM_ReadIntoObjects is this same number, so the two have to change
    // together.
    static const QByteArray bytes = fixtureReply(28500);
    return bytes;
}

std::unique_ptr<RetornoOfPaginacaoOfVeiculo2> readReply() {
    // A page this long is past the reader's default bound on one array's
    // items, so the read raises that bound as a caller of such pages would.
    soap::Limits limits;
    // Leaves ample room above the 28,500 vehicles of the reply.
    limits.maxArrayItems = 100'000;
    // The 2 is the position of ListarVeiculos among the operations of IFrota; writeRequest uses 3
    // for AgruparVeiculos in the same way.
    return soap::Reader::reply<std::unique_ptr<RetornoOfPaginacaoOfVeiculo2>>(scope(), IFrota::staticInterfaceInfo(), 2,
                                                                              reply(), limits);
}

void BM_ReadBareTokenPass(benchmark::State& state) { soapbench::readBenchmark(state, reply()); }
BENCHMARK(BM_ReadBareTokenPass)->Unit(benchmark::kMillisecond);

void BM_ReadIntoObjects(benchmark::State& state) {
    for (auto _ : state) {
        // Freed at the end of each iteration, so the figure covers building and destroying the
        // objects.
        auto page = readReply();
        if (!page || page->Objeto()->Itens().size() != 28500) state.SkipWithError("reply not read whole");
    }
    state.SetBytesProcessed(state.iterations() * reply().size());
}
BENCHMARK(BM_ReadIntoObjects)->Unit(benchmark::kMillisecond);

// The request of AgruparVeiculos carrying the page's vehicles.
const ArrayOfVeiculo& vehicles() {
    // The static page owns the vehicles, which keeps the returned reference valid for the rest of
    // the run.
    static const auto page = readReply();
    return page->Objeto()->Itens();
}

// Stands for the first parameter of AgruparVeiculos, left empty so that nearly all the work lies
// in the vehicles.
const ArrayOfint noProtocols;

soap::Request writeRequest() {
    // Arguments go by position, protocols first and vehicles second. Both refer to objects that
    // outlive the request.
    const soap::Argument args[] = {soap::argument(noProtocols), soap::argument(vehicles())};
    return soap::Writer::request(scope(), IFrota::staticInterfaceInfo(), 3, args);
}

const std::vector<soapbench::XmlToken>& requestTokens() {
    // Recorded from one finished request body, so the bare pass writes the same envelope and
    // vehicles as the benchmark below.
    static const std::vector<soapbench::XmlToken> tokens = soapbench::recordTokens(writeRequest().body);
    return tokens;
}

void BM_WriteBarePass(benchmark::State& state) { soapbench::replayBenchmark(state, requestTokens()); }
BENCHMARK(BM_WriteBarePass)->Unit(benchmark::kMillisecond);

void BM_WriteFromObjects(benchmark::State& state) {
    // Makes the one read of the page happen before timing starts.
    vehicles();
    qsizetype size = 0;
    for (auto _ : state) {
        const soap::Request request = writeRequest();
        // The body is the same in each iteration, so the last size serves for the byte count.
        size = request.body.size();
        benchmark::DoNotOptimize(request.body.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_WriteFromObjects)->Unit(benchmark::kMillisecond);

}  // namespace
