/*
 * Adapts a db::Query to the HostQuery interface, forwarding each call to the one query it was
 * given. Fields and parameters are looked up by name on every call, so nothing is cached here
 * between rows or reopenings. Dates cross the interface as plain day counts and are wrapped in, or
 * taken out of, db::DateTime on the way.
 */
#pragma once
// A query of the host's window over a query of the data-access layer. Header
// only: the host compiles it against its own copy of the layer.
#include "freightprint/TF_Fretes_CTRC.h"
#include "platform/db/Query.h"

namespace freightprint {

class QueryOverDataset : public HostQuery {
public:
    explicit QueryOverDataset(db::Query& query) : query_(query) {}

    void Close() override { query_.close(); }
    void Open() override { query_.open(); }
    void GotoBookmark(std::uint64_t bookmark) override { query_.gotoBookmark(db::Bookmark{bookmark}); }

    void setParamText(const std::string& name, const std::string& value) override {
        query_.paramByName(name).setValue(value);
    }
    void setParamNumber(const std::string& name, double value) override { query_.paramByName(name).setValue(value); }
    void setParamNull(const std::string& name) override {
        db::Param& param = query_.paramByName(name);
        // An untyped parameter is made Float before the null goes in; a type set earlier is not
        // replaced here.
        if (param.dataType() == db::DataType::Unknown) param.setDataType(db::DataType::Float);
        param.setValue(db::Value{});
    }
    void setParamDate(const std::string& name, double days) override {
        query_.paramByName(name).setValue(db::DateTime{days});
    }

    bool isNull(const std::string& column) override { return query_.fieldByName(column).isNull(); }
    std::string asString(const std::string& column) override { return query_.fieldByName(column).asString(); }
    double asFloat(const std::string& column) override { return query_.fieldByName(column).asFloat(); }
    double asDateTime(const std::string& column) override { return query_.fieldByName(column).asDateTime().days; }

private:
    // Not owned: the query must outlive this object.
    db::Query& query_;
};

}  // namespace freightprint
