#pragma once
// The two registries of the SOAP layer, one pair per contract unit (a unit
// scope): the invokable-interface registry (port types, SOAP actions, invoke
// options, method and parameter entries) and the remotable-type registry
// (classes, enumerations and arrays with their namespaces and XML names, array
// item names of properties). A unit fills its scope once at load with the
// calls below, in its own order, then seals it; from then on the scope is
// read-only and resolves types to (namespace, XML name) and back.
#include "platform/soap/Types.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace soap {

// The three namespace roots of the contracts (scheme and host); a unit's
// description writes its namespaces in short forms resolved against them:
//   a dotted suffix "A.B"  -> dataContract + "/2004/07/A.B"
//   "service"              -> service + "/"
//   "arrays"               -> serialization + "/2003/10/Serialization/Arrays"
//   "message"              -> serialization + "/Message"
//   a text with ':'        -> as written ("urn:U_KQN", "http://...")
// A "{key}" in a short form, or in an enumeration's wire text, is replaced by
// names[key] at registration: texts the installation sets, not the code. An
// enumeration text whose key is unset stays empty: writing that value is
// refused and no reply text reads as it.
struct NamespaceRoots {
    QString dataContract;
    QString service;
    QString serialization;
    std::map<QString, QString> names = {};

    QString resolve(const QString& shortForm) const;
    // Replaces every "{key}"; empty when a key has no value.
    QString substitute(const QString& text) const;
};

enum InvokeOption : unsigned { ioDefault = 0, ioDocument = 1, ioLiteral = 2 };
enum MultiRefOption : unsigned { ocDefault = 0, ocMultiRef = 1, ocNoMultiRef = 2 };

inline const QString xsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString xsdNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// One property or parameter as it travels: what the writer and the reader use.
struct Member {
    const PropertyInfo* info = nullptr;
    ElementFlags flags = 0;
    QString name;  // element name
    const QString* ns = nullptr;  // element namespace
    const QString* contentNs = nullptr;  // a parameter's registered Namespace, qualifying its content
    QString itemName;  // arrays: the item element name
    const QString* itemNs = nullptr;  // arrays: the items' namespace
    const std::vector<QString>* enumTexts = nullptr;  // enumerations and arrays of them
    const char* enumName = nullptr;  // their C++ name, for messages
    const ClassInfo* itemClass = nullptr;  // arrays of objects
};

struct ResolvedType {
    const TypeInfo* info = nullptr;
    QString ns;
    QString xmlName;
    std::vector<QString> enumTexts;  // enumerations
    std::vector<Member> members;  // classes: one per property, in order
};

struct ResolvedOperation {
    const OperationSpec* spec = nullptr;
    QString name;
    QString soapAction;
    QString returnName;
    ElementFlags returnFlags = flagOptional | flagNillable;
    std::vector<PropertyInfo> params;  // the parameters as properties
    std::vector<Member> members;  // one per parameter
    PropertyInfo resultInfo{};
    Member result;  // the return element
    QStringList namespaces;  // every namespace a request can use, declared once
};

struct ResolvedInterface {
    const InterfaceInfo* info = nullptr;
    QString ns;
    QString encoding;
    QString soapActionTemplate;
    bool soapActionRegistered = false;  // an empty template registered on purpose: no SOAP action
    unsigned invokeOptions = ioDefault;
    std::vector<ResolvedOperation> operations;
};

class UnitScope;

class InvokableRegistry {
public:
    explicit InvokableRegistry(UnitScope& scope) : scope_(scope) {}

    void RegisterInterface(const InterfaceInfo& port, const QString& ns, const QString& encoding,
                           const QString& documentation = {}, const QString& externalName = {});
    void RegisterDefaultSOAPAction(const InterfaceInfo& port, const QString& actionTemplate);
    void RegisterInvokeOptions(const InterfaceInfo& port, InvokeOption option);
    // attributes: ReturnName="OpResult"
    void RegisterMethodInfo(const InterfaceInfo& port, const QString& operation, const QString& externalName,
                            const QString& attributes, ElementFlags flags);
    // attributes: Namespace="uri" and, for arrays, ArrayItemName="item"; the
    // entry named like the return element carries the result's namespace.
    void RegisterParamInfo(const InterfaceInfo& port, const QString& operation, const QString& param,
                           const QString& externalName, const QString& attributes, ElementFlags flags);

