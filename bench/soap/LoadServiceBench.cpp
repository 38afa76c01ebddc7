// The load service's largest reply: a RetornoOfArrayOfCargaIntegracaoVQbIXuKl2
// of 1,000 loads (CargaIntegracao2), every property given and their objects
// filled one level deep, read and written against bare passes of Qt's XML
// stream classes over the same bytes (reading within 3 times, writing within
// 2 times the bare pass); and the registration of the whole unit.
#include "bench/soap/XmlReplay.h"
#include "tmscontracts/LoadServiceContracts.h"

#include <benchmark/benchmark.h>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <sys/resource.h>

#include <array>
#include <vector>

namespace {

using namespace cargas;

// Shared by the reply builder, the size check of the read and the time per load, which all have to
// agree on the count.
constexpr int loads = 1000;
// A position in the operation table of ICargas, so it has to move with the order of that table.
constexpr std::size_t buscarCarga = 35;  // returns RetornoOfArrayOfCargaIntegracaoVQbIXuKl2

soap::NamespaceRoots roots() {
    soap::NamespaceRoots r{QStringLiteral("http://schemas.datacontract.org"), QStringLiteral("http://tempuri.org"),
                           QStringLiteral("http://schemas.microsoft.com")};
    // Set here so that the shared scope and the registration benchmark, which both call roots(),
    // register under the same names.
    r.names[QStringLiteral("shipper")] = QStringLiteral("Embarcador");
    return r;
}

const soap::UnitScope& scope() {
    static soap::Registries registries;
    // Registers the unit once, on the first call. The registry beside it is static too, since the
    // pointer found in it must stay valid for all later calls.
    static const soap::UnitScope* s = [] {
        RegisterLoadServiceContracts(registries, roots());
        return registries.find(QStringLiteral("LoadServiceContracts"));
    }();
    return *s;
}

// Gives a readable text for each simple kind. Only String and Int vary with `i`, so Int with i = 1
// gives 1001; the Long text lies beyond 32 bits, and an Enum takes the first of the member's
// texts, whose list must not be empty. Other kinds give an empty text.
QString valueText(soap::Kind kind, const soap::Member& m, int i) {
    switch (kind) {
    case soap::Kind::String: return QStringLiteral("Transportes São João %1").arg(i);
    case soap::Kind::Int: return QString::number(1000 + i);
    case soap::Kind::Long: return QStringLiteral("90000000000");
    case soap::Kind::Double: return QStringLiteral("7350.5");
    case soap::Kind::Boolean: return QStringLiteral("true");
    case soap::Kind::Decimal: return QStringLiteral("12345.678");
    case soap::Kind::DateTime: return QStringLiteral("2024-02-29T13:05:00-03:00");
    case soap::Kind::Enum: return m.enumTexts->front();
    default: return {};
    }
}

// Every property of class `c`, objects filled down to `depth`, arrays with two items.
QString filled(const soap::ClassInfo& c, int depth) {
    QString out;
    // Walks the members in the order the resolved type lists them. Since `depth` falls by one at
    // each nested object, the recursion ends even where classes refer to one another: with depth 1
    // the objects of a load are filled, and the objects inside those become empty elements.
    for (const soap::Member& m : scope().types().resolved(c)->members) {
        const QString tag = scope().prefix(*m.ns) + u':' + m.name;
        if (m.info->kind == soap::Kind::Array) {
            // Items can belong to another namespace than the array's own element, so their tag is
            // built from the item's namespace and name.
            const QString itemTag = scope().prefix(*m.itemNs) + u':' + m.itemName;
            const auto& array = static_cast<const soap::ArrayInfo&>(*m.info->type);
            QString items;
            // Both texts go into a single arg call, which replaces the markers in one pass; a
            // percent sign inside a nested text is therefore not taken for a marker. Int items
            // come out as 1000 and 1001.
            for (int i = 0; i < 2; ++i)
                items += QStringLiteral("<%1>%2</%1>")
                             .arg(itemTag, array.itemKind == soap::Kind::Object
                                               ? (depth > 0 ? filled(*m.itemClass, depth - 1) : QString())
                                               : valueText(array.itemKind, m, i));
            out += QStringLiteral("<%1>%2</%1>").arg(tag, items);
        } else if (m.info->kind == soap::Kind::Object) {
            out += QStringLiteral("<%1>%2</%1>")
                       .arg(tag, depth > 0 ? filled(static_cast<const soap::ClassInfo&>(*m.info->type), depth - 1)
                                           : QString());
        } else if (m.info->kind == soap::Kind::Variant) {
            // A variant carries its type in the document, so the element names one. The xsi and xs
            // prefixes it relies on are declared on the envelope in reply().
            out += QStringLiteral("<%1 xsi:type=\"xs:string\">v</%1>").arg(tag);
        } else {
            out += QStringLiteral("<%1>%2</%1>").arg(tag, valueText(m.info->kind, m, 1));
        }
    }
    return out;
}

const QByteArray& reply() {
    static const QByteArray bytes = [] {
        const QString p = scope().prefix(scope().ns(QStringLiteral("service")));
        const QString v = scope().prefix(scope().ns(QStringLiteral("VUD.WebService")));
        const QString c = scope().prefix(scope().ns(QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga")));
        // The service namespace is declared by hand and the unit's own list is added after it. The
        // two must not overlap, as a prefix declared twice on one element makes the XML malformed.
        QString declarations = QStringLiteral(" xmlns:%1=\"%2\"").arg(p, scope().ns(QStringLiteral("service")));
        for (const QString& n : scope().namespaces())
            declarations += QStringLiteral(" xmlns:%1=\"%2\"").arg(scope().prefix(n), n);
        // One load is composed once and appended 1,000 times, so the loads are identical and
        // building the reply stays cheap.
        const QString load = QStringLiteral("<%1:CargaIntegracao>%2</%1:CargaIntegracao>")
                                 .arg(c, filled(CargaIntegracao2::staticTypeInfo(), 1));
        QString text = QStringLiteral(
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
                           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"%1><soap:Body><%2:BuscarCargaResponse>"
                           "<%2:BuscarCargaResult><%3:CodigoMensagem>200</%3:CodigoMensagem><%3:Objeto>")
                           .arg(declarations, p, v);
        for (int i = 0; i < loads; ++i) text += load;
        text += QStringLiteral(
                    "</%1:Objeto><%1:Status>true</%1:Status></%2:BuscarCargaResult></%2:BuscarCargaResponse>"
                    "</soap:Body></soap:Envelope>")
                    .arg(v, p);
        // The conversion matches the encoding named in the XML header; accented letters such as
        // those of "São João" take two bytes each, so the size in bytes exceeds the character
        // count.
        return text.toUtf8();
    }();
    return bytes;
}

// Passes no limits, so the 1,000 loads are read under the reader's default bounds.
std::unique_ptr<RetornoOfArrayOfCargaIntegracaoVQbIXuKl2> readReply() {
    return soap::Reader::reply<std::unique_ptr<RetornoOfArrayOfCargaIntegracaoVQbIXuKl2>>(
        scope(), ICargas::staticInterfaceInfo(), buscarCarga, reply());
}

// The counter holds 1,000 loads times 1e-6 = 0.001; the flags multiply it by the iterations,
// divide by the time and invert the result. An iteration of 50 ms thus gives 0.05 / 0.001 = 50
// microseconds per load.
void perLoad(benchmark::State& state) {
    state.counters["us_per_load"] = benchmark::Counter(
        double(loads) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CargasReadBareTokenPass(benchmark::State& state) {
    soapbench::readBenchmark(state, reply());
    perLoad(state);
}
BENCHMARK(BM_CargasReadBareTokenPass)->Unit(benchmark::kMillisecond);

void BM_CargasReadIntoObjects(benchmark::State& state) {
    for (auto _ : state) {
        // Declared inside the loop, so the time includes destroying the objects of the previous
        // read.
        auto envelope = readReply();
        if (!envelope || envelope->Objeto().size() != std::size_t(loads)) state.SkipWithError("reply not read whole");
    }
    state.SetBytesProcessed(state.iterations() * reply().size());
    perLoad(state);
}
BENCHMARK(BM_CargasReadIntoObjects)->Unit(benchmark::kMillisecond);

const RetornoOfArrayOfCargaIntegracaoVQbIXuKl2& envelope() {
    static const auto read = readReply();
    return *read;
}

// Tokens come from what the writer produces for the envelope, so the bare pass repeats that
// document and not the reply that was read.
const std::vector<soapbench::XmlToken>& writtenTokens() {
    static const std::vector<soapbench::XmlToken> tokens =
        soapbench::recordTokens(soap::Writer::element(scope(), envelope()));
    return tokens;
}

void BM_CargasWriteBarePass(benchmark::State& state) {
    soapbench::replayBenchmark(state, writtenTokens());
    perLoad(state);
}
BENCHMARK(BM_CargasWriteBarePass)->Unit(benchmark::kMillisecond);

void BM_CargasWriteFromObjects(benchmark::State& state) {
    // Forces the one read of the envelope to happen before timing starts.
    envelope();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray out = soap::Writer::element(scope(), envelope());
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // Every iteration writes the same envelope, so the size of the last output stands for them
    // all.
    state.SetBytesProcessed(state.iterations() * size);
    perLoad(state);
}
BENCHMARK(BM_CargasWriteFromObjects)->Unit(benchmark::kMillisecond);

// A hostile reply under the HTTP client's cap: 850,000 empty loads, refused
// by the reader's limits before their objects exhaust memory. Run it alone to
// read the process's peak memory.
const QByteArray& hostileReply() {
    static const QByteArray bytes = [] {
        QByteArray text =
            "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
            "<BuscarCargaResponse><BuscarCargaResult><Objeto>";
        // Each element takes 18 bytes, so the loads alone come to 15.3 MB of text.
        for (int i = 0; i < 850000; ++i) text += "<CargaIntegracao/>";
        return text + "</Objeto></BuscarCargaResult></BuscarCargaResponse></s:Body></s:Envelope>";
    }();
    return bytes;
}

void BM_CargasHostileReplyRefused(benchmark::State& state) {
    // Builds the text ahead of the loop, so that only the refusal is timed.
    hostileReply();
    for (auto _ : state) {
        // The expected outcome is a ReplyError, which is swallowed so that the loop goes on. A
        // read that completes marks the run as failed, and any other exception leaves the
        // benchmark.
        try {
            soap::Reader::reply<std::unique_ptr<RetornoOfArrayOfCargaIntegracaoVQbIXuKl2>>(
                scope(), ICargas::staticInterfaceInfo(), buscarCarga, hostileReply());
            state.SkipWithError("the hostile reply was read");
        } catch (const soap::ReplyError&) {}
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, hence the division by 1024. It is a high-water mark of
    // the whole process, so whatever ran earlier counts too.
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["reply_MB"] = double(hostileReply().size()) / 1e6;
}
BENCHMARK(BM_CargasHostileReplyRefused)->Unit(benchmark::kMillisecond);

// The whole unit's registration (target: under 5 ms).
void BM_CargasRegisterUnit(benchmark::State& state) {
    for (auto _ : state) {
        // Starts from an empty registry each time, and the iteration also pays for destroying it.
        soap::Registries registries;
        RegisterLoadServiceContracts(registries, roots());
        benchmark::DoNotOptimize(registries.find(QStringLiteral("LoadServiceContracts")));
    }
}
BENCHMARK(BM_CargasRegisterUnit)->Unit(benchmark::kMillisecond);

}  // namespace
