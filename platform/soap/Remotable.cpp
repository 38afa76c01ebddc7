/*
 * Counts the live message objects, checks the text of XML Schema decimals and date-times, and
 * builds the Variant and XmlDocument values that Writer sends. Checking happens at construction:
 * SchemaText trims its text and runs the isValid of the class being built, and Variant::decimal
 * and Variant::dateTime reuse that check through a temporary object. A refused text leaves as
 * ValueError. The count and the probe are process-wide atomics shared by every Remotable.
 */
#include "platform/soap/Remotable.h"

#include "platform/soap/Errors.h"
#include "platform/soap/Lexical.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <atomic>

namespace soap {

namespace {

std::atomic<long> liveObjects{0};
std::atomic<Remotable::DestroyProbe> destroyProbe{nullptr};
std::atomic<void*> destroyProbeContext{nullptr};

// Category Value marks these as bare TypeInfo records: Writer::object tests the category before it
// casts to ClassInfo and refuses them there.
const TypeInfo decimalInfo{TypeCategory::Value, "Decimal", "decimal", "http://www.w3.org/2001/XMLSchema"};
const TypeInfo dateTimeInfo{TypeCategory::Value, "DateTime", "dateTime", "http://www.w3.org/2001/XMLSchema"};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads exactly `count` digits at `i`.
bool digits(QStringView text, qsizetype& i, int count, int& value) {
    // The length is tested once, so the loop can index freely. After a non-digit, i and value are
    // left part-way, so a caller has to stop at the first false, as DateTime::isValid does.
    if (i + count > text.size()) return false;
    value = 0;
    for (int k = 0; k < count; ++k, ++i) {
        if (!isDigit(text[i])) return false;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return true;
}

bool expect(QStringView text, qsizetype& i, char16_t c) {
    if (i >= text.size() || text[i] != c) return false;
    ++i;
    return true;
}

// A century year counts only when 400 divides it: 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

Remotable::Remotable() { liveObjects.fetch_add(1, std::memory_order_relaxed); }

Remotable::~Remotable() {
    // The derived parts are already gone, so a probe may use the address but must not call
    // typeInfo(), which is pure virtual at this level. The count drops afterwards, so liveCount()
    // read inside the probe still includes this object.
    if (DestroyProbe probe = destroyProbe.load()) probe(this, destroyProbeContext.load());
    liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

long Remotable::liveCount() { return liveObjects.load(); }

void Remotable::setDestroyProbe(DestroyProbe probe, void* context) {
    // The context is stored before the probe, and the destructor loads them in the opposite order,
    // so a newly set probe is not called with the context that preceded it.
    destroyProbeContext.store(context);
    destroyProbe.store(probe);
}

std::unique_ptr<Remotable> create(const ClassInfo& info) { return std::unique_ptr<Remotable>(info.create()); }

void refuseSelfValue(const char* property) {
    throw ValueError(QStringLiteral("An object cannot hold itself in %1").arg(QString::fromUtf8(property)));
}

SchemaText::SchemaText(const QString& text, bool (*valid)(QStringView), const char* kind)
    : text_(trimmed(text).toString()) {
    // The Remotable base is already counted when this throws; its destructor then runs and takes
    // the count back.
    if (!valid(text_))
        throw ValueError(QStringLiteral("\"%1\" is not an XML Schema %2").arg(text, QString::fromLatin1(kind)));
}

bool Decimal::isValid(QStringView text) {
    text = trimmed(text);
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    int count = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++count;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++count;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "+" do not, and
    // "1e3" fails because the scan stops at the e.
    return count > 0 && i == text.size();
}

const TypeInfo& Decimal::staticTypeInfo() { return decimalInfo; }

bool DateTime::isValid(QStringView text) {
    text = trimmed(text);
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'-') ++i;
    // The year: four digits or more, no leading zero beyond four, never 0000.
    const qsizetype yearStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    const qsizetype yearDigits = i - yearStart;
    // The limit of 12 digits also keeps the sum below from overflowing a long long.
    if (yearDigits < 4 || yearDigits > 12 || (yearDigits > 4 && text[yearStart] == u'0')) return false;
    long long year = 0;
    for (qsizetype k = yearStart; k < i; ++k) year = year * 10 + (text[k].unicode() - u'0');
    if (year == 0) return false;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!expect(text, i, u'-') || !digits(text, i, 2, month) || !expect(text, i, u'-') || !digits(text, i, 2, day) ||
        !expect(text, i, u'T') || !digits(text, i, 2, hour) || !expect(text, i, u':') || !digits(text, i, 2, minute) ||
        !expect(text, i, u':') || !digits(text, i, 2, second))
        return false;
    static const int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // This must come before the table lookup, which uses month - 1 as its index.
    if (month < 1 || month > 12) return false;
    const int lastDay = daysInMonth[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    if (day < 1 || day > lastDay) return false;
    bool fractionNonZero = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        const qsizetype fractionStart = i;
        while (i < text.size() && isDigit(text[i])) {
            if (text[i] != u'0') fractionNonZero = true;
            ++i;
        }
        if (i == fractionStart) return false;
    }
    if (minute > 59 || second > 59) return false;
    // Hour 24 is accepted only as the exact end of a day: 24:00:00 and 24:00:00.0 pass, 24:00:00.5
    // does not.
    if (hour > 24 || (hour == 24 && (minute != 0 || second != 0 || fractionNonZero))) return false;
    if (i < text.size()) {
        if (text[i] == u'Z') {
            ++i;
        } else if (text[i] == u'+' || text[i] == u'-') {
            ++i;
            int zoneHour = 0, zoneMinute = 0;
            if (!digits(text, i, 2, zoneHour) || !expect(text, i, u':') || !digits(text, i, 2, zoneMinute))
                return false;
            if (zoneHour > 14 || zoneMinute > 59 || (zoneHour == 14 && zoneMinute != 0)) return false;
        } else {
            return false;
        }
    }
    return i == text.size();
}

const TypeInfo& DateTime::staticTypeInfo() { return dateTimeInfo; }

Variant Variant::decimal(const QString& text) {
    Variant v;
    v.text_ = Decimal(text).text();
    v.type_ = Type::Decimal;
    return v;
}

Variant Variant::dateTime(const QString& text) {
    Variant v;
    v.text_ = DateTime(text).text();
    v.type_ = Type::DateTime;
    return v;
}

Variant Variant::array(std::vector<Variant> items) {
    // Refusing nested arrays here keeps the recursion in operator== and Writer::variant one level
    // deep.
    for (const Variant& item : items)
        if (item.type_ == Type::Array) throw ValueError(QStringLiteral("An array variant holds simple values only"));
    Variant v;
    v.type_ = Type::Array;
    v.items_ = std::move(items);
    return v;
}

XmlDocument::XmlDocument(const QString& xml) {
    QXmlStreamReader reader(xml);
    int roots = 0, depth = 0;
    QString root;
    QXmlStreamWriter writer(&root);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // Depth is zero only outside any element, so nested ones are not counted: in
            // <a><b/></a>, b starts at depth 1 and roots stays 1.
            if (depth++ == 0) ++roots;
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::DTD: throw ValueError(QStringLiteral("An XML document with a DTD is not accepted"));
        case QXmlStreamReader::StartDocument:
        // This continue skips the copy below, which is how the XML declaration is dropped.
        case QXmlStreamReader::EndDocument: continue;
        default: break;
        }
        if (roots > 1) throw ValueError(QStringLiteral("An XML document has one root element"));
        if (reader.tokenType() != QXmlStreamReader::Invalid) writer.writeCurrentToken(reader);
    }
    if (reader.hasError()) throw ValueError(QStringLiteral("Malformed XML document: %1").arg(reader.errorString()));
    if (roots != 1) throw ValueError(QStringLiteral("An XML document has one root element"));
    xml_ = root;
}

bool Variant::operator==(const Variant& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::Null: return true;
    case Type::String:
    case Type::Decimal:
    case Type::DateTime: return text_ == other.text_;
    // NaN differs from itself, so the second test makes two NaN values equal. Decimals and
    // date-times compare as text, so "1.0" and "1" differ.
    case Type::Double: return real_ == other.real_ || (real_ != real_ && other.real_ != other.real_);
    case Type::Array: return items_ == other.items_;
    default: return integer_ == other.integer_;
    }
}

}  // namespace soap
