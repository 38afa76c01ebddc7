/*
 * Pulls a SOAP reply apart token by token and builds typed values from it, tracking depth,
 * namespace declarations and the element path on the way. A reply is read in a fixed order:
 * enterResult() walks down to the response, the into() overloads and object() read the values, and
 * finish() reads on to the document's end. Generated classes call back through take(), which looks
 * the property up in members_, so nested reads save and restore that pointer. A method that reads
 * a value starts on the element's start tag and consumes its end tag too.
 */
#include "platform/soap/Reader.h"

#include "platform/soap/Lexical.h"

#include <QXmlStreamWriter>

#include <limits>
#include <map>

namespace soap {

namespace {

const QString envelope11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString envelope12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString envelopeName = QStringLiteral("Envelope");
const QString bodyName = QStringLiteral("Body");
const QString faultName = QStringLiteral("Fault");

// Takes SOAP 1.1 and 1.2 alike. Envelope, body and fault are each tested on their own; the version
// found is not remembered between them.
bool isEnvelopeNs(QStringView ns) { return ns == envelope11 || ns == envelope12; }

// Both bounds belong to the range. They are 64-bit so that the 4294967295 of unsignedInt fits
// beside the signed minimums.
struct IntegerRange {
    const char16_t* name;
    std::int64_t min;
    std::int64_t max;
    bool wide;  // read as a long
};

// The XML Schema integer types an "any type" value may name, with their ranges.
const IntegerRange* integerRange(QStringView name) {
    static const IntegerRange ranges[] = {
        {u"byte", -128, 127, false},
        {u"unsignedByte", 0, 255, false},
        {u"short", -32768, 32767, false},
        {u"unsignedShort", 0, 65535, false},
        {u"int", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), false},
        {u"unsignedInt", 0, std::numeric_limits<std::uint32_t>::max(), true},
        {u"long", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), true},
    };
    // A name not listed gives null. variant() then goes on to its other types, so that "double" is
    // still found there while "unsignedLong" ends as an unknown type.
    for (const IntegerRange& r : ranges)
        if (name == QStringView(r.name)) return &r;
    return nullptr;
}

}  // namespace

// The scope is kept by reference and must outlive the reader; the limits are copied.
Reader::Reader(const UnitScope& scope, const QByteArray& reply, const Limits& limits)
    : scope_(scope),
      xml_(reply),
      limits_(limits) {
    // Names are compared as local name and namespace URI, whatever prefix the service chose, which
    // needs the parser to resolve prefixes.
    xml_.setNamespaceProcessing(true);
}

// Entries without an index carry -1. Envelope, Body and an Item with index 2 give
// "/Envelope/Body/Item[2]". The entries hold pointers, so each name must live until its entry is
// popped.
QString Reader::path() const {
    QString text;
    for (const PathEntry& e : path_) {
        text += u'/';
        text += *e.name;
        if (e.index >= 0) text += QStringLiteral("[%1]").arg(e.index);
    }
    return text;
}

// The path is built at the moment of the throw, so a caller pushes the element's entry before any
// check that should name it.
void Reader::refuse(const QString& reason) const { throw ReplyError(path(), reason); }

void Reader::refuseMalformed() const {
    refuse(QStringLiteral("malformed XML at line %1, column %2: %3")
               .arg(xml_.lineNumber())
               .arg(xml_.columnNumber())
               .arg(xml_.errorString()));
}

// Moves on by one token, and throws on a parse error, so callers need not test for one. Refusing
// the DTD token stops the read before any element that could use entities declared there.
void Reader::next() {
    const auto token = xml_.readNext();
    if (token == QXmlStreamReader::Invalid) refuseMalformed();
    if (token == QXmlStreamReader::DTD) refuse(QStringLiteral("a DTD is not allowed in a reply"));
}

