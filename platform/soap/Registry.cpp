/*
 * Collects a unit's interface and type registrations, then turns them into the wire tables that
 * describe operations and members. The Register calls first pass through UnitScope::record, which
 * refuses them once the scope is sealed, and then store raw entries in one of the two registries.
 * UnitScope::seal cross-checks those entries, resolves types before operations and hands out
 * prefixes. The tables link to each other by raw pointers, so entries sit behind unique_ptr and
 * vectors get their final size before addresses are taken. Registries holds the scopes by unit
 * name and gives out only sealed ones through find.
 */
#include "platform/soap/Registry.h"

#include "platform/soap/Errors.h"

#include <QRegularExpression>

namespace soap {

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text); }

// Renders the bits for the recorded call text in a fixed order, so optional plus nillable reads
// "optional|nillable" however the caller combined them, and no bits at all read "none".
QString flagsText(ElementFlags flags) {
    QStringList words;
    if (flags & flagOptional) words << QStringLiteral("optional");
    if (flags & flagUnbounded) words << QStringLiteral("unbounded");
    if (flags & flagNillable) words << QStringLiteral("nillable");
    if (flags & flagUnqualified) words << QStringLiteral("unqualified");
    if (flags & flagAttribute) words << QStringLiteral("attribute");
    if (flags & flagRef) words << QStringLiteral("ref");
    return words.isEmpty() ? QStringLiteral("none") : words.join(u'|');
}

// Key="value" pairs, separated by blanks or semicolons; anything else is refused.
std::map<QString, QString> parseAttributes(const QString& text, const QString& call) {
    // \G ties each match to the offset it starts from. Without it the search would skip over stray
    // text between pairs instead of refusing it.
    static const QRegularExpression pair(QString::fromLatin1("\\G[\\s;]*([A-Za-z]+)=\"([^\"]*)\"[\\s;]*"));
    std::map<QString, QString> result;
    qsizetype at = 0;
    // For Namespace="urn:a"; ArrayItemName="b" the first match also swallows the semicolon and the
    // blank, so the second starts right at ArrayItemName. Empty text skips the loop and yields an
    // empty map, while text of blanks alone fails to match and throws.
    while (at < text.size()) {
        const auto match = pair.match(text, at);
        if (!match.hasMatch() || match.capturedLength() == 0)
            throw RegistrationError(QStringLiteral("%1: malformed attribute text \"%2\"").arg(call, text));
        // A key given twice keeps its last value.
        result[match.captured(1)] = match.captured(2);
        at = match.capturedEnd();
    }
    return result;
}

// Looks up one key, but first checks the whole map against the allowed names, so a misspelt key is
// reported even when the wanted one is present. An absent key and an empty value both come back as
// an empty string, and callers can't tell them apart.
QString attribute(const std::map<QString, QString>& attributes, const QString& key, const QString& call,
                  const QStringList& allowed) {
    for (const auto& [name, value] : attributes)
        if (!allowed.contains(name))
            throw RegistrationError(QStringLiteral("%1: unknown attribute %2").arg(call, name));
    const auto it = attributes.find(key);
    return it == attributes.end() ? QString() : it->second;
}

// The line break keeps the two parts apart: ("a", "bc") and ("ab", "c") would give the same key if
// simply joined. Both registration and lookup must build their keys here.
QString nameKey(const QString& ns, const QString& xmlName) { return ns + u'\n' + xmlName; }

}  // namespace

