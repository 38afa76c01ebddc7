/*
 * Turns a message object or an operation call into UTF-8 XML. The static element() and request()
 * check the unit, declare the namespaces and create a Writer for one message. From there, object()
 * installs the member table of a class and calls its write function, which calls back into
 * member() with an index into that table; nested objects repeat the cycle. The current table, the
 * namespace override, the parameter and encoding modes and the depth are shared state, so they
 * must be set before a callback runs. Problems surface as WriteError, which abandons the message.
 */
#include "platform/soap/Writer.h"

#include "platform/soap/Lexical.h"

#include <QXmlStreamReader>

namespace soap {

namespace {

const QString envelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString envelopeName = QStringLiteral("Envelope");
const QString bodyName = QStringLiteral("Body");
const QString nilName = QStringLiteral("nil");
const QString typeName = QStringLiteral("type");
const QString trueText = QStringLiteral("true");
const QString encodingNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString xsString = QStringLiteral("xs:string"), xsInt = QStringLiteral("xs:int"),
              xsLong = QStringLiteral("xs:long"), xsDouble = QStringLiteral("xs:double"),
              xsBoolean = QStringLiteral("xs:boolean"), xsUnsignedByte = QStringLiteral("xs:unsignedByte"),
              xsShort = QStringLiteral("xs:short"), xsBase64 = QStringLiteral("xs:base64Binary");

// The table is indexed by the enumerator's value, so its order must match Variant::Type and a new
// type needs its entry at the same position. The Null slot is a placeholder: variant() writes null
// as nil before it looks up a type.
const QString& xsTypeOf(Variant::Type type) {
    static const QString names[] = {QString(),
                                    QStringLiteral("xs:string"),
                                    QStringLiteral("xs:int"),
                                    QStringLiteral("xs:long"),
                                    QStringLiteral("xs:double"),
                                    QStringLiteral("xs:boolean"),
                                    QStringLiteral("xs:decimal"),
                                    QStringLiteral("xs:dateTime"),
                                    QStringLiteral("SOAP-ENC:Array")};
    return names[static_cast<int>(type)];
}

}  // namespace

Writer::Writer(const UnitScope& scope, QByteArray* out, const Limits& limits)
    : scope_(scope),
      out_(out),
      limits_(limits) {
    // The device must be open before xml_ writes to it. bytes() also writes to it directly, so
    // both share one output position.
    out_.open(QIODevice::WriteOnly);
    xml_.setDevice(&out_);
}

void Writer::start(const QString& ns, const QString& name) {
    // The element being opened is counted first: with a limit of 3, the third nested element
    // passes and the fourth throws. Each start() needs its end(), or the depth stays too high for
    // the siblings that follow.
    if (++depth_ > limits_.maxDepth)
        throw WriteError(
            QStringLiteral("The message nests deeper than %1 elements at %2").arg(limits_.maxDepth).arg(name));
    xml_.writeStartElement(ns, name);
}

void Writer::end() {
    xml_.writeEndElement();
    --depth_;
}

void Writer::nil(const QString& ns, const QString& name) {
    // An empty element closes itself, so no end() may follow. The attribute still lands on it
    // because the writer keeps the tag open until the next output.
    xml_.writeEmptyElement(ns, name);
    xml_.writeAttribute(xsiNamespace, nilName, trueText);
}

void Writer::checkText(const QString& value, const QString& name) const {
    if (!isXmlText(value))
        throw WriteError(QStringLiteral("The text of %1 holds a character XML cannot carry").arg(name));
}

void Writer::text(const QString& ns, const QString& name, const QString& value, const QString& xsType) {
    // Without a type the element can go out in one call. With one, it has to be opened by hand,
    // because attributes are accepted only between the start tag and the first characters.
    if (!encoded_ || xsType.isEmpty()) return xml_.writeTextElement(ns, name, value);
    start(ns, name);
    xml_.writeAttribute(xsiNamespace, typeName, xsType);
    xml_.writeCharacters(value);
    end();
}

// The index is a position in the table that object() or request() installed last, and it is not
// range-checked. A write function must therefore pass the indexes of its own class. The text is
// checked before anything of the element is written.
void Writer::member(int index, const QString& value) {
    const Member& m = members_[index];
    checkText(value, m.name);
    text(elementNs(m), m.name, value, xsString);
}

void Writer::member(int index, std::int32_t value) {
    const Member& m = members_[index];
    text(elementNs(m), m.name, QString::number(value), xsInt);
}

void Writer::member(int index, std::uint8_t value) {
    const Member& m = members_[index];
    // The value is promoted to int, so it is written as a number and not as a character: 65 gives
    // "65".
    text(elementNs(m), m.name, QString::number(value), xsUnsignedByte);
}

void Writer::member(int index, std::int16_t value) {
    const Member& m = members_[index];
    text(elementNs(m), m.name, QString::number(value), xsShort);
}

void Writer::member(int index, std::int64_t value) {
    const Member& m = members_[index];
    text(elementNs(m), m.name, QString::number(value), xsLong);
}

void Writer::member(int index, double value) {
    const Member& m = members_[index];
    text(elementNs(m), m.name, formatDouble(value), xsDouble);
}

void Writer::member(int index, bool value) {
    const Member& m = members_[index];
    text(elementNs(m), m.name, formatBoolean(value), xsBoolean);
}

// A null object becomes a null text pointer, so valueMember() decides in one place what a missing
// decimal or date-time means.
void Writer::member(int index, const Decimal* value) { valueMember(index, value ? &value->text() : nullptr); }

void Writer::member(int index, const DateTime* value) { valueMember(index, value ? &value->text() : nullptr); }

void Writer::valueMember(int index, const QString* value) {
    const Member& m = members_[index];
    if (!value) {
        // A null parameter must be declared nillable, while a null property of an object is
        // written as nil whatever its flags say.
        if (parameters_ && !(m.flags & flagNillable))
            throw WriteError(QStringLiteral("Parameter %1 holds no value and is not nillable").arg(m.name));
        return nil(elementNs(m), m.name);
    }
    // Both kinds arrive here as plain text, so the registered kind of the member selects the type
    // name.
    text(elementNs(m), m.name, *value,
         m.info->kind == Kind::Decimal ? QStringLiteral("xs:decimal") : QStringLiteral("xs:dateTime"));
}

void Writer::bytes(const QString& ns, const QString& name, const QByteArray& value) {
    start(ns, name);
    if (encoded_) xml_.writeAttribute(xsiNamespace, typeName, xsBase64);
    // QXmlStreamWriter holds back the closing bracket of a start tag until content arrives.
    // Without this empty write, the base64 text would land inside the tag.
    xml_.writeCharacters(QString());  // ends the start tag
    // This bypasses the escaping of xml_, which is possible because the base64 alphabet has no
    // character that XML reserves: the bytes 1 and 2 give "AQI=".
    out_.write(value.toBase64());
    end();
}

void Writer::member(int index, const Variant& value) {
    const Member& m = members_[index];
    variant(elementNs(m), m.name, value);
}

void Writer::member(int index, const QByteArray& value) {
    const Member& m = members_[index];
    bytes(elementNs(m), m.name, value);
}

// The document's root becomes the member's element: its own attributes and
// everything inside it are copied as they are.
void Writer::member(int index, const XmlDocument& value) {
    const Member& m = members_[index];
    if (value.isEmpty()) return;
    QXmlStreamReader in(value.xml());
    bool root = true;
    int inner = 0;  // elements open inside the root
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartElement:
            if (root) {
                root = false;
                // Only the name and namespace of the root are replaced. It goes through start() so
                // that it counts towards the depth and end() can close it.
                start(elementNs(m), m.name);
                // The declarations are repeated so that prefixes used inside attribute values or
                // text still resolve. The default namespace needs its own call, since
                // writeNamespace() would invent a prefix for an empty one.
                for (const auto& d : in.namespaceDeclarations()) {
                    if (d.prefix().isEmpty()) xml_.writeDefaultNamespace(d.namespaceUri().toString());
                    else xml_.writeNamespace(d.namespaceUri().toString(), d.prefix().toString());
                }
                xml_.writeAttributes(in.attributes());
                continue;
            }
            // Inner elements are copied without start(), so the limit is tested by hand. With
            // depth_ at 4 including the root and a limit of 6, two further levels pass and a third
            // throws.
            if (depth_ + ++inner > limits_.maxDepth)
                throw WriteError(QStringLiteral("The message nests deeper than %1 elements at %2")
                                     .arg(limits_.maxDepth)
                                     .arg(m.name));
            break;
        case QXmlStreamReader::EndElement:
            // With no inner element open, this end tag belongs to the root, so end() closes the
            // member and restores the depth. In <a><b/></a>, b raises inner to 1 and lowers it
            // again before the end of a arrives.
            if (inner == 0) return end();
            --inner;
            break;
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        // The message has its own document start and end, so those of the copied document must not
        // be written into it.
        case QXmlStreamReader::Invalid: continue;
        default: break;
        }
        xml_.writeCurrentToken(in);
    }
}