// Starts on an open element. On true the reader stands on a child's start tag, and the caller must
// consume that child to its end before calling again; otherwise the next call would deliver a
// grandchild as a child. On false the current element has ended and its bookkeeping is already
// undone, so the caller must not call leave() for it.
bool Reader::nextChild() {
    for (;;) {
        next();
        switch (xml_.tokenType()) {
        case QXmlStreamReader::StartElement: {
            // The root counts as 1: with a limit of 3, an element inside the third level makes 4
            // and is refused. This also bounds the recursion of skip() and of nested objects.
            if (++depth_ > limits_.maxDepth)
                refuse(QStringLiteral("the reply nests deeper than %1 elements").arg(limits_.maxDepth));
            const auto declarations = xml_.namespaceDeclarations();
            // Each declaration is tagged with the depth of its element, by which leave() finds the
            // ones to drop.
            for (const auto& d : declarations)
                declarations_.push_back({depth_, d.prefix().toString(), d.namespaceUri().toString()});
            return true;
        }
        case QXmlStreamReader::EndElement: leave(); return false;
        case QXmlStreamReader::EndDocument: refuse(QStringLiteral("the reply ends too early"));
        default: break;  // white space, comments, processing instructions
        }
    }
}

// The declarations go before the depth is lowered: their tag equals the depth of the element now
// ending. With the order reversed they would stay in scope for the siblings that follow.
void Reader::leave() {
    while (!declarations_.empty() && declarations_.back().depth == depth_) declarations_.pop_back();
    --depth_;
}

// Each inner call eats one child with its end tag; the loop stops at the end of the element
// itself. Going through nextChild() keeps depth and declarations right in skipped parts as well.
void Reader::skip() {
    while (nextChild()) skip();
}

// Looks at the xsi attributes of the current start tag without moving the reader; attributes of
// other namespaces are passed over.
Reader::Attributes Reader::attributes() {
    Attributes result;
    const QXmlStreamAttributes attrs = xml_.attributes();
    for (const auto& a : attrs) {
        if (a.namespaceUri() != xsiNamespace) continue;
        if (a.name() == u"nil") {
            const QStringView v = trimmed(a.value());
            if (v == u"true" || v == u"1") result.nil = true;
            else if (v != u"false" && v != u"0") refuse(QStringLiteral("xsi:nil holds \"%1\"").arg(v));
        } else if (a.name() == u"type") {
            const QStringView v = trimmed(a.value());
            // "xs:int" splits into the prefix "xs" and the type name "int". Without a colon the
            // prefix is empty, which matches a default namespace declaration.
            const qsizetype colon = v.indexOf(u':');
            const QStringView prefix = colon < 0 ? QStringView() : v.first(colon);
            result.typeName = (colon < 0 ? v : v.sliced(colon + 1)).toString();
            result.hasType = true;
            bool found = false;
            // Searched from the back, since the innermost declaration of a prefix hides the outer
            // ones.
            for (auto d = declarations_.rbegin(); d != declarations_.rend(); ++d)
                if (d->prefix == prefix) {
                    result.typeNs = d->ns;
                    found = true;
                    break;
                }
            // A name without prefix may lack a default namespace: its typeNs then stays empty.
            if (!found && !prefix.isEmpty()) refuse(QStringLiteral("xsi:type \"%1\" uses an undeclared prefix").arg(v));
        }
    }
    return result;
}

// On true the element is consumed; on false the reader has not moved and the caller still has to
// read the element.
bool Reader::isNil(bool nillable) {
    if (xml_.attributes().isEmpty()) return false;
    if (!attributes().nil) return false;
    if (!nillable) refuse(QStringLiteral("nil where the value is not nillable"));
    // Whatever a nil element holds is dropped.
    skip();
    return true;
}

// The text is returned as it stands, white space included; trimming is left to the code that
// interprets it.
QString Reader::text() {
    QString value = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml_.hasError()) {
        if (xml_.error() == QXmlStreamReader::UnexpectedElementError)
            refuse(QStringLiteral("an element where a value was expected"));
        refuseMalformed();
    }
    if (value.size() > limits_.maxTextLength)
        refuse(QStringLiteral("a text longer than %1 characters").arg(limits_.maxTextLength));
    // readElementText() has moved past the end tag without going through nextChild(), so the depth
    // has to be put right here.
    leave();
    return value;
}

