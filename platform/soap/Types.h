#pragma once
// Static descriptions of the message types: what the contract generator emits
// for each class, enumeration and array of a contract unit, and what the
// writer and reader walk. All of it is constant data built at compile time;
// the per-unit registries (Registry.h) give the types their namespaces and
// XML names at load.
#include <cstddef>
#include <cstdint>

namespace soap {

class Remotable;
class Writer;
class Reader;

// The value kind of a property, an array item, a parameter or a result.
enum class Kind : std::uint8_t {
    String,  // QString, text
    Int,  // std::int32_t, xs:int
    Long,  // std::int64_t, xs:long
    Double,  // double, xs:double
    Boolean,  // bool, xs:boolean
    Enum,  // enum class of the unit, its wire texts in EnumInfo
    Decimal,  // std::unique_ptr<soap::Decimal>, owned
    DateTime,  // std::unique_ptr<soap::DateTime>, owned
    Variant,  // soap::Variant, xs:anyType with xsi:type
    Bytes,  // QByteArray, xs:base64Binary
    Object,  // std::unique_ptr<type class>, owned
    Array,  // std::vector<item>, ArrayInfo gives the item
    UnsignedByte,  // std::uint8_t, xs:unsignedByte
    Short,  // std::int16_t, xs:short
    Xml,  // soap::XmlDocument, an element kept as XML
};

// The element flags a property or parameter is registered with.
using ElementFlags = unsigned;
inline constexpr ElementFlags flagOptional = 1;
inline constexpr ElementFlags flagUnbounded = 2;
inline constexpr ElementFlags flagNillable = 4;
inline constexpr ElementFlags flagUnqualified = 8;
inline constexpr ElementFlags flagAttribute = 16;
// A reference to XML Schema's own global element of the property's name (the
// xs:schema that heads a .NET data set): the element is in the XML Schema
// namespace.
inline constexpr ElementFlags flagRef = 32;

enum class TypeCategory : std::uint8_t { Class, Enumeration, Array, Value };

// Common head of every described type. Names are UTF-8; the namespace is the
// short form of the description (a data-contract suffix, "service", "arrays",
// "message" or a whole URI), resolved against the roots at registration.
struct TypeInfo {
    TypeCategory category;
    const char* name;  // the C++ name, which is the registered own name
    const char* xmlName;  // the XML name the description gives
    const char* nsShort;  // the namespace in its short form
};

struct PropertyInfo {
    const char* name;  // the property's name, which is its element name
    Kind kind;
    const TypeInfo* type;  // EnumInfo, ArrayInfo or ClassInfo; null for plain values
    ElementFlags flags;  // flagOptional: carries a given-flag; flagNillable
};

struct EnumInfo : TypeInfo {
    const char* const* texts;  // wire texts in ordinal order, UTF-8
    std::size_t count;
};

struct ArrayInfo : TypeInfo {
    Kind itemKind;
    const TypeInfo* itemType;  // EnumInfo or ClassInfo; null for plain values
};

struct ClassInfo : TypeInfo {
    const ClassInfo* base;  // an element class's type class; null for a type class
    const PropertyInfo* properties;
    std::size_t propertyCount;
    Remotable* (*create)();
    // Writes the given properties in order through Writer::member.
    void (*write)(const Remotable& object, Writer& writer);
    // Reads the current element into property `index` through its setter.
    void (*readMember)(Remotable& object, Reader& reader, int index);

    // The class whose properties an object of this class carries.
    const ClassInfo& declaring() const { return base ? *base : *this; }
    bool isA(const ClassInfo& other) const { return this == &other || base == &other; }
};

// The description of one operation of a port type, in the interface's order.
// How a parameter travels: sent, sent and read back from the reply, or only
// read back (the last two in rpc ports).
enum class ParamMode : std::uint8_t { In, InOut, Out };

struct ParamSpec {
    const char* name;
    Kind kind;
    const TypeInfo* type;
    ParamMode mode = ParamMode::In;
};

struct OperationSpec {
    const char* name;
    const ParamSpec* params;
    std::size_t paramCount;
    bool hasResult;
    Kind resultKind;
    const TypeInfo* resultType;
};

struct InterfaceInfo {
    const char* name;
    const char* guid;
    const OperationSpec* operations;
    std::size_t operationCount;
};

}  // namespace soap
