#pragma once
// The fixture unit WSFrota (generated from WSFrota.json) registered in a scope
// of its own, with helpers to write expected XML by namespace letters:
// {P} the port's prefix, {F} Fixture.Frota, {S} Fixture.Pessoas,
// {E} Fixture.Enumeradores, {A} the arrays namespace, {V} VUD.WebService.
#include "tests/platform/soap/WSFrota.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>

// Readable failures: QString printed as its text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace soapfixture {

inline soap::NamespaceRoots fixtureRoots() {
    return {QStringLiteral("http://schemas.datacontract.org"), QStringLiteral("http://tempuri.org"),
            QStringLiteral("http://schemas.microsoft.com")};
}

class SoapFixture : public ::testing::Test {
public:
    void SetUp() override {
        liveAtStart_ = soap::Remotable::liveCount();
        RegisterWSFrota(registries_, fixtureRoots());
        scope_ = registries_.find(QStringLiteral("WSFrota"));
        ASSERT_NE(scope_, nullptr);
    }
    void TearDown() override { EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_) << "objects left alive"; }

    const soap::UnitScope& scope() const { return *scope_; }
    QString prefixOf(const QString& shortForm) const { return scope_->prefix(scope_->ns(shortForm)); }

    // Expected XML with the namespace letters replaced by the scope's prefixes.
    QString xml(QString text) const {
        text.replace(QStringLiteral("{P}"), prefixOf(QStringLiteral("service")));
        text.replace(QStringLiteral("{F}"), prefixOf(QStringLiteral("Fixture.Frota")));
        text.replace(QStringLiteral("{S}"), prefixOf(QStringLiteral("Fixture.Pessoas")));
        text.replace(QStringLiteral("{E}"), prefixOf(QStringLiteral("Fixture.Enumeradores")));
        text.replace(QStringLiteral("{A}"), prefixOf(QStringLiteral("arrays")));
        text.replace(QStringLiteral("{V}"), prefixOf(QStringLiteral("VUD.WebService")));
        return text;
    }

    // What the request carries inside soap:Body.
    static QString bodyOf(const soap::Request& request) {
        const QString text = QString::fromUtf8(request.body);
        const qsizetype begin = text.indexOf(QStringLiteral("<soap:Body>")) + 11;
        return text.mid(begin, text.indexOf(QStringLiteral("</soap:Body>")) - begin);
    }

    // The request of operation `index` with the given arguments.
    soap::Request request(std::size_t index, std::initializer_list<soap::Argument> args,
                          const soap::Limits& limits = {}) const {
        return soap::Writer::request(*scope_, IFrota::staticInterfaceInfo(), index,
                                     std::span(args.begin(), args.size()), limits);
    }

    // A reply envelope around the body's content, declaring the fixture's namespaces.
    QByteArray reply(const QString& body) const {
        QString declarations;
        for (const char* shortForm :
             {"service", "Fixture.Frota", "Fixture.Pessoas", "Fixture.Enumeradores", "arrays", "VUD.WebService"}) {
            const QString ns = scope_->ns(QString::fromLatin1(shortForm));
            declarations += QStringLiteral(" xmlns:%1=\"%2\"").arg(scope_->prefix(ns), ns);
        }
        return xml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                  "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                  "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"%1><soap:Body>%2</soap:Body>"
                                  "</soap:Envelope>")
                       .arg(declarations, body))
            .toUtf8();
    }

    // A vehicle read back from a BuscarVeiculo reply whose Objeto holds `members`.
    std::unique_ptr<RetornoOfVeiculo2> readVehicleReply(const QString& members, const soap::Limits& limits = {}) const {
        return soap::Reader::reply<std::unique_ptr<RetornoOfVeiculo2>>(
            *scope_, IFrota::staticInterfaceInfo(), 1,
            reply(QStringLiteral("<{P}:BuscarVeiculoResponse><{P}:BuscarVeiculoResult><{V}:Objeto>%1</{V}:Objeto>"
                                 "</{P}:BuscarVeiculoResult></{P}:BuscarVeiculoResponse>")
                      .arg(members)),
            limits);
    }

    soap::Registries registries_;
    const soap::UnitScope* scope_ = nullptr;
    long liveAtStart_ = 0;
};

}  // namespace soapfixture