// wasNil tells nil from an element that is merely empty: both give an empty string, but a number
// reader turns the first into 0 and hands the second to its parser.
QString Reader::valueText(bool nillable, bool& wasNil) {
    wasNil = isNil(nillable);
    return wasNil ? QString() : text();
}

void Reader::into(const Member& m, QString& value) {
    bool nil = false;
    value = valueText(m.flags & flagNillable, nil);
}

void Reader::into(const Member& m, std::int32_t& value) {
    bool nil = false;
    const QString t = valueText(m.flags & flagNillable, nil);
    if (nil) return void(value = 0);
    const auto v = parseInt(t);
    // refuse() does not return, so the value below is read only when parsing gave one. The other
    // number readers rely on the same.
    if (!v) refuse(QStringLiteral("\"%1\" is not an int").arg(t));
    value = *v;
}

void Reader::into(const Member& m, std::int64_t& value) {
    bool nil = false;
    const QString t = valueText(m.flags & flagNillable, nil);
    if (nil) return void(value = 0);
    const auto v = parseLong(t);
    if (!v) refuse(QStringLiteral("\"%1\" is not a long").arg(t));
    value = *v;
}

void Reader::into(const Member& m, double& value) {
    bool nil = false;
    const QString t = valueText(m.flags & flagNillable, nil);
    if (nil) return void(value = 0);
    const auto v = parseDouble(t);
    if (!v) refuse(QStringLiteral("\"%1\" is not a double").arg(t));
    value = *v;
}

void Reader::into(const Member& m, std::uint8_t& value) {
    bool nil = false;
    const QString t = valueText(m.flags & flagNillable, nil);
    if (nil) return void(value = 0);
    const auto v = parseInt(t);
    // The range is checked on the wider int, before the cast: 256 would otherwise wrap to 0.
    if (!v || *v < 0 || *v > 255) refuse(QStringLiteral("\"%1\" is not an unsignedByte").arg(t));
    value = std::uint8_t(*v);
}

void Reader::into(const Member& m, std::int16_t& value) {
    bool nil = false;
    const QString t = valueText(m.flags & flagNillable, nil);
    if (nil) return void(value = 0);
    const auto v = parseInt(t);
    // Checked before narrowing, as above: 40000 would wrap to -25536.
    if (!v || *v < -32768 || *v > 32767) refuse(QStringLiteral("\"%1\" is not a short").arg(t));
    value = std::int16_t(*v);
}

// The element with all it holds becomes a document of its own. It declares
// every prefix in scope, so that names inside attribute values (a schema's
// type="xs:int") keep their meaning.
void Reader::into(const Member& m, XmlDocument& value) {
    // Nil gives a default-constructed document. After this test the reader is still on the start
    // tag, whose name and attributes are copied below.
    if (isNil(m.flags & flagNillable)) return void(value = XmlDocument());
    // The declarations run from the outermost element to the innermost, so a later one overwrites
    // an earlier one of the same prefix and the map ends with the bindings valid here.
    std::map<QString, QString> prefixes;
    for (const Declaration& d : declarations_) prefixes[d.prefix] = d.ns;
    QString text;
    QXmlStreamWriter out(&text);
    // Declared ahead of the start element, so the writer puts them on it.
    for (const auto& [prefix, ns] : prefixes) {
        if (prefix.isEmpty()) out.writeDefaultNamespace(ns);
        else out.writeNamespace(ns, prefix);
    }
    out.writeStartElement(xml_.namespaceUri().toString(), xml_.name().toString());
    out.writeAttributes(xml_.attributes());
    // This loop uses next() rather than nextChild(), so depth_ stays at the outer element and this
    // counter stands for the levels below it.
    int inner = 0;  // elements open inside it
    for (;;) {
        next();
        if (xml_.isStartElement() && depth_ + ++inner > limits_.maxDepth)
            refuse(QStringLiteral("the reply nests deeper than %1 elements").arg(limits_.maxDepth));
        // The test reads the counter before lowering it. For an element holding one child, the
        // child's start makes it 1, the child's end finds 1 and goes on, and the element's own end
        // finds 0 and stops.
        if (xml_.isEndElement() && inner-- == 0) break;
        if (xml_.tokenType() == QXmlStreamReader::EndDocument) refuse(QStringLiteral("the reply ends too early"));
        out.writeCurrentToken(xml_);
        // Here the limit covers the copied markup as well as the text, and it is checked after
        // each token, so an oversized element is refused while it is being copied.
        if (text.size() > limits_.maxTextLength)
            refuse(QStringLiteral("a text longer than %1 characters").arg(limits_.maxTextLength));
    }
    out.writeEndElement();
    // Balances the nextChild() that opened the element; the elements inside it never changed
    // depth_.
    leave();
    value = XmlDocument(text);
}

