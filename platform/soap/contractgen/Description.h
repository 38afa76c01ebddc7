#pragma once
// A contract unit's description, read from its JSON file and checked. The
// file holds, in registration order:
//   {"unit": "WSFrota",
//    "port": {"name": "IFrota", "guid": "{...}", "ns": "service",
//             "soapAction": ["service", "IFrota/%operationName%"], "style": "document",
//             "methodInfo": true,
//             "operations": [{"name": "Salvar", "params": [["veiculo", "Veiculo2", "nillable"]],
//                             "result": "RetornoOfboolean2"}]},
//    "types": [
//      {"enum": "TipoVeiculo", "ns": "Dominio.Enumeradores", "values": ["Normal", "Poupança",
//                                                                      {"cpp": "Outro", "text": "{name}X"}]},
//      {"array": "ArrayOfVeiculo", "ns": "...", "of": "Veiculo2"},
//      {"class": "Veiculo2", "xml": "Veiculo", "ns": "...", "marks": "own-order",
//       "properties": [["Reboques", "ArrayOfVeiculo", "optional nillable owned", "Veiculo"]]},
//      {"element": "Veiculo", "of": "Veiculo2"},
//      {"value": "StreamBody", "ns": "message", "of": "base64Binary"}]}
// A "value" is a named type over a plain kind (a byte stream, a text result):
// it travels as its plain kind and is registered with RegisterXSInfo.
// A port may also give "encoding" (default "utf-8"; "" registers none), leave
// out "soapAction" (no default action), and mark "unqualified": true; an
// operation may give "returnName" and, for an array result, "resultItemName".
// Properties may further be marked "unbounded" (its items repeat under the
// property's own item name), "unqualified", and "ref" (an "xml" property that
// is XML Schema's own element of its name, as a data set's xs:schema).
// Namespaces are written in the short forms of soap::NamespaceRoots. Any fault
// is a DescriptionError naming the unit, the class and the property.
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace contractgen {

class DescriptionError : public std::runtime_error {
public:
    explicit DescriptionError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

enum class Kind {
    String,
    Int,
    Long,
    Double,
    Boolean,
    Enum,
    Decimal,
    DateTime,
    Variant,
    Bytes,
    Object,
    Array,
    UnsignedByte,
    Short,
    Xml
};

struct Type;

// A use of a type: a plain kind, or one of the unit's types.
struct TypeRef {
    Kind kind = Kind::String;
    const Type* type = nullptr;
    QString name;  // as written
};

struct Property {
    QString name;
    TypeRef type;
    bool optional = false;
    bool nillable = false;
    bool owned = false;
    bool unbounded = false;
    bool unqualified = false;
    bool ref = false;
    QString itemName;
};

struct Type {
    enum class Category { Enum, Array, Class, Element, Value };
    Category category;
    QString name;  // C++ name, the registered own name
    QString xml;  // XML name
    QString ns;  // short form
    // Enumerations: wire texts and their C++ names.
    QStringList values;
    QStringList cppValues;
    // Arrays: the item; values: the plain kind they name.
    TypeRef item;
    // Classes.
    bool ownOrder = false;
    bool standalone = false;
    std::vector<Property> properties;
    // Element classes: the type class.
    const Type* of = nullptr;

    bool isObjectClass() const { return category == Category::Class || category == Category::Element; }
    bool hasOwned() const;
};

// A parameter's marks: its registration entry ("registered" or "nillable"),
// and in rpc ports its mode ("inout" or "out"; sent only when neither).
struct Param {
    enum class Entry { None, Registered, Nillable };
    enum class Mode { In, InOut, Out };
    Mode mode = Mode::In;
    QString name;
    TypeRef type;
    Entry entry = Entry::None;
    QString itemName;
};

struct Operation {
    QString name;
    std::vector<Param> params;
    std::optional<TypeRef> result;
    QString returnName;  // the return element; "" is the operation's name + "Result"
    QString resultItemName;  // an array result's item name, registered with the return element
};

struct Port {
    QString name;
    QString guid;
    QString ns;
    QString encoding = QStringLiteral("utf-8");  // "" registers none
    bool hasAction = true;  // false: no default SOAP action
    QString actionNs;
    QString actionSuffix;
    bool document = true;
    bool unqualified = false;  // parameters and return elements unqualified
    bool methodInfo = true;
    std::vector<Operation> operations;
};

struct Description {
    QString unit;
    std::vector<std::unique_ptr<Type>> types;
    std::optional<Port> port;
    QHash<QString, const Type*> byName;
};

// Reads and checks a description; throws DescriptionError.
Description parseDescription(const QByteArray& json);

// The XML name of a type use: the item name its array items must carry.
QString xmlNameOf(const TypeRef& ref);

}  // namespace contractgen
