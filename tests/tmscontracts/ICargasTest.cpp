// The load service's contract unit (port type ICargas): its registration
// against the totals of the contract, every class filled from its
// descriptors and round-tripped, destruction order, the wire forms that set
// one class apart from another, the installation-set texts, bad replies, and
// the library's registrations at load beside the fiscal-document units.
#include "host/InstallationSettings.h"
#include "tmscontracts/ContratosFiscais.h"
#include "tmscontracts/ICargasRegistration.h"
#include "tmscontracts/LoadServiceContracts.h"
#include "tmscontracts/WSNFe.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace cargas {
namespace {

// The shipper segment is set in each case, but shipperName only when a name is given. Without it,
// enumeration texts built from the name stay unavailable, which the settings test relies on.
soap::NamespaceRoots testRoots(const QString& shipperName = {}) {
    soap::NamespaceRoots roots{QStringLiteral("http://schemas.datacontract.org"), QStringLiteral("http://tempuri.org"),
                               QStringLiteral("http://schemas.microsoft.com")};
    roots.names[QStringLiteral("shipper")] = QStringLiteral("Embarcador");
    if (!shipperName.isEmpty()) roots.names[QStringLiteral("shipperName")] = shipperName;
    return roots;
}

class LoadService : public ::testing::Test {
public:
    void SetUp() override {
        // Read before the registration, so that TearDown() compares with the state ahead of
        // anything this test creates.
        liveAtStart_ = soap::Remotable::liveCount();
        RegisterLoadServiceContracts(registries_, testRoots());
        scope_ = registries_.find(QStringLiteral("LoadServiceContracts"));
        // A fatal failure in SetUp() keeps GoogleTest from running the test body, so the tests may
        // use scope_ without checking it.
        ASSERT_NE(scope_, nullptr);
    }
    void TearDown() override { EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_) << "objects left alive"; }

    const soap::UnitScope& scope() const { return *scope_; }
    QString ns(const char* shortForm) const { return scope_->ns(QString::fromUtf8(shortForm)); }
    QString prefix(const char* shortForm) const { return scope_->prefix(ns(shortForm)); }
    const soap::ResolvedType& resolved(const soap::TypeInfo& type) const {
        const soap::ResolvedType* r = scope_->types().resolved(type);
        // A type missing from the registry ends the test with its C++ name instead of handing on a
        // null pointer.
        if (!r) throw std::runtime_error(std::string("not registered: ") + type.name);
        return *r;
    }

    // Tells the two kinds of class apart by base: an element class points to its type class there,
    // a type class has none. The result follows the registry's own order.
    std::vector<const soap::ClassInfo*> classes(bool elementClasses) const {
        std::vector<const soap::ClassInfo*> result;
        for (const auto& t : scope_->types().all())
            if (t->info->category == soap::TypeCategory::Class) {
                const auto* c = static_cast<const soap::ClassInfo*>(t->info);
                if ((c->base != nullptr) == elementClasses) result.push_back(c);
            }
        return result;
    }

    // The request of operation `index` of ICargas.
    soap::Request request(std::size_t index, std::initializer_list<soap::Argument> args) const {
        // The span only refers to the caller's argument list. That list lives until the end of the
        // full expression containing the call, so the request has to be finished here and not keep
        // the span.
        return soap::Writer::request(*scope_, ICargas::staticInterfaceInfo(), index,
                                     std::span(args.begin(), args.size()));
    }
    static QString bodyOf(const soap::Request& r) {
        const QString text = QString::fromUtf8(r.body);
        const qsizetype begin = text.indexOf(QStringLiteral("<soap:Body>")) + 11;
        return text.mid(begin, text.indexOf(QStringLiteral("</soap:Body>")) - begin);
    }

    // A reply of operation `index` whose result element holds `content`.
    template <class T>
    T readReply(std::size_t index, const QString& content, const soap::Limits& limits = {}) const {
        // The response and result elements take their names from the operation: index 0 gives
        // GerarEncaixeRetiraResponse and GerarEncaixeRetiraResult.
        const QString op = QString::fromUtf8(ICargas::staticInterfaceInfo().operations[index].name);
        QString declarations;
        // Declares the contract namespaces under the scope's own prefixes, so a test can build its
        // content with prefix() and paste it in.
        for (const QString& n : scope_->namespaces())
            declarations += QStringLiteral(" xmlns:%1=\"%2\"").arg(scope_->prefix(n), n);
        // The service namespace is declared apart from the list. The two must not overlap, since a
        // prefix declared twice on one element is malformed XML.
        declarations += QStringLiteral(" xmlns:%1=\"%2\"").arg(scope_->prefix(ns("service")), ns("service"));
        // P: stands for the service prefix and is replaced after the content has been inserted.
        // The replacement therefore runs over the content too, which must not contain "P:" itself.
        const QString text = QStringLiteral(
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
                                 "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"%1><soap:Body><P:%2Response>"
                                 "<P:%2Result>%3</P:%2Result></P:%2Response></soap:Body></soap:Envelope>")
                                 .arg(declarations, op, content)
                                 .replace(QStringLiteral("P:"), scope_->prefix(ns("service")) + u':');
        return soap::Reader::reply<T>(*scope_, ICargas::staticInterfaceInfo(), index, text.toUtf8(), limits);
    }

