/*
 * Turns a JSON description of a SOAP unit into a checked Description, or throws a DescriptionError
 * at the first rule it finds broken. The work goes in passes: the types are declared by name, then
 * the names used by arrays and values are resolved, then those of the class properties, and last
 * comes the port, whose parameters need the types complete. Names bound for generated C++ are
 * tested for clashes on the way, per unit, per class and per operation. The resolved references
 * point at Type objects that the Description itself holds, so they are valid only as long as it
 * lives.
 */
#include "platform/soap/contractgen/Description.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace contractgen {

namespace {

// The last four entries are not reserved words: final and override are special only in some
// places, soap and std are namespaces. They are treated like keywords all the same, so a declared
// name may not use them and an enumerator made from one gets a trailing underscore.
const QStringList cppKeywords = {
    "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
    "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
    "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
    "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
    "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
    "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
    "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
    "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
    "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
    "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
    "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
    "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
    "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
    "xor_eq",      "final",     "override",   "soap",      "std"};

// Names every generated class has from its base.
const QStringList inheritedMembers = {"typeInfo",        "staticTypeInfo", "liveCount",
                                      "setDestroyProbe", "DestroyProbe",   "Remotable"};

// One plain kind under its name in the description. The table is read both ways: resolve() goes
// from name to kind, xmlNameOf() from kind to name. Each kind therefore has one row; a kind
// without a row would get an empty XML name.
struct Builtin {
    const char* name;
    Kind kind;
};
const Builtin builtins[] = {{"string", Kind::String},      {"int", Kind::Int},
                            {"long", Kind::Long},          {"double", Kind::Double},
                            {"boolean", Kind::Boolean},    {"decimal", Kind::Decimal},
                            {"dateTime", Kind::DateTime},  {"anyType", Kind::Variant},
                            {"base64Binary", Kind::Bytes}, {"unsignedByte", Kind::UnsignedByte},
                            {"short", Kind::Short},        {"xml", Kind::Xml}};

// Accepts ASCII letters, digits and underscores with no digit in front; an empty name fails.
// Keywords pass, so callers that use the name as it stands test cppKeywords as well.
bool isIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// A wire text as a C++ enumerator: accents folded, other characters as '_'.
QString enumeratorOf(const QString& text) {
    // Form D splits an accented letter into its base letter and a combining mark, and the loop
    // drops the mark. "Île-2" becomes "Ile_2". A character with no ASCII base, such as "ß",
    // becomes an underscore.
    QString folded;
    for (QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 0x80) folded += (c.isLetterOrNumber() || c == u'_') ? c : QChar(u'_');
        else if (c.category() != QChar::Mark_NonSpacing) folded += u'_';
    }
    // An enumerator can be neither empty nor start with a digit: "24h" becomes "_24h", and a text
    // of combining marks alone becomes "_". A keyword gets its underscore behind, so "new" becomes
    // "new_".
    if (folded.isEmpty() || folded[0].isDigit()) folded.prepend(u'_');
    if (cppKeywords.contains(folded)) folded += u'_';
    return folded;
}

// Holds the state of one parse. run() moves the result out at its end, so an instance serves for a
// single call.
class Parser {
public:
    Description run(const QByteArray& json);

private:
    // Puts the current position before the message, as in "Unit Loads, class Load1, property
    // Weight: unknown type Foo". The position comes from unit_, class_ and property_, so a step
    // that moves on must set or clear them before it can fail.
    [[noreturn]] void fail(const QString& what) const {
        QString where = QStringLiteral("Unit %1").arg(unit_.isEmpty() ? QStringLiteral("?") : unit_);
        if (!class_.isEmpty()) where += QStringLiteral(", %1").arg(class_);
        if (!property_.isEmpty()) where += QStringLiteral(", %1").arg(property_);
        throw DescriptionError(where + QStringLiteral(": ") + what);
    }
    // An optional key may be absent, which gives an empty text. A key that is present must hold a
    // non-empty text even when optional, so null, a number or "" fails.
    QString text(const QJsonObject& o, const char* key, bool required = true) const {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required) return {};
        if (!v.isString() || v.toString().isEmpty()) fail(QStringLiteral("\"%1\" must be a non-empty text").arg(key));
        return v.toString();
    }
    // Reserves a name at the unit's namespace level. Derived names are reserved too, so an
    // enumeration Color and a class ColorTypeInfo in one unit clash, whichever comes first.
    void globalName(const QString& name) {
        if (!isIdentifier(name)) fail(QStringLiteral("%1 is not a C++ identifier").arg(name));
        if (cppKeywords.contains(name)) fail(QStringLiteral("%1 is a C++ keyword").arg(name));
        if (globals_.contains(name)) fail(QStringLiteral("clashing C++ names: %1 is declared twice").arg(name));
        globals_.insert(name);
    }
    TypeRef resolve(const QString& name) const;
    void parseType(const QJsonObject& o);
    void parseClass(Type& type, const QJsonObject& o);
    Property parseProperty(const QJsonValue& v, QSet<QString>& members);
    void checkProperty(const Property& p);
    void parsePort(const QJsonObject& o);
    void checkItemName(const TypeRef& array, const QString& itemName);

    Description d_;
    // Where the parse stands, for fail() alone; empty parts are left out of the message.
    QString unit_, class_, property_;
    QSet<QString> globals_;
};

