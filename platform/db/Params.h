#pragma once
// Named statement parameters (":NAME" in the SQL text) with value and type.
#include "platform/db/DatasetError.h"
#include "platform/db/SqlSession.h"
#include "platform/db/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace db {

enum class ParamType { Unknown, Input, Output, InputOutput, Result };

class Param {
public:
    explicit Param(std::string name, ParamType paramType = ParamType::Input, DataType dataType = DataType::Unknown);

    const std::string& name() const { return name_; }
    DataType dataType() const { return dataType_; }
    void setDataType(DataType type) { dataType_ = type; }
    ParamType paramType() const { return paramType_; }
    void setParamType(ParamType type) { paramType_ = type; }

    const Value& value() const { return value_; }
    // Sets the value; an unknown data type is taken from the value.
    void setValue(const Value& value);
    bool isNull() const { return db::isNull(value_); }
    void clear();

    // Conversions as for fields: null reads as "" / 0; a text that is not a
    // number raises DatasetError naming the parameter.
    std::string asString() const;
    std::int64_t asInteger() const;
    double asFloat() const;
    DateTime asDateTime() const;
    bool asBoolean() const;
    void setAsString(const std::string& v);
    void setAsInteger(std::int64_t v);
    void setAsFloat(double v);
    void setAsCurrency(double v);
    void setAsDateTime(DateTime v);
    void setAsDate(DateTime v);
    void setAsBoolean(bool v);
    void setAsBlob(const Blob& v);
    void setAsMemo(const std::string& v);

private:
    void set(Value value, DataType type);
    std::string name_;
    ParamType paramType_;
    DataType dataType_;
    Value value_;
};

class Params {
public:
    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Param& operator[](std::size_t i) { return *items_.at(i); }
    const Param& operator[](std::size_t i) const { return *items_.at(i); }
    // Case-insensitive; throws DatasetError "Parameter 'X' not found" when missing.
    Param& paramByName(const std::string& name);
    const Param& paramByName(const std::string& name) const;
    Param* findParam(const std::string& name);
    Param& add(const std::string& name, ParamType type = ParamType::Input, DataType dataType = DataType::Unknown);
    void clear() { items_.clear(); }

    // Rebuilds the list from the names used in `sql` (first occurrence order,
    // each name once), keeping the value and type of names already present.
    void parseSql(const std::string& sql);

    // The list as the session binds it, and the output values read back.
    std::vector<BoundParam> bind() const;
    void readBack(const std::vector<BoundParam>& bound);

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    std::vector<std::unique_ptr<Param>> items_;
};

// Names of the ":NAME" parameters of a statement, in order of appearance and
// with repeats, skipping string literals, quoted names, comments and "::".
std::vector<std::string> parameterNames(const std::string& sql);

}  // namespace db
