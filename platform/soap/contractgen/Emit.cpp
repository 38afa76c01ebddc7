#include "platform/soap/contractgen/Emit.h"

namespace contractgen {

namespace {

// A C string literal holding the text's UTF-8 bytes.
QString literal(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\') out += u'\\', out += QChar(b);
        else if (b >= 0x20 && b < 0x7f) out += QChar(b);
        else out += QStringLiteral("\\%1").arg(b, 3, 8, QChar(u'0'));
    }
    return out + u'"';
}

QString qstring(const QString& text) { return QStringLiteral("QString::fromUtf8(%1)").arg(literal(text)); }

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::String: return "::soap::Kind::String";
    case Kind::Int: return "::soap::Kind::Int";
    case Kind::Long: return "::soap::Kind::Long";
    case Kind::Double: return "::soap::Kind::Double";
    case Kind::Boolean: return "::soap::Kind::Boolean";
    case Kind::Enum: return "::soap::Kind::Enum";
    case Kind::Decimal: return "::soap::Kind::Decimal";
    case Kind::DateTime: return "::soap::Kind::DateTime";
    case Kind::Variant: return "::soap::Kind::Variant";
    case Kind::Bytes: return "::soap::Kind::Bytes";
    case Kind::Object: return "::soap::Kind::Object";
    case Kind::Array: return "::soap::Kind::Array";
    case Kind::UnsignedByte: return "::soap::Kind::UnsignedByte";
    case Kind::Short: return "::soap::Kind::Short";
    case Kind::Xml: return "::soap::Kind::Xml";
    }
    return "";
}

bool isObjectKind(Kind kind) { return kind == Kind::Decimal || kind == Kind::DateTime || kind == Kind::Object; }
bool isScalarKind(Kind kind) {
    return kind == Kind::Int || kind == Kind::Long || kind == Kind::Double || kind == Kind::Boolean ||
           kind == Kind::Enum || kind == Kind::UnsignedByte || kind == Kind::Short;
}

class Emitter {
public:
    Emitter(const Description& d, const EmitOptions& o) : d_(d), o_(o), q_(QStringLiteral("::") + o.cppNamespace) {}
    std::map<QString, QByteArray> run();

private:
    // The C++ type of a value of the kind, as a field holds it.
    QString valueType(const TypeRef& r) const {
        switch (r.kind) {
        case Kind::String: return QStringLiteral("QString");
        case Kind::Int: return QStringLiteral("std::int32_t");
        case Kind::Long: return QStringLiteral("std::int64_t");
        case Kind::Double: return QStringLiteral("double");
        case Kind::Boolean: return QStringLiteral("bool");
        case Kind::Decimal: return QStringLiteral("std::unique_ptr<::soap::Decimal>");
        case Kind::DateTime: return QStringLiteral("std::unique_ptr<::soap::DateTime>");
        case Kind::Variant: return QStringLiteral("::soap::Variant");
        case Kind::Bytes: return QStringLiteral("QByteArray");
        case Kind::UnsignedByte: return QStringLiteral("std::uint8_t");
        case Kind::Short: return QStringLiteral("std::int16_t");
        case Kind::Xml: return QStringLiteral("::soap::XmlDocument");
        case Kind::Enum:
        case Kind::Array: return q_ + QStringLiteral("::") + r.type->name;
        case Kind::Object: return QStringLiteral("std::unique_ptr<%1::%2>").arg(q_, r.type->name);
        }
        return {};
    }
    // The pointee of an object kind.
    QString pointee(const TypeRef& r) const {
        if (r.kind == Kind::Decimal) return QStringLiteral("::soap::Decimal");
        if (r.kind == Kind::DateTime) return QStringLiteral("::soap::DateTime");
        return q_ + QStringLiteral("::") + r.type->name;
    }
    QString paramType(const TypeRef& r) const {
        if (isObjectKind(r.kind)) return QStringLiteral("const %1*").arg(pointee(r));
        if (isScalarKind(r.kind)) return valueType(r);
        return QStringLiteral("const %1&").arg(valueType(r));
    }
    QString resultType(const Operation& op) const { return op.result ? valueType(*op.result) : QStringLiteral("void"); }
    QString typeInfoRef(const TypeRef& r) const {
        if (r.type) return QStringLiteral("&%1::%2_soapInfo").arg(q_, r.type->name);
        return QStringLiteral("nullptr");
    }
    QString propertyFlags(const Property& p) const {
        QString f = flags(p.optional, p.nillable, p.unqualified);
        const auto add = [&f](const char* flag) {
            f = f == u"0" ? QString::fromLatin1(flag) : f + QStringLiteral(" | ") + QString::fromLatin1(flag);
        };
        if (p.unbounded) add("::soap::flagUnbounded");
        if (p.ref) add("::soap::flagRef");
        return f;
    }
    QString flags(bool optional, bool nillable, bool unqualified = false) const {
        QStringList f;
        if (optional) f << QStringLiteral("::soap::flagOptional");
        if (nillable) f << QStringLiteral("::soap::flagNillable");
        if (unqualified) f << QStringLiteral("::soap::flagUnqualified");
        return f.isEmpty() ? QStringLiteral("0") : f.join(QStringLiteral(" | "));
    }
    QString signature(const Operation& op, const QString& owner) const {
        QStringList params;
        for (const Param& p : op.params)
            params << (p.mode == Param::Mode::In ? paramType(p.type) : valueType(p.type) + u'&') + u' ' + p.name;
        return QStringLiteral("%1 %2%3(%4)").arg(resultType(op), owner, op.name, params.join(QStringLiteral(", ")));
    }