// Items of an array share one member, so these overloads receive the member and the namespace from
// the caller and take the element name from itemName.
void Writer::writeItem(const Member& m, const QString& ns, double v) { text(ns, m.itemName, formatDouble(v)); }
void Writer::writeItem(const Member& m, const QString& ns, bool v) { text(ns, m.itemName, formatBoolean(v)); }
void Writer::writeItem(const Member& m, const QString& ns, const QByteArray& v) { bytes(ns, m.itemName, v); }

void Writer::valueItem(const Member& m, const QString& ns, const QString* v) {
    // A null item still writes an element, so the items after it keep their positions.
    if (!v) return nil(ns, m.itemName);
    text(ns, m.itemName, *v);
}

void Writer::variant(const QString& ns, const QString& name, const Variant& value) {
    // Null leaves here, so the Null case in the switch below has nothing to do.
    if (value.isNull()) return nil(ns, name);
    QString content;
    switch (value.type()) {
    case Variant::Type::String:
    case Variant::Type::Decimal:
    case Variant::Type::DateTime:
        checkText(value.text(), name);
        content = value.text();
        break;
    case Variant::Type::Int:
    case Variant::Type::Long: content = QString::number(value.integer()); break;
    case Variant::Type::Double: content = formatDouble(value.real()); break;
    case Variant::Type::Boolean: content = formatBoolean(value.boolean()); break;
    case Variant::Type::Null: break;
    case Variant::Type::Array: {
        // Declared before start(), the prefix lands on the array element itself, where the type
        // and arrayType attributes need it.
        xml_.writeNamespace(encodingNamespace, QStringLiteral("SOAP-ENC"));
        start(ns, name);
        xml_.writeAttribute(xsiNamespace, typeName, xsTypeOf(value.type()));
        xml_.writeAttribute(encodingNamespace, QStringLiteral("arrayType"),
                            QStringLiteral("xs:anyType[%1]").arg(value.items().size()));
        // The count in arrayType equals the number of item elements, because a null item is
        // written as nil and not skipped.
        for (const Variant& item : value.items()) variant(unqualified_, QStringLiteral("item"), item);
        return end();
    }
    }
    start(ns, name);
    // A variant carries its type in document ports too, whatever encoded_ says, since a reader
    // could not tell the value kind otherwise. The xs prefix in the type text relies on the
    // declaration that element() and request() put on the root.
    xml_.writeAttribute(xsiNamespace, typeName, xsTypeOf(value.type()));
    xml_.writeCharacters(content);
    end();
}

