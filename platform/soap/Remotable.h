#pragma once
// The base of every message object, and the value classes of the SOAP layer:
// Decimal and DateTime keep their validated XML Schema text (never a double),
// Variant carries an xs:anyType value with its xsi:type.
#include "platform/soap/Types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace soap {

class Remotable {
public:
    Remotable();
    virtual ~Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;

    virtual const TypeInfo& typeInfo() const = 0;

    // Message, decimal and date-time objects alive in the process.
    static long liveCount();

    // Called at the end of every object's destruction (after what it owned was
    // freed). One probe at a time; tests use it to watch the order.
    using DestroyProbe = void (*)(const Remotable* object, void* context);
    static void setDestroyProbe(DestroyProbe probe, void* context);
};

// Creates an object of a described class.
std::unique_ptr<Remotable> create(const ClassInfo& info);

// The setter rule that an object is never given to itself: when the value
// is the owner, the setter lets go of it (its real owner keeps it) and throws
// ValueError.
[[noreturn]] void refuseSelfValue(const char* property);

template <class T>
void refuseSelf(const Remotable* owner, std::unique_ptr<T>& value, const char* property) {
    if (value && value.get() == owner) {
        (void)value.release();
        refuseSelfValue(property);
    }
}

template <class T>
void refuseSelf(const Remotable* owner, std::vector<std::unique_ptr<T>>& items, const char* property) {
    bool found = false;
    for (auto& item : items)
        if (item && item.get() == owner) {
            (void)item.release();
            found = true;
        }
    if (found) refuseSelfValue(property);
}

// A value kept as its XML Schema text, surrounding white space dropped.
class SchemaText : public Remotable {
public:
    const QString& text() const { return text_; }

protected:
    // Throws ValueError ("... is not an XML Schema <kind>") when `valid`
    // refuses the text.
    SchemaText(const QString& text, bool (*valid)(QStringView), const char* kind);

private:
    QString text_;
};

class Decimal final : public SchemaText {
public:
    // The XML Schema decimal text; throws ValueError on any other text.
    explicit Decimal(const QString& text) : SchemaText(text, isValid, "decimal") {}
    static const TypeInfo& staticTypeInfo();
    const TypeInfo& typeInfo() const override { return staticTypeInfo(); }
    static bool isValid(QStringView text);
};

class DateTime final : public SchemaText {
public:
    // The XML Schema dateTime text ("2024-02-29T13:05:00.5-03:00"), checked
    // for a real calendar date and time; throws ValueError on any other text.
    explicit DateTime(const QString& text) : SchemaText(text, isValid, "dateTime") {}
    static const TypeInfo& staticTypeInfo();
    const TypeInfo& typeInfo() const override { return staticTypeInfo(); }
    static bool isValid(QStringView text);
};

// An xs:anyType value; it travels with xsi:type, null as xsi:nil. An array
// holds simple values only (a SOAP-encoded array of xs:anyType).
class Variant {
public:
    enum class Type : std::uint8_t { Null, String, Int, Long, Double, Boolean, Decimal, DateTime, Array };

    Variant() = default;
    Variant(const QString& text) : type_(Type::String), text_(text) {}
    Variant(const char* text) : type_(Type::String), text_(QString::fromUtf8(text)) {}
    Variant(std::int32_t value) : type_(Type::Int), integer_(value) {}
    Variant(std::int64_t value) : type_(Type::Long), integer_(value) {}
    Variant(double value) : type_(Type::Double), real_(value) {}
    Variant(bool value) : type_(Type::Boolean), integer_(value ? 1 : 0) {}
    static Variant decimal(const QString& text);  // validated as Decimal
    static Variant dateTime(const QString& text);  // validated as DateTime
    // Throws ValueError when an item is itself an array.
    static Variant array(std::vector<Variant> items);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    const QString& text() const { return text_; }  // String, Decimal, DateTime
    std::int64_t integer() const { return integer_; }
    double real() const { return real_; }
    bool boolean() const { return integer_ != 0; }
    const std::vector<Variant>& items() const { return items_; }  // Array

    bool operator==(const Variant& other) const;

private:
    Type type_ = Type::Null;
    QString text_;
    std::int64_t integer_ = 0;
    double real_ = 0;
    std::vector<Variant> items_;
};

// An XML document whose root travels as an element of a message (the schema
// of a data set). Empty: no document, and no element is written.
class XmlDocument {
public:
    XmlDocument() = default;
    // Throws ValueError unless the text is well-formed XML with one root element.
    explicit XmlDocument(const QString& xml);

    bool isEmpty() const { return xml_.isEmpty(); }
    const QString& xml() const { return xml_; }  // the root element, no declaration
    bool operator==(const XmlDocument& other) const { return xml_ == other.xml_; }

private:
    QString xml_;
};

}  // namespace soap