    QByteArray header();
    QByteArray types();
    QByteArray port();
    QByteArray registration();
    QString banner() const {
        return QStringLiteral("// Generated by contractgen from %1 (unit %2). Do not edit: change the description.\n")
            .arg(o_.source, d_.unit);
    }
    QString include() const { return QStringLiteral("#include \"%1/%2.h\"\n").arg(o_.folder, d_.unit); }
    QString open() const { return QStringLiteral("namespace %1 {\n\n").arg(o_.cppNamespace); }
    QString close() const { return QStringLiteral("}  // namespace %1\n").arg(o_.cppNamespace); }

    const Description& d_;
    const EmitOptions& o_;
    QString q_;
};

QByteArray Emitter::header() {
    QString h = QStringLiteral("#pragma once\n") + banner();
    h += QStringLiteral(
        "#include \"platform/soap/Client.h\"\n\n#include <QByteArray>\n#include <QString>\n\n#include "
        "<cstdint>\n#include <memory>\n#include <vector>\n\n");
    h += open();
    for (const auto& t : d_.types)
        if (t->isObjectClass()) h += QStringLiteral("class %1;\n").arg(t->name);
    h += u'\n';
    // Enumerations, then arrays, then the descriptions every unit source refers to.
    for (const auto& t : d_.types) {
        if (t->category != Type::Category::Enum) continue;
        h += QStringLiteral("// %1 (wire texts in %1_soapTexts)\nenum class %1 : std::int32_t { %2 };\n")
                 .arg(t->name, t->cppValues.join(QStringLiteral(", ")));
    }
    h += u'\n';
    for (const auto& t : d_.types) {
        if (t->category != Type::Category::Array) continue;
        h += QStringLiteral("using %1 = std::vector<%2>;\n").arg(t->name, valueType(t->item));
    }
    for (const auto& t : d_.types)
        if (t->category == Type::Category::Value)
            h += QStringLiteral("using %1 = %2;\n").arg(t->name, valueType(t->item));
    h += u'\n';
    for (const auto& t : d_.types) {
        const char* infoType = t->category == Type::Category::Enum    ? "EnumInfo"
                               : t->category == Type::Category::Array ? "ArrayInfo"
                               : t->category == Type::Category::Value ? "TypeInfo"
                                                                      : "ClassInfo";
        h += QStringLiteral("extern const ::soap::%1 %2_soapInfo;\n").arg(QLatin1String(infoType), t->name);
        if (t->category == Type::Category::Enum)
            h += QStringLiteral("inline const ::soap::EnumInfo& %1TypeInfo() { return %1_soapInfo; }\n").arg(t->name);
        if (t->category == Type::Category::Array)
            h += QStringLiteral("inline const ::soap::ArrayInfo& %1TypeInfo() { return %1_soapInfo; }\n").arg(t->name);
        if (t->category == Type::Category::Value)
            h += QStringLiteral("inline const ::soap::TypeInfo& %1TypeInfo() { return %1_soapInfo; }\n").arg(t->name);
    }
    h += u'\n';
    for (const auto& t : d_.types) {
        if (t->category == Type::Category::Element) {
            h += QStringLiteral(
                     "// Element class of %2: registered under the same XML name, adds nothing.\n"
                     "class %1 : public %3::%2 {\npublic:\n"
                     "    static const ::soap::ClassInfo& staticTypeInfo() { return %1_soapInfo; }\n"
                     "    const ::soap::TypeInfo& typeInfo() const override { return %1_soapInfo; }\n};\n\n")
                     .arg(t->name, t->of->name, q_);
            continue;
        }
        if (t->category != Type::Category::Class) continue;
        h += QStringLiteral("// XML type \"%1\" in %2.\nclass %3 : public ::soap::Remotable {\npublic:\n    %3();\n")
                 .arg(t->xml, t->ns, t->name);
        if (t->hasOwned()) h += QStringLiteral("    ~%1() override;\n").arg(t->name);
        h += QStringLiteral(
                 "    static const ::soap::ClassInfo& staticTypeInfo() { return %1_soapInfo; }\n"
                 "    const ::soap::TypeInfo& typeInfo() const override { return %1_soapInfo; }\n")
                 .arg(t->name);
        QString fields;
        for (const Property& p : t->properties) {
            const QString type = valueType(p.type);
            const QString flag = p.optional ? QStringLiteral("\n        F%1_Specified = true;").arg(p.name) : QString();
            h += QStringLiteral("\n    // %1: %2%3\n")
                     .arg(p.name, p.type.name,
                          QStringLiteral("%1%2%3").arg(
                              p.optional ? QStringLiteral("; optional") : QStringLiteral("; required"),
                              p.nillable ? QStringLiteral(", nillable") : QString(),
                              p.owned ? QStringLiteral(", owned") : QString()));
            if (isObjectKind(p.type.kind)) {
                const QString to = pointee(p.type);
                h += QStringLiteral(
                         "    const %1* %2() const { return F%2.get(); }\n    %1* %2() { return F%2.get(); }\n")
                         .arg(to, p.name);
                h += QStringLiteral(
                         "    // Takes the object and hands back the one it replaces.\n"
                         "    std::unique_ptr<%1> Set%2(std::unique_ptr<%1> value);\n")
                         .arg(to, p.name);
            } else if (p.type.kind == Kind::Array) {
                h += QStringLiteral("    const %1& %2() const { return F%2; }\n").arg(type, p.name);
                h += QStringLiteral(
                         "    // Takes the array and hands back the one it replaces.\n"
                         "    %1 Set%2(%1 value);\n")
                         .arg(type, p.name);
            } else if (isScalarKind(p.type.kind)) {
                h += QStringLiteral(
                         "    %1 %2() const { return F%2; }\n    void Set%2(%1 value) {\n        F%2 = "
                         "value;%3\n    }\n")
                         .arg(type, p.name, flag);
            } else {
                h += QStringLiteral(
                         "    const %1& %2() const { return F%2; }\n    void Set%2(%1 value) {\n        F%2 = "
                         "std::move(value);%3\n    }\n")
                         .arg(type, p.name, flag);
            }
            if (p.optional)
                h += QStringLiteral("    bool %1_Specified() const { return F%1_Specified; }\n").arg(p.name);
            const QString init = isScalarKind(p.type.kind) ? QStringLiteral("{}") : QString();
            fields += QStringLiteral("    %1 F%2%3;\n").arg(type, p.name, init);
            if (p.optional) fields += QStringLiteral("    bool F%1_Specified = false;\n").arg(p.name);
        }
        if (!fields.isEmpty()) h += QStringLiteral("\nprivate:\n") + fields;
        h += QStringLiteral("};\n\n");
    }
    if (d_.port) {
        const Port& p = *d_.port;
        h += QStringLiteral("extern const ::soap::InterfaceInfo %1_soapInfo;\n\n").arg(p.name);
        h += QStringLiteral(
                 "// Port type %1 %2.\nclass %1 {\npublic:\n    virtual ~%1() = default;\n"
                 "    static const ::soap::InterfaceInfo& staticInterfaceInfo() { return %1_soapInfo; }\n")
                 .arg(p.name, p.guid);
        for (const Operation& op : p.operations) h += QStringLiteral("    virtual %1 = 0;\n").arg(signature(op, {}));
        h += QStringLiteral("};\n\n");
        h += QStringLiteral(
                 "// %1 over a transport: each call writes the request, sends it and reads the reply.\n"
                 "class %1Client : public %1, public ::soap::PortClient {\npublic:\n"
                 "    using ::soap::PortClient::PortClient;\n")
                 .arg(p.name);
        for (const Operation& op : p.operations) h += QStringLiteral("    %1 override;\n").arg(signature(op, {}));
        h += QStringLiteral("};\n\n");
    }
    h += QStringLiteral(
             "// Registers the unit's port and types in a scope of `registries`, in the description's order, and\n"
             "// seals it.\n"
             "void Register%1(::soap::Registries& registries, const ::soap::NamespaceRoots& roots);\n"
             "// Registers the unit once in the library's registries; later calls do nothing.\n"
             "void Register%1(const ::soap::NamespaceRoots& roots);\n"
             "// The unit's scope in the library's registries; throws soap::RegistrationError before Register%1.\n"
             "const ::soap::UnitScope& %1Scope();\n\n")
             .arg(d_.unit);
    h += close();
    return h.toUtf8();
}

