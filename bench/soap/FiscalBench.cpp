// The fiscal-document contracts at size: a page of 500 freight bills (CTe4),
// each with a 20 KB XML and a 100 KB PDF text, read and written against bare
// passes of Qt's XML stream classes over the same bytes (reading is meant to
// stay within 3 times, writing within 2 times); a 10 MB byte stream written
// against a plain base64 encoding of its bytes (within 1.5 times); and the
// registration of all the fiscal units.
#include "bench/soap/XmlReplay.h"
#include "tmscontracts/ContratosFiscais.h"
#include "tmscontracts/WSCTe.h"

#include <benchmark/benchmark.h>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <vector>

namespace {

soap::NamespaceRoots roots() {
    return {QStringLiteral("http://schemas.datacontract.org"), QStringLiteral("http://tempuri.org"),
            QStringLiteral("http://schemas.microsoft.com")};
}

// The registry is static because the scope pointer found in it is kept for the whole run. The
// lambda registers the units on the first call; later calls only hand back the same reference.
const soap::UnitScope& scope() {
    static soap::Registries registries;
    static const soap::UnitScope* s = [] {
        tmscontracts::RegistrarContratosFiscais(registries, roots());
        return registries.find(QStringLiteral("WSCTe"));
    }();
    return *s;
}

QString nsOf(const char* shortForm) { return scope().ns(QString::fromLatin1(shortForm)); }

// Looks the operation up by name, so the index given to the reader follows the port's own table
// whatever order its operations have.
std::size_t buscarCTes() {
    const soap::InterfaceInfo& port = WSCTe::ICTe::staticInterfaceInfo();
    for (std::size_t i = 0; i < port.operationCount; ++i)
        if (qstrcmp(port.operations[i].name, "BuscarCTes") == 0) return i;
    return 0;
}

// The reply of BuscarCTes with a page of `count` freight bills.
QByteArray pageReply(int count) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    // A namespace written before a start element is declared on that element, so all five prefixes
    // land on Envelope and the elements below use them without declaring them again.
    xml.writeNamespace(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("soap"));
    xml.writeNamespace(soap::xsiNamespace, QStringLiteral("xsi"));
    const QString service = nsOf("service"), vud = nsOf("VUD.WebService"),
                  cte = nsOf("Dominio.ObjetosDeValor.WebService.CTe");
    xml.writeNamespace(service, QStringLiteral("s"));
    xml.writeNamespace(vud, QStringLiteral("v"));
    xml.writeNamespace(cte, QStringLiteral("c"));
    xml.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Envelope"));
    xml.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Body"));
    xml.writeStartElement(service, QStringLiteral("BuscarCTesResponse"));
    xml.writeStartElement(service, QStringLiteral("BuscarCTesResult"));
    // Members go out in alphabetical order, the default order of data contracts: CodigoMensagem,
    // Objeto, Status, and within Objeto first Itens, then NumeroTotalDeRegistro.
    xml.writeTextElement(vud, QStringLiteral("CodigoMensagem"), QStringLiteral("200"));
    xml.writeStartElement(vud, QStringLiteral("Objeto"));
    xml.writeStartElement(vud, QStringLiteral("Itens"));
    // The two tags take 23 and 10 characters, so the text has 20,440 + 33 = 20,473 characters,
    // just under 20 KB, before the writer escapes its angle brackets and quotes.
    const QString documentXml =
        QStringLiteral("<cteProc versao=\"4.00\">") + QString(20 * 1024 - 40, u'x') + QStringLiteral("</cteProc>");
    QString pdf;
    pdf.reserve(100 * 1024);
    while (pdf.size() < 100 * 1024) pdf += QStringLiteral("JVBERi0xLjQKJcfsj6IKNSAwIG9iago8PC9MZW5ndGggNiAwIFI+Pgpz");
    // The loop appends whole pieces and so runs past the mark; the cut leaves exactly 102,400
    // characters.
    pdf.truncate(100 * 1024);
    for (int i = 0; i < count; ++i) {
        xml.writeStartElement(cte, QStringLiteral("CTe"));
        // Pads the index to 40 digits after the four fixed ones, which gives 44 digits and a
        // different key for each bill: index 7 ends in 39 zeros and a 7.
        xml.writeTextElement(cte, QStringLiteral("Chave"), QStringLiteral("3526%1").arg(i, 40, 10, QChar(u'0')));
        xml.writeTextElement(cte, QStringLiteral("DataEmissao"), QStringLiteral("2026-03-01 10:00:00"));
        xml.writeTextElement(cte, QStringLiteral("Numero"), QString::number(1000 + i));
        xml.writeTextElement(cte, QStringLiteral("PDF"), pdf);
        xml.writeTextElement(cte, QStringLiteral("Protocolo"), QString::number(9000 + i));
        xml.writeTextElement(cte, QStringLiteral("Serie"), QStringLiteral("1"));
        xml.writeTextElement(cte, QStringLiteral("XML"), documentXml);
        xml.writeEndElement();
    }
    // Closes Itens; the next end closes Objeto, and writeEndDocument closes the four elements
    // still open, from BuscarCTesResult out to Envelope.
    xml.writeEndElement();
    xml.writeTextElement(vud, QStringLiteral("NumeroTotalDeRegistro"), QString::number(count));
    xml.writeEndElement();
    xml.writeTextElement(vud, QStringLiteral("Status"), QStringLiteral("true"));
    xml.writeEndDocument();
    return out;
}