// Needs the named type to be declared already, which is why uses are resolved only after the first
// pass. The result keeps the name as written, and its type pointer is set for declared types only;
// run() relies on that to tell a plain kind from a declared type.
TypeRef Parser::resolve(const QString& name) const {
    TypeRef ref;
    ref.name = name;
    for (const Builtin& b : builtins)
        if (name == QLatin1String(b.name)) {
            ref.kind = b.kind;
            return ref;
        }
    const Type* type = d_.byName.value(name);
    if (!type) fail(QStringLiteral("unknown type %1").arg(name));
    switch (type->category) {
    case Type::Category::Enum: ref.kind = Kind::Enum; break;
    case Type::Category::Array: ref.kind = Kind::Array; break;
    case Type::Category::Class: ref.kind = Kind::Object; break;
    // A value type takes on the plain kind it wraps, so later checks on the kind treat it like
    // that kind, while ref.type still leads to the declaration.
    case Type::Category::Value: ref.kind = type->item.kind; break;
    case Type::Category::Element:
        fail(QStringLiteral("%1 is an element class; properties and parameters use its type class %2")
                 .arg(name, type->of->name));
    }
    ref.type = type;
    return ref;
}

// The array must be resolved and its item type too, since the expected name is read through
// array.type->item. For an array of class Load1 with XML name Load, only "Load" passes.
void Parser::checkItemName(const TypeRef& array, const QString& itemName) {
    const QString expected = xmlNameOf(array.type->item);
    if (itemName != expected)
        fail(QStringLiteral("item name \"%1\" is not the XML name \"%2\" of %3's element type")
                 .arg(itemName, expected, array.name));
}

Description Parser::run(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull()) fail(QStringLiteral("the description is not JSON: %1").arg(error.errorString()));
    // A document whose root is an array gives an empty object here, so it fails on the missing
    // unit below.
    const QJsonObject root = doc.object();
    unit_ = root.value(QLatin1String("unit")).toString();
    if (!isIdentifier(unit_)) fail(QStringLiteral("\"unit\" must name the unit with a C++ identifier"));
    d_.unit = unit_;
    // These two names come first, so a type or port that takes one of them is reported as the
    // clash.
    globalName(QStringLiteral("Register") + unit_);
    globalName(unit_ + QStringLiteral("Scope"));
    // First every type's name, so that uses may point forward (recursion).
    const QJsonArray types = root.value(QLatin1String("types")).toArray();
    for (const QJsonValue& v : types) parseType(v.toObject());
    // Then the uses: the arrays' items and the values' kinds first, since a class may use an array
    // declared after it.
    for (auto& type : d_.types) {
        class_ = QStringLiteral("type %1").arg(type->name);
        if (type->category == Type::Category::Array) {
            const QString of = type->item.name;
            type->item = resolve(of);
            // The item's kind is known only after resolve(), so nesting is caught here and not in
            // parseType().
            if (type->item.kind == Kind::Array) fail(QStringLiteral("arrays of arrays are not supported"));
        }
        if (type->category == Type::Category::Value) {
            type->item = resolve(type->item.name);
            // A set type pointer means that the name led to a declared type. This refuses values
            // of enumerations, classes and arrays, and also a value built on another value.
            if (type->item.type) fail(QStringLiteral("a value names a plain kind, not %1").arg(type->item.name));
        }
    }
    for (auto& type : d_.types) {
        if (type->category != Type::Category::Class) continue;
        class_ = QStringLiteral("class %1").arg(type->name);
        for (Property& p : type->properties) {
            property_ = QStringLiteral("property %1").arg(p.name);
            // Replaces the bare name kept by parseProperty(). checkProperty() must follow, as it
            // reads the kind and, for an array, the kind of its items, which the loop above has
            // resolved.
            p.type = resolve(p.type.name);
            checkProperty(p);
        }
        property_.clear();
        // Code-point order of the names, unless the class keeps its own.
        if (!type->ownOrder)
            for (std::size_t i = 1; i < type->properties.size(); ++i) {
                const QString& a = type->properties[i - 1].name;
                const QString& b = type->properties[i].name;
                // The names are ASCII identifiers, so comparing UTF-16 units gives code-point
                // order. Capitals sort before small letters: "Zip" must stand before "area", since
                // Z is 90 and a is 97.
                if (QString::compare(a, b, Qt::CaseSensitive) >= 0) {
                    property_ = QStringLiteral("property %1").arg(b);
                    fail(QStringLiteral("properties out of code-point order: %1 comes after %2").arg(b, a));
                }
            }
    }
    // Without this, a port with a bad name would be reported under the last class.
    class_.clear();
    if (root.contains(QLatin1String("port"))) parsePort(root.value(QLatin1String("port")).toObject());
    // A member is not moved implicitly on return, so the move is spelled out. The Type objects
    // keep their addresses, and the pointers to them stay valid in the caller's Description.
    return std::move(d_);
}