void Reader::into(const Member& m, bool& value) {
    bool nil = false;
    const QString t = valueText(m.flags & flagNillable, nil);
    if (nil) return void(value = false);
    const auto v = parseBoolean(t);
    if (!v) refuse(QStringLiteral("\"%1\" is not a boolean").arg(t));
    value = *v;
}

// Decimal and date-time values are objects: nil gives none, as for any object.
void Reader::into(const Member&, std::unique_ptr<Decimal>& value) {
    // Nil is accepted whatever the member's flags say, which is why the member is not used.
    bool nil = false;
    const QString t = valueText(true, nil);
    if (nil) return value.reset();
    if (!Decimal::isValid(t)) refuse(QStringLiteral("\"%1\" is not a decimal").arg(t));
    value = std::make_unique<Decimal>(t);
}

void Reader::into(const Member&, std::unique_ptr<DateTime>& value) {
    bool nil = false;
    const QString t = valueText(true, nil);
    if (nil) return value.reset();
    if (!DateTime::isValid(t)) refuse(QStringLiteral("\"%1\" is not a dateTime").arg(t));
    value = std::make_unique<DateTime>(t);
}

void Reader::into(const Member& m, QByteArray& value) {
    bool nil = false;
    const QString t = valueText(m.flags & flagNillable, nil);
    if (nil) return value.clear();
    auto v = parseBase64(t);
    if (!v) refuse(QStringLiteral("the text is not base64"));
    value = std::move(*v);
}

void Reader::into(const Member& m, Variant& value) {
    (void)m;
    // The flag is false because the value is not an array's item, so an encoded array is still
    // allowed here.
    variant(value, false);
}

// Lets the element itself decide what it holds. Nil is tested first and gives an empty Variant,
// even beside an xsi:type; without a type the content is taken as text; otherwise the type picks
// the parser.
void Reader::variant(Variant& value, bool inArray) {
    static const QString encodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
    const Attributes a = xml_.attributes().isEmpty() ? Attributes() : attributes();
    if (a.nil) {
        skip();
        return void(value = Variant());
    }
    if (!a.hasType) return void(value = Variant(text()));
    const QString typeText = a.typeNs + u'#' + a.typeName;
    // An array inside an array does not pass this test and is refused below as an unknown type,
    // because its namespace is not the schema's.
    if (a.typeNs == encodingNs && a.typeName == u"Array" && !inArray) {
        // An array of simple values, its items under any name.
        std::vector<Variant> items;
        while (nextChild()) {
            // Copied because the parser's name changes as it reads on, while the path entry needs
            // it until the item is done.
            const QString name = xml_.name().toString();
            path_.push_back({&name, qsizetype(items.size())});
            // Comes after the path entry, so that a refusal names the item that went over the
            // limit.
            countItem(items.size());
            Variant item;
            variant(item, true);
            items.push_back(std::move(item));
            path_.pop_back();
        }
        return void(value = Variant::array(std::move(items)));
    }
    if (a.typeNs != xsdNamespace) refuse(QStringLiteral("unknown xsi:type %1").arg(typeText));
    const QString t = text();
    const QStringView n = a.typeName;
    // Ends in a throw, so the lines after a failed check are not reached and may use the parsed
    // value.
    const auto bad = [&] { refuse(QStringLiteral("\"%1\" is not an xs:%2").arg(t, a.typeName)); };
    if (n == u"string" || n == u"normalizedString" || n == u"token" || n == u"anyURI") {
        value = Variant(t);
    } else if (const IntegerRange* range = integerRange(n)) {
        // Each integer type within its own range: 256 is no byte, -1 no unsignedInt.
        const auto v = parseLong(t);
        if (!v || *v < range->min || *v > range->max) bad();
        // An unsignedInt of 3000000000 does not fit in 32 bits, so that type is kept as 64 bits
        // even when the value at hand is small.
        value = range->wide ? Variant(*v) : Variant(std::int32_t(*v));
    } else if (n == u"double" || n == u"float") {
        const auto v = parseDouble(t);
        if (!v) bad();
        value = Variant(*v);
    } else if (n == u"boolean") {
        const auto v = parseBoolean(t);
        if (!v) bad();
        value = Variant(*v);
    } else if (n == u"decimal") {
        if (!Decimal::isValid(t)) bad();
        value = Variant::decimal(t);
    } else if (n == u"dateTime") {
        if (!DateTime::isValid(t)) bad();
        value = Variant::dateTime(t);
    } else {
        refuse(QStringLiteral("unknown xsi:type %1").arg(typeText));
    }
}