// Built on the first call and kept. 500 bills of about 123,000 bytes make a reply of some 61 MB.
const QByteArray& reply() {
    static const QByteArray bytes = pageReply(500);
    return bytes;
}

using Page = std::unique_ptr<WSCTe::RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2>;

Page readPage() {
    return soap::Reader::reply<Page>(scope(), WSCTe::ICTe::staticInterfaceInfo(), buscarCTes(), reply());
}

void BM_FiscalReadBareTokenPass(benchmark::State& state) { soapbench::readBenchmark(state, reply()); }
BENCHMARK(BM_FiscalReadBareTokenPass)->Unit(benchmark::kMillisecond);

void BM_FiscalReadPageOfCTe(benchmark::State& state) {
    for (auto _ : state) {
        // The page is local to the loop, so an iteration's time covers freeing the 500 bills as
        // well as reading them.
        const Page page = readPage();
        if (!page || page->Objeto()->Itens().size() != 500) state.SkipWithError("page not read whole");
    }
    // Counts the same bytes as the bare token pass, so the two throughput figures can be divided
    // directly.
    state.SetBytesProcessed(state.iterations() * reply().size());
}
BENCHMARK(BM_FiscalReadPageOfCTe)->Unit(benchmark::kMillisecond);

const WSCTe::RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2& page() {
    static const Page read = readPage();
    return *read;
}

// Recorded from the writer's own output for the page, not from reply(), so that the bare pass
// writes the same elements and texts as the benchmark it is compared with.
const std::vector<soapbench::XmlToken>& writtenTokens() {
    static const std::vector<soapbench::XmlToken> tokens =
        soapbench::recordTokens(soap::Writer::element(scope(), page()));
    return tokens;
}

void BM_FiscalWriteBarePass(benchmark::State& state) { soapbench::replayBenchmark(state, writtenTokens()); }
BENCHMARK(BM_FiscalWriteBarePass)->Unit(benchmark::kMillisecond);

void BM_FiscalWritePageOfCTe(benchmark::State& state) {
    // Reads the page before the timed loop; without this call the first iteration would pay for
    // it.
    page();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray out = soap::Writer::element(scope(), page());
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_FiscalWritePageOfCTe)->Unit(benchmark::kMillisecond);

const QByteArray& streamBytes() {
    static const QByteArray bytes = [] {
        QByteArray b(10 * 1024 * 1024, Qt::Uninitialized);
        // A repeatable pattern: bytes 0, 1 and 2 are 0, 131 and 6, and each stretch of 512 bytes
        // starts one higher than the stretch before, so byte 512 is 1.
        for (qsizetype i = 0; i < b.size(); ++i) b[i] = char((i * 131 + (i >> 9)) & 0xff);
        return b;
    }();
    return bytes;
}

void BM_FiscalBase64Bare(benchmark::State& state) {
    for (auto _ : state) {
        const QByteArray text = streamBytes().toBase64();
        benchmark::DoNotOptimize(text.data());
    }
    // Throughput is counted in raw bytes, not in the 13,981,016 characters that base64 makes of
    // 10,485,760 bytes; the stream benchmark below counts the same way.
    state.SetBytesProcessed(state.iterations() * streamBytes().size());
}
BENCHMARK(BM_FiscalBase64Bare)->Unit(benchmark::kMillisecond);

void BM_FiscalWriteStreamBody(benchmark::State& state) {
    const soap::InterfaceInfo& port = WSCTe::ICTe::staticInterfaceInfo();
    std::size_t operation = 0;
    for (std::size_t i = 0; i < port.operationCount; ++i)
        if (qstrcmp(port.operations[i].name, "EnviarArquivoXMLCTe") == 0) operation = i;
    // Taken before the loop, like the operation's index, so neither the search nor the building of
    // the 10 MB is timed.
    const WSCTe::StreamBody& bytes = streamBytes();
    for (auto _ : state) {
        const soap::Argument args[] = {soap::argument(bytes)};
        const soap::Request request = soap::Writer::request(scope(), port, operation, args);
        benchmark::DoNotOptimize(request.body.data());
    }
    state.SetBytesProcessed(state.iterations() * streamBytes().size());
}
BENCHMARK(BM_FiscalWriteStreamBody)->Unit(benchmark::kMillisecond);

void BM_FiscalRegisterAllUnits(benchmark::State& state) {
    for (auto _ : state) {
        // A new registry for each iteration, so every registration starts from empty; its
        // destruction is part of the time. The lookup of one unit gives the optimizer a result it
        // must keep.
        soap::Registries registries;
        tmscontracts::RegistrarContratosFiscais(registries, roots());
        benchmark::DoNotOptimize(registries.find(QStringLiteral("WSMDFe")));
    }
}
BENCHMARK(BM_FiscalRegisterAllUnits)->Unit(benchmark::kMillisecond);

}  // namespace
