#pragma once
// The writer of document/literal requests, and of rpc/encoded ones for a port
// registered without ioDocument (SOAP 1.1 encoding: unqualified accessors,
// every value typed by xsi:type). The generated classes write their
// given properties through Writer::member in property order; the writer
// applies the wire rules: members in the namespace of the type class that
// declares them, arrays as a wrapper element named after the property holding
// one item element per entry in the array type's namespace, a property that
// holds no object as xsi:nil="true", texts never nil, doubles in their
// shortest round-trip form, every namespace declared once on the envelope.
#include "platform/soap/Errors.h"
#include "platform/soap/Registry.h"
#include "platform/soap/Remotable.h"

#include <QBuffer>
#include <QByteArray>
#include <QXmlStreamWriter>

#include <span>
#include <type_traits>
#include <vector>

namespace soap {

// How deep and how long a message may be, for the writer and the reader.
struct Limits {
    int maxDepth = 100;  // nested XML elements, envelope included
    qsizetype maxTextLength = 16 * 1024 * 1024;  // characters of one element's text
    // What one reply may make, checked before each object or item is made:
    // objects, the properties they carry (an object weighs with its
    // properties), and the items of one array. The largest real reply, a
    // thousand loads, makes about six million properties.
    std::size_t maxObjects = 1'000'000;
    std::size_t maxProperties = 10'000'000;
    std::size_t maxArrayItems = 10'000;
};

// A request ready for a transport: UTF-8 envelope and its SOAP action.
struct Request {
    QString operation;
    QString soapAction;
    QByteArray body;
};

class Writer;

// One argument of an operation, by reference to the caller's value.
struct Argument {
    const void* value;
    void (*write)(Writer& writer, int index, const void* value);  // null: an out parameter, not sent
    // In-out and out parameters: where the reply's value goes.
    void* target = nullptr;
    void (*read)(Reader& reader, int index, void* target) = nullptr;
};

class Writer {
public:
    Writer(const UnitScope& scope, QByteArray* out, const Limits& limits);

    void member(int index, const QString& value);
    void member(int index, std::int32_t value);
    void member(int index, std::int64_t value);
    void member(int index, double value);
    void member(int index, bool value);
    void member(int index, std::uint8_t value);
    void member(int index, std::int16_t value);
    void member(int index, const Decimal* value);
    void member(int index, const DateTime* value);
    void member(int index, const std::unique_ptr<Decimal>& value) { member(index, value.get()); }
    void member(int index, const std::unique_ptr<DateTime>& value) { member(index, value.get()); }
    void member(int index, const Variant& value);
    void member(int index, const QByteArray& value);
    void member(int index, const XmlDocument& value);
    void objectMember(int index, const Remotable* value);
    template <class T>
    void member(int index, const std::unique_ptr<T>& value) {
        objectMember(index, value.get());
    }
    template <class E>
    requires std::is_enum_v<E>
    void member(int index, E value) {
        enumeration(members_[index], static_cast<int>(value), members_[index].name, elementNs(members_[index]));
    }
    template <class T>
    void member(int index, const std::vector<T>& items) {
        const Member& m = members_[index];
        start(elementNs(m), m.name);
        const QString& itemNs = m.itemNs ? *m.itemNs : elementNs(m);
        const QString* saved = override_;
        override_ = nullptr;
        for (const auto& item : items) writeItem(m, itemNs, item);
        override_ = saved;
        end();
    }

    // One object of a sealed scope as a document of its own: the global element
    // of its class (its registered XML name and namespace), every namespace of
    // the unit declared on it. Stores and tests use it; requests use request().
    static QByteArray element(const UnitScope& scope, const Remotable& object, const Limits& limits = {});

    // The request of one operation of a sealed scope.
    static Request request(const UnitScope& scope, const InterfaceInfo& port, std::size_t operation,
                           std::span<const Argument> arguments, const Limits& limits = {});

private:
    const QString& elementNs(const Member& m) const { return encoded_ ? unqualified_ : override_ ? *override_ : *m.ns; }
    void start(const QString& ns, const QString& name);
    void end();
    void nil(const QString& ns, const QString& name);
    // xsType: the value's xsi:type, written in rpc/encoded messages only.
    void text(const QString& ns, const QString& name, const QString& value, const QString& xsType = {});
    // A byte stream as base64: its text needs no escaping, so it goes to the
    // device as it is.
    void bytes(const QString& ns, const QString& name, const QByteArray& value);
    void checkText(const QString& value, const QString& name) const;
    void enumeration(const Member& m, int ordinal, const QString& name, const QString& ns);
    void object(const QString& ns, const QString& name, const Remotable* value, const QString* contentNs);
    void variant(const QString& ns, const QString& name, const Variant& value);

    void writeItem(const Member& m, const QString& ns, const QString& v) {
        checkText(v, m.itemName);
        text(ns, m.itemName, v);
    }
    void writeItem(const Member& m, const QString& ns, std::int32_t v) { text(ns, m.itemName, QString::number(v)); }
    void writeItem(const Member& m, const QString& ns, std::int64_t v) { text(ns, m.itemName, QString::number(v)); }
    void writeItem(const Member& m, const QString& ns, double v);
    void writeItem(const Member& m, const QString& ns, bool v);
    void writeItem(const Member& m, const QString& ns, const Variant& v) { variant(ns, m.itemName, v); }
    void writeItem(const Member& m, const QString& ns, const QByteArray& v);
    template <class E>
    requires std::is_enum_v<E>
    void writeItem(const Member& m, const QString& ns, E v) { enumeration(m, static_cast<int>(v), m.itemName, ns); }
    void writeItem(const Member& m, const QString& ns, const std::unique_ptr<Decimal>& v) {
        valueItem(m, ns, v ? &v->text() : nullptr);
    }
    void writeItem(const Member& m, const QString& ns, const std::unique_ptr<DateTime>& v) {
        valueItem(m, ns, v ? &v->text() : nullptr);
    }
    // A Decimal's or DateTime's text; none is written as xsi:nil.
    void valueMember(int index, const QString* value);
    void valueItem(const Member& m, const QString& ns, const QString* value);
    template <class T>
    void writeItem(const Member& m, const QString& ns, const std::unique_ptr<T>& v) {
        object(ns, m.itemName, v.get(), nullptr);
    }

    const UnitScope& scope_;
    QBuffer out_;  // the writer's device, also written directly by bytes()
    QXmlStreamWriter xml_;
    Limits limits_;
    const Member* members_ = nullptr;
    const QString* override_ = nullptr;  // a parameter's Namespace for its content
    bool parameters_ = false;  // members_ are an operation's parameters
    bool encoded_ = false;  // an rpc/encoded request
    const QString unqualified_;
    int depth_ = 0;
};

template <class T>
requires(!std::is_pointer_v<T>) Argument argument(const T& value) {
    return {&value, [](Writer& w, int index, const void* p) { w.member(index, *static_cast<const T*>(p)); }};
}

template <class T>
requires std::is_base_of_v<Remotable, T> Argument argument(const T* object) {
    return {object, [](Writer& w, int index, const void* p) { w.objectMember(index, static_cast<const T*>(p)); }};
}

inline Argument argument(const Decimal* value) {
    return {value, [](Writer& w, int index, const void* p) { w.member(index, static_cast<const Decimal*>(p)); }};
}

inline Argument argument(const DateTime* value) {
    return {value, [](Writer& w, int index, const void* p) { w.member(index, static_cast<const DateTime*>(p)); }};
}

}  // namespace soap