QString NamespaceRoots::substitute(const QString& text) const {
    // Text without a brace is returned unchanged, which spares the regular expression for plain
    // names.
    if (!text.contains(u'{')) return text;
    static const QRegularExpression key(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QString result;
    qsizetype at = 0;
    for (auto it = key.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const auto value = names.find(match.captured(1));
        // One key that is unset or set to empty voids the whole text, not just its own place, so a
        // half-filled name never gets out.
        if (value == names.end() || value->second.isEmpty()) return {};
        // Copies the stretch between the previous key and this one, then the value. With A set to
        // x and B to y, "{A}.{B}" becomes "x", then "x.y". Values are not scanned again for keys,
        // and braces that don't match the pattern stay as written.
        result += text.mid(at, match.capturedStart() - at) + value->second;
        at = match.capturedEnd();
    }
    return result + text.mid(at);
}

QString NamespaceRoots::resolve(const QString& given) const {
    const QString shortForm = substitute(given);
    // An empty result stands for an unset key, so an empty namespace passed in by the caller is
    // refused here as well.
    if (shortForm.isEmpty())
        throw RegistrationError(QStringLiteral("the namespace %1 names a setting that is not set").arg(given));
    // Tested after substitution, so a key whose value is a complete URI is taken as it is and gets
    // no root in front of it.
    if (shortForm.contains(u':')) return shortForm;
    if (shortForm == u"service") return service + u'/';
    if (shortForm == u"arrays") return serialization + QStringLiteral("/2003/10/Serialization/Arrays");
    if (shortForm == u"message") return serialization + QStringLiteral("/Message");
    return dataContract + QStringLiteral("/2004/07/") + shortForm;
}

// ---------------------------------------------------------------- interfaces

InvokableRegistry::PortEntry& InvokableRegistry::port(const InterfaceInfo& info, const char* call) {
    for (auto& entry : ports_)
        if (entry->resolved.info == &info) return *entry;
    throw RegistrationError(QStringLiteral("%1: interface %2 is not registered in unit %3")
                                .arg(utf8(call), utf8(info.name), scope_.unit()));
}

// The registration calls use this for its exception alone: it stops an entry from being filed
// under an operation name that the interface doesn't declare.
const OperationSpec& InvokableRegistry::operation(const InterfaceInfo& info, const QString& name,
                                                  const char* call) const {
    for (std::size_t i = 0; i < info.operationCount; ++i)
        if (name == utf8(info.operations[i].name)) return info.operations[i];
    throw RegistrationError(QStringLiteral("%1: %2 has no operation %3").arg(utf8(call), utf8(info.name), name));
}

void InvokableRegistry::RegisterInterface(const InterfaceInfo& info, const QString& ns, const QString& encoding,
                                          const QString& documentation, const QString& externalName) {
    // Recorded before the checks below, so a call that is then refused still appears in calls().
    // The documentation and the external name go no further than this text.
    scope_.record(QStringLiteral("RegisterInterface(%1, %2, %3, %4, %5)")
                      .arg(utf8(info.name), ns, encoding, documentation, externalName));
    if (find(info))
        throw RegistrationError(QStringLiteral("RegisterInterface: %1 is registered twice").arg(utf8(info.name)));
    // Each entry is allocated on its own so that its address survives growth of ports_. Resolved
    // members keep pointers to the interface's namespace, and find() hands out a pointer into the
    // entry.
    auto entry = std::make_unique<PortEntry>();
    entry->resolved.info = &info;
    entry->resolved.ns = ns;
    entry->resolved.encoding = encoding;
    ports_.push_back(std::move(entry));
}

void InvokableRegistry::RegisterDefaultSOAPAction(const InterfaceInfo& info, const QString& actionTemplate) {
    scope_.record(QStringLiteral("RegisterDefaultSOAPAction(%1, %2)").arg(utf8(info.name), actionTemplate));
    // A later call for the same interface replaces the template. The operation name is filled in
    // only when the scope is sealed.
    port(info, "RegisterDefaultSOAPAction").resolved.soapActionTemplate = actionTemplate;
}

void InvokableRegistry::RegisterInvokeOptions(const InterfaceInfo& info, InvokeOption option) {
    scope_.record(QStringLiteral("RegisterInvokeOptions(%1, %2)")
                      .arg(utf8(info.name), option == ioDocument  ? QStringLiteral("ioDocument")
                                            : option == ioLiteral ? QStringLiteral("ioLiteral")
                                                                  : QStringLiteral("ioDefault")));
    // Options add up over several calls: ioDocument followed by ioLiteral gives 1 | 2 = 3. Passing
    // ioDefault adds no bit and so doesn't clear earlier ones.
    port(info, "RegisterInvokeOptions").resolved.invokeOptions |= option;
}

void InvokableRegistry::RegisterMethodInfo(const InterfaceInfo& info, const QString& operationName,
                                           const QString& externalName, const QString& attributes, ElementFlags flags) {
    scope_.record(QStringLiteral("RegisterMethodInfo(%1, %2, %3, %4, %5)")
                      .arg(utf8(info.name), operationName, externalName, attributes, flagsText(flags)));
    PortEntry& entry = port(info, "RegisterMethodInfo");
    operation(info, operationName, "RegisterMethodInfo");
    if (!externalName.isEmpty())
        throw RegistrationError(QStringLiteral("RegisterMethodInfo: external names of operations are not supported"));
    // The entry may exist already, because RegisterParamInfo creates it too. The registered flag,
    // not the presence of the entry, tells whether this call was made before, so the two calls may
    // come in either order.
    MethodEntry& method = entry.methods[operationName];
    if (method.registered)
        throw RegistrationError(QStringLiteral("RegisterMethodInfo: %1 is registered twice").arg(operationName));
    method.registered = true;
    method.returnName =
        attribute(parseAttributes(attributes, QStringLiteral("RegisterMethodInfo")), QStringLiteral("ReturnName"),
                  QStringLiteral("RegisterMethodInfo"), {QStringLiteral("ReturnName")});
    method.flags = flags;
}

// The parameter name isn't checked against the operation here, since it may also be the name of
// the return element, which is settled only at sealing. resolveOperation then refuses entries that
// matched nothing.
void InvokableRegistry::RegisterParamInfo(const InterfaceInfo& info, const QString& operationName, const QString& param,
                                          const QString& externalName, const QString& attributes, ElementFlags flags) {
    scope_.record(QStringLiteral("RegisterParamInfo(%1, %2, %3, %4, %5, %6)")
                      .arg(utf8(info.name), operationName, param, externalName, attributes, flagsText(flags)));
    PortEntry& entry = port(info, "RegisterParamInfo");
    operation(info, operationName, "RegisterParamInfo");
    if (!externalName.isEmpty())
        throw RegistrationError(QStringLiteral("RegisterParamInfo: external names of parameters are not supported"));
    MethodEntry& method = entry.methods[operationName];
    // Tested before the subscript below, which would itself create the entry.
    if (method.params.count(param))
        throw RegistrationError(
            QStringLiteral("RegisterParamInfo: %1 of %2 is registered twice").arg(param, operationName));
    const auto parsed = parseAttributes(attributes, QStringLiteral("RegisterParamInfo"));
    // Both names are passed to each lookup, because attribute() refuses keys outside the list it
    // is given, including the one the other lookup wants.
    const QStringList allowed{QStringLiteral("Namespace"), QStringLiteral("ArrayItemName")};
    ParamEntry& p = method.params[param];
    p.ns = attribute(parsed, QStringLiteral("Namespace"), QStringLiteral("RegisterParamInfo"), allowed);
    p.itemName = attribute(parsed, QStringLiteral("ArrayItemName"), QStringLiteral("RegisterParamInfo"), allowed);
    p.flags = flags;
}

// Works before sealing too, but the operations list is still empty then. Returns null for an
// interface that isn't registered in this scope.
const ResolvedInterface* InvokableRegistry::find(const InterfaceInfo& info) const {
    for (const auto& entry : ports_)
        if (entry->resolved.info == &info) return &entry->resolved;
    return nullptr;
}

// --------------------------------------------------------------------- types

void RemotableTypeRegistry::add(const TypeInfo& type, const QString& ns, const QString& ownName, const QString& xmlName,
                                const char* call) {
    if (ownName != utf8(type.name))
        throw RegistrationError(
            QStringLiteral("%1: own name %2 is not the type's name %3").arg(utf8(call), ownName, utf8(type.name)));
    if (byType_.contains(&type))
        throw RegistrationError(QStringLiteral("%1: %2 is registered twice").arg(utf8(call), ownName));
    auto resolved = std::make_unique<ResolvedType>();
    resolved->info = &type;
    resolved->ns = ns;
    // An empty XML name means the type's own name is used on the wire.
    resolved->xmlName = xmlName.isEmpty() ? ownName : xmlName;
    const QString key = nameKey(ns, resolved->xmlName);
    if (const TypeInfo* existing = byName_.value(key)) {
        // The category is tested before the cast, because only a descriptor of that category
        // really is a ClassInfo.
        const auto* existingClass =
            existing->category == TypeCategory::Class ? static_cast<const ClassInfo*>(existing) : nullptr;
        const auto* newClass = type.category == TypeCategory::Class ? static_cast<const ClassInfo*>(&type) : nullptr;
        // A type class and its element class share their name; the type class wins.
        if (existingClass && newClass && newClass->base == existingClass) {
        } else if (existingClass && newClass && existingClass->base == newClass) {
            // The element class came first, so the name moves over to the type class. Lookups by
            // name thus give the same answer whichever of the two was registered first.
            byName_[key] = &type;
        } else {
            throw RegistrationError(QStringLiteral("%1: %2 takes the XML name %3 in %4, already %5's")
                                        .arg(utf8(call), ownName, resolved->xmlName, ns, utf8(existing->name)));
        }
    } else {
        byName_.insert(key, &type);
    }
    // The raw pointer stays good after the move on the next line, since moving a unique_ptr
    // doesn't move the object it owns.
    byType_.insert(&type, resolved.get());
    types_.push_back(std::move(resolved));
}

// Only the namespace and the names reach the type's entry; the multi-reference option affects
// nothing but the recorded text.
void RemotableTypeRegistry::RegisterXSClass(const ClassInfo& type, const QString& ns, const QString& ownName,
                                            const QString& xmlName, bool scalar, MultiRefOption option) {
    scope_.record(QStringLiteral("RegisterXSClass(%1, %2, %3, %4, %5, %6)")
                      .arg(ownName, ns, ownName, xmlName, scalar ? QStringLiteral("scalar") : QStringLiteral("-"),
                           option == ocDefault ? QStringLiteral("ocDefault") : QString::number(option)));
    if (scalar)
        throw RegistrationError(QStringLiteral("RegisterXSClass: %1: scalar classes are not supported").arg(ownName));
    add(type, ns, ownName, xmlName, "RegisterXSClass");
}

void RemotableTypeRegistry::RegisterXSInfo(const TypeInfo& type, const QString& ns, const QString& ownName,
                                           const QString& xmlName) {
    scope_.record(QStringLiteral("RegisterXSInfo(%1, %2, %3, %4)").arg(ownName, ns, ownName, xmlName));
    // Classes must go through RegisterXSClass; this call takes the other categories, such as
    // enumerations and arrays.
    if (type.category == TypeCategory::Class)
        throw RegistrationError(QStringLiteral("RegisterXSInfo: %1 is a class").arg(ownName));
    add(type, ns, ownName, xmlName, "RegisterXSInfo");
}

void RemotableTypeRegistry::RegisterExternalPropName(const ClassInfo& type, const QString& property,
                                                     const QString& externalText) {
    scope_.record(QStringLiteral("RegisterExternalPropName(%1, %2, %3)").arg(utf8(type.name), property, externalText));
    bool found = false;
    // Checks the descriptor's own property list, so the class itself needn't be registered yet.
    for (std::size_t i = 0; i < type.propertyCount; ++i)
        if (property == utf8(type.properties[i].name)) found = true;
    if (!found)
        throw RegistrationError(
            QStringLiteral("RegisterExternalPropName: %1 has no property %2").arg(utf8(type.name), property));
    const QString item = attribute(parseAttributes(externalText, QStringLiteral("RegisterExternalPropName")),
                                   QStringLiteral("ArrayItemName"), QStringLiteral("RegisterExternalPropName"),
                                   {QStringLiteral("ArrayItemName")});
    if (item.isEmpty())
        throw RegistrationError(
            QStringLiteral("RegisterExternalPropName: %1.%2 names no item").arg(utf8(type.name), property));
    // Keyed by class and property, where resolveClass looks for it during sealing. A second call
    // for the same property replaces the name.
    itemNames_[{&type, property}] = item;
}

const TypeInfo* RemotableTypeRegistry::find(const QString& ns, const QString& xmlName) const {
    // QHash::value gives a null pointer for a key it doesn't hold, which is the "none" answer;
    // resolved() below relies on the same.
    return byName_.value(nameKey(ns, xmlName));
}

const ResolvedType* RemotableTypeRegistry::resolved(const TypeInfo& type) const { return byType_.value(&type); }

// --------------------------------------------------------------------- scope

UnitScope::UnitScope(QString unit, NamespaceRoots roots)
    : unit_(std::move(unit)),
      roots_(std::move(roots)),
      interfaces_(*this),
      types_(*this) {}

// Acts as the gate for the registration calls: they come here before touching their registry, so a
// sealed scope is refused with nothing changed.
void UnitScope::record(const QString& call) {
    if (sealed_) throw RegistrationError(QStringLiteral("Unit %1 is sealed; refused %2").arg(unit_, call));
    calls_ << call;
}

// Prefixes are handed out during sealing. Before that, or for a namespace that got none, the
// result is an empty string.
QString UnitScope::prefix(const QString& ns) const { return prefixes_.value(ns); }

// Fills the parts that depend on the member's kind and throws when a type it uses isn't
// registered; context only serves the message. The member keeps the address of info, so the
// PropertyInfo must outlive it and stay in place. Names and the element namespace are left to the
// caller.
void UnitScope::resolveMember(Member& member, const PropertyInfo& info, const QString& context) {
    member.info = &info;
    member.flags = info.flags;
    const auto need = [&](const TypeInfo* type) -> const ResolvedType& {
        const ResolvedType* resolved = type ? types_.resolved(*type) : nullptr;
        if (!resolved)
            throw RegistrationError(QStringLiteral("Unit %1: %2 uses %3, which is not registered")
                                        .arg(unit_, context, type ? utf8(type->name) : QStringLiteral("?")));
        return *resolved;
    };
    switch (info.kind) {
    case Kind::Enum:
        // Points at the vector inside the enumeration's own entry, so members share one set of
        // substituted texts rather than copying it.
        member.enumTexts = &need(info.type).enumTexts;
        member.enumName = info.type->name;
        break;
    case Kind::Object: need(info.type); break;
    case Kind::Array: {
        const ResolvedType& array = need(info.type);
        // Items take the namespace of the array type, not that of the item type. A parameter's
        // registered Namespace can still replace it in resolveOperation.
        member.itemNs = &array.ns;
        const auto& arrayInfo = static_cast<const ArrayInfo&>(*info.type);
        if (arrayInfo.itemKind == Kind::Enum) {
            member.enumTexts = &need(arrayInfo.itemType).enumTexts;
            member.enumName = arrayInfo.itemType->name;
        }
        if (arrayInfo.itemKind == Kind::Object) {
            need(arrayInfo.itemType);
            member.itemClass = static_cast<const ClassInfo*>(arrayInfo.itemType);
        }
        break;
    }
    default: break;
    }
}

void UnitScope::resolveClass(ResolvedType& type) {
    const auto& info = static_cast<const ClassInfo&>(*type.info);
    if (info.base) {
        const ResolvedType* base = types_.resolved(*info.base);
        if (!base)
            throw RegistrationError(QStringLiteral("Unit %1: element class %2 is registered without its type class %3")
                                        .arg(unit_, utf8(info.name), utf8(info.base->name)));
        // An element class gets no members of its own; its list stays empty and only the presence
        // of its type class is checked.
        return;
    }
    // Sized once up front, then filled by index in the order of the descriptor's properties.
    type.members.resize(info.propertyCount);
    for (std::size_t i = 0; i < info.propertyCount; ++i) {
        const PropertyInfo& p = info.properties[i];
        Member& m = type.members[i];
        const QString context = utf8(info.name) + u'.' + utf8(p.name);
        resolveMember(m, p, context);
        m.name = utf8(p.name);
        // A ref member points to an element declared in the XML Schema namespace; other members
        // belong to the namespace of their class.
        m.ns = p.flags & flagRef ? &xsdNamespace : &type.ns;
        if (p.kind == Kind::Array) {
            const auto it = types_.itemNames_.find({&info, m.name});
            // There is no fallback to the item type's XML name here, unlike for array parameters:
            // RegisterExternalPropName must have been called for each array property.
            if (it == types_.itemNames_.end())
                throw RegistrationError(
                    QStringLiteral("Unit %1: array property %2 has no item name").arg(unit_, context));
            m.itemName = it->second;
        }
    }
}

void UnitScope::collectNamespaces(const TypeInfo* type, QStringList& into, QSet<const TypeInfo*>& seen) const {
    // Besides ending at members without a type, this stops the recursion for classes that refer to
    // themselves, directly or through others.
    if (!type || seen.contains(type)) return;
    seen.insert(type);
    const ResolvedType* resolved = types_.resolved(*type);
    // Different types often share a namespace, so the visited set alone wouldn't keep the list
    // free of repeats.
    if (resolved && !into.contains(resolved->ns)) into << resolved->ns;
    if (type->category == TypeCategory::Array) {
        collectNamespaces(static_cast<const ArrayInfo*>(type)->itemType, into, seen);
    } else if (type->category == TypeCategory::Class) {
        const auto& info = static_cast<const ClassInfo&>(*type).declaring();
        // When declaring() returns the same class, this call ends at once because the class is
        // already marked as seen; otherwise it adds the other class's namespace.
        collectNamespaces(&info, into, seen);
        for (std::size_t i = 0; i < info.propertyCount; ++i) collectNamespaces(info.properties[i].type, into, seen);
    }
}

void UnitScope::resolveOperation(ResolvedInterface& port, ResolvedOperation& op,
                                 InvokableRegistry::MethodEntry* method) {
    const OperationSpec& spec = *op.spec;
    op.name = utf8(spec.name);
    // A copy is needed because replace() edits in place and the template serves the interface's
    // other operations. The template "urn:x/%operationName%" gives "urn:x/Get" for the operation
    // Get.
    QString action = port.soapActionTemplate;
    op.soapAction = action.replace(QStringLiteral("%operationName%"), op.name);
    const bool rpc = !(port.invokeOptions & ioDocument);
    op.returnName = method && method->registered ? method->returnName : QString();
    // A document reply names its result after the operation; an rpc reply's
    // result is its "return" accessor.
    if (op.returnName.isEmpty()) op.returnName = rpc ? QStringLiteral("return") : op.name + QStringLiteral("Result");
    // Without a RegisterMethodInfo call the default from the struct stays in force: optional and
    // nillable.
    if (method && method->registered) op.returnFlags = method->flags;
    // Both vectors must have their final size before the loop, since each member stores the
    // address of its element in op.params and a later growth would leave it dangling.
    op.params.resize(spec.paramCount);
    op.members.resize(spec.paramCount);
    std::size_t used = 0;
    for (std::size_t i = 0; i < spec.paramCount; ++i) {
        const ParamSpec& ps = spec.params[i];
        PropertyInfo& p = op.params[i];
        p = PropertyInfo{ps.name, ps.kind, ps.type, 0};
        const QString name = utf8(ps.name);
        const InvokableRegistry::ParamEntry* entry = nullptr;
        if (method) {
            const auto it = method->params.find(name);
            if (it != method->params.end()) entry = &it->second, ++used;
        }
        // Must come before resolveMember, which copies the flags into the member.
        if (entry) p.flags = entry->flags;
        Member& m = op.members[i];
        resolveMember(m, p, op.name + u'.' + name);
        m.name = name;
        m.ns = &port.ns;
        if (entry && !entry->ns.isEmpty()) m.contentNs = &entry->ns;
        if (ps.kind == Kind::Array) {
            const auto& arrayInfo = static_cast<const ArrayInfo&>(*ps.type);
            // The registered item name comes first, then the item type's XML name. The dereference
            // relies on seal() having already refused arrays whose item type isn't registered,
            // which is why types are resolved before operations.
            m.itemName = entry && !entry->itemName.isEmpty() ? entry->itemName
                         : arrayInfo.itemType                ? types_.resolved(*arrayInfo.itemType)->xmlName
                                                             : QString();
            if (m.itemName.isEmpty())
                throw RegistrationError(
                    QStringLiteral("Unit %1: array parameter %2.%3 has no item name").arg(unit_, op.name, name));
            // The registered namespace covers the items as well. The pointer leads into the
            // method's parameter map, whose nodes don't move.
            if (m.contentNs) m.itemNs = m.contentNs;
        }
    }
    op.resultInfo = PropertyInfo{nullptr, spec.resultKind, spec.resultType, op.returnFlags};
    if (spec.hasResult) {
        const InvokableRegistry::ParamEntry* entry = nullptr;
        if (method) {
            // The result's settings are stored among the parameters under the name of the return
            // element, so that name has to be final by now.
            const auto it = method->params.find(op.returnName);
            if (it != method->params.end()) entry = &it->second, ++used;
        }
        // The entry's flags replace those of the method, except that optional is kept. With
        // optional and nillable on the method and unbounded on the entry, the result is unbounded
        // and optional, no longer nillable.
        if (entry) op.resultInfo.flags = entry->flags | (op.returnFlags & flagOptional);
        resolveMember(op.result, op.resultInfo, op.name + u'.' + op.returnName);
        op.result.name = op.returnName;
        op.result.ns = &port.ns;
        if (entry && !entry->ns.isEmpty()) op.result.contentNs = &entry->ns;
        if (spec.resultKind == Kind::Array) {
            const auto& arrayInfo = static_cast<const ArrayInfo&>(*spec.resultType);
            // Same order as for parameters, but an array without an item type falls back to its
            // own XML name instead of being refused.
            op.result.itemName = entry && !entry->itemName.isEmpty() ? entry->itemName
                                 : arrayInfo.itemType                ? types_.resolved(*arrayInfo.itemType)->xmlName
                                                                     : utf8(arrayInfo.xmlName);
            if (op.result.contentNs) op.result.itemNs = op.result.contentNs;
        }
    }
    // Counts matched entries against registered ones: with three entries and two matches, one
    // names nothing in the operation. An entry for the return element of an operation without a
    // result also ends up here.
    if (method && used != method->params.size())
        throw RegistrationError(
            QStringLiteral("Unit %1: RegisterParamInfo of %2 names a parameter it does not have").arg(unit_, op.name));
    // The namespaces a request of this operation can use, declared once on its envelope.
    op.namespaces << port.ns;
    // Shared by all parameters, so a type used by two of them is walked once. The result is left
    // out because the list serves requests only.
    QSet<const TypeInfo*> seen;
    for (const Member& m : op.members) {
        if (m.contentNs && !op.namespaces.contains(*m.contentNs)) op.namespaces << *m.contentNs;
        collectNamespaces(m.info->type, op.namespaces, seen);
    }
}

QStringList UnitScope::namespaces() const {
    QStringList result;
    QSet<QString> seen;
    for (const auto& type : types_.types_)
        if (!seen.contains(type->ns)) {
            seen.insert(type->ns);
            result << type->ns;
        }
    return result;
}

// The steps build on each other: enumeration texts, then classes and arrays, then operations, then
// prefixes. An exception on the way leaves the scope unsealed and partly filled, to be replaced
// through Registries::open.
void UnitScope::seal() {
    if (sealed_) throw RegistrationError(QStringLiteral("Unit %1 is sealed twice").arg(unit_));
    for (auto& type : types_.types_)
        if (type->info->category == TypeCategory::Enumeration) {
            const auto& info = static_cast<const EnumInfo&>(*type->info);
            // A text whose key is unset is still added, as an empty string, so positions keep
            // matching those in the descriptor.
            for (std::size_t i = 0; i < info.count; ++i)
                type->enumTexts.push_back(roots_.substitute(utf8(info.texts[i])));
        }
    for (auto& type : types_.types_) {
        if (type->info->category == TypeCategory::Class) resolveClass(*type);
        if (type->info->category == TypeCategory::Array) {
            const auto& info = static_cast<const ArrayInfo&>(*type->info);
            if (info.itemType && !types_.resolved(*info.itemType))
                throw RegistrationError(QStringLiteral("Unit %1: array %2 holds %3, which is not registered")
                                            .arg(unit_, utf8(info.name), utf8(info.itemType->name)));
        }
    }
    for (auto& entry : interfaces_.ports_) {
        ResolvedInterface& port = entry->resolved;
        // A port registered without a default SOAP action sends an empty one.
        port.operations.resize(port.info->operationCount);
        // The list was sized beforehand because a resolved operation holds pointers into itself,
        // such as the one from its result to resultInfo, and must not move.
        for (std::size_t i = 0; i < port.info->operationCount; ++i) {
            port.operations[i].spec = &port.info->operations[i];
            const auto it = entry->methods.find(utf8(port.info->operations[i].name));
            resolveOperation(port, port.operations[i], it == entry->methods.end() ? nullptr : &it->second);
        }
    }
    // Prefixes: ns1, ns2, ... in the order the namespaces were registered.
    int next = 1;
    // The counter advances only for a new namespace. If the interface uses X, a parameter Y and
    // the types X and Z, then X gets ns1, Y ns2 and Z ns3.
    const auto give = [&](const QString& ns) {
        if (!prefixes_.contains(ns)) prefixes_.insert(ns, QStringLiteral("ns%1").arg(next++));
    };
    for (const auto& entry : interfaces_.ports_) give(entry->resolved.ns);
    // The maps are walked in key order, so parameter namespaces are numbered by operation name and
    // then parameter name, not by the order of the calls.
    for (const auto& entry : interfaces_.ports_)
        for (const auto& method : entry->methods)
            for (const auto& param : method.second.params)
                if (!param.second.ns.isEmpty()) give(param.second.ns);
    for (const auto& type : types_.types_) give(type->ns);
    // Set last, so that only a scope that passed all the checks above counts as sealed.
    sealed_ = true;
}

// ---------------------------------------------------------------- registries

UnitScope& Registries::open(const QString& unit, const NamespaceRoots& roots) {
    // The lock covers the map of scopes only; filling the returned scope happens outside it.
    std::lock_guard lock(mutex_);
    auto& scope = scopes_[unit];
    if (scope && scope->sealed()) throw RegistrationError(QStringLiteral("Unit %1 is registered already").arg(unit));
    // A registration that failed half-way starts again on a fresh scope.
    scope = std::make_unique<UnitScope>(unit, roots);
    return *scope;
}

const UnitScope* Registries::find(const QString& unit) const {
    std::lock_guard lock(mutex_);
    const auto it = scopes_.find(unit);
    // A unit still being registered looks the same as an unknown one. A sealed scope is never
    // replaced by open(), so the pointer holds as long as this Registries object lives.
    return it != scopes_.end() && it->second->sealed() ? it->second.get() : nullptr;
}

Registries& Registries::library() {
    // Built on the first call, which lets units register during static initialisation without
    // depending on the order of the source files. The language makes this first construction
    // thread-safe.
    static Registries registries;
    return registries;
}

}  // namespace soap
