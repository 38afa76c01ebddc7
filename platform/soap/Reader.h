#pragma once
// The reader of replies, document/literal or rpc/encoded. An rpc response
// holds the result as the operation's return accessor ("return" unless the
// port registers another name) and the in-out and out parameters as accessors
// of their own names, in any order; array items may carry any name, and
// references between parts of the body are refused. It finds "<op>Result" inside the
// body's response element (absent or nil: no result), creates the declared
// type class of each object, and hands each element found to the generated
// class through its setter (Reader::take), so everything read is given. Nil
// gives an object none and a text or nillable value empty or zero; unknown
// elements are skipped; a SOAP fault is thrown as soap::Fault. Every refusal
// is a ReplyError naming the element's path; since everything read is held
// by its owner from the start, nothing half-built outlives a refusal.
#include "platform/soap/Errors.h"
#include "platform/soap/Registry.h"
#include "platform/soap/Remotable.h"
#include "platform/soap/Writer.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace soap {

class Reader {
public:
    Reader(const UnitScope& scope, const QByteArray& reply, const Limits& limits);

    // Reads the current element as property `index` of the object being read.
    template <class T>
    T take(int index) {
        T value{};
        into(members_[index], value);
        return value;
    }

    // Reads a whole reply of operation `operation`: its result, or T{} when the
    // reply carries none.
    // `outputs`: the call's arguments, whose in-out and out parameters are
    // set from the reply.
    template <class T>
    static T reply(const UnitScope& scope, const InterfaceInfo& port, std::size_t operation, const QByteArray& bytes,
                   const Limits& limits = {}, std::span<const Argument> outputs = {}) {
        Reader reader(scope, bytes, limits);
        const Member* result = reader.enterResult(port, operation);
        T value{};
        if (reader.rpc_) reader.readRpc(&value, outputs);
        else if (result) reader.into(*result, value);
        reader.finish();
        return value;
    }

    // A document written by Writer::element: an object of class `declared` (or
    // of a class derived from it, by xsi:type); none when the element is nil.
    static std::unique_ptr<Remotable> element(const UnitScope& scope, const QByteArray& bytes,
                                              const ClassInfo& declared, const Limits& limits = {});

    // A reply of an operation without result: checks it and throws its fault.
    static void replyWithoutResult(const UnitScope& scope, const InterfaceInfo& port, std::size_t operation,
                                   const QByteArray& bytes, const Limits& limits = {},
                                   std::span<const Argument> outputs = {});

private:
    struct PathEntry {
        const QString* name;
        qsizetype index;
    };
    struct Attributes {
        bool nil = false;
        QString typeNs;  // xsi:type, resolved
        QString typeName;
        bool hasType = false;
    };

    // Element walking.
    bool nextChild();  // true on a child's start, false on the current element's end
    void skip();  // the current element with all it holds
    void leave();  // bookkeeping at the current element's end
    void next();
    [[noreturn]] void refuse(const QString& reason) const;
    [[noreturn]] void refuseMalformed() const;
    QString path() const;
    Attributes attributes();
    bool isNil(bool nillable);  // reads xsi:nil; on nil consumes the element
    QString text();  // the element's text, its end consumed
    QString valueText(bool nillable, bool& wasNil);
    const Member* enterResult(const InterfaceInfo& port, std::size_t operation);
    // The accessors of an rpc response: the result into *value (when given),
    // the in-out and out parameters through their arguments; others skipped.
    template <class T>
    void readRpc(T* value, std::span<const Argument> outputs) {
        bool resultRead = false;
        while (nextChild()) {
            if (value && xml_.name() == operation_->returnName) {
                path_.push_back({&operation_->returnName, -1});
                if (resultRead) refuse(QStringLiteral("the element is repeated"));
                resultRead = true;
                refuseReference();
                into(operation_->result, *value);
                path_.pop_back();
                continue;
            }
            if (!readOutput(outputs)) skip();
        }
        responseDepth_ = 0;
        path_.resize(2);
    }
    bool readOutput(std::span<const Argument> outputs);
    void countItem(std::size_t itemsSoFar) const;  // refuses an array's item beyond the limit
    void countObject(std::size_t properties);  // refuses an object beyond the reply's limits
    void refuseReference();  // multi-reference values (href) are not followed
    void finish();
    [[noreturn]] void fault();