// The result is the position of the text in the member's list, which the caller casts to the enum;
// the order of the list must therefore match the enum's values. With the texts "Low" and "High", "
// High " gives 1. Nil gives 0, the same number as the first text, and where a text is listed twice
// the first one wins.
int Reader::enumeration(const Member& m, bool nillable) {
    bool nil = false;
    const QString t = valueText(nillable, nil);
    if (nil) return 0;
    const QStringView v = trimmed(t);
    const std::vector<QString>& texts = *m.enumTexts;
    // An empty text is a value whose wire text this installation has not set: nothing reads as it.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!texts[i].isEmpty() && texts[i] == v) return int(i);
    refuse(QStringLiteral("unknown enumeration text \"%1\" (enumeration %2)")
               .arg(t, m.enumName ? QString::fromUtf8(m.enumName) : QStringLiteral("?")));
}

// Reads the current element as an object of the declared class, or of the derived class its
// xsi:type names. Nil gives a null pointer and counts towards no limit.
std::unique_ptr<Remotable> Reader::object(const ClassInfo& declared) {
    const ClassInfo* type = &declared;
    if (!xml_.attributes().isEmpty()) {
        const Attributes a = attributes();
        if (a.nil) {
            skip();
            return nullptr;
        }
        if (a.hasType) {
            const TypeInfo* found = scope_.types().find(a.typeNs, a.typeName);
            if (!found) refuse(QStringLiteral("unknown xsi:type %1#%2").arg(a.typeNs, a.typeName));
            // The category is tested first, since only a class entry may be cast to ClassInfo. The
            // isA test is what lets into() cast the result to the declared type without a check of
            // its own.
            if (found->category != TypeCategory::Class || !static_cast<const ClassInfo*>(found)->isA(declared))
                refuse(QStringLiteral("xsi:type %1#%2 is not a %3")
                           .arg(a.typeNs, a.typeName, QString::fromUtf8(declared.name)));
            type = static_cast<const ClassInfo*>(found);
        }
    }
    const ClassInfo& declaring = type->declaring();
    const ResolvedType* resolved = scope_.types().resolved(declaring);
    if (!resolved) refuse(QStringLiteral("class %1 is not registered").arg(QString::fromUtf8(declaring.name)));
    // Counted before create(), so the object that goes over a limit is not made.
    countObject(resolved->members.size());
    // The instance is of the type found, while its member table comes from the declaring class.
    // The object is owned here while its members are read, so a refusal inside frees it.
    std::unique_ptr<Remotable> result = create(*type);
    readMembers(*result, declaring, *resolved);
    return result;
}