// Reads one type and files it under its name. The key that is present decides the category, tested
// in the order below. Names used by arrays, values and properties are only stored here, since
// their types may be declared later; an element class is the exception and needs its class at
// once.
void Parser::parseType(const QJsonObject& o) {
    auto type = std::make_unique<Type>();
    class_.clear();
    property_.clear();
    if (o.contains(QLatin1String("enum"))) {
        type->category = Type::Category::Enum;
        type->name = text(o, "enum");
        class_ = QStringLiteral("enumeration %1").arg(type->name);
        globalName(type->name);
        globalName(type->name + QStringLiteral("TypeInfo"));
        globalName(type->name + QStringLiteral("_soapInfo"));
        globalName(type->name + QStringLiteral("_soapTexts"));
        QSet<QString> cppNames;
        for (const QJsonValue& v : o.value(QLatin1String("values")).toArray()) {
            // A value is its wire text, or {"cpp": name, "text": text with "{setting}"} for a
            // wire text the installation sets.
            QString wire, cpp;
            if (v.isObject()) {
                wire = text(v.toObject(), "text");
                cpp = text(v.toObject(), "cpp");
                // A name given explicitly is used as it is or refused; it is not folded the way a
                // wire text is.
                if (!isIdentifier(cpp) || cppKeywords.contains(cpp))
                    fail(QStringLiteral("%1 is not a usable C++ name").arg(cpp));
            } else {
                if (!v.isString() || v.toString().isEmpty()) fail(QStringLiteral("enumeration values must be texts"));
                wire = v.toString();
                cpp = enumeratorOf(wire);
            }
            // Different texts can fold to one enumerator: "a b" and "a-b" both give a_b. One of
            // them then needs the object form with a cpp name of its own. The same plain text
            // listed twice is caught here too.
            if (cppNames.contains(cpp))
                fail(QStringLiteral("clashing C++ names: value \"%1\" becomes %2 twice").arg(wire, cpp));
            cppNames.insert(cpp);
            // Both lists grow together, so a wire text and its enumerator share one index.
            type->values << wire;
            type->cppValues << cpp;
        }
        // A missing "values" key reads as an empty array and ends here as well.
        if (type->values.isEmpty()) fail(QStringLiteral("an enumeration needs values"));
    } else if (o.contains(QLatin1String("array"))) {
        type->category = Type::Category::Array;
        type->name = text(o, "array");
        class_ = QStringLiteral("array %1").arg(type->name);
        globalName(type->name);
        globalName(type->name + QStringLiteral("TypeInfo"));
        globalName(type->name + QStringLiteral("_soapInfo"));
        type->item.name = text(o, "of");
    } else if (o.contains(QLatin1String("value"))) {
        type->category = Type::Category::Value;
        type->name = text(o, "value");
        class_ = QStringLiteral("value %1").arg(type->name);
        globalName(type->name);
        globalName(type->name + QStringLiteral("TypeInfo"));
        globalName(type->name + QStringLiteral("_soapInfo"));
        type->item.name = text(o, "of");
    } else if (o.contains(QLatin1String("class"))) {
        type->category = Type::Category::Class;
        type->name = text(o, "class");
        class_ = QStringLiteral("class %1").arg(type->name);
        globalName(type->name);
        for (const char* suffix : {"_soapInfo", "_soapProperties", "_soapWrite", "_soapRead"})
            globalName(type->name + QLatin1String(suffix));
        parseClass(*type, o);
    } else if (o.contains(QLatin1String("element"))) {
        type->category = Type::Category::Element;
        type->name = text(o, "element");
        class_ = QStringLiteral("class %1").arg(type->name);
        globalName(type->name);
        globalName(type->name + QStringLiteral("_soapInfo"));
        // The lookup sees only types filed so far, so the class must stand earlier in the list.
        // That also ensures that its XML name and namespace, copied below, are already set.
        const Type* of = d_.byName.value(text(o, "of"));
        if (!of || of->category != Type::Category::Class)
            fail(QStringLiteral("element class of %1, which is no type class declared before it").arg(text(o, "of")));
        type->of = of;
        type->xml = of->xml;
        type->ns = of->ns;
        static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
        // The number may be absent here, unlike in parseClass(). With a class Load1 of XML name
        // Load, the element class may be called Load or, if that is taken, Load2.
        if (!type->name.startsWith(of->xml) || !digits.match(type->name.mid(of->xml.size())).hasMatch())
            fail(QStringLiteral("an element class is named its XML name %1, with a number where taken").arg(of->xml));
    } else {
        fail(QStringLiteral("a type must be an \"enum\", \"array\", \"value\", \"class\" or \"element\""));
    }
    // An element class has taken both values from its class above, so its own "ns" and "xml" keys
    // are not read.
    if (type->category != Type::Category::Element) {
        type->ns = text(o, "ns");
        type->xml = text(o, "xml", false);
        if (type->xml.isEmpty()) type->xml = type->name;
    }
    // The raw pointer is taken before the move below, which leaves type null. The Type stays at
    // its heap address while the list grows, so pointers to it in byName, TypeRef and Type::of
    // remain good.
    d_.byName.insert(type->name, type.get());
    d_.types.push_back(std::move(type));
}