    // Content of an object of class `c` with every property present, built
    // from the descriptors: objects filled down to `depth`, arrays with two items.
    QString filled(const soap::ClassInfo& c, int depth) const {
        QString out;
        // Goes through the resolved members rather than the raw descriptors, because these carry
        // the namespace and XML name that the installation's roots led to.
        for (const soap::Member& m : resolved(c).members) {
            const QString tag = scope_->prefix(*m.ns) + u':' + m.name;
            if (m.info->kind == soap::Kind::Array) {
                // The item tag comes from the member, not from the array type, as a property may
                // name its items in its own way; Pedido6, for one, calls the items of CTe
                // Documento.
                const QString itemTag = scope_->prefix(*m.itemNs) + u':' + m.itemName;
                const auto& array = static_cast<const soap::ArrayInfo&>(*m.info->type);
                QString items;
                // Two items are the least that shows order, and
                // EveryClassFreesEverythingItOwnsAndItselfLast counts on exactly two for an array
                // of objects.
                for (int i = 0; i < 2; ++i) {
                    if (array.itemKind == soap::Kind::Object)
                        items += QStringLiteral("<%1>%2</%1>")
                                     .arg(itemTag, depth > 0 ? filled(*m.itemClass, depth - 1) : QString());
                    else items += QStringLiteral("<%1>%2</%1>").arg(itemTag, valueText(array.itemKind, m, i));
                }
                out += QStringLiteral("<%1>%2</%1>").arg(tag, items);
            } else if (m.info->kind == soap::Kind::Object) {
                // The depth ends the recursion for classes that contain themselves, such as
                // Fronteira2. With depth 1 the child objects get their members and the
                // grandchildren are empty elements; with depth 0 the children themselves are
                // empty.
                out += QStringLiteral("<%1>%2</%1>")
                           .arg(tag, depth > 0 ? filled(static_cast<const soap::ClassInfo&>(*m.info->type), depth - 1)
                                               : QString());
            } else if (m.info->kind == soap::Kind::Variant) {
                // A variant has no type of its own in the contract, so the element has to state
                // one.
                out += QStringLiteral("<%1 xsi:type=\"xs:string\">v</%1>").arg(tag);
            } else {
                out += QStringLiteral("<%1>%2</%1>").arg(tag, valueText(m.info->kind, m, 1));
            }
        }
        return out;
    }
    // Gives a valid text for each simple kind, picked to expose losses: a letter outside ASCII, an
    // integer beyond 32 bits, a decimal with more digits than a double keeps, and a leap day with
    // a zone offset. The index i makes the two items of a text or int array differ, as with -7 and
    // -8.
    static QString valueText(soap::Kind kind, const soap::Member& m, int i) {
        switch (kind) {
        case soap::Kind::String: return QStringLiteral("t%1 ç").arg(i);
        case soap::Kind::Int: return QString::number(-7 - i);
        case soap::Kind::Long: return QStringLiteral("9000000000");
        case soap::Kind::Double: return QStringLiteral("1.5");
        case soap::Kind::Boolean: return QStringLiteral("true");
        case soap::Kind::Decimal: return QStringLiteral("123456789012345678901234567890.5");
        case soap::Kind::DateTime: return QStringLiteral("2024-02-29T13:05:00-03:00");
        // Searching from the end skips values whose text is not available. With testRoots() and no
        // shipper name, the values formed from that name are such values.
        case soap::Kind::Enum: {
            // The last value this installation can write.
            for (auto t = m.enumTexts->rbegin(); t != m.enumTexts->rend(); ++t)
                if (!t->isEmpty()) return *t;
            return {};
        }
        case soap::Kind::Bytes: return QStringLiteral("AAH/");
        default: return {};
        }
    }
    // Makes a standalone document whose root is the class's own XML name, for Reader::element().
    // An element class resolves to the same name and namespace as its type class, so one text
    // serves both.
    QByteArray document(const soap::ClassInfo& c, const QString& content) const {
        const soap::ResolvedType& r = resolved(c);
        QString declarations;
        for (const QString& n : scope_->namespaces())
            declarations += QStringLiteral(" xmlns:%1=\"%2\"").arg(scope_->prefix(n), n);
        return QStringLiteral(
                   "<?xml version=\"1.0\"?><%1:%2 xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                   "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"%3>%4</%1:%2>")
            .arg(scope_->prefix(r.ns), r.xmlName, declarations, content)
            .toUtf8();
    }

    soap::Registries registries_;
    // Points to the scope found in registries_, so it is usable only after SetUp() and as long as
    // the fixture lives.
    const soap::UnitScope* scope_ = nullptr;
    long liveAtStart_ = 0;
};

using LoadServiceRegistration = LoadService;
using LoadServiceMessages = LoadService;
using LoadServiceOwnership = LoadService;
using LoadServiceReplies = LoadService;

// The call's first argument (the interface or class) and its other fields.
QStringList fieldsOf(const QString& call) {
    const qsizetype open = call.indexOf(u'(');
    return call.mid(open + 1, call.size() - open - 2).split(QStringLiteral(", "));
}

TEST_F(LoadServiceRegistration, TotalsOfTheContract) {
    // The first loop counts the recorded calls, the second the resolved types and the third the
    // descriptors, so a slip in one view shows up as a disagreement with the others.
    int classCalls = 0, elementsWithExternalName = 0, infos = 0, itemNames = 0, methods = 0, params = 0,
        paramItemNames = 0, results = 0;
    for (const QString& call : scope().calls()) {
        const QStringList f = fieldsOf(call);
        if (call.startsWith(u"RegisterXSClass(")) {
            ++classCalls;
        } else if (call.startsWith(u"RegisterXSInfo(")) {
            ++infos;
        } else if (call.startsWith(u"RegisterExternalPropName(")) {
            ++itemNames;
        } else if (call.startsWith(u"RegisterMethodInfo(")) {
            ++methods;
        } else if (call.startsWith(u"RegisterParamInfo(")) {
            ++params;
            // An operation's result is recorded as one more parameter, named after the operation
            // with Result added. Asking for exactly that name keeps out a parameter that merely
            // ends in Result.
            if (f[2].endsWith(QStringLiteral("Result")) && f[2] == f[1] + QStringLiteral("Result")) ++results;
            if (call.contains(QStringLiteral("ArrayItemName"))) ++paramItemNames;
        }
    }
    for (const soap::ClassInfo* c : classes(true))
        if (resolved(*c).xmlName != QString::fromUtf8(c->name)) ++elementsWithExternalName;
    // 468 is 234 type classes plus 234 element classes, the two numbers checked next.
    EXPECT_EQ(classCalls, 468);
    EXPECT_EQ(classes(false).size(), 234u);
    EXPECT_EQ(classes(true).size(), 234u);
    EXPECT_EQ(elementsWithExternalName, 19);
    // The 89 are the array types and the 91 the enumerations, which are counted again by namespace
    // below. With the 468 class calls this makes the 648 on the next line.
    EXPECT_EQ(infos, 89 + 91);
    EXPECT_EQ(classCalls + infos, 648);
    EXPECT_EQ(itemNames, 117);
    EXPECT_EQ(methods, 101);
    EXPECT_EQ(params, 187);
    // Equal to the number of methods, so 187 - 101 = 86 entries describe parameters that are sent.
    EXPECT_EQ(results, 101);
    EXPECT_EQ(paramItemNames, 7);

    int arrays = 0, arraysWithExternalName = 0, values = 0, properties = 0, required = 0, requiredClasses = 0,
        withoutDestructor = 0, envelopes = 0, pages = 0;
    std::map<QString, int> enumsByNs;
    for (const auto& t : scope().types().all()) {
        if (t->info->category == soap::TypeCategory::Array) {
            ++arrays;
            if (t->xmlName != QString::fromUtf8(t->info->name)) ++arraysWithExternalName;
        } else if (t->info->category == soap::TypeCategory::Enumeration) {
            values += int(t->enumTexts.size());
            ++enumsByNs[t->ns];
        }
    }
    for (const soap::ClassInfo* c : classes(false)) {
        // A class owns something when a property holds a heap object: a decimal, a date, an object
        // or an array of objects. Strings, numbers, enumerations and arrays of plain values do not
        // count.
        bool owns = false;
        int requiredHere = 0;
        for (std::size_t i = 0; i < c->propertyCount; ++i) {
            const soap::PropertyInfo& p = c->properties[i];
            ++properties;
            // Required is the absence of the optional flag, not a flag of its own.
            if (!(p.flags & soap::flagOptional)) ++requiredHere;
            if (p.kind == soap::Kind::Decimal || p.kind == soap::Kind::DateTime || p.kind == soap::Kind::Object ||
                (p.kind == soap::Kind::Array &&
                 static_cast<const soap::ArrayInfo*>(p.type)->itemKind == soap::Kind::Object))
                owns = true;
        }
        required += requiredHere;
        if (requiredHere) ++requiredClasses;
        if (!owns) ++withoutDestructor;
        const QString name = QString::fromUtf8(c->name);
        if (name.startsWith(u"RetornoOf")) ++envelopes;
        if (name.startsWith(u"PaginacaoOf")) ++pages;
    }
    EXPECT_EQ(arrays, 89);
    EXPECT_EQ(arraysWithExternalName, 13);
    // Checked before the lookups below, because operator[] on the map adds a missing namespace and
    // would raise the size.
    EXPECT_EQ(enumsByNs.size(), 3u);
    EXPECT_EQ(enumsByNs[ns("Dominio.ObjetosDeValor.Enumerador")], 1);
    EXPECT_EQ(enumsByNs[ns("Dominio.Enumeradores")], 20);
    // 1 + 20 + 70 gives the 91 enumerations that the count of the registration calls contains.
    EXPECT_EQ(enumsByNs[ns("Dominio.ObjetosDeValor.Embarcador.Enumeradores")], 70);
    EXPECT_EQ(values, 676);
    EXPECT_EQ(properties, 2203);
    EXPECT_EQ(required, 56);
    EXPECT_EQ(requiredClasses, 10);
    EXPECT_EQ(withoutDestructor, 87);
    EXPECT_EQ(envelopes, 29);
    EXPECT_EQ(pages, 9);
}

