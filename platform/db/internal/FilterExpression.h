#pragma once
#ifndef ORVEX_DB_INTERNAL
#error "Internal to the data layer: link orvex_db_private to use it"
#endif
// The dataset filter expression. Supported form:
//   comparison  := FIELD op literal | FIELD IS [NOT] NULL | FIELD op NULL
//   op          := = | <> | < | <= | > | >=
//   literal     := 'text' (quote doubled inside) | number
//   expression  := [NOT] term { AND term } { OR ... }, terms may be in ( )
// Field names may be written "IN QUOTES" or [IN BRACKETS]. A text ending
// in '*' compared with = matches as a prefix. Text comparison is
// case-sensitive. Comparing with null is false except through IS NULL /
// "= NULL" and "<> NULL". NOT and parentheses nest at most 200 deep; AND
// and OR chains may be of any length.
#include "platform/db/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace db {

class FilterExpression {
public:
    // Parses; throws DatasetError naming the fault when the text is not of
    // the supported form.
    explicit FilterExpression(const std::string& text);
    ~FilterExpression();

    using FieldReader = std::function<Value(const std::string& fieldName)>;
    bool matches(const FieldReader& read) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

}  // namespace db