void Parser::parseClass(Type& type, const QJsonObject& o) {
    for (const QString& mark : o.value(QLatin1String("marks")).toString().split(u' ', Qt::SkipEmptyParts)) {
        if (mark == u"own-order") type.ownOrder = true;
        else if (mark == u"standalone") type.standalone = true;
        else fail(QStringLiteral("unknown class mark \"%1\"").arg(mark));
    }
    // Read from the JSON because parseType() sets type.xml only after this call. Without an "xml"
    // key it equals the class name, which leaves no digits to match, so a class that is not
    // standalone must give its XML name.
    const QString xml = o.value(QLatin1String("xml")).toString(type.name);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!type.standalone && (!type.name.startsWith(xml) || !digits.match(type.name.mid(xml.size())).hasMatch()))
        fail(QStringLiteral("a type class is named its XML name \"%1\" followed by a digit").arg(xml));
    // Starts with the names a property cannot take: the class's own, which C++ keeps for the
    // constructor, and those inherited from the base.
    QSet<QString> members{type.name};
    for (const QString& inherited : inheritedMembers) members.insert(inherited);
    for (const QJsonValue& v : o.value(QLatin1String("properties")).toArray())
        type.properties.push_back(parseProperty(v, members));
    property_.clear();
}

// Checks one property by itself and reserves its names in members. The type is left as a bare name
// for run() to resolve, so rules that depend on the kind wait for checkProperty().
Property Parser::parseProperty(const QJsonValue& v, QSet<QString>& members) {
    const QJsonArray line = v.toArray();
    property_ = QStringLiteral("property %1").arg(line.at(0).toString(QStringLiteral("?")));
    if (line.size() < 2 || line.size() > 4 || !line.at(0).isString() || !line.at(1).isString())
        fail(QStringLiteral("a property is [name, type, marks, item name]"));
    Property p;
    p.name = line.at(0).toString();
    p.type.name = line.at(1).toString();
    if (!isIdentifier(p.name)) fail(QStringLiteral("%1 is not a C++ identifier").arg(p.name));
    if (cppKeywords.contains(p.name)) fail(QStringLiteral("%1 is a C++ keyword").arg(p.name));
    // QJsonArray::at() gives an undefined value past the end, which reads as an empty text. A line
    // of two entries therefore has no marks and no item name.
    for (const QString& mark : line.at(2).toString().split(u' ', Qt::SkipEmptyParts)) {
        if (mark == u"optional") p.optional = true;
        else if (mark == u"nillable") p.nillable = true;
        else if (mark == u"owned") p.owned = true;
        else if (mark == u"unbounded") p.unbounded = true;
        else if (mark == u"unqualified") p.unqualified = true;
        else if (mark == u"ref") p.ref = true;
        else fail(QStringLiteral("unknown property mark \"%1\"").arg(mark));
    }
    p.itemName = line.at(3).toString();
    // A property Weight takes five names: Weight, SetWeight, Weight_Specified, FWeight and
    // FWeight_Specified. A second property called SetWeight or FWeight then clashes, in either
    // order.
    const QStringList derived = {p.name, QStringLiteral("Set") + p.name, p.name + QStringLiteral("_Specified"),
                                 QStringLiteral("F") + p.name,
                                 QStringLiteral("F") + p.name + QStringLiteral("_Specified")};
    for (const QString& name : derived) {
        if (members.contains(name)) fail(QStringLiteral("clashing C++ names: %1").arg(name));
        members.insert(name);
    }
    return p;
}