TEST_F(LoadServiceRegistration, OrderOfTheCallsAndOncePerLoad) {
    // The first calls have fixed places: the interface, its SOAP action, its invoke options, and
    // only then the methods.
    const QStringList& calls = scope().calls();
    EXPECT_EQ(calls[0], QStringLiteral("RegisterInterface(ICargas, http://tempuri.org/, utf-8, , )"));
    EXPECT_EQ(calls[1],
              QStringLiteral("RegisterDefaultSOAPAction(ICargas, http://tempuri.org/ICargas/%operationName%)"));
    EXPECT_EQ(calls[2], QStringLiteral("RegisterInvokeOptions(ICargas, ioDocument)"));
    EXPECT_EQ(calls[3], QStringLiteral("RegisterMethodInfo(ICargas, GerarEncaixeRetira, , "
                                       "ReturnName=\"GerarEncaixeRetiraResult\", optional|nillable)"));
    // Every type class before its element class; item names right after their class.
    QSet<QString> registered;
    // Remembers the class whose item names may follow. Another kind of call clears it, so an item
    // name that comes later meets an empty name and fails; several item names in a row are fine.
    QString lastClass;
    for (const QString& call : calls) {
        const QStringList f = fieldsOf(call);
        if (call.startsWith(u"RegisterXSClass(")) {
            lastClass = f[0];
            registered.insert(f[0]);
        } else if (call.startsWith(u"RegisterExternalPropName(")) {
            EXPECT_EQ(f[0], lastClass) << call.toStdString();
        } else if (!lastClass.isEmpty()) {
            lastClass.clear();
        }
    }
    std::map<std::string, qsizetype> position;
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (calls[i].startsWith(u"RegisterXSClass(")) position[fieldsOf(calls[i])[0].toStdString()] = i;
    // The map has one entry per distinct class name, so 468 entries also show that no class was
    // registered twice.
    ASSERT_EQ(position.size(), 468u);
    // An element class refers to its type class through base, so the type class has to be
    // registered ahead of it.
    for (const soap::ClassInfo* element : classes(true))
        EXPECT_LT(position.at(element->base->name), position.at(element->name)) << element->name;
    // At load the library registers once; a second call changes nothing.
    tmscontracts::RegistrarContratosCargas();
    // A copy is taken, so the comparison below would notice calls appended by the second run.
    const QStringList first = LoadServiceContractsScope().calls();
    tmscontracts::RegistrarContratosCargas();
    EXPECT_EQ(LoadServiceContractsScope().calls(), first);
    // The library's scope is filled from the settings and this fixture's from testRoots(), so the
    // texts may differ while the number of calls must not.
    EXPECT_EQ(first.size(), calls.size());
    // Registering directly into registries that hold the unit already is an error; only the
    // function used at load may be called repeatedly.
    EXPECT_THROW(RegisterLoadServiceContracts(registries_, testRoots()), soap::RegistrationError);
}

TEST_F(LoadServiceRegistration, OperationEntriesAndParameters) {
    const QStringList& calls = scope().calls();
    // Collects the entries of one operation in call order. The comma after the name in the search
    // text keeps out operations whose names merely begin alike. The interface and operation are
    // dropped, so an entry reads name, type, options and flags, as in
    // "codigoIntegracao|||nillable".
    const auto entriesOf = [&](const QString& op) {
        QStringList result;
        for (const QString& c : calls)
            if (c.startsWith(QStringLiteral("RegisterParamInfo(ICargas, %1, ").arg(op)))
                result << fieldsOf(c).mid(2).join(u'|');
        return result;
    };
    const QString dc = ns("Dominio.Enumeradores");
    const QString vud = ns("VUD.WebService");
    EXPECT_EQ(entriesOf(QStringLiteral("CriarFaixaTemperatura")),
              QStringList({QStringLiteral("codigoIntegracao|||nillable"), QStringLiteral("descricao|||nillable"),
                           QStringLiteral("CriarFaixaTemperaturaResult||Namespace=\"%1\"|nillable").arg(vud)}));
    // Looks only at the third and fourth entries, the two ends of the temperature range.
    EXPECT_EQ(entriesOf(QStringLiteral("AtualizarFaixaTemperatura")).mid(2, 2),
              QStringList({QStringLiteral("faixaInicial|||nillable"), QStringLiteral("faixaFinal|||nillable")}));
    const QStringList averbar = entriesOf(QStringLiteral("AverbarCarga"));
    EXPECT_TRUE(averbar.contains(QStringLiteral("forma||Namespace=\"%1\"|none").arg(dc)))
        << averbar.join(u'\n').toStdString();
    // Not every parameter gets an entry: this one has nothing to declare beyond its signature, so
    // it must not appear.
    EXPECT_FALSE(averbar.join(u' ').contains(QStringLiteral("novoValorMercadoria")));
    // An array from another namespace records two things: that namespace and the name of its
    // items, here int.
    EXPECT_EQ(entriesOf(QStringLiteral("AgruparCargas")).first(),
              QStringLiteral("ProtocoloCargas||Namespace=\"%1\" ArrayItemName=\"int\"|nillable").arg(ns("arrays")));

    // SOAP action and reply name.
    Carregamento4 carregamento;
    // Index 0 is GerarEncaixeRetira, the operation whose RegisterMethodInfo call comes first. An
    // empty object is enough, as only the action is looked at.
    const soap::Request gerar = request(0, {soap::argument(&carregamento)});
    EXPECT_EQ(gerar.soapAction, QStringLiteral("http://tempuri.org/ICargas/GerarEncaixeRetira"));
    const auto reply = readReply<std::unique_ptr<RetornoOfArrayOfProtocolosVQbIXuKl2>>(
        0, QStringLiteral("<%1:Status>true</%1:Status>").arg(prefix("VUD.WebService")));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->Status());
    // The four operations without parameters send their element empty.
    for (const char* op : {"BuscarCargasPorTransportador", "BuscarCargasAgrupadasAguardandoIntegracao",
                           "BuscarCargasCanceladasPorTransportador", "BuscarCargaPedidoDestinado"}) {
        // The loop has no upper bound, so the names listed above must exist among the operations.
        std::size_t index = 0;
        while (QByteArray(ICargas::staticInterfaceInfo().operations[index].name) != op) ++index;
        EXPECT_EQ(bodyOf(request(index, {})), QStringLiteral("<%1:%2/>").arg(prefix("service"), QString::fromUtf8(op)));
    }
}