void Writer::enumeration(const Member& m, int ordinal, const QString& name, const QString& ns) {
    const auto& texts = *m.enumTexts;
    // With three texts, ordinals 0 to 2 are valid; 3 or -1 throws before the table is read.
    if (ordinal < 0 || std::size_t(ordinal) >= texts.size())
        throw WriteError(QStringLiteral("%1 holds %2, which is no value of its enumeration").arg(name).arg(ordinal));
    if (texts[ordinal].isEmpty())
        throw WriteError(QStringLiteral("%1 holds value %2 of %3, whose wire text this installation has not set")
                             .arg(name)
                             .arg(ordinal)
                             .arg(m.enumName ? QString::fromUtf8(m.enumName) : QStringLiteral("?")));
    // The kind is tested because the info of an array member describes the array and not the
    // enumeration. When no type is found, the text is written without one.
    const ResolvedType* type =
        encoded_ && m.info->kind == Kind::Enum ? scope_.types().resolved(*m.info->type) : nullptr;
    text(ns, name, texts[ordinal], type ? scope_.prefix(type->ns) + u':' + type->xmlName : QString());
}

void Writer::objectMember(int index, const Remotable* value) {
    const Member& m = members_[index];
    // The same null rule as in valueMember(), applied to objects.
    if (!value && parameters_ && !(m.flags & flagNillable))
        throw WriteError(QStringLiteral("Parameter %1 holds no object and is not nillable").arg(m.name));
    object(elementNs(m), m.name, value, m.contentNs);
}

void Writer::object(const QString& ns, const QString& name, const Remotable* value, const QString* contentNs) {
    if (!value) return nil(ns, name);
    const TypeInfo& type = value->typeInfo();
    // This test must precede the cast below: only descriptions of category Class are ClassInfo
    // records.
    if (type.category != TypeCategory::Class)
        throw WriteError(QStringLiteral("%1 holds a value where an object belongs").arg(name));
    // An element class carries the properties of its base, so the members, the write function and
    // the type name all come from the declaring class, while the element name comes from the
    // caller.
    const ClassInfo& declaring = static_cast<const ClassInfo&>(type).declaring();
    const ResolvedType* resolved = scope_.types().resolved(declaring);
    if (!resolved)
        throw WriteError(QStringLiteral("Class %1 of %2 is not registered in unit %3")
                             .arg(QString::fromUtf8(declaring.name), name, scope_.unit()));
    start(ns, name);
    if (encoded_) xml_.writeAttribute(xsiNamespace, typeName, scope_.prefix(resolved->ns) + u':' + resolved->xmlName);
    // The write function may reach object() again for a nested object, which installs its own
    // table. Without saving and restoring, the outer object would go on with the wrong members.
    // parameters_ is cleared because the strict null rule holds for direct parameters only;
    // encoded_ is left alone, since it applies to the whole call.
    const Member* savedMembers = members_;
    const QString* savedOverride = override_;
    const bool savedParameters = parameters_;
    members_ = resolved->members.data();
    override_ = contentNs;
    parameters_ = false;
    declaring.write(*value, *this);
    members_ = savedMembers;
    override_ = savedOverride;
    parameters_ = savedParameters;
    end();
}

