/*
 * Gives each test a private, freshly registered set of contract units, so that tests do not share
 * registrations. SetUp() fills registries_, scope() finds a unit in it, and ns() with the scope's
 * prefix() leads from a short form such as {service} to the prefix on the wire. bodyOf() replaces
 * prefixes in a request by short forms and reply() does the reverse, so expected texts do not
 * depend on the numbers of the prefixes. A derived fixture with its own SetUp() has to call this
 * one first; TearDown() then checks that no object outlived the test.
 */
#pragma once
// The fiscal-document contract units registered in registries of their own,
// with helpers to read what the registrations hold and to build replies.
#include "tmscontracts/ContratosFiscais.h"
#include "tmscontracts/InvoiceCareServices1.h"
#include "tmscontracts/WSCTe.h"
#include "tmscontracts/WSMDFe.h"
#include "tmscontracts/WSNFe.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

// GoogleTest finds this overload by argument-dependent lookup, so it has to live in QString's own
// namespace, the global one. Without it a failed comparison would not show readable text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace fiscaltest {

inline soap::NamespaceRoots roots() {
    return {QStringLiteral("http://schemas.datacontract.org"), QStringLiteral("http://tempuri.org"),
            QStringLiteral("http://schemas.microsoft.com")};
}

inline const QStringList& unitNames() {
    static const QStringList names{QStringLiteral("WSNFe"), QStringLiteral("WSCTe"), QStringLiteral("WSMDFe"),
                                   QStringLiteral("InvoiceCareServices1"), QStringLiteral("WS_MDE")};
    return names;
}

// The arguments of a recorded registration call, "Call(a, b, c)".
inline QStringList argumentsOf(const QString& call) {
    // Keeps empty arguments as empty strings, so positions stay fixed: "F(a, , c)" gives a, an
    // empty string and c. An argument that itself held a comma and a space would be split in two.
    const qsizetype open = call.indexOf(u'(');
    return call.mid(open + 1, call.size() - open - 2).split(QStringLiteral(", "));
}

inline QString callName(const QString& call) { return call.left(call.indexOf(u'(')); }

// The type classes a scope registered, in registration order (an element
// class shares its type class's name and namespace and is not listed).
inline std::vector<const soap::ClassInfo*> typeClasses(const soap::UnitScope& scope) {
    std::vector<const soap::ClassInfo*> classes;
    for (const QString& call : scope.calls()) {
        if (callName(call) != u"RegisterXSClass") continue;
        const QStringList a = argumentsOf(call);
        // The lookup goes by namespace and XML name; the fourth argument is the external name and
        // wins over the class name when it is given.
        const auto* found = static_cast<const soap::ClassInfo*>(scope.types().find(a[1], a[3].isEmpty() ? a[0] : a[3]));
        // The call of an element class finds the type class under the same XML name, so the names
        // differ and the call is skipped.
        if (QString::fromUtf8(found->name) == a[0]) classes.push_back(found);
    }
    return classes;
}