TEST_F(LoadServiceMessages, EveryClassFilledFromItsDescriptorsRoundTripsAndItsElementClassWritesAlike) {
    // Leads from a type class back to its element class; the descriptors themselves only point the
    // other way.
    std::map<const soap::ClassInfo*, const soap::ClassInfo*> elementOf;
    for (const soap::ClassInfo* e : classes(true)) elementOf[e->base] = e;
    for (const soap::ClassInfo* c : classes(false)) {
        SCOPED_TRACE(c->name);
        // Depth 1 also fills the direct children, so nested members are read and written as well,
        // without the text growing through classes that contain each other.
        const QByteArray source = document(*c, filled(*c, 1));
        std::unique_ptr<soap::Remotable> first;
        // Asserted because the pointer is dereferenced on the next line; on failure the source
        // document is printed.
        ASSERT_NO_THROW(first = soap::Reader::element(scope(), source, *c)) << source.toStdString();
        const QByteArray written = soap::Writer::element(scope(), *first);
        // Every property of the class is written.
        for (const soap::Member& m : resolved(*c).members)
            EXPECT_TRUE(written.contains((u'<' + scope().prefix(*m.ns) + u':' + m.name).toUtf8()))
                << m.name.toStdString();
        const auto second = soap::Reader::element(scope(), written, *c);
        // The source is not compared with the first output, as the same content may be spelt in
        // more than one way. Instead the writer's own output is read and written again and must
        // come out byte for byte the same.
        EXPECT_EQ(soap::Writer::element(scope(), *second), written);
        // The element class reads and writes the same bytes.
        const soap::ClassInfo* element = elementOf.at(c);
        const auto asElement = soap::Reader::element(scope(), written, *element);
        // Compares addresses, since each class has one descriptor. It shows that the reader built
        // the element class asked for and not its type class.
        EXPECT_EQ(&asElement->typeInfo(), element);
        EXPECT_EQ(soap::Writer::element(scope(), *asElement), written);
    }
}

// Records the objects that end their destruction, in order.
struct DestroyLog {
    std::vector<const void*> freed;
    DestroyLog() {
        // The probe takes a plain function and a context pointer, hence the lambda without
        // captures and this as the context. That ties the log to its address: it must not be moved
        // while the probe is set.
        soap::Remotable::setDestroyProbe(
            [](const soap::Remotable* o, void* self) { static_cast<DestroyLog*>(self)->freed.push_back(o); }, this);
    }
    // Clears the probe, so later destructions do not write into a log that is gone. As there is a
    // single probe, only one log may be active at a time.
    ~DestroyLog() { soap::Remotable::setDestroyProbe(nullptr, nullptr); }
};

TEST_F(LoadServiceOwnership, EveryClassFreesEverythingItOwnsAndItselfLast) {
    for (const soap::ClassInfo* c : classes(false)) {
        SCOPED_TRACE(c->name);
        // Objects and array items present but empty: each is freed as a leaf.
        auto object = soap::Reader::element(scope(), document(*c, filled(*c, 0)), *c);
        // The number of objects expected below the root. A class with one date, one object and one
        // array of objects owns 1 + 1 + 2 = 4.
        std::size_t owned = 0;
        for (std::size_t i = 0; i < c->propertyCount; ++i) {
            const soap::PropertyInfo& p = c->properties[i];
            if (p.kind == soap::Kind::Array)
                owned += static_cast<const soap::ArrayInfo&>(*p.type).itemKind == soap::Kind::Object ? 2 : 0;
            else if (p.kind == soap::Kind::Decimal || p.kind == soap::Kind::DateTime || p.kind == soap::Kind::Object)
                ++owned;
        }
        // Dates and decimals are counted along with the class objects. The additional 1 is the
        // object that was read.
        EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_ + long(owned) + 1);
        const void* self = object.get();
        // Set up only now, so the temporaries of reading are not recorded.
        DestroyLog log;
        object.reset();
        // Fatal, because back() on the next line needs at least one entry. The equal count also
        // shows that nothing was freed twice.
        ASSERT_EQ(log.freed.size(), owned + 1);
        EXPECT_EQ(log.freed.back(), self);
    }
}

// Sets a fresh object into a property and notes it in the expected order.
template <class T>
std::unique_ptr<T> noted(std::vector<const void*>& order) {
    // The address stays the same when the unique_ptr is moved into a property or an array, so it
    // can be compared later. It is never dereferenced, only compared.
    auto object = std::make_unique<T>();
    order.push_back(object.get());
    return object;
}
std::unique_ptr<soap::Decimal> notedDecimal(std::vector<const void*>& order) {
    auto object = std::make_unique<soap::Decimal>(QStringLiteral("1"));
    order.push_back(object.get());
    return object;
}
std::unique_ptr<soap::DateTime> notedDate(std::vector<const void*>& order) {
    auto object = std::make_unique<soap::DateTime>(QStringLiteral("2024-01-01T00:00:00"));
    order.push_back(object.get());
    return object;
}
// Notes the items front to back, which is the order in which the arrays are expected to free them.
template <class T>
std::vector<std::unique_ptr<T>> notedItems(std::vector<const void*>& order, int count = 2) {
    std::vector<std::unique_ptr<T>> items;
    for (int i = 0; i < count; ++i) items.push_back(noted<T>(order));
    return items;
}