// Matches each child element to a member and lets the class read it by index. Members that do not
// occur are left as create() made them.
void Reader::readMembers(Remotable& object, const ClassInfo& declaring, const ResolvedType& resolved) {
    const std::size_t count = resolved.members.size();
    // Each object takes its own stretch of bits at the top of the stack, and nested objects add
    // theirs above it. 70 members need two words; member 69 is bit 5 of the second.
    const std::size_t base = seen_.size();
    seen_.resize(base + (count + 63) / 64, 0);
    const Member* savedMembers = members_;
    // Replies tend to keep the declared order, so the search starts just after the last match and
    // wraps round. With three members and index 1 just read, it tries 2, 0, 1. A class without
    // members skips the search, so there is no division by zero.
    std::size_t hint = 0;
    while (nextChild()) {
        const QStringView name = xml_.name();
        std::size_t index = count;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = (hint + k) % count;
            // Compares local names only; the element's namespace plays no part.
            if (resolved.members[i].name == name) {
                index = i;
                break;
            }
        }
        if (index == count) {
            skip();  // a member the service added since
            continue;
        }
        // This reference is good only until readMember(): a nested object may grow seen_ and move
        // its storage. The bit is therefore tested and set before that call.
        std::uint64_t& word = seen_[base + index / 64];
        const std::uint64_t bit = std::uint64_t(1) << (index % 64);
        path_.push_back({&resolved.members[index].name, -1});
        if (word & bit) refuse(QStringLiteral("the element is repeated"));
        word |= bit;
        // take() indexes this table, so it has to be that of the object being read when
        // readMember() runs.
        members_ = resolved.members.data();
        declaring.readMember(object, *this, int(index));
        path_.pop_back();
        hint = index + 1;
    }
    // Gives the enclosing object its table back and drops this object's bits.
    members_ = savedMembers;
    seen_.resize(base);
}

// Goes down through envelope and body to the response element. A returned member means the reader
// is on the result's start tag. Null means there is none to read that way: an rpc response is
// still open for readRpc(), as is that of an operation without result, while a response that
// lacked its result has ended.
const Member* Reader::enterResult(const InterfaceInfo& port, std::size_t operation) {
    static const QString envelopePath = envelopeName, bodyPath = bodyName;
    const ResolvedInterface* resolved = scope_.interfaces().find(port);
    // Checked before any XML is read, which is why the path in this error is empty.
    if (!scope_.sealed() || !resolved || operation >= resolved->operations.size())
        throw ReplyError(QString(), QStringLiteral("operation %1 of %2 is not registered in unit %3")
                                        .arg(operation)
                                        .arg(QString::fromUtf8(port.name), scope_.unit()));
    operation_ = &resolved->operations[operation];
    rpc_ = !(resolved->invokeOptions & ioDocument);
    // The envelope.
    for (;;) {
        next();
        if (xml_.tokenType() == QXmlStreamReader::StartElement) break;
        // Anything but white space, comments and the like before the root counts as malformed.
        if (xml_.tokenType() == QXmlStreamReader::EndDocument) refuseMalformed();
        if (xml_.tokenType() == QXmlStreamReader::Characters && !xml_.isWhitespace()) refuseMalformed();
    }
    // The root is reached through next(), so the depth and the declarations are entered by hand,
    // as nextChild() would do; leave() undoes them at the envelope's end.
    ++depth_;
    for (const auto& d : xml_.namespaceDeclarations())
        declarations_.push_back({depth_, d.prefix().toString(), d.namespaceUri().toString()});
    if (xml_.name() != envelopeName || !isEnvelopeNs(xml_.namespaceUri()))
        refuse(QStringLiteral("no SOAP envelope (found %1)").arg(xml_.qualifiedName()));
    path_.push_back({&envelopePath, -1});
    // The body, after an optional header.
    bool body = false;
    while (nextChild()) {
        if (xml_.name() == bodyName && isEnvelopeNs(xml_.namespaceUri())) {
            body = true;
            break;
        }
        skip();
    }
    if (!body) refuse(QStringLiteral("no SOAP body"));
    path_.push_back({&bodyPath, -1});
    // The response element, or a fault.
    responseName_ = operation_->name + QStringLiteral("Response");
    // The first child of the body decides: a fault throws, the response leaves the loop, and any
    // other element is refused.
    for (;;) {
        if (!nextChild()) refuse(QStringLiteral("no %1 element").arg(responseName_));
        if (xml_.name() == faultName && isEnvelopeNs(xml_.namespaceUri())) fault();
        if (xml_.name() == responseName_) break;
        refuse(QStringLiteral("%1 where %2 was expected").arg(xml_.name(), responseName_));
    }
    // Used as a flag: any value but 0 tells finish() that the response element is still open.
    responseDepth_ = depth_;
    path_.push_back({&responseName_, -1});
    // An rpc reply returns here even when it has a result, because its accessors may come in any
    // order and readRpc() has to sort them.
    if (rpc_ || !operation_->spec->hasResult) return nullptr;
    while (nextChild()) {
        if (xml_.name() == operation_->returnName) {
            path_.push_back({&operation_->returnName, -1});
            return &operation_->result;
        }
        skip();
    }
    // The response ended without a result: valid, there is none.
    responseDepth_ = 0;
    return nullptr;
}