class FiscalFixture : public ::testing::Test {
public:
    void SetUp() override {
        // Taken before anything is registered or built, and compared as a difference, so objects
        // alive before the test do not count against it.
        liveAtStart_ = soap::Remotable::liveCount();
        tmscontracts::RegistrarContratosFiscais(registries_, roots());
    }
    void TearDown() override { EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_) << "objects left alive"; }

    const soap::UnitScope& scope(const QString& unit) const {
        const soap::UnitScope* found = registries_.find(unit);
        // Throwing lets the function return a reference, and a misspelt unit name ends the test
        // with its name in the message.
        if (!found) throw std::runtime_error("unit not registered: " + unit.toStdString());
        return *found;
    }
    QString ns(const QString& shortForm) const { return roots().resolve(shortForm); }

    // What the request carries inside soap:Body, with the unit's prefixes
    // written as {short form} (e.g. {service}, {VUD.WebService}).
    QString bodyOf(const soap::UnitScope& s, const soap::Request& request) const {
        QString text = QString::fromUtf8(request.body);
        const qsizetype begin = text.indexOf(QStringLiteral("<soap:Body>")) + 11;
        text = text.mid(begin, text.indexOf(QStringLiteral("</soap:Body>")) - begin);
        return unprefixed(s, text);
    }
    // Prefixes of the scope's namespaces replaced by {short form}.
    QString unprefixed(const soap::UnitScope& s, QString text) const {
        // Takes only prefixes of the form ns and digits, directly after "<" or "</". Prefixes such
        // as xsi in attributes, and text content, stay as they are.
        static const QRegularExpression prefixed(QStringLiteral("(</?)(ns[0-9]+):"));
        QString out;
        qsizetype at = 0;
        auto it = prefixed.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            // Copies the text since the last match, then the bracket and the short form:
            // "</ns2:Status>" becomes "</{service}:Status>" if ns2 is the prefix of the service
            // namespace.
            out += text.mid(at, m.capturedStart() - at) + m.captured(1) + u'{' + shortFormOf(s, m.captured(2)) +
                   QStringLiteral("}:");
            at = m.capturedEnd();
        }
        return out + text.mid(at);
    }
    QString shortFormOf(const soap::UnitScope& s, const QString& prefix) const {
        for (const QString& shortForm : knownShortForms())
            if (s.prefix(ns(shortForm)) == prefix) return shortForm;
        // A namespace outside the known short forms keeps its prefix, which then shows up in
        // braces, as in {ns9}.
        return prefix;
    }
    static const QStringList& knownShortForms() {
        static const QStringList forms = [] {
            QStringList f{QStringLiteral("service"), QStringLiteral("arrays"), QStringLiteral("message")};
            for (const char* suffix :
                 {"VUD.WebService", "Dominio.ObjetosDeValor", "Dominio.Enumeradores",
                  "Dominio.ObjetosDeValor.WebService.Carga", "Dominio.ObjetosDeValor.Embarcador.Pessoas",
                  "Dominio.ObjetosDeValor.Embarcador.NFe", "Dominio.ObjetosDeValor.Embarcador.Enumeradores",
                  "Dominio.ObjetosDeValor.Embarcador.CTe", "Dominio.ObjetosDeValor.WebService.CTe",
                  "Dominio.ObjetosDeValor.Embarcador.Carga", "Dominio.ObjetosDeValor.WebService.MDFe"})
                f << QString::fromLatin1(suffix);
            return f;
        }();
        return forms;
    }

    // A reply envelope around `body`, declaring every namespace of the scope
    // under the prefix {short form} names.
    QByteArray reply(const soap::UnitScope& s, QString body) const {
        QString declarations;
        for (const QString& shortForm : knownShortForms()) {
            // The prefix comes from the position in the list: service is first and gets p0, arrays
            // gets p1.
            const QString p = QStringLiteral("p%1").arg(knownShortForms().indexOf(shortForm));
            declarations += QStringLiteral(" xmlns:%1=\"%2\"").arg(p, ns(shortForm));
            // The closing brace is part of the search text, so {Dominio.ObjetosDeValor} does not
            // match inside a longer form that begins alike.
            body.replace(u'{' + shortForm + QStringLiteral("}:"), p + u':');
        }
        (void)s;
        return QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                   "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"%1><soap:Body>%2</soap:Body></soap:Envelope>")
            .arg(declarations, body)
            .toUtf8();
    }

    soap::Registries registries_;
    long liveAtStart_ = 0;
};

// The operation index of a port's operation by name.
inline std::size_t operationIndex(const soap::InterfaceInfo& port, const char* name) {
    for (std::size_t i = 0; i < port.operationCount; ++i)
        if (qstrcmp(port.operations[i].name, name) == 0) return i;
    // Reached only when no name matched, so a returned index is below operationCount.
    throw std::runtime_error(std::string("no operation ") + name);
}

}  // namespace fiscaltest