TEST_F(LoadServiceOwnership, NamedDestructionOrders) {
    std::vector<const void*> expected;
    {
        // Arrays' items first, in property order; then the objects in property order.
        auto vehicle = std::make_unique<Veiculo4>();
        auto anexos = notedItems<Anexo2>(expected);
        auto equipamentos = notedItems<Equipamento2>(expected);
        auto motoristas = notedItems<Motorista6>(expected);
        // A trailer frees its own trailers before it is freed itself.
        ArrayOfVeiculo2 reboques;
        // Not made with noted(), because its address has to enter the list after that of the
        // trailer it contains.
        auto trailer = std::make_unique<Veiculo4>();
        trailer->SetReboques(notedItems<Veiculo4>(expected, 1));
        expected.push_back(trailer.get());
        reboques.push_back(std::move(trailer));
        vehicle->SetReboques(std::move(reboques));
        vehicle->SetMotoristas(std::move(motoristas));
        vehicle->SetEquipamentos(std::move(equipamentos));
        vehicle->SetAnexos(std::move(anexos));
        // Set in reverse to show the order is the declaration's, not the setting's.
        std::vector<const void*> objects;
        // These eleven are noted in the order of the declaration but kept in a list of their own,
        // since the items of all arrays come before them.
        auto capacidade = notedDecimal(objects);
        auto centro = noted<CentroResultado3>(objects);
        auto grupo = noted<GrupoPessoa2>(objects);
        auto modelo = noted<Modelo2>(objects);
        auto modeloVeicular = noted<ModeloVeicular2>(objects);
        auto proprietario = noted<Proprietario2>(objects);
        auto segmento = noted<SegmentoVeiculo2>(objects);
        auto tecnologia = noted<TecnologiaRastreador2>(objects);
        auto comunicacao = noted<TipoComunicacaoRastreador2>(objects);
        auto transportador = noted<Empresa3>(objects);
        auto valorContainer = notedDecimal(objects);
        vehicle->SetValorContainerAverbacao(std::move(valorContainer));
        vehicle->SetTransportador(std::move(transportador));
        vehicle->SetTipoComunicacaoRastreador(std::move(comunicacao));
        vehicle->SetTecnologiaRastreador(std::move(tecnologia));
        vehicle->SetSegmentoVeiculo(std::move(segmento));
        vehicle->SetProprietario(std::move(proprietario));
        vehicle->SetModeloVeicular(std::move(modeloVeicular));
        vehicle->SetModelo(std::move(modelo));
        vehicle->SetGrupoPessoaSegmento(std::move(grupo));
        vehicle->SetCentroResultado(std::move(centro));
        vehicle->SetCapacidadeMaximaTanque(std::move(capacidade));
        // The full list is 8 array entries, with the inner trailer among them, then the 11 objects
        // and the vehicle itself: 20 addresses.
        expected.insert(expected.end(), objects.begin(), objects.end());
        expected.push_back(vehicle.get());
        DestroyLog log;
        vehicle.reset();
        // The comparison covers length and order at once, so an object that is forgotten, freed
        // twice or freed early fails.
        EXPECT_EQ(log.freed, expected);
    }
    // The addresses belong to freed objects and the allocator may hand them out again, so the list
    // starts afresh for the next case.
    expected.clear();
    {
        auto cancel = std::make_unique<EnvioCancelamentoCarga2>();
        auto averbacoes = notedItems<EnvioCancelamentoAverbacaoCTe2>(expected);
        auto ctes = notedItems<EnvioCancelamentoCTe2>(expected);
        // Within the objects a date ranks like any other property and takes its declared place,
        // here ahead of the two justifications.
        auto data = notedDate(expected);
        auto justificativa = noted<Justificativa2>(expected);
        auto justificativaCancelamento = noted<JustificativaCancelamento2>(expected);
        cancel->SetJustificativaCancelamento(std::move(justificativaCancelamento));
        cancel->SetJustificativa(std::move(justificativa));
        cancel->SetDataCancelamento(std::move(data));
        cancel->SetCTes(std::move(ctes));
        cancel->SetAverbacaoCTes(std::move(averbacoes));
        expected.push_back(cancel.get());
        DestroyLog log;
        cancel.reset();
        EXPECT_EQ(log.freed, expected);
    }
    // A border crossing owns the crossing on the other side, which owns its own.
    auto border = std::make_unique<Fronteira2>();
    auto other = std::make_unique<Fronteira2>();
    other->SetFronteiraOutroLado(std::make_unique<Fronteira2>());
    border->SetFronteiraOutroLado(std::move(other));
    // The three crossings of the chain are alive. Resetting the outermost has to free the other
    // two through it, which the count after the reset shows.
    EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_ + 3);
    border.reset();
    EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_);
}

TEST_F(LoadServiceOwnership, DestructionOrderOfAnInvoiceAndALoading) {
    // Read with every property present, objects and items empty; each child is then freed as a leaf.
    const auto check = [&]<class T>(const T*, const auto& children) {
        // T is deduced from a typed null pointer that is never read, so the callers below pass
        // only a type and a function listing its children.
        SCOPED_TRACE(T::staticTypeInfo().name);
        auto object = soap::Reader::element(scope(), document(T::staticTypeInfo(), filled(T::staticTypeInfo(), 0)),
                                            T::staticTypeInfo());
        std::vector<const void*> order;
        // The children are noted while the object is still alive, as the accessors cannot be used
        // after the reset. Each pointer is set because filled() writes every property.
        children(static_cast<const T&>(*object), order);
        order.push_back(object.get());
        DestroyLog log;
        object.reset();
        EXPECT_EQ(log.freed, order);
    };
    check(static_cast<const NotaFiscal5*>(nullptr), [](const NotaFiscal5& o, std::vector<const void*>& order) {
        // The three arrays of objects come first, item by item and in property order; the
        // decimals, dates and objects follow in one sequence, not grouped by kind.
        for (const auto& item : o.Containeres()) order.push_back(item.get());
        for (const auto& item : o.Produtos()) order.push_back(item.get());
        for (const auto& item : o.Volumes()) order.push_back(item.get());
        order.push_back(o.AliquotaICMS());
        order.push_back(o.BaseCalculoICMS());
        order.push_back(o.BaseCalculoST());
        order.push_back(o.Canhoto());
        order.push_back(o.Contabilizacao());
        order.push_back(o.Cubagem());
        order.push_back(o.Destinatario());
        order.push_back(o.Emitente());
        order.push_back(o.Expedidor());
        order.push_back(o.KMRota());
        order.push_back(o.MetroCubico());
        order.push_back(o.PesoAferido());
        order.push_back(o.PesoBruto());
        order.push_back(o.PesoLiquido());
        order.push_back(o.QuantidadePallets());
        order.push_back(o.Recebedor());
        order.push_back(o.TipoCarga());
        order.push_back(o.Tomador());
        order.push_back(o.Transportador());
        order.push_back(o.Valor());
        order.push_back(o.ValorCOFINS());
        order.push_back(o.ValorComponenteAdValorem());
        order.push_back(o.ValorComponenteAdicionalEntrega());
        order.push_back(o.ValorComponenteDescarga());
        order.push_back(o.ValorComponenteFreteCrossDocking());
        order.push_back(o.ValorComponentePedagio());
        order.push_back(o.ValorDesconto());
        order.push_back(o.ValorFrete());
        order.push_back(o.ValorFreteLiquido());
        order.push_back(o.ValorICMS());
        order.push_back(o.ValorIPI());
        order.push_back(o.ValorImpostoImportacao());
        order.push_back(o.ValorOutros());
        order.push_back(o.ValorPIS());
        order.push_back(o.ValorST());
        order.push_back(o.ValorSeguro());
        order.push_back(o.ValorTotalProdutos());
        order.push_back(o.Veiculo());
        order.push_back(o.VolumesTotal());
    });
    check(static_cast<const Carregamento4*>(nullptr), [](const Carregamento4& o, std::vector<const void*>& order) {
        // Pedidos is the one array of objects here; the remaining entries are single objects in
        // the order of their properties.
        for (const auto& item : o.Pedidos()) order.push_back(item.get());
        order.push_back(o.Filial());
        order.push_back(o.ModeloVeicular());
        order.push_back(o.Motorista());
        order.push_back(o.TipoCarga());
        order.push_back(o.TipoOperacao());
        order.push_back(o.Transportador());
        order.push_back(o.Veiculo());
    });
}