// Reads what follows the values, closing response, body and envelope in turn. A reply that breaks
// off or is malformed after the result is thus still refused, and reply() returns its value only
// after this.
void Reader::finish() {
    if (responseDepth_) {
        // Out of the result element, then the rest of the response.
        path_.pop_back();
        while (nextChild()) {
            // The first result was consumed before this call, so another one of that name is a
            // repeat.
            if (operation_->spec->hasResult && xml_.name() == operation_->returnName) {
                path_.push_back({&operation_->returnName, -1});
                refuse(QStringLiteral("the element is repeated"));
            }
            skip();
        }
    }
    // Keeps envelope and body. The minimum makes sure that the path only shrinks: entries added by
    // resize() would hold null names, which path() dereferences.
    path_.resize(std::min<std::size_t>(path_.size(), 2));
    while (nextChild()) skip();  // the rest of the body
    path_.resize(1);
    while (nextChild()) skip();  // the rest of the envelope
    path_.clear();
    // White space and comments may follow the envelope.
    for (;;) {
        next();
        if (xml_.tokenType() == QXmlStreamReader::EndDocument) break;
        if (xml_.tokenType() == QXmlStreamReader::StartElement) refuseMalformed();
    }
}

// Reads a document whose root is the object itself, with no envelope round it. The scope must be
// sealed and the class registered before the XML is touched.
std::unique_ptr<Remotable> Reader::element(const UnitScope& scope, const QByteArray& bytes, const ClassInfo& declared,
                                           const Limits& limits) {
    Reader reader(scope, bytes, limits);
    if (!scope.sealed()) throw ReplyError(QString(), QStringLiteral("Unit %1 is not registered yet").arg(scope.unit()));
    const ResolvedType* resolved = scope.types().resolved(declared.declaring());
    if (!resolved)
        throw ReplyError(QString(), QStringLiteral("class %1 is not registered in unit %2")
                                        .arg(QString::fromUtf8(declared.name), scope.unit()));
    // Opening the root through nextChild() enters its depth and its declarations, which an
    // xsi:type on the root may need.
    if (!reader.nextChild()) reader.refuseMalformed();
    const QString root = reader.xml_.name().toString();
    reader.path_.push_back({&root, -1});
    // The root must match in name and namespace, those of the declared class; a derived class
    // shows itself by xsi:type alone.
    if (root != resolved->xmlName || reader.xml_.namespaceUri() != resolved->ns)
        reader.refuse(QStringLiteral("%1 where %2 was expected").arg(root, resolved->xmlName));
    std::unique_ptr<Remotable> result = reader.object(declared);
    reader.path_.clear();
    for (;;) {
        reader.next();
        if (reader.xml_.tokenType() == QXmlStreamReader::EndDocument) break;
        if (reader.xml_.tokenType() == QXmlStreamReader::StartElement) reader.refuseMalformed();
    }
    return result;
}

void Reader::replyWithoutResult(const UnitScope& scope, const InterfaceInfo& port, std::size_t operation,
                                const QByteArray& bytes, const Limits& limits, std::span<const Argument> outputs) {
    Reader reader(scope, bytes, limits);
    reader.enterResult(port, operation);
    // With a null target no accessor is taken as the result. The int merely names a type for the
    // template.
    if (reader.rpc_) reader.readRpc<int>(nullptr, outputs);
    reader.finish();
}

