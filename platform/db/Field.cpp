/*
 * Reads and writes one column through its dataset: the field holds no value itself, only a slot in
 * the record buffer that the dataset gives out as current. The typed reads convert what value()
 * returns, and the typed setters end in setValue(), which hands the write to the dataset. Text for
 * controls starts as asString() and may then be changed by a callback.
 */
#include "platform/db/Field.h"

#include "platform/db/Convert.h"
#include "platform/db/Dataset.h"

#include <algorithm>

namespace db {

Field::Field(Dataset& dataset, std::string fieldName, DataType dataType, int size, FieldKind kind)
    : dataset_(dataset),
      fieldName_(std::move(fieldName)),
      dataType_(dataType),
      size_(size),
      kind_(kind) {}

std::string Field::owner() const { return "field '" + displayLabel() + "'"; }

int Field::index() const {
    // Searches by address on each call, so the result follows the present order of the list; -1
    // when the field is not in it.
    const auto& list = dataset_.fields();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int Field::displayWidth() const {
    if (displayWidth_ > 0) return displayWidth_;
    // A non-blob field of size 40 gives 40; a blob or a field of size 0 gives 10.
    return size_ > 0 && !isBlob() ? size_ : 10;
}

Value Field::value() const {
    const auto* values = dataset_.currentValues();
    // A missing buffer, an unassigned slot (-1) and a slot beyond the buffer all read as null.
    if (!values || slot_ < 0 || slot_ >= static_cast<int>(values->size())) return Value{};
    return (*values)[static_cast<std::size_t>(slot_)];
}

void Field::setValue(const Value& value) { dataset_.writeField(*this, value); }

Value Field::oldValue() const { return dataset_.oldValueOf(*this); }

std::string Field::asString() const {
    Value v = value();
    if (db::isNull(v)) return {};
    if (dataType_ == DataType::Boolean) return toBoolean(v, owner()) ? "True" : "False";
    if (dataType_ == DataType::Date || dataType_ == DataType::DateTime) return toText(toDateTime(v, owner()));
    return toText(v);
}

std::int64_t Field::asInteger() const { return toInteger(value(), owner()); }
double Field::asFloat() const { return toFloat(value(), owner()); }
DateTime Field::asDateTime() const { return toDateTime(value(), owner()); }
bool Field::asBoolean() const { return toBoolean(value(), owner()); }

void Field::setAsString(const std::string& v) { setValue(v); }

void Field::setAsInteger(std::int64_t v) { setValue(v); }
void Field::setAsFloat(double v) { setValue(v); }
void Field::setAsDateTime(DateTime v) { setValue(v); }
void Field::setAsBoolean(bool v) {
    // A string column stores the same words that asString() gives for a Boolean one; other types
    // get 1 or 0.
    setValue(dataType_ == DataType::String ? Value{std::string(v ? "True" : "False")} : Value{std::int64_t{v}});
}

void Field::setDisplayFormat(const std::string& format) {
    if (format == displayFormat_) return;
    displayFormat_ = format;
    if (dataset_.active()) dataset_.notify(DataEvent::Field, this);
}

std::string Field::displayText() const {
    std::string text = asString();
    if (onGetText) onGetText(*this, text, true);
    return text;
}

std::string Field::text() const {
    std::string text = asString();
    if (onGetText) onGetText(*this, text, false);
    return text;
}

void Field::setText(const std::string& text) {
    if (onSetText) onSetText(*this, text);
    else setAsString(text);
}

}  // namespace db
