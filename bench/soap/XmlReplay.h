#pragma once
// The floors the SOAP layer's figures are read against: a bare token pass of
// Qt's XML reader over the same bytes, and the cost of writing a document
// whose tokens were recorded once, with nothing but QXmlStreamWriter.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <vector>

namespace soapbench {

struct XmlToken {
    QXmlStreamReader::TokenType type;
    QString ns, name, text;
    std::vector<std::array<QString, 3>> attributes;
    std::vector<std::array<QString, 2>> declarations;
};

inline std::vector<XmlToken> recordTokens(const QByteArray& bytes) {
    std::vector<XmlToken> list;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            XmlToken t{xml.tokenType(), xml.namespaceUri().toString(), xml.name().toString(), {}, {}, {}};
            for (const auto& a : xml.attributes())
                t.attributes.push_back({a.namespaceUri().toString(), a.name().toString(), a.value().toString()});
            for (const auto& d : xml.namespaceDeclarations())
                t.declarations.push_back({d.namespaceUri().toString(), d.prefix().toString()});
            list.push_back(std::move(t));
            break;
        }
        case QXmlStreamReader::Characters:
            list.push_back({xml.tokenType(), {}, {}, xml.text().toString(), {}, {}});
            break;
        case QXmlStreamReader::EndElement: list.push_back({xml.tokenType(), {}, {}, {}, {}, {}}); break;
        default: break;
        }
    }
    return list;
}

inline QByteArray replayTokens(const std::vector<XmlToken>& tokens) {
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    for (const XmlToken& t : tokens) {
        if (t.type == QXmlStreamReader::StartElement) {
            for (const auto& d : t.declarations) xml.writeNamespace(d[0], d[1]);
            xml.writeStartElement(t.ns, t.name);
            for (const auto& a : t.attributes) xml.writeAttribute(a[0], a[1], a[2]);
        } else if (t.type == QXmlStreamReader::Characters) {
            xml.writeCharacters(t.text);
        } else {
            xml.writeEndElement();
        }
    }
    xml.writeEndDocument();
    return out;
}

// One benchmark run of a bare token pass over `bytes`: the floor of reading them.
inline void readBenchmark(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) xml.readNext();
        if (xml.hasError()) state.SkipWithError("malformed document");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["reply_MB"] = double(bytes.size()) / 1e6;
}

// One benchmark run of the replay, its bytes counted.
inline void replayBenchmark(benchmark::State& state, const std::vector<XmlToken>& tokens) {
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray out = replayTokens(tokens);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

}  // namespace soapbench