TEST_F(LoadServiceOwnership, SettersHandBackWhatTheyReplaceAndRefuseTheObjectItself) {
    Proprietario2 owner;
    // Nothing was held before, so the setter returns null; the second call returns the object of
    // the first.
    EXPECT_EQ(owner.SetFornecedorValePedagio(std::make_unique<Pessoa2>()), nullptr);
    auto replaced = owner.SetFornecedorValePedagio(std::make_unique<Pessoa2>());
    EXPECT_NE(replaced, nullptr);  // the caller holds the replaced object: nothing leaks, nothing is freed twice
    auto self = std::make_unique<Fronteira2>();
    Fronteira2* raw = self.get();
    // For the length of the call two unique_ptrs hold the same object. The refusing setter
    // therefore has to let go of its argument without deleting it, since self still owns the
    // object and the next line reads it.
    EXPECT_THROW(raw->SetFronteiraOutroLado(std::unique_ptr<Fronteira2>(raw)), soap::ValueError);
    EXPECT_EQ(raw->FronteiraOutroLado(), nullptr);
    // A page of ints holds plain values.
    PaginacaoOfint2 page;
    page.SetItens({1, 2, 3});
    EXPECT_EQ(page.Itens().size(), 3u);
}

TEST_F(LoadServiceMessages, GivenFlagsAndRequiredProperties) {
    // What the object's element holds, between its start and end tags.
    const auto members = [&](const soap::Remotable& o) {
        const QString text = QString::fromUtf8(soap::Writer::element(scope(), o));
        // Finds the end of the root's start tag: past the XML declaration, to the next "<" and
        // from there to the next ">". This works as long as no attribute of the root contains ">".
        const qsizetype end = text.indexOf(u'>', text.indexOf(u'<', text.indexOf(QStringLiteral("?>"))));
        // A root closed in its start tag has no content, and there is no end tag to cut at.
        if (text[end - 1] == u'/') return QString();
        return text.mid(end + 1, text.lastIndexOf(QStringLiteral("</")) - end - 1);
    };
    Certificado2 certificate;
    // Optional properties that were never set leave no trace, so the element is empty.
    EXPECT_EQ(members(certificate), QString());
    // Sets the value a boolean has by default. It is written all the same, because the setter
    // marks the property as given and the writer goes by that mark.
    certificate.SetCertificadoAtivo(false);
    const QString p = prefix("Dominio.ObjetosDeValor.Embarcador.Pessoas");
    EXPECT_EQ(members(certificate), QStringLiteral("<%1:CertificadoAtivo>false</%1:CertificadoAtivo>").arg(p));

    Booking2 booking;
    const QString c = prefix("Dominio.ObjetosDeValor.WebService.Carga");
    // Nothing was set, yet the required properties are written: three texts as empty elements, two
    // numbers as 0 and three without a value as nil.
    EXPECT_EQ(members(booking),
              QStringLiteral("<%1:ProtocolReferenceIntegration></%1:ProtocolReferenceIntegration>"
                             "<%1:ClientReference></%1:ClientReference><%1:Reference></%1:Reference>"
                             "<%1:ModeOfTransport>0</%1:ModeOfTransport><%1:TypeOfTransport>0</%1:TypeOfTransport>"
                             "<%1:Status xsi:nil=\"true\"/><%1:Portage xsi:nil=\"true\"/>"
                             "<%1:Container xsi:nil=\"true\"/>")
                  .arg(c));
    // A required date holding no object is written nil, and read back as none.
    BookingContainerDetails2 details;
    // Reads the nil back and writes it again; equal bytes show that nil did not turn into a date
    // on the way.
    const QByteArray written = soap::Writer::element(scope(), details);
    EXPECT_TRUE(written.contains(QStringLiteral("<%1:EmptyGate xsi:nil=\"true\"/>").arg(c).toUtf8()));
    const auto back = soap::Reader::element(scope(), written, BookingContainerDetails2::staticTypeInfo());
    EXPECT_EQ(soap::Writer::element(scope(), *back), written);
}