QByteArray Emitter::types() {
    QString c = banner() + include();
    c += QStringLiteral("\n#include \"platform/soap/Reader.h\"\n#include \"platform/soap/Writer.h\"\n\n") + open();
    c += QStringLiteral("namespace {\n\n");
    // Member writers and readers, then the property tables.
    for (const auto& t : d_.types) {
        if (t->category != Type::Category::Class) continue;
        c += QStringLiteral("void %1_soapWrite(const ::soap::Remotable& object, ::soap::Writer& w) {\n").arg(t->name);
        if (!t->properties.empty())
            c += QStringLiteral("    const auto& self = static_cast<const %1&>(object);\n").arg(t->name);
        else c += QStringLiteral("    (void)object, (void)w;\n");
        for (std::size_t i = 0; i < t->properties.size(); ++i) {
            const Property& p = t->properties[i];
            const QString call = p.type.kind == Kind::Object
                                     ? QStringLiteral("w.objectMember(%1, self.%2());").arg(i).arg(p.name)
                                     : QStringLiteral("w.member(%1, self.%2());").arg(i).arg(p.name);
            if (p.optional) c += QStringLiteral("    if (self.%1_Specified()) %2\n").arg(p.name, call);
            else c += QStringLiteral("    %1\n").arg(call);
        }
        c += QStringLiteral("}\n\n");
        c += QStringLiteral("void %1_soapRead(::soap::Remotable& object, ::soap::Reader& r, int index) {\n")
                 .arg(t->name);
        if (t->properties.empty()) {
            c += QStringLiteral("    (void)object, (void)r, (void)index;\n}\n\n");
            continue;
        }
        c += QStringLiteral("    auto& self = static_cast<%1&>(object);\n    switch (index) {\n").arg(t->name);
        for (std::size_t i = 0; i < t->properties.size(); ++i) {
            const Property& p = t->properties[i];
            c += QStringLiteral("    case %1: self.Set%2(r.take<%3>(%1)); break;\n")
                     .arg(i)
                     .arg(p.name, valueType(p.type));
        }
        c += QStringLiteral("    default: break;\n    }\n}\n\n");
    }
    for (const auto& t : d_.types) {
        if (t->category != Type::Category::Class || t->properties.empty()) continue;
        c += QStringLiteral("const ::soap::PropertyInfo %1_soapProperties[] = {\n").arg(t->name);
        for (const Property& p : t->properties)
            c += QStringLiteral("    {%1, %2, %3, %4},\n")
                     .arg(literal(p.name), QLatin1String(kindName(p.type.kind)), typeInfoRef(p.type), propertyFlags(p));
        c += QStringLiteral("};\n\n");
    }
    for (const auto& t : d_.types)
        if (t->category == Type::Category::Enum) {
            QStringList texts;
            for (const QString& v : t->values) texts << literal(v);
            c += QStringLiteral("const char* const %1_soapTexts[] = {%2};\n")
                     .arg(t->name, texts.join(QStringLiteral(", ")));
        }
    c += QStringLiteral("\n}  // namespace\n\n");
    // The descriptions.
    for (const auto& t : d_.types) {
        const QString head = QStringLiteral("%1, %2, %3").arg(literal(t->name), literal(t->xml), literal(t->ns));
        switch (t->category) {
        case Type::Category::Enum:
            c += QStringLiteral(
                     "const ::soap::EnumInfo %1_soapInfo{{::soap::TypeCategory::Enumeration, %2}, "
                     "%1_soapTexts, %3};\n")
                     .arg(t->name, head)
                     .arg(t->values.size());
            break;
        case Type::Category::Array:
            c += QStringLiteral("const ::soap::ArrayInfo %1_soapInfo{{::soap::TypeCategory::Array, %2}, %3, %4};\n")
                     .arg(t->name, head, QLatin1String(kindName(t->item.kind)), typeInfoRef(t->item));
            break;
        case Type::Category::Value:
            c += QStringLiteral("const ::soap::TypeInfo %1_soapInfo{::soap::TypeCategory::Value, %2};\n")
                     .arg(t->name, head);
            break;
        case Type::Category::Class:
            c += QStringLiteral(
                     "const ::soap::ClassInfo %1_soapInfo{{::soap::TypeCategory::Class, %2}, nullptr, %3, %4,\n"
                     "    []() -> ::soap::Remotable* { return new %1; }, &%1_soapWrite, &%1_soapRead};\n")
                     .arg(t->name, head,
                          t->properties.empty() ? QStringLiteral("nullptr")
                                                : t->name + QStringLiteral("_soapProperties"))
                     .arg(t->properties.size());
            break;
        case Type::Category::Element: {
            const Type& of = *t->of;
            c += QStringLiteral(
                     "const ::soap::ClassInfo %1_soapInfo{{::soap::TypeCategory::Class, %2}, &%3_soapInfo, %4, %5,\n"
                     "    []() -> ::soap::Remotable* { return new %1; }, &%3_soapWrite, &%3_soapRead};\n")
                     .arg(t->name, head, of.name,
                          of.properties.empty() ? QStringLiteral("nullptr")
                                                : of.name + QStringLiteral("_soapProperties"))
                     .arg(of.properties.size());
            break;
        }
        }
    }
    c += u'\n';
    // Constructors, setters of objects and arrays, destructors.
    for (const auto& t : d_.types) {
        if (t->category != Type::Category::Class) continue;
        c += QStringLiteral("%1::%1() = default;\n\n").arg(t->name);
        for (const Property& p : t->properties) {
            const QString flag = p.optional ? QStringLiteral("    F%1_Specified = true;\n").arg(p.name) : QString();
            if (isObjectKind(p.type.kind)) {
                const QString to = pointee(p.type);
                const QString self = p.type.kind == Kind::Object
                                         ? QStringLiteral("    ::soap::refuseSelf(this, value, %1);\n")
                                               .arg(literal(t->name + u'.' + p.name))
                                         : QString();
                c += QStringLiteral(
                         "std::unique_ptr<%1> %2::Set%3(std::unique_ptr<%1> value) {\n%4    F%3.swap(value);\n%5"
                         "    return value;\n}\n\n")
                         .arg(to, t->name, p.name, self, flag);
            } else if (p.type.kind == Kind::Array) {
                const QString self = p.type.type->item.kind == Kind::Object
                                         ? QStringLiteral("    ::soap::refuseSelf(this, value, %1);\n")
                                               .arg(literal(t->name + u'.' + p.name))
                                         : QString();
                c += QStringLiteral("%1 %2::Set%3(%1 value) {\n%4    F%3.swap(value);\n%5    return value;\n}\n\n")
                         .arg(valueType(p.type), t->name, p.name, self, flag);
            }
        }
        if (!t->hasOwned()) continue;
        c += QStringLiteral(
                 "// Owned arrays first, each item in index order (its slot cleared first), then owned objects,\n"
                 "// each in property order.\n%1::~%1() {\n")
                 .arg(t->name);
        for (const Property& p : t->properties)
            if (p.owned && p.type.kind == Kind::Array)
                c += QStringLiteral(
                         "    for (auto& slot : F%1) {\n        auto item = std::move(slot);\n"
                         "        item.reset();\n    }\n    F%1.clear();\n")
                         .arg(p.name);
        for (const Property& p : t->properties)
            if (p.owned && p.type.kind != Kind::Array)
                c += QStringLiteral("    {\n        auto held = std::move(F%1);\n        held.reset();\n    }\n")
                         .arg(p.name);
        c += QStringLiteral("}\n\n");
    }
    c += close();
    return c.toUtf8();
}

