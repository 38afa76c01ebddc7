// What the fiscal-document units register, and that every class they declare
// round-trips through the writer and the reader.
#include "tests/tmscontracts/FiscalFixture.h"

#include "platform/soap/Reader.h"
#include "platform/soap/Writer.h"
#include "tmscontracts/LoadServiceContracts.h"

#include <QXmlStreamWriter>

#include <map>

namespace fiscaltest {
namespace {

using FiscalRegistration = FiscalFixture;
using FiscalRoundTrips = FiscalFixture;

// The order of the members matters: the expected figures are given as plain lists in this order,
// and the output operator prints them in it.
struct Totals {
    int methods = 0, params = 0, xsInfo = 0, xsClass = 0, itemNames = 0;
    int properties = 0, enums = 0, enumValues = 0, owning = 0, owningNothing = 0, nillableValues = 0;
    bool operator==(const Totals&) const = default;
};

// gtest prints both sides of a failed comparison through this, so a wrong figure can be found by
// its position.
std::ostream& operator<<(std::ostream& os, const Totals& t) {
    return os << t.methods << ' ' << t.params << ' ' << t.xsInfo << ' ' << t.xsClass << ' ' << t.itemNames << ' '
              << t.properties << ' ' << t.enums << ' ' << t.enumValues << ' ' << t.owning << ' ' << t.owningNothing
              << ' ' << t.nillableValues;
}

// Tells whether a property's value counts as owned by its object: objects, decimals and date-times
// do, and arrays only when their items are objects. An array of strings or enumerations does not.
bool owns(const soap::PropertyInfo& p) {
    if (p.kind == soap::Kind::Object || p.kind == soap::Kind::Decimal || p.kind == soap::Kind::DateTime) return true;
    return p.kind == soap::Kind::Array && static_cast<const soap::ArrayInfo*>(p.type)->itemKind == soap::Kind::Object;
}

// The kinds whose nillable flag totalsOf() counts. Strings, bytes, objects and arrays are left
// out, so a nillable string does not raise nillableValues.
bool isValueKind(soap::Kind k) {
    using soap::Kind;
    return k == Kind::Int || k == Kind::Long || k == Kind::Double || k == Kind::Boolean || k == Kind::Enum ||
           k == Kind::Decimal || k == Kind::DateTime;
}

// Combines two sources: the unit's log of registration calls gives the first five figures and the
// enumerations, while the type classes give the properties and the ownership figures.
Totals totalsOf(const soap::UnitScope& scope) {
    Totals t;
    for (const QString& call : scope.calls()) {
        const QString name = callName(call);
        if (name == u"RegisterMethodInfo") ++t.methods;
        if (name == u"RegisterParamInfo") ++t.params;
        if (name == u"RegisterXSClass") ++t.xsClass;
        if (name == u"RegisterExternalPropName") ++t.itemNames;
        if (name == u"RegisterXSInfo") {
            ++t.xsInfo;
            const QStringList a = argumentsOf(call);
            const soap::TypeInfo* type = scope.types().find(a[1], a[3].isEmpty() ? a[0] : a[3]);
            if (type->category == soap::TypeCategory::Enumeration) {
                ++t.enums;
                // The cast is valid only because the category has just been checked; other types
                // registered by the same call carry no value count.
                t.enumValues += int(static_cast<const soap::EnumInfo*>(type)->count);
            }
        }
    }
    for (const soap::ClassInfo* c : typeClasses(scope)) {
        bool owning = false;
        for (std::size_t i = 0; i < c->propertyCount; ++i) {
            const soap::PropertyInfo& p = c->properties[i];
            ++t.properties;
            owning = owning || owns(p);
            if (isValueKind(p.kind) && (p.flags & soap::flagNillable)) ++t.nillableValues;
            // Checked here for each property, apart from the totals: a property without the
            // optional flag fails the test by name, and the counting goes on.
            EXPECT_TRUE(p.flags & soap::flagOptional) << c->name << '.' << p.name;
        }
        // Each class raises exactly one of the two counters, so their sum is the number of type
        // classes: 52 + 35 = 87 for WSNFe.
        ++(owning ? t.owning : t.owningNothing);
    }
    return t;
}

TEST_F(FiscalRegistration, EachTransportUnitRegistersItsWholeContract) {
    // The figures stand in the order of Totals. They can be checked against each other:
    // RegisterXSClass is called for a type class and for its element class, so WSNFe has 174 calls
    // for 87 classes, WSCTe 238 for 119 and WSMDFe 94 for 47. A change to a contract must keep
    // that relation.
    const std::map<QString, Totals> expected{
        {QStringLiteral("WSNFe"), {34, 82, 80, 174, 32, 904, 50, 326, 52, 35, 25}},
        {QStringLiteral("WSCTe"), {42, 110, 111, 238, 53, 1058, 62, 411, 80, 39, 41}},
        {QStringLiteral("WSMDFe"), {11, 28, 49, 94, 21, 453, 32, 241, 26, 21, 19}},
    };
    for (const auto& [unit, totals] : expected) {
        const soap::UnitScope& s = scope(unit);
        EXPECT_EQ(totalsOf(s), totals) << unit.toStdString();
        // The port first, then per operation its method entry, its parameters and its return element.
        const QString port = unit == u"WSNFe"   ? QStringLiteral("INFe")
                             : unit == u"WSCTe" ? QStringLiteral("ICTe")
                                                : QStringLiteral("IMDFe");
        // Stops the test before the fixed positions 0 to 3 are read from a shorter list.
        ASSERT_GE(s.calls().size(), 4);
        EXPECT_EQ(s.calls()[0], QStringLiteral("RegisterInterface(%1, http://tempuri.org/, utf-8, , )").arg(port));
        // Only %1 is replaced, in both places; %operationName% is part of the registered text and
        // stays as it is.
        EXPECT_EQ(s.calls()[1],
                  QStringLiteral("RegisterDefaultSOAPAction(%1, http://tempuri.org/%1/%operationName%)").arg(port));
        EXPECT_EQ(s.calls()[2], QStringLiteral("RegisterInvokeOptions(%1, ioDocument)").arg(port));
        EXPECT_TRUE(s.calls()[3].startsWith(QStringLiteral("RegisterMethodInfo(%1, ").arg(port)));
        // A type class comes before its element class, its item names right after it.
        QStringList seen;
        // Each entry is reduced to namespace#name, with the first argument standing in for an
        // empty XML name. Neighbours are then compared in steps of two, so one class registered
        // without its partner shifts the pairs after it and shows up as mismatches.
        for (const QString& call : s.calls()) {
            const QStringList a = argumentsOf(call);
            if (callName(call) == u"RegisterXSClass") seen << a[1] + u'#' + (a[3].isEmpty() ? a[0] : a[3]);
        }
        for (qsizetype i = 0; i + 1 < seen.size(); i += 2) EXPECT_EQ(seen[i], seen[i + 1]) << unit.toStdString();
    }
}

TEST_F(FiscalRegistration, ParameterEntriesAreThoseTheContractMarks) {
    // Looks for the whole text of a call, so a differing flag, namespace or item name makes the
    // check fail, not just a missing entry.
    const auto has = [&](const char* unit, const QString& call) {
        return scope(QString::fromLatin1(unit)).calls().contains(call);
    };
    const QString message = QStringLiteral("Namespace=\"http://schemas.microsoft.com/Message\"");
    const QString vud = QStringLiteral("Namespace=\"http://schemas.datacontract.org/2004/07/VUD.WebService\"");
    EXPECT_TRUE(
        has("WSNFe", QStringLiteral("RegisterMethodInfo(INFe, BuscarCanhoto, , ReturnName=\"BuscarCanhotoResult\""
                                    ", optional|nillable)")));
    // The return element has a parameter entry of its own, under the operation's name with Result
    // added.
    EXPECT_TRUE(
        has("WSNFe",
            QStringLiteral("RegisterParamInfo(INFe, BuscarCanhoto, BuscarCanhotoResult, , %1, nillable)").arg(vud)));
    // Here the nillable flag alone is the reason for the entry; its namespace field is empty.
    EXPECT_TRUE(has("WSNFe", QStringLiteral("RegisterParamInfo(INFe, EnviarImagemCanhoto, dataEntregaNotaCliente, , , "
                                            "nillable)")));
    // The opposite case: no flag at all, but a namespace other than the port's, which is enough
    // for an entry.
    EXPECT_TRUE(
        has("WSNFe",
            QStringLiteral("RegisterParamInfo(INFe, EnviarStreamImagemCanhoto, imagem, , %1, none)").arg(message)));
    // An array parameter also names its item element, since that name cannot be told from the
    // parameter's own.
    EXPECT_TRUE(
        has("WSNFe", QStringLiteral("RegisterParamInfo(INFe, IntegrarNotasFiscais, TokensXMLNotasFiscais, , "
                                    "Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor."
                                    "Embarcador.NFe\" ArrayItemName=\"TokenNF\", nillable)")));
    EXPECT_TRUE(has("WSNFe", QStringLiteral("RegisterParamInfo(INFe, EnvioNFeColeta, listaLacres, , "
                                            "Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\" "
                                            "ArrayItemName=\"string\", nillable)")));
    EXPECT_TRUE(has(
        "WSMDFe", QStringLiteral("RegisterParamInfo(IMDFe, EnviarArquivoXMLMDFe, arquivo, , %1, none)").arg(message)));
    EXPECT_TRUE(
        has("WSCTe", QStringLiteral("RegisterParamInfo(ICTe, BuscarCTesTk, tipoDocumentoRetorno, , "
                                    "Namespace=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor."
                                    "Embarcador.Enumeradores\", none)")));
    // Integers, decimals and the one unmarked date-time keep the defaults: no entry at all.
    for (const auto& [unit, op, param] :
         {std::tuple{"WSNFe", "EnvioNFeColeta", "taraContainer"}, std::tuple{"WSNFe", "BuscarCanhoto", "protocolo"},
          std::tuple{"WSMDFe", "AtualizarSituacaoMDFeAquaviario", "dataEvento"},
          std::tuple{"WSCTe", "QuitarTituloCTe", "valorAcrescimo"}})
        for (const QString& call : scope(QString::fromLatin1(unit)).calls())
            EXPECT_FALSE(call.contains(QStringLiteral(", %1, %2, ").arg(QLatin1String(op), QLatin1String(param))))
                << call.toStdString();
}

// Compares the complete list, so a further call, a missing one or another order fails. These five
// lines hold no method or parameter entries.
TEST_F(FiscalRegistration, TheSmallPortsRegisterOnlyTheirPortAndTypes) {
    EXPECT_EQ(
        scope(QStringLiteral("InvoiceCareServices1")).calls(),
        (QStringList{QStringLiteral("RegisterInterface(InvoiceCareServicesSoap, http://tempuri.org/, utf-8, , )"),
                     QStringLiteral("RegisterDefaultSOAPAction(InvoiceCareServicesSoap, "
                                    "http://tempuri.org/%operationName%)"),
                     QStringLiteral("RegisterInvokeOptions(InvoiceCareServicesSoap, ioDocument)"),
                     QStringLiteral("RegisterXSInfo(ObterDadosNFeResult, http://tempuri.org/, ObterDadosNFeResult, )"),
                     QStringLiteral("RegisterXSInfo(ObterListagemNFeResult, http://tempuri.org/, "
                                    "ObterListagemNFeResult, )")}));
}

// Several classes of a unit can share one XML name, and the number in the class name says nothing
// about the namespace. The lookup must therefore return the very descriptor expected, which is why
// addresses are compared and not names.
TEST_F(FiscalRegistration, LikeNamedTypesAreTellApartByNamespace) {
    const soap::UnitScope& cte = scope(QStringLiteral("WSCTe"));
    const auto find = [&](const soap::UnitScope& s, const char* shortForm, const char* xml) {
        return s.types().find(ns(QString::fromLatin1(shortForm)), QString::fromLatin1(xml));
    };
    EXPECT_EQ(find(cte, "Dominio.ObjetosDeValor.Embarcador.CTe", "CTe"), &WSCTe::CTe3::staticTypeInfo());
    EXPECT_EQ(find(cte, "Dominio.ObjetosDeValor.WebService.CTe", "CTe"), &WSCTe::CTe4::staticTypeInfo());
    EXPECT_EQ(find(cte, "Dominio.Enumeradores", "UnidadeMedida"), &WSCTe::UnidadeMedida2_soapInfo);
    const soap::UnitScope& nfe = scope(QStringLiteral("WSNFe"));
    EXPECT_EQ(find(nfe, "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa"), &WSNFe::Empresa3::staticTypeInfo());
    EXPECT_EQ(find(nfe, "Dominio.ObjetosDeValor", "Empresa"), &WSNFe::Empresa4::staticTypeInfo());
    // Each unit keeps its own copies: Empresa3 of the manifest unit is not the invoice unit's.
    const soap::UnitScope& mdfe = scope(QStringLiteral("WSMDFe"));
    // The numbering runs the other way round here: Dominio.ObjetosDeValor holds Empresa3 in this
    // unit and Empresa4 in WSNFe.
    EXPECT_EQ(find(mdfe, "Dominio.ObjetosDeValor", "Empresa"), &WSMDFe::Empresa3::staticTypeInfo());
    EXPECT_EQ(find(mdfe, "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa"), &WSMDFe::Empresa4::staticTypeInfo());
    // A scope resolves only descriptors registered in it, so another unit's class gives null even
    // though a class with the same XML name exists here.
    EXPECT_EQ(nfe.types().resolved(WSMDFe::Empresa3::staticTypeInfo()), nullptr);
}

// The shape of a class as it travels: its members' names, kinds, flags and
// the XML names of the types they use.
QStringList shapeOf(const soap::UnitScope& s, const soap::ClassInfo& c) {
    // Types are described by namespace and XML name, not by address, because each unit has its own
    // descriptors and addresses would differ for equal classes. The list keeps the members' order,
    // so two classes with the same members in another order have different shapes.
    QStringList shape;
    const soap::ResolvedType* resolved = s.types().resolved(c);
    for (const soap::Member& m : resolved->members) {
        // Members of simple kinds have no type descriptor; both name parts are then empty and the
        // entry shows a bare # in their place.
        const soap::ResolvedType* type = m.info->type ? s.types().resolved(*m.info->type) : nullptr;
        shape << QStringLiteral("%1:%2:%3:%4#%5:%6")
                     .arg(m.name)
                     .arg(int(m.info->kind))
                     .arg(m.flags)
                     .arg(type ? type->ns : QString(), type ? type->xmlName : QString(), m.itemName);
    }
    return shape;
}

// The units of `scopes` that register each type class, by namespace and XML
// name; a class registered in more than one unit must have one shape in all.
std::map<QString, QStringList> unitsOfClasses(const std::vector<const soap::UnitScope*>& scopes) {
    // Both maps use namespace#name as the key. The shape met first is the reference for the later
    // units, so the order of scopes decides which unit a mismatch is reported in.
    std::map<QString, QStringList> units;
    std::map<QString, QStringList> shapes;
    for (const soap::UnitScope* s : scopes)
        for (const soap::ClassInfo* c : typeClasses(*s)) {
            const soap::ResolvedType* r = s->types().resolved(*c);
            const QString key = r->ns + u'#' + r->xmlName;
            const QStringList shape = shapeOf(*s, *c);
            // emplace leaves an existing entry alone, so the first shape is kept and it->second is
            // what the new one is compared with.
            const auto [it, added] = shapes.emplace(key, shape);
            if (!added) {
                EXPECT_EQ(shape, it->second) << key.toStdString() << " in " << s->unit().toStdString();
            }
            // A unit is listed once per key, so the length of the list is the number of different
            // units, which the callers rely on when they test for more than one.
            if (!units[key].contains(s->unit())) units[key] << s->unit();
        }
    return units;
}

TEST_F(FiscalRegistration, TypesSharedByNamespaceAndXmlNameHaveOneShape) {
    // Each comparison adds 1 or 0, so this counts the classes found in at least two of the three
    // units. The shapes themselves are compared inside unitsOfClasses().
    int shared = 0;
    for (const auto& [key, units] : unitsOfClasses(
             {&scope(QStringLiteral("WSNFe")), &scope(QStringLiteral("WSCTe")), &scope(QStringLiteral("WSMDFe"))}))
        shared += units.size() > 1;
    EXPECT_EQ(shared, 45);
}

// The load service's unit registered first, as the library does at load, then
// the five fiscal units: the fiscal units use 112 of the load service's type
// classes, each with the shape it has there.
TEST_F(FiscalRegistration, TheFiscalUnitsShareTheLoadServicesTypes) {
    // Separate registries, so that the load service's unit does not enter those the other tests of
    // the fixture use.
    soap::Registries registries;
    soap::NamespaceRoots withShipper = roots();
    withShipper.names[QStringLiteral("shipper")] = QStringLiteral("Embarcador");
    cargas::RegisterLoadServiceContracts(registries, withShipper);
    tmscontracts::RegistrarContratosFiscais(registries, withShipper);
    // The load service's scope stands first, which makes its shapes the reference for the fiscal
    // units.
    std::vector<const soap::UnitScope*> scopes{registries.find(QStringLiteral("LoadServiceContracts"))};
    for (const QString& unit : unitNames()) scopes.push_back(registries.find(unit));
    // find() may give null for a unit that is not registered; this stops the test before
    // unitsOfClasses() follows the pointers.
    for (const soap::UnitScope* s : scopes) ASSERT_NE(s, nullptr);
    int shared = 0;
    // Classes shared only among the fiscal units do not count: one of the units must be the load
    // service's.
    for (const auto& [key, units] : unitsOfClasses(scopes))
        shared += units.size() > 1 && units.contains(QStringLiteral("LoadServiceContracts"));
    EXPECT_EQ(shared, 112);
}

TEST_F(FiscalRegistration, TheLibraryRegistersEveryUnitOnce) {
    // Called twice on purpose: the form without arguments must put up with repetition, whereas
    // registering a single unit again in the same registries throws, as the last check shows.
    tmscontracts::RegistrarContratosFiscais();
    tmscontracts::RegistrarContratosFiscais();
    for (const QString& unit : unitNames()) {
        EXPECT_NE(soap::Registries::library().find(unit), nullptr) << unit.toStdString();
    }
    // The unit's own accessor and the library's registries must lead to the same scope object, not
    // to two equal ones.
    EXPECT_EQ(&WSNFe::WSNFeScope(), soap::Registries::library().find(QStringLiteral("WSNFe")));
    // Registering a unit a second time is refused.
    EXPECT_THROW(WSCTe::RegisterWSCTe(registries_, roots()), soap::RegistrationError);
}

// ---------------------------------------------------------------- round trips

// Writes a filled element of class `c`: every member once, with a value of its
// kind; objects two levels deep, nil below.
void fill(QXmlStreamWriter& xml, const soap::UnitScope& s, const soap::ClassInfo& c, int depth) {
    const soap::ResolvedType* resolved = s.types().resolved(c.declaring());
    // Gives the text for one simple value. The enumeration texts are needed only for the Enum
    // kind, where the last one is taken, so the list must not be empty there. Objects, arrays and
    // variants are dealt with by the caller.
    const auto value = [&](soap::Kind kind, const std::vector<QString>* texts) -> QString {
        switch (kind) {
        case soap::Kind::String: return QStringLiteral("tx");
        case soap::Kind::Int: return QStringLiteral("-7");
        // This is 2 to the power of 32, one more than 32 bits can hold, so a value narrowed on its
        // way would not come back the same.
        case soap::Kind::Long: return QStringLiteral("4294967296");
        case soap::Kind::Double: return QStringLiteral("1.5");
        case soap::Kind::Boolean: return QStringLiteral("true");
        case soap::Kind::Enum: return texts->back();
        case soap::Kind::Decimal: return QStringLiteral("12.50");
        // A leap day, valid only because 2024 is a leap year.
        case soap::Kind::DateTime: return QStringLiteral("2024-02-29T13:05:00");
        case soap::Kind::Bytes: return QStringLiteral("AQI=");
        default: return {};
        }
    };
    for (const soap::Member& m : resolved->members) {
        const soap::Kind kind = m.info->kind;
        if (kind == soap::Kind::Object) {
            // The root is at depth 0, its objects at 1 and theirs at 2, where further objects are
            // written as nil. Without this limit a class that reaches itself through its members
            // would never end.
            if (depth >= 2) {
                xml.writeEmptyElement(*m.ns, m.name);
                xml.writeAttribute(soap::xsiNamespace, QStringLiteral("nil"), QStringLiteral("true"));
                continue;
            }
            xml.writeStartElement(*m.ns, m.name);
            fill(xml, s, static_cast<const soap::ClassInfo&>(*m.info->type), depth + 1);
            xml.writeEndElement();
        } else if (kind == soap::Kind::Array) {
            const auto& array = static_cast<const soap::ArrayInfo&>(*m.info->type);
            xml.writeStartElement(*m.ns, m.name);
            // An array of objects gets one filled item, or none at depth 2, where only the empty
            // array element is written. Arrays of simple values get one item at every depth.
            if (array.itemKind == soap::Kind::Object) {
                if (depth < 2) {
                    xml.writeStartElement(*m.itemNs, m.itemName);
                    fill(xml, s, *m.itemClass, depth + 1);
                    xml.writeEndElement();
                }
            } else {
                xml.writeTextElement(*m.itemNs, m.itemName, value(array.itemKind, m.enumTexts));
            }
            xml.writeEndElement();
        } else {
            // A variant has no sample value here. ASSERT_NE returns from the function it stands
            // in, which is why fill() returns void; it leaves only this level, and the caller goes
            // on.
            ASSERT_NE(kind, soap::Kind::Variant);
            xml.writeTextElement(*m.ns, m.name, value(kind, m.enumTexts));
        }
    }
}

TEST_F(FiscalRoundTrips, EveryClassOfEveryUnitIsWrittenAsReadAndReadAsWritten) {
    int classes = 0;
    for (const char* unit : {"WSNFe", "WSCTe", "WSMDFe", "WS_MDE"}) {
        const soap::UnitScope& s = scope(QString::fromLatin1(unit));
        for (const soap::ClassInfo* c : typeClasses(s)) {
            // Adds the unit and class to each failure below, which would otherwise not tell which
            // of the 254 classes it concerns.
            SCOPED_TRACE(std::string(unit) + "::" + c->name);
            const soap::ResolvedType* r = s.types().resolved(*c);
            QByteArray filled;
            QXmlStreamWriter xml(&filled);
            xml.writeStartDocument();
            // Declared before the root element starts, so the prefix is bound there and the nil
            // attributes further down can use it.
            xml.writeNamespace(soap::xsiNamespace, QStringLiteral("xsi"));
            xml.writeStartElement(r->ns, r->xmlName);
            fill(xml, s, *c, 0);
            xml.writeEndElement();
            xml.writeEndDocument();

            const auto read = soap::Reader::element(s, filled, *c);
            // The reader must return exactly the class asked for; the descriptor's address is
            // compared.
            ASSERT_EQ(&read->typeInfo(), c);
            // The search below wants a prefix's colon before the member's name and a space, slash
            // or closing bracket after it. A longer name that merely begins with the member's name
            // therefore does not count as that member.
            const QByteArray written = soap::Writer::element(s, *read);
            // Everything read was given, so everything is written again.
            for (const soap::Member& m : r->members)
                EXPECT_TRUE(
                    QString::fromUtf8(written).contains(QRegularExpression(QStringLiteral(":%1[ />]").arg(m.name))))
                    << m.name.toStdString();
            // The second reading starts from the writer's own output, and writing it again must
            // give the same bytes. The hand-filled document is not compared byte for byte.
            const auto again = soap::Reader::element(s, written, *c);
            EXPECT_EQ(soap::Writer::element(s, *again), written);
            ++classes;
        }
    }
    // The terms are the type classes of the four units, in the order of the loop: 254 in all. The
    // first three equal the ownership sums in the registration test, such as 80 + 39 = 119 for
    // WSCTe, so a class added to a contract changes both places.
    EXPECT_EQ(classes, 87 + 119 + 47 + 1);
}

}  // namespace
}  // namespace fiscaltest