QByteArray Writer::element(const UnitScope& scope, const Remotable& object, const Limits& limits) {
    if (!scope.sealed()) throw WriteError(QStringLiteral("Unit %1 is not registered yet").arg(scope.unit()));
    const TypeInfo& type = object.typeInfo();
    // The lookup uses the object's own class, not the declaring one, so an element class supplies
    // the root's name and namespace while object() takes the members from its base.
    const ResolvedType* resolved = type.category == TypeCategory::Class ? scope.types().resolved(type) : nullptr;
    if (!resolved)
        throw WriteError(
            QStringLiteral("Class %1 is not registered in unit %2").arg(QString::fromUtf8(type.name), scope.unit()));
    QByteArray out;
    Writer w(scope, &out, limits);
    w.xml_.writeStartDocument();
    w.xml_.writeNamespace(xsiNamespace, QStringLiteral("xsi"));
    w.xml_.writeNamespace(xsdNamespace, QStringLiteral("xs"));
    // Declared before the root is opened, the namespaces all land on it, so nested elements and
    // type texts can use the prefixes.
    for (const QString& ns : scope.namespaces()) w.xml_.writeNamespace(ns, scope.prefix(ns));
    w.object(resolved->ns, resolved->xmlName, &object, nullptr);
    w.xml_.writeEndDocument();
    // QXmlStreamWriter records a failure instead of throwing, so it has to be asked once at the
    // end.
    if (w.xml_.hasError()) throw WriteError(QStringLiteral("%1 could not be written").arg(resolved->xmlName));
    return out;
}

Request Writer::request(const UnitScope& scope, const InterfaceInfo& port, std::size_t operation,
                        std::span<const Argument> arguments, const Limits& limits) {
    if (!scope.sealed()) throw WriteError(QStringLiteral("Unit %1 is not registered yet").arg(scope.unit()));
    const ResolvedInterface* resolved = scope.interfaces().find(port);
    if (!resolved)
        throw WriteError(QStringLiteral("Interface %1 is not registered in unit %2")
                             .arg(QString::fromUtf8(port.name), scope.unit()));
    if (operation >= resolved->operations.size())
        throw WriteError(
            QStringLiteral("Interface %1 has no operation %2").arg(QString::fromUtf8(port.name)).arg(operation));
    const ResolvedOperation& op = resolved->operations[operation];
    // Out parameters count as well, so that arguments, members and parameter specs share one
    // index.
    if (arguments.size() != op.members.size())
        throw WriteError(
            QStringLiteral("%1 takes %2 arguments, not %3").arg(op.name).arg(op.members.size()).arg(arguments.size()));
    Request request;
    request.operation = op.name;
    request.soapAction = op.soapAction;
    Writer w(scope, &request.body, limits);
    w.xml_.writeStartDocument();
    w.xml_.writeNamespace(envelopeNamespace, QStringLiteral("soap"));
    w.xml_.writeNamespace(xsiNamespace, QStringLiteral("xsi"));
    w.xml_.writeNamespace(xsdNamespace, QStringLiteral("xs"));
    for (const QString& ns : op.namespaces) w.xml_.writeNamespace(ns, scope.prefix(ns));
    w.start(envelopeNamespace, envelopeName);
    w.start(envelopeNamespace, bodyName);
    // A port without the document option is rpc: its operation element names the encoding style
    // and its values carry their types.
    const bool rpc = !(resolved->invokeOptions & ioDocument);
    w.start(resolved->ns, op.name);
    if (rpc) w.xml_.writeAttribute(envelopeNamespace, QStringLiteral("encodingStyle"), encodingNamespace);
    // The table and both modes must be set before the loop, because the argument callbacks return
    // to member(), which reads them.
    w.members_ = op.members.data();
    w.parameters_ = true;
    w.encoded_ = rpc;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (op.spec->params[i].mode != ParamMode::Out) {
            if (!arguments[i].write)
                throw WriteError(
                    QStringLiteral("Parameter %1 of %2 is sent and needs a value").arg(op.members[i].name, op.name));
            arguments[i].write(w, int(i), arguments[i].value);
        }
    // These close the operation element, the Body and the Envelope, in that order.
    w.end();
    w.end();
    w.end();
    w.xml_.writeEndDocument();
    if (w.xml_.hasError()) throw WriteError(QStringLiteral("The request of %1 could not be written").arg(op.name));
    return request;
}

}  // namespace soap