// Holds the rules that need the resolved type. The owned mark must agree with the kind in both
// directions: a decimal, a dateTime, a class or an array of class objects must carry it, and a
// string or an int must not.
void Parser::checkProperty(const Property& p) {
    const bool objectKind = p.type.kind == Kind::Decimal || p.type.kind == Kind::DateTime ||
                            p.type.kind == Kind::Object ||
                            (p.type.kind == Kind::Array && p.type.type->item.kind == Kind::Object);
    if (p.ref && p.type.kind != Kind::Xml) fail(QStringLiteral("only an xml property is a reference"));
    if (p.owned && !objectKind) fail(QStringLiteral("the owned mark contradicts the kind of %1").arg(p.type.name));
    if (!p.owned && objectKind) fail(QStringLiteral("%1 holds objects and must be marked owned").arg(p.type.name));
    if (p.type.kind == Kind::Array) {
        if (p.itemName.isEmpty()) fail(QStringLiteral("an array property needs its item name"));
        // An unbounded property repeats its items under a name of its own.
        if (!p.unbounded) checkItemName(p.type, p.itemName);
    } else if (!p.itemName.isEmpty()) {
        fail(QStringLiteral("an item name on a property that is no array"));
    }
}

// Reads the port after all types are resolved, so each parameter and result can be resolved and
// checked on the spot. The port is stored in d_ only when all its operations have passed.
void Parser::parsePort(const QJsonObject& o) {
    Port port;
    port.name = text(o, "name");
    class_ = QStringLiteral("port %1").arg(port.name);
    globalName(port.name);
    globalName(port.name + QStringLiteral("Client"));
    globalName(port.name + QStringLiteral("_soapInfo"));
    globalName(port.name + QStringLiteral("_soapOperations"));
    port.guid = o.value(QLatin1String("guid")).toString();
    port.ns = text(o, "ns");
    port.encoding = o.value(QLatin1String("encoding")).toString(QStringLiteral("utf-8"));
    port.unqualified = o.value(QLatin1String("unqualified")).toBool(false);
    port.hasAction = o.contains(QLatin1String("soapAction"));
    if (port.hasAction) {
        const QJsonArray action = o.value(QLatin1String("soapAction")).toArray();
        // Both entries must be texts but may be empty; hasAction keeps an action of empty texts
        // apart from a missing one.
        if (action.size() != 2 || !action.at(0).isString() || !action.at(1).isString())
            fail(QStringLiteral("\"soapAction\" is [namespace, text after it]"));
        port.actionNs = action.at(0).toString();
        port.actionSuffix = action.at(1).toString();
    }
    const QString style = o.value(QLatin1String("style")).toString(QStringLiteral("document"));
    if (style != u"document" && style != u"rpc") fail(QStringLiteral("style must be document or rpc"));
    port.document = style == u"document";
    port.methodInfo = o.value(QLatin1String("methodInfo")).toBool(true);
    QSet<QString> operationNames;
    for (const QJsonValue& ov : o.value(QLatin1String("operations")).toArray()) {
        const QJsonObject oo = ov.toObject();
        Operation op;
        op.name = text(oo, "name");
        class_ = QStringLiteral("port %1, operation %2").arg(port.name, op.name);
        if (!isIdentifier(op.name) || cppKeywords.contains(op.name))
            fail(QStringLiteral("%1 is not a usable C++ name").arg(op.name));
        // Operations have a set of their own and do not enter globals_, so one may share its name
        // with a type but not with the port.
        if (operationNames.contains(op.name) || op.name == port.name)
            fail(QStringLiteral("clashing C++ names: %1").arg(op.name));
        operationNames.insert(op.name);
        QSet<QString> paramNames;
        for (const QJsonValue& pv : oo.value(QLatin1String("params")).toArray()) {
            const QJsonArray line = pv.toArray();
            property_ = QStringLiteral("parameter %1").arg(line.at(0).toString(QStringLiteral("?")));
            if (line.size() < 2 || line.size() > 4 || !line.at(0).isString() || !line.at(1).isString())
                fail(QStringLiteral("a parameter is [name, type, mark, item name]"));
            Param param;
            param.name = line.at(0).toString();
            if (!isIdentifier(param.name) || cppKeywords.contains(param.name))
                fail(QStringLiteral("%1 is not a usable C++ name").arg(param.name));
            if (paramNames.contains(param.name)) fail(QStringLiteral("clashing C++ names: %1").arg(param.name));
            paramNames.insert(param.name);
            param.type = resolve(line.at(1).toString());
            for (const QString& mark : line.at(2).toString().split(u' ', Qt::SkipEmptyParts)) {
                if (mark == u"registered") param.entry = Param::Entry::Registered;
                else if (mark == u"nillable") param.entry = Param::Entry::Nillable;
                else if (mark == u"inout") param.mode = Param::Mode::InOut;
                else if (mark == u"out") param.mode = Param::Mode::Out;
                else fail(QStringLiteral("unknown parameter mark \"%1\"").arg(mark));
            }
            // port.document has to be set before the operations are read, as this check depends on
            // it. The default style is document, so a port with such parameters must state rpc.
            if (param.mode != Param::Mode::In && port.document)
                fail(QStringLiteral("in-out and out parameters belong to rpc ports"));
            param.itemName = line.at(3).toString();
            if (param.type.kind == Kind::Array) {
                // A parameter may leave its item name out, where an array property may not. For an
                // array of class Load1 with XML name Load it becomes "Load"; a name that is given
                // must equal that.
                if (param.itemName.isEmpty()) param.itemName = xmlNameOf(param.type.type->item);
                checkItemName(param.type, param.itemName);
            } else if (!param.itemName.isEmpty()) {
                fail(QStringLiteral("an item name on a parameter that is no array"));
            }
            op.params.push_back(param);
        }
        // A bad result type is then reported under the operation and not under its last parameter.
        property_.clear();
        if (oo.contains(QLatin1String("result"))) op.result = resolve(text(oo, "result"));
        op.returnName = oo.value(QLatin1String("returnName")).toString();
        op.resultItemName = oo.value(QLatin1String("resultItemName")).toString();
        // The name is accepted only for an array result, and unlike a parameter's it is not
        // compared with the item type's XML name.
        if (!op.resultItemName.isEmpty() && (!op.result || op.result->kind != Kind::Array))
            fail(QStringLiteral("a result item name on a result that is no array"));
        port.operations.push_back(std::move(op));
    }
    class_.clear();
    d_.port = std::move(port);
}

}  // namespace

// False for a type without properties, such as an enumeration or an array.
bool Type::hasOwned() const {
    for (const Property& p : properties)
        if (p.owned) return true;
    return false;
}

// For an enumeration, class or array the reference must be resolved, since its type pointer is
// followed unchecked. A value type has a plain kind and so gets the built-in name: one that wraps
// string gives "string".
QString xmlNameOf(const TypeRef& ref) {
    switch (ref.kind) {
    case Kind::Enum:
    case Kind::Object:
    case Kind::Array: return ref.type->xml;
    default: break;
    }
    for (const Builtin& b : builtins)
        if (b.kind == ref.kind) return QString::fromLatin1(b.name);
    return {};
}

// A fresh Parser for each call keeps names and error positions of one description out of the next.
Description parseDescription(const QByteArray& json) { return Parser().run(json); }

}  // namespace contractgen