QByteArray Emitter::port() {
    QString c = banner() + include() + u'\n' + open();
    if (!d_.port) {
        c += QStringLiteral("// The unit has no port type.\n\n") + close();
        return c.toUtf8();
    }
    const Port& p = *d_.port;
    c += QStringLiteral("namespace {\n\n");
    for (const Operation& op : p.operations) {
        if (op.params.empty()) continue;
        c += QStringLiteral("const ::soap::ParamSpec %1_%2_soapParams[] = {\n").arg(p.name, op.name);
        for (const Param& param : op.params)
            c += QStringLiteral("    {%1, %2, %3, %4},\n")
                     .arg(literal(param.name), QLatin1String(kindName(param.type.kind)), typeInfoRef(param.type),
                          param.mode == Param::Mode::In      ? QStringLiteral("::soap::ParamMode::In")
                          : param.mode == Param::Mode::InOut ? QStringLiteral("::soap::ParamMode::InOut")
                                                             : QStringLiteral("::soap::ParamMode::Out"));
        c += QStringLiteral("};\n");
    }
    c += QStringLiteral("\nconst ::soap::OperationSpec %1_soapOperations[] = {\n").arg(p.name);
    for (const Operation& op : p.operations) {
        c += QStringLiteral("    {%1, %2, %3, %4, %5, %6},\n")
                 .arg(literal(op.name), op.params.empty() ? QStringLiteral("nullptr")
                                                          : QStringLiteral("%1_%2_soapParams").arg(p.name, op.name))
                 .arg(op.params.size())
                 .arg(op.result ? QStringLiteral("true") : QStringLiteral("false"),
                      QLatin1String(kindName(op.result ? op.result->kind : Kind::String)),
                      op.result ? typeInfoRef(*op.result) : QStringLiteral("nullptr"));
    }
    c += QStringLiteral("};\n\n}  // namespace\n\n");
    c += QStringLiteral("const ::soap::InterfaceInfo %1_soapInfo{%2, %3, %1_soapOperations, %4};\n\n")
             .arg(p.name, literal(p.name), literal(p.guid))
             .arg(p.operations.size());
    for (std::size_t i = 0; i < p.operations.size(); ++i) {
        const Operation& op = p.operations[i];
        QStringList args;
        for (const Param& param : op.params)
            args << QStringLiteral("::soap::%1(%2)")
                        .arg(param.mode == Param::Mode::In      ? QStringLiteral("argument")
                             : param.mode == Param::Mode::InOut ? QStringLiteral("inout")
                                                                : QStringLiteral("out"),
                             param.name);
        const QString list = QStringLiteral("{%1}").arg(args.join(QStringLiteral(", ")));
        c += signature(op, p.name + QStringLiteral("Client::")) + QStringLiteral(" {\n");
        if (op.result)
            c += QStringLiteral("    return call<%1>(%2_soapInfo, %3, %4);\n")
                     .arg(resultType(op), p.name)
                     .arg(i)
                     .arg(list);
        else c += QStringLiteral("    callWithoutResult(%1_soapInfo, %2, %3);\n").arg(p.name).arg(i).arg(list);
        c += QStringLiteral("}\n\n");
    }
    c += close();
    return c.toUtf8();
}