// Takes the number of items before the new one: with a limit of 100, the call with 99 passes and
// the one with 100 is refused.
void Reader::countItem(std::size_t itemsSoFar) const {
    if (itemsSoFar >= limits_.maxArrayItems)
        refuse(QStringLiteral("an array of more than %1 items").arg(limits_.maxArrayItems));
}

// Both totals run over the whole reply. An object counts with all the members of its class,
// present or not: an empty element of a class with 50 members adds 50, since the object made for
// it has room for them all.
void Reader::countObject(std::size_t properties) {
    if (++objects_ > limits_.maxObjects)
        refuse(QStringLiteral("a reply of more than %1 objects").arg(limits_.maxObjects));
    properties_ += properties;
    if (properties_ > limits_.maxProperties)
        refuse(QStringLiteral("a reply whose objects carry more than %1 properties").arg(limits_.maxProperties));
}

// Called before an accessor's value is read, since an element with href points to its content
// elsewhere instead of holding it.
void Reader::refuseReference() {
    if (xml_.attributes().hasAttribute(QStringLiteral("href")))
        refuse(QStringLiteral("a value given by reference (href) is not read"));
}

// Tries the current element as an in-out or out parameter. On true it has been consumed; on false
// the reader has not moved and the caller must skip it. Members, parameters and outputs share one
// index, so the arguments must come in the operation's order.
bool Reader::readOutput(std::span<const Argument> outputs) {
    const std::vector<Member>& members = operation_->members;
    for (std::size_t i = 0; i < members.size() && i < outputs.size(); ++i) {
        if (operation_->spec->params[i].mode == ParamMode::In || !outputs[i].read || xml_.name() != members[i].name)
            continue;
        path_.push_back({&members[i].name, -1});
        refuseReference();
        const Member* saved = members_;
        // The argument's read function calls take() with the parameter's index, which must find
        // the operation's members and not those of a class.
        members_ = members.data();
        outputs[i].read(*this, int(i), outputs[i].target);
        members_ = saved;
        path_.pop_back();
        return true;
    }
    return false;
}

void Reader::fault() {
    static const QString faultPath = faultName;
    path_.push_back({&faultPath, -1});
    QString code, string, actor, detail;
    // Joins all text below the element, that of nested elements included, so a structured detail
    // comes out as plain text without its tags. The end tag is consumed by the parser, hence the
    // leave().
    const auto allText = [&] {
        QString t = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
        if (xml_.hasError()) refuseMalformed();
        leave();
        return t;
    };
    while (nextChild()) {
        const QStringView name = xml_.name();
        if (name == u"faultcode" || name == u"faultstring" || name == u"faultactor" || name == u"detail" ||
            name == u"Node" || name == u"Detail") {
            const QString t = allText();
            if (name == u"faultcode") code = t.trimmed();
            else if (name == u"faultstring") string = t;
            else if (name == u"faultactor" || name == u"Node") actor = t;
            else detail = t;
        } else if (name == u"Code" || name == u"Reason") {
            const bool isCode = name == u"Code";
            while (nextChild()) {
                // Takes the Value directly under Code; one inside a Subcode is skipped with it. Of
                // several Text elements the first that is not empty is kept.
                if ((isCode && xml_.name() == u"Value") || (!isCode && xml_.name() == u"Text" && string.isEmpty())) {
                    const QString t = allText();
                    (isCode ? code : string) = isCode ? t.trimmed() : t;
                } else {
                    skip();
                }
            }
        } else {
            skip();
        }
    }
    // The fault is thrown only once the whole reply proved well-formed.
    path_.pop_back();
    // No response element was entered, so finish() goes straight on with the rest of the body. If
    // that part is malformed, its ReplyError is thrown in place of the fault.
    responseDepth_ = 0;
    finish();
    throw Fault(code, string, actor, detail);
}

}  // namespace soap