    // Values.
    void into(const Member& m, QString& value);
    void into(const Member& m, std::int32_t& value);
    void into(const Member& m, std::int64_t& value);
    void into(const Member& m, double& value);
    void into(const Member& m, bool& value);
    void into(const Member& m, std::uint8_t& value);
    void into(const Member& m, std::int16_t& value);
    void into(const Member& m, std::unique_ptr<Decimal>& value);
    void into(const Member& m, std::unique_ptr<DateTime>& value);
    void into(const Member& m, Variant& value);
    void variant(Variant& value, bool inArray);
    void into(const Member& m, QByteArray& value);
    void into(const Member& m, XmlDocument& value);
    template <class E>
    requires std::is_enum_v<E>
    void into(const Member& m, E& value) { value = static_cast<E>(enumeration(m, m.flags & flagNillable)); }
    template <class T>
    void into(const Member& m, std::unique_ptr<T>& value) {
        value.reset(static_cast<T*>(object(static_cast<const ClassInfo&>(*m.info->type)).release()));
    }
    template <class T>
    void into(const Member& m, std::vector<T>& items) {
        if (isNil(true)) return;
        std::vector<T> read;
        while (nextChild()) {
            if (!rpc_ && xml_.name() != m.itemName) {
                skip();
                continue;
            }
            path_.push_back({&m.itemName, qsizetype(read.size())});
            countItem(read.size());
            read.push_back(takeItem<T>(m));
            path_.pop_back();
        }
        items = std::move(read);
    }

    template <class T>
    T takeItem(const Member& m);

    int enumeration(const Member& m, bool nillable);
    std::unique_ptr<Remotable> object(const ClassInfo& declared);
    void readMembers(Remotable& object, const ClassInfo& declaring, const ResolvedType& resolved);

    const UnitScope& scope_;
    QXmlStreamReader xml_;
    Limits limits_;
    const Member* members_ = nullptr;
    int depth_ = 0;
    std::vector<PathEntry> path_;
    std::size_t objects_ = 0;  // made so far, and the properties they carry
    std::size_t properties_ = 0;
    std::vector<std::uint64_t> seen_;  // given-bits of the objects being read, as a stack
    // Namespace declarations in scope, to resolve xsi:type values.
    struct Declaration {
        int depth;
        QString prefix;
        QString ns;
    };
    std::vector<Declaration> declarations_;
    const ResolvedOperation* operation_ = nullptr;
    bool rpc_ = false;  // an rpc/encoded reply: accessors by name, items any name
    int responseDepth_ = 0;
    QString responseName_;
};

// Items of an array: a text item may be nil (empty), an object item may be
// nil (a slot holding none); the other kinds refuse nil.
template <class T>
T Reader::takeItem(const Member& m) {
    Member item;
    item.name = m.itemName;
    item.ns = m.itemNs;
    item.enumTexts = m.enumTexts;
    item.enumName = m.enumName;
    PropertyInfo info{nullptr, Kind::String, m.itemClass, 0};
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, Variant>) info.flags = flagNillable;
    item.info = &info;
    item.flags = info.flags;
    T value{};
    into(item, value);
    return value;
}

// An in-out parameter: sent, then set from the reply.
template <class T>
Argument inout(T& value) {
    Argument a = argument(static_cast<const T&>(value));
    a.target = &value;
    a.read = [](Reader& reader, int index, void* target) { *static_cast<T*>(target) = reader.take<T>(index); };
    return a;
}

// An out parameter: not sent, set from the reply.
template <class T>
Argument out(T& value) {
    return {nullptr, nullptr, &value,
            [](Reader& reader, int index, void* target) { *static_cast<T*>(target) = reader.take<T>(index); }};
}

}  // namespace soap