QByteArray Emitter::registration() {
    QString c = banner() + include();
    c += QStringLiteral("\n#include <mutex>\n\n") + open();
    c += QStringLiteral(
             "void Register%1(::soap::Registries& registries, const ::soap::NamespaceRoots& roots) {\n"
             "    ::soap::UnitScope& scope = registries.open(%2, roots);\n")
             .arg(d_.unit, qstring(d_.unit));
    if (d_.port) {
        const Port& p = *d_.port;
        c += QStringLiteral("    ::soap::InvokableRegistry& interfaces = scope.interfaces();\n");
        c += QStringLiteral("    const ::soap::InterfaceInfo& port = %1::staticInterfaceInfo();\n").arg(p.name);
        c += QStringLiteral(
                 "    interfaces.RegisterInterface(port, scope.ns(%1), %2, QString(), "
                 "QString());\n")
                 .arg(qstring(p.ns), qstring(p.encoding));
        if (p.hasAction)
            c += QStringLiteral("    interfaces.RegisterDefaultSOAPAction(port, scope.ns(%1) + %2);\n")
                     .arg(qstring(p.actionNs), qstring(p.actionSuffix));
        if (p.document) c += QStringLiteral("    interfaces.RegisterInvokeOptions(port, ::soap::ioDocument);\n");
        if (p.methodInfo) {
            const auto nsAttribute = [&](const TypeRef& r) {
                if (!r.type) return QStringLiteral("QString()");
                return QStringLiteral("QStringLiteral(\"Namespace=\\\"\") + scope.ns(%1) + QStringLiteral(\"\\\"\")")
                    .arg(qstring(r.type->ns));
            };
            for (const Operation& op : p.operations) {
                const QString returnName = op.returnName.isEmpty() ? op.name + QStringLiteral("Result") : op.returnName;
                c += QStringLiteral("    interfaces.RegisterMethodInfo(port, %1, QString(), %2, %3);\n")
                         .arg(qstring(op.name), qstring(QStringLiteral("ReturnName=\"%1\"").arg(returnName)),
                              flags(true, true, p.unqualified));
                for (const Param& param : op.params) {
                    if (param.entry == Param::Entry::None) continue;
                    QString attributes = nsAttribute(param.type);
                    if (param.type.kind == Kind::Array)
                        attributes += QStringLiteral(
                                          " + QStringLiteral(\" ArrayItemName=\\\"\") + %1 + "
                                          "QStringLiteral(\"\\\"\")")
                                          .arg(qstring(param.itemName));
                    c += QStringLiteral("    interfaces.RegisterParamInfo(port, %1, %2, QString(), %3, %4);\n")
                             .arg(qstring(op.name), qstring(param.name), attributes,
                                  flags(false, param.entry == Param::Entry::Nillable, p.unqualified));
                }
                if (op.result) {
                    QString attributes = nsAttribute(*op.result);
                    if (!op.resultItemName.isEmpty())
                        attributes += QStringLiteral(
                                          " + QStringLiteral(\" ArrayItemName=\\\"\") + %1 + "
                                          "QStringLiteral(\"\\\"\")")
                                          .arg(qstring(op.resultItemName));
                    c += QStringLiteral("    interfaces.RegisterParamInfo(port, %1, %2, QString(), %3, %4);\n")
                             .arg(qstring(op.name), qstring(returnName), attributes, flags(false, true, p.unqualified));
                }
            }
        }
    }
    if (!d_.types.empty()) c += QStringLiteral("    ::soap::RemotableTypeRegistry& types = scope.types();\n");
    for (const auto& t : d_.types) {
        const QString xml = t->xml == t->name ? QStringLiteral("QString()") : qstring(t->xml);
        if (t->isObjectClass()) {
            c += QStringLiteral(
                     "    types.RegisterXSClass(%1::staticTypeInfo(), scope.ns(%2), %3, %4, false, "
                     "::soap::ocDefault);\n")
                     .arg(t->name, qstring(t->ns), qstring(t->name), xml);
            for (const Property& p : t->properties)
                if (p.type.kind == Kind::Array)
                    c += QStringLiteral("    types.RegisterExternalPropName(%1::staticTypeInfo(), %2, %3);\n")
                             .arg(t->name, qstring(p.name),
                                  qstring(QStringLiteral("ArrayItemName=\"%1\"").arg(p.itemName)));
        } else {
            c += QStringLiteral("    types.RegisterXSInfo(%1TypeInfo(), scope.ns(%2), %3, %4);\n")
                     .arg(t->name, qstring(t->ns), qstring(t->name), xml);
        }
    }
    c += QStringLiteral("    scope.seal();\n}\n\n");
    c += QStringLiteral(
             "void Register%1(const ::soap::NamespaceRoots& roots) {\n"
             "    static std::once_flag once;\n"
             "    std::call_once(once, [&] { Register%1(::soap::Registries::library(), roots); });\n}\n\n"
             "const ::soap::UnitScope& %1Scope() {\n"
             "    const ::soap::UnitScope* scope = ::soap::Registries::library().find(%2);\n"
             "    if (!scope) throw ::soap::RegistrationError(QStringLiteral(\"Unit %1 is not registered\"));\n"
             "    return *scope;\n}\n\n")
             .arg(d_.unit, qstring(d_.unit));
    c += close();
    return c.toUtf8();
}

std::map<QString, QByteArray> Emitter::run() {
    std::map<QString, QByteArray> files;
    files[d_.unit + QStringLiteral(".h")] = header();
    files[d_.unit + QStringLiteral("Types.cpp")] = types();
    files[d_.unit + QStringLiteral("Port.cpp")] = port();
    files[d_.unit + QStringLiteral("Register.cpp")] = registration();
    return files;
}

}  // namespace

std::map<QString, QByteArray> emitSources(const Description& description, const EmitOptions& options) {
    return Emitter(description, options).run();
}

}  // namespace contractgen
