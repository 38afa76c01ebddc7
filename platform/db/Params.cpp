/*
 * Finds the named parameters in a statement's text and keeps their values and types between runs.
 * parseSql() rebuilds the list from a text, bind() copies it into the form a session takes, and
 * readBack() brings output values home by name. The typed setters fix value and type together,
 * while setValue() supplies a type only if it is still unknown.
 */
#include "platform/db/Params.h"

#include "platform/db/Convert.h"
#include "platform/db/Dataset.h"

#include <algorithm>
#include <cctype>

namespace db {
namespace {

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; }

ParamDirection directionOf(ParamType type) {
    switch (type) {
    case ParamType::Output:
    case ParamType::Result: return ParamDirection::Output;
    case ParamType::InputOutput: return ParamDirection::InputOutput;
    // Unknown is bound as an input too.
    default: return ParamDirection::Input;
    }
}

}  // namespace

std::vector<std::string> parameterNames(const std::string& sql) {
    std::vector<std::string> names;
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"') {  // literal or quoted name; a doubled quote stays inside
            // Steps over a doubled quote as a pair, so in 'it''s :X' the :X stays inside the
            // literal. An unclosed quote ends the scan.
            std::size_t j = i + 1;
            while (j < n && !(sql[j] == c && (j + 1 >= n || sql[j + 1] != c))) j += sql[j] == c ? 2 : 1;
            i = j + 1;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            i = sql.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            i = sql.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            // Skips both colons at once; otherwise the second one in X::DATE would start a
            // parameter.
            i += 2;
        } else if (c == ':' && i + 1 < n && isNameChar(sql[i + 1])) {
            // Any name character may come first, so :1 is a parameter as well.
            std::size_t j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            names.push_back(sql.substr(i + 1, j - i - 1));
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

Param::Param(std::string name, ParamType paramType, DataType dataType)
    : name_(std::move(name)),
      paramType_(paramType),
      dataType_(dataType) {}

void Param::setValue(const Value& value) {
    value_ = value;
    if (dataType_ == DataType::Unknown) dataType_ = typeOf(value);
}

// The type stays, so a parameter of known type can still be bound as null.
void Param::clear() { value_ = Value{}; }

void Param::set(Value value, DataType type) {
    value_ = std::move(value);
    dataType_ = type;
}

std::string Param::asString() const { return toText(value_); }
std::int64_t Param::asInteger() const { return toInteger(value_, "parameter '" + name_ + "'"); }
double Param::asFloat() const { return toFloat(value_, "parameter '" + name_ + "'"); }
DateTime Param::asDateTime() const { return toDateTime(value_, "parameter '" + name_ + "'"); }
bool Param::asBoolean() const { return toBoolean(value_, "parameter '" + name_ + "'"); }
void Param::setAsString(const std::string& v) { set(v, DataType::String); }
void Param::setAsInteger(std::int64_t v) { set(v, DataType::Integer); }
void Param::setAsFloat(double v) { set(v, DataType::Float); }
void Param::setAsCurrency(double v) { set(v, DataType::Currency); }
void Param::setAsDateTime(DateTime v) { set(v, DataType::DateTime); }
void Param::setAsDate(DateTime v) { set(v, DataType::Date); }
// Held as 1 or 0; only the data type tells it from an integer.
void Param::setAsBoolean(bool v) { set(std::int64_t{v ? 1 : 0}, DataType::Boolean); }
void Param::setAsBlob(const Blob& v) { set(v, DataType::Blob); }
void Param::setAsMemo(const std::string& v) { set(v, DataType::Memo); }

// The pointer survives later add() calls, as each Param has its own allocation; clear() ends it,
// and so does parseSql() when the name is gone.
Param* Params::findParam(const std::string& name) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return sameName(p->name(), name); });
    return it == items_.end() ? nullptr : it->get();
}

Param& Params::paramByName(const std::string& name) {
    if (Param* p = findParam(name)) return *p;
    throw DatasetError("Parameter '" + name + "' not found");
}

const Param& Params::paramByName(const std::string& name) const { return const_cast<Params*>(this)->paramByName(name); }

// Does not look for an equal name; lookups return the first of two.
Param& Params::add(const std::string& name, ParamType type, DataType dataType) {
    items_.push_back(std::make_unique<Param>(name, type, dataType));
    return *items_.back();
}

void Params::parseSql(const std::string& sql) {
    std::vector<std::unique_ptr<Param>> parsed;
    for (const auto& name : parameterNames(sql)) {
        bool seen = std::any_of(parsed.begin(), parsed.end(), [&](const auto& p) { return sameName(p->name(), name); });
        if (seen) continue;
        // The check of p is needed because entries already moved to parsed leave null pointers in
        // items_.
        auto it =
            std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p && sameName(p->name(), name); });
        // Moving the object keeps references to it valid, along with its value, type and first
        // spelling.
        parsed.push_back(it != items_.end() ? std::move(*it) : std::make_unique<Param>(name));
    }
    // Going from :A :B to :B :C, B has been moved over, C is new, and A is destroyed here.
    items_ = std::move(parsed);
}

std::vector<BoundParam> Params::bind() const {
    std::vector<BoundParam> out;
    out.reserve(items_.size());
    for (const auto& p : items_) out.push_back({p->name(), p->value(), p->dataType(), directionOf(p->paramType())});
    return out;
}

void Params::readBack(const std::vector<BoundParam>& bound) {
    for (const auto& b : bound) {
        // Inputs keep what the caller set; names not in the list are passed over.
        if (b.direction == ParamDirection::Input) continue;
        if (Param* p = findParam(b.name)) p->setValue(b.value);
    }
}

}  // namespace db