TEST_F(LoadServiceMessages, NamesAndNamespacesThatSetTypesApart) {
    const soap::RemotableTypeRegistry& types = scope().types();
    EXPECT_EQ(
        resolved(Pedido5::staticTypeInfo()).ns,
        QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Rest.Embarcador"));
    QSet<QString> pedidoNs;
    // Four C++ classes carry the same XML name, and only the namespace tells them apart. Hence the
    // lookup by both must lead back to the very descriptor, and the set must hold four namespaces.
    for (const soap::TypeInfo* t : {&Pedido5::staticTypeInfo(), &Pedido6::staticTypeInfo(), &Pedido7::staticTypeInfo(),
                                    &Pedido8::staticTypeInfo()}) {
        EXPECT_EQ(resolved(*t).xmlName, QStringLiteral("Pedido"));
        EXPECT_EQ(types.find(resolved(*t).ns, QStringLiteral("Pedido")), t);
        pedidoNs.insert(resolved(*t).ns);
    }
    EXPECT_EQ(pedidoNs.size(), 4);
    // The digit in the C++ names serves only to keep them distinct in one C++ namespace; on the
    // wire both arrays have the same name and differ by namespace.
    EXPECT_EQ(resolved(ArrayOfPedido2TypeInfo()).xmlName, QStringLiteral("ArrayOfPedido"));
    EXPECT_EQ(resolved(ArrayOfPedido4TypeInfo()).xmlName, QStringLiteral("ArrayOfPedido"));
    EXPECT_EQ(resolved(ArrayOfPedido2TypeInfo()).ns, resolved(Pedido5::staticTypeInfo()).ns);
    EXPECT_EQ(
        types.find(ns("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), QStringLiteral("ArrayOfPedido")),
        &ArrayOfPedido4TypeInfo());
    EXPECT_EQ(types.find(ns("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), QStringLiteral("Produto")),
              &Produto4::staticTypeInfo());
    EXPECT_EQ(resolved(Produto2::staticTypeInfo()).xmlName, QStringLiteral("Produto"));
    EXPECT_EQ(resolved(Veiculo2::staticTypeInfo()).xmlName, QStringLiteral("Veiculo"));
    EXPECT_EQ(resolved(UnidadeMedida2TypeInfo()).xmlName, QStringLiteral("UnidadeMedida"));
    EXPECT_EQ(resolved(UnidadeMedida2TypeInfo()).ns, ns("Dominio.Enumeradores"));
    // Ordinals are fixed here because the texts are looked up by them: a value inserted in the
    // middle would shift every later text.
    EXPECT_EQ(int(TipoCTE::Todos), 0);
    EXPECT_EQ(int(TipoCTE::Substituto), 4);
    // The text on the wire may differ from the C++ name, as here, where the enumerator is spelt
    // Poupanca.
    EXPECT_EQ(resolved(TipoContaBancoTypeInfo()).enumTexts[2], QStringLiteral("Poupança"));
    EXPECT_EQ(resolved(TipoPagamentoTypeInfo()).enumTexts[1], QStringLiteral("A_Pagar"));
    EXPECT_EQ(resolved(UnidadeMedida2TypeInfo()).enumTexts[6], QStringLiteral("M3_ST"));
    // Both values take their text from the shipper's name but keep their numbers whether or not it
    // is set.
    EXPECT_EQ(int(TipoIntegracao::EmbarcadorFourKites), 40);
    EXPECT_EQ(int(TipoIntegracao::Embarcador), 112);

    const auto itemOf = [&](const soap::ClassInfo& c, const char* property) {
        // Looks the property up by its XML name and gives an empty string if the class has none,
        // which then fails the comparison.
        for (const soap::Member& m : resolved(c).members)
            if (m.name == QLatin1String(property)) return m.itemName;
        return QString();
    };
    EXPECT_EQ(itemOf(CTe4::staticTypeInfo(), "ProtocolosDePedidos"), QStringLiteral("int"));
    EXPECT_EQ(itemOf(Pedido6::staticTypeInfo(), "CTe"), QStringLiteral("Documento"));
    EXPECT_EQ(itemOf(Pedido6::staticTypeInfo(), "NFSe"), QStringLiteral("Documento"));
    EXPECT_EQ(resolved(Motorista6::staticTypeInfo()).members.back().name, QStringLiteral("tipoMotorista"));

    // Text in UTF-8, a 30-digit decimal verbatim.
    DadosBancarios2 bank;
    bank.SetTipoContaBanco(TipoContaBanco::Poupanca);
    // The expected text is split because a hexadecimal escape takes in every hex digit that
    // follows: without the break the final a would join \xa7. The two bytes are the letter ç in
    // UTF-8.
    EXPECT_TRUE(soap::Writer::element(scope(), bank)
                    .contains("Poupan\xc3\xa7"
                              "a"));
    Volume2 volume;
    // 30 digits exceed both a 64-bit integer and the precision of a double, so the number survives
    // only if it is kept as text.
    volume.SetPesoBruto(std::make_unique<soap::Decimal>(QStringLiteral("123456789012345678901234567890")));
    const auto back = soap::Reader::element(scope(), soap::Writer::element(scope(), volume), Volume2::staticTypeInfo());
    EXPECT_EQ(static_cast<const Volume2&>(*back).PesoBruto()->text(), QStringLiteral("123456789012345678901234567890"));
}

TEST_F(LoadServiceReplies, AReplyWithoutObjetoLeavesItNotGiven) {
    const QString v = prefix("VUD.WebService");
    // Operation 2 returns an envelope around a boolean; the reply leaves out Objeto and gives the
    // other two members.
    const auto reply = readReply<std::unique_ptr<RetornoOfboolean2>>(
        2, QStringLiteral("<%1:Mensagem>ok</%1:Mensagem><%1:Status>true</%1:Status>").arg(v));
    ASSERT_TRUE(reply);
    // Objeto is a boolean, so its value alone could not tell "missing" from "false"; the flag
    // does.
    EXPECT_FALSE(reply->Objeto_Specified());
    EXPECT_TRUE(reply->Mensagem_Specified());
}

TEST_F(LoadServiceReplies, BadRepliesNameThePathAndLeaveNothingAlive) {
    const QString v = prefix("VUD.WebService");
    const QString c = prefix("Dominio.ObjetosDeValor.WebService.Carga");
    const QString f = prefix("Dominio.ObjetosDeValor.Embarcador.Frota");
    QString nested = QStringLiteral("<%1:Placa>X</%1:Placa>").arg(f);
    // Each turn wraps the text in two elements, Reboques and Veiculo, so 30 turns nest 60 levels,
    // well beyond the limit of 40 set below.
    for (int i = 0; i < 30; ++i)
        nested = QStringLiteral("<%1:Reboques><%1:Veiculo>%2</%1:Veiculo></%1:Reboques>").arg(f, nested);
    struct Case {
        const char* label;
        std::size_t operation;
        QString content;
        const char* path;
        const char* reason;
    };
    // Each case breaks one thing and names where and why. The truncated reply ends inside the
    // first Carga, and its path still reaches that item, which shows that the position is known at
    // the moment of failure.
    const Case cases[] = {
        {"truncated", 19, QStringLiteral("<%1:Objeto><%1:Carga>").arg(v), "/Objeto/Carga[0]", "malformed XML"},
        {"int", 19,
         QStringLiteral("<%1:Objeto><%2:Carga><%2:Protocolo>12a</%2:Protocolo></%2:Carga></%1:Objeto>").arg(v, c),
         "/Objeto/Carga[0]/Protocolo", "\"12a\" is not an int"},
        {"enumeration", 93,
         QStringLiteral("<%1:Objeto><%1:Itens><%2:ValePedagio><%2:TipoIntegradora>NovaIntegradora</%2:TipoIntegradora>"
                        "</%2:ValePedagio></%1:Itens></%1:Objeto>")
             .arg(v, c),
         "/Objeto/Itens/ValePedagio[0]/TipoIntegradora",
         "unknown enumeration text \"NovaIntegradora\" (enumeration TipoIntegracao)"},
        {"nil boolean", 2, QStringLiteral("<%1:Objeto xsi:nil=\"true\"/>").arg(v), "/Objeto",
         "nil where the value is not nillable"},
        {"depth", 96,
         QStringLiteral("<%1:Objeto><%2:Veiculo>%3</%2:Veiculo></%1:Objeto>")
             .arg(v, prefix("Dominio.ObjetosDeValor.WebService.Carga"), nested),
         "/Reboques", "the reply nests deeper than 40 elements"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        try {
            soap::Limits limits;
            // Only operation 96 is read with these limits; the other cases use the defaults, so
            // their errors come from the content and not from the depth.
            limits.maxDepth = 40;
            // The result type is a template argument and cannot be kept in the table, so the
            // operation selects it. It has to fit the operation, or the reply would be read as
            // something else.
            if (k.operation == 19) readReply<std::unique_ptr<RetornoOfArrayOfCargaVQbIXuKl2>>(k.operation, k.content);
            else if (k.operation == 93)
                readReply<std::unique_ptr<RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU2>>(k.operation, k.content);
            else if (k.operation == 96)
                readReply<std::unique_ptr<RetornoOfCargaVQbIXuKl2>>(k.operation, k.content, limits);
            else readReply<std::unique_ptr<RetornoOfboolean2>>(k.operation, k.content);
            ADD_FAILURE() << "read";
        } catch (const soap::ReplyError& e) {
            // Only a part of the path is asked for. For the depth case /Reboques is enough,
            // without counting at which level the limit strikes.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.path))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.reason))) << e.message().toStdString();
        }
        // The objects built before the error have to be freed while it propagates; this is checked
        // per case, so a leak is traced to its label.
        EXPECT_EQ(soap::Remotable::liveCount(), liveAtStart_);
    }
}

TEST_F(LoadServiceReplies, NoErrorQuotesASecretText) {
    soap::Limits limits;
    // The value below has 19 characters and exceeds the limit of 8, so the error concerns the
    // secret text itself.
    limits.maxTextLength = 8;
    const QString e4 = prefix("Dominio.ObjetosDeValor");
    try {
        soap::Reader::element(
            scope(),
            document(Empresa4::staticTypeInfo(),
                     QStringLiteral("<%1:SenhaCertificado>segredo-muito-longo</%1:SenhaCertificado>").arg(e4)),
            Empresa4::staticTypeInfo(), limits);
        ADD_FAILURE() << "read";
    } catch (const soap::ReplyError& e) {
        // The message may name the element, which a maintainer needs to find the trouble, but no
        // part of its value.
        EXPECT_TRUE(e.message().contains(QStringLiteral("SenhaCertificado")));
        EXPECT_FALSE(e.message().contains(QStringLiteral("segredo")));
    }
}

TEST(LoadServiceSettings, ShipperTextsComeFromTheInstallation) {
    // Unset: the two values formed from the shipper's name are neither written nor read.
    soap::Registries unset;
    RegisterLoadServiceContracts(unset, testRoots());
    const soap::UnitScope& scopeUnset = *unset.find(QStringLiteral("LoadServiceContracts"));
    ValePedagio2 toll;
    // The object holds only the enumeration value. The text comes from the scope it is written
    // with, so the same toll can be used with both registrations.
    toll.SetTipoIntegradora(TipoIntegracao::EmbarcadorFourKites);
    try {
        // A value without a text is refused with the enumeration's name rather than written as an
        // empty element, which no reader could tell apart.
        soap::Writer::element(scopeUnset, toll);
        ADD_FAILURE() << "written";
    } catch (const soap::WriteError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("TipoIntegracao")));
    }
    // An ordinary value shows that the missing name affects only the two texts built from it.
    toll.SetTipoIntegradora(TipoIntegracao::Deca);
    const QByteArray deca = soap::Writer::element(scopeUnset, toll);
    EXPECT_TRUE(deca.contains(">Deca<"));
    QByteArray empty = deca;
    // Produces an element with empty text. The reader must not match it to a value whose own text
    // is unavailable, so it has to throw.
    empty.replace(">Deca<", "><");
    EXPECT_THROW(soap::Reader::element(scopeUnset, empty, ValePedagio2::staticTypeInfo()), soap::ReplyError);

    // Set: both travel, and the ordinals after them hold.
    soap::Registries set;
    // Uses registries of its own, because the unit can be registered only once in each.
    RegisterLoadServiceContracts(set, testRoots(QStringLiteral("Acme")));
    const soap::UnitScope& scopeSet = *set.find(QStringLiteral("LoadServiceContracts"));
    toll.SetTipoIntegradora(TipoIntegracao::EmbarcadorFourKites);
    const QByteArray written = soap::Writer::element(scopeSet, toll);
    // The name replaces a placeholder inside a longer text: Acme and FourKites make AcmeFourKites.
    // The other value consists of the name alone.
    EXPECT_TRUE(written.contains(">AcmeFourKites<"));
    const auto back = soap::Reader::element(scopeSet, written, ValePedagio2::staticTypeInfo());
    EXPECT_EQ(static_cast<const ValePedagio2&>(*back).TipoIntegradora(), TipoIntegracao::EmbarcadorFourKites);
    toll.SetTipoIntegradora(TipoIntegracao::Embarcador);
    EXPECT_TRUE(soap::Writer::element(scopeSet, toll).contains(">Acme<"));
}

TEST(LoadServiceSettings, RootsDefaultAndComeFromTheSettingsFile) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The variable belongs to the whole process, so its value is kept and put back at the end.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // The directory is new and holds no settings file yet, so these are the built-in defaults.
    const soap::NamespaceRoots defaults = tmscontracts::contractRootsFromSettings();
    EXPECT_EQ(defaults.resolve(QStringLiteral("service")), QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(defaults.resolve(QStringLiteral("Dominio.Enumeradores")),
              QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.Enumeradores"));
    EXPECT_EQ(defaults.resolve(QStringLiteral("arrays")),
              QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"));
    EXPECT_EQ(defaults.resolve(QStringLiteral("A.{shipper}")),
              QStringLiteral("http://schemas.datacontract.org/2004/07/A.Embarcador"));
    // Unlike the segment, the name has no default: an installation that does not set it cannot use
    // the texts formed from it.
    EXPECT_EQ(defaults.names.count(QStringLiteral("shipperName")), 0u);
    // One root comes without a trailing slash and one with two, to show that both are brought to
    // the same form before a path is added. The datacontract root is left out and keeps its
    // default.
    settings::writeSettingsFile({{"contracts/service_root", "http://example.test"},
                                 {"contracts/serialization_root", "http://example.test/ser//"},
                                 {"contracts/shipper_segment", "Acme"},
                                 {"contracts/shipper_name", "Acme"}});
    const soap::NamespaceRoots set = tmscontracts::contractRootsFromSettings();
    EXPECT_EQ(set.resolve(QStringLiteral("service")), QStringLiteral("http://example.test/"));
    EXPECT_EQ(set.resolve(QStringLiteral("arrays")),
              QStringLiteral("http://example.test/ser/2003/10/Serialization/Arrays"));
    // The segment from the file replaces the default one while the root before it is unchanged, as
    // the two are set separately.
    EXPECT_EQ(set.resolve(QStringLiteral("A.{shipper}")),
              QStringLiteral("http://schemas.datacontract.org/2004/07/A.Acme"));
    EXPECT_EQ(set.substitute(QStringLiteral("{shipperName}FourKites")), QStringLiteral("AcmeFourKites"));
    // A variable that was unset is removed again; one that was set but empty is treated the same
    // way.
    if (saved.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", saved);
}

// What the library does at load: the load service's unit, then the fiscal
// units; a unit that cannot be registered (here the invoice unit, taken
// already) throws nothing and keeps none of the others out.
TEST(TransportPlatformAtLoad, AUnitThatFailsLeavesTheOthersRegistered) {
    const soap::NamespaceRoots roots = tmscontracts::contractRootsFromSettings();
    // Takes the name WSNFe in the library's registries in advance, which makes the invoice unit's
    // own registration fail later. The fixtures above use registries of their own and so do not
    // take the name here.
    WSNFe::RegisterWSNFe(soap::Registries::library(), roots);
    EXPECT_NO_THROW(tmscontracts::RegistrarContratosCargas());
    EXPECT_NO_THROW(tmscontracts::RegistrarContratosFiscais());
    // All six units have to be found. WSNFe is there from the call above, and the units after it
    // show that its failure did not end the registration.
    for (const char* unit : {"LoadServiceContracts", "WSNFe", "WSCTe", "WSMDFe", "InvoiceCareServices1", "WS_MDE"})
        EXPECT_NE(soap::Registries::library().find(QString::fromLatin1(unit)), nullptr) << unit;
}

}  // namespace
}  // namespace cargas