    const ResolvedInterface* find(const InterfaceInfo& port) const;

private:
    friend class UnitScope;
    struct ParamEntry {
        QString ns;
        QString itemName;
        ElementFlags flags = 0;
    };
    struct MethodEntry {
        bool registered = false;
        QString returnName;
        ElementFlags flags = 0;
        std::map<QString, ParamEntry> params;
    };
    struct PortEntry {
        ResolvedInterface resolved;
        std::map<QString, MethodEntry> methods;
    };
    PortEntry& port(const InterfaceInfo& info, const char* call);
    const OperationSpec& operation(const InterfaceInfo& info, const QString& name, const char* call) const;

    UnitScope& scope_;
    std::vector<std::unique_ptr<PortEntry>> ports_;
};

class RemotableTypeRegistry {
public:
    explicit RemotableTypeRegistry(UnitScope& scope) : scope_(scope) {}

    void RegisterXSClass(const ClassInfo& type, const QString& ns, const QString& ownName, const QString& xmlName,
                         bool scalar = false, MultiRefOption option = ocDefault);
    void RegisterXSInfo(const TypeInfo& type, const QString& ns, const QString& ownName, const QString& xmlName);
    // externalText: ArrayItemName="item"
    void RegisterExternalPropName(const ClassInfo& type, const QString& property, const QString& externalText);

    // The type registered under (namespace, XML name); a type class wins over
    // its element class. Null when none.
    const TypeInfo* find(const QString& ns, const QString& xmlName) const;
    // The registration of a type; null when the type is not registered here.
    const ResolvedType* resolved(const TypeInfo& type) const;
    // Every registered type, in registration order.
    const std::vector<std::unique_ptr<ResolvedType>>& all() const { return types_; }

private:
    friend class UnitScope;
    void add(const TypeInfo& type, const QString& ns, const QString& ownName, const QString& xmlName, const char* call);

    UnitScope& scope_;
    std::vector<std::unique_ptr<ResolvedType>> types_;
    QHash<const TypeInfo*, ResolvedType*> byType_;
    QHash<QString, const TypeInfo*> byName_;  // "ns" + '\n' + "xmlName"
    std::map<std::pair<const ClassInfo*, QString>, QString> itemNames_;
};

class UnitScope {
public:
    UnitScope(QString unit, NamespaceRoots roots);
    UnitScope(const UnitScope&) = delete;
    UnitScope& operator=(const UnitScope&) = delete;

    const QString& unit() const { return unit_; }
    const NamespaceRoots& roots() const { return roots_; }
    QString ns(const QString& shortForm) const { return roots_.resolve(shortForm); }

    InvokableRegistry& interfaces() { return interfaces_; }
    RemotableTypeRegistry& types() { return types_; }
    const InvokableRegistry& interfaces() const { return interfaces_; }
    const RemotableTypeRegistry& types() const { return types_; }

    // Ends the registration: checks that every type a registered class,
    // array or operation uses is registered here, and builds the wire tables.
    // Throws RegistrationError naming what is missing.
    void seal();
    bool sealed() const { return sealed_; }

    // Every registration call, in the order it was made.
    const QStringList& calls() const { return calls_; }

    // Every namespace of the unit's registered types, in registration order, once each.
    QStringList namespaces() const;

    // The prefix the writer declares for a namespace.
    QString prefix(const QString& ns) const;

private:
    friend class InvokableRegistry;
    friend class RemotableTypeRegistry;
    void record(const QString& call);
    void resolveClass(ResolvedType& type);
    void resolveMember(Member& member, const PropertyInfo& info, const QString& context);
    void resolveOperation(ResolvedInterface& port, ResolvedOperation& op, InvokableRegistry::MethodEntry* method);
    void collectNamespaces(const TypeInfo* type, QStringList& into, QSet<const TypeInfo*>& seen) const;

    QString unit_;
    NamespaceRoots roots_;
    InvokableRegistry interfaces_;
    RemotableTypeRegistry types_;
    QStringList calls_;
    QHash<QString, QString> prefixes_;
    bool sealed_ = false;
};

// The unit scopes of a process. The library has one set (library()); tests
// build their own.
class Registries {
public:
    // The scope of a unit, created on first use; throws RegistrationError when
    // it is already sealed.
    UnitScope& open(const QString& unit, const NamespaceRoots& roots);
    // A sealed scope, or null.
    const UnitScope* find(const QString& unit) const;

    static Registries& library();

private:
    mutable std::mutex mutex_;
    std::map<QString, std::unique_ptr<UnitScope>> scopes_;
};

}  // namespace soap
