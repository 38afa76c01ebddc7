#include "platform/db/internal/FilterExpression.h"

#include "platform/db/Convert.h"
#include "platform/db/Dataset.h"

#include <cctype>

namespace db {

struct FilterExpression::Node {
    enum class Kind { Or, And, Not, Compare } kind = Kind::Compare;
    std::unique_ptr<Node> left, right;
    std::string field;
    std::string op;  // = <> < <= > >=
    Value literal;  // null for the NULL tests
};

namespace {

using Node = FilterExpression::Node;

class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {}

    std::unique_ptr<Node> parse() {
        auto node = orExpr();
        skipSpace();
        if (i_ < s_.size()) error("unexpected text");
        return node;
    }

private:
    [[noreturn]] void error(const std::string& what) const {
        throw DatasetError("Invalid filter expression (" + what + " at position " + std::to_string(i_ + 1) +
                           "): " + s_);
    }

    void skipSpace() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }

    // Matches a keyword followed by a non-name character.
    bool keyword(const char* word) {
        skipSpace();
        std::size_t n = std::char_traits<char>::length(word);
        if (!sameName(s_.substr(i_, n), word)) return false;
        if (i_ + n < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_ + n])) || s_[i_ + n] == '_'))
            return false;
        i_ += n;
        return true;
    }

    static std::unique_ptr<Node> join(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(left);
        n->right = std::move(right);
        return n;
    }

    std::unique_ptr<Node> orExpr() {
        auto left = andExpr();
        while (keyword("OR")) left = join(Node::Kind::Or, std::move(left), andExpr());
        return left;
    }

    std::unique_ptr<Node> andExpr() {
        auto left = unary();
        while (keyword("AND")) left = join(Node::Kind::And, std::move(left), unary());
        return left;
    }

    std::unique_ptr<Node> unary() {
        if (keyword("NOT")) return join(Node::Kind::Not, unary(), nullptr);
        skipSpace();
        if (i_ < s_.size() && s_[i_] == '(') {
            ++i_;
            auto inner = orExpr();
            skipSpace();
            if (i_ >= s_.size() || s_[i_] != ')') error("')' expected");
            ++i_;
            return inner;
        }
        return comparison();
    }

    std::string name() {
        skipSpace();
        if (i_ >= s_.size()) error("field name expected");
        char open = s_[i_];
        if (open == '"' || open == '[') {
            char close = open == '[' ? ']' : '"';
            std::size_t end = s_.find(close, i_ + 1);
            if (end == std::string::npos) error("unclosed field name");
            std::string n = s_.substr(i_ + 1, end - i_ - 1);
            i_ = end + 1;
            return n;
        }
        std::size_t start = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == '$' ||
                                  s_[i_] == '#' || s_[i_] == '.'))
            ++i_;
        if (start == i_) error("field name expected");
        return s_.substr(start, i_ - start);
    }

    std::string op() {
        skipSpace();
        for (const char* candidate : {"<>", "<=", ">=", "=", "<", ">"}) {
            std::size_t n = std::char_traits<char>::length(candidate);
            if (s_.compare(i_, n, candidate) == 0) {
                i_ += n;
                return candidate;
            }
        }
        error("comparison operator expected");
    }

    Value literal() {
        skipSpace();
        if (keyword("NULL")) return Value{};
        if (i_ < s_.size() && s_[i_] == '\'') {
            std::string text;
            for (++i_;; ++i_) {
                if (i_ >= s_.size()) error("unclosed text");
                if (s_[i_] == '\'') {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') ++i_;
                    else break;
                }
                text += s_[i_];
            }
            ++i_;
            return text;
        }
        std::size_t start = i_;
        while (i_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == '-' || s_[i_] == '+'))
            ++i_;
        if (start == i_) error("value expected");
        std::string number = s_.substr(start, i_ - start);
        try {
            return number.find('.') == std::string::npos ? Value{toInteger(number, "filter")}
                                                         : Value{toFloat(number, "filter")};
        } catch (const DatasetError&) {
            error("invalid number");
        }
    }

    std::unique_ptr<Node> comparison() {
        auto n = std::make_unique<Node>();
        n->field = name();
        if (keyword("IS")) {
            n->op = keyword("NOT") ? "<>" : "=";
            if (!keyword("NULL")) error("NULL expected");
            return n;
        }
        n->op = op();
        n->literal = literal();
        return n;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

int compareValues(const Value& have, const Value& want) {
    if (const auto* text = std::get_if<std::string>(&want)) {
        if (!std::holds_alternative<std::string>(have)) {
            try {
                double d = toDateTime(*text, "filter").days, h = toFloat(have, "filter");
                return h < d ? -1 : h > d ? 1 : 0;
            } catch (const DatasetError&) {}
        }
        return toText(have).compare(*text);
    }
    if (std::holds_alternative<std::string>(have)) {
        try {
            toFloat(have, "filter");
        } catch (const DatasetError&) {
            return toText(have).compare(toText(want));
        }
    }
    double h = toFloat(have, "filter"), w = toFloat(want, "filter");
    return h < w ? -1 : h > w ? 1 : 0;
}

bool evaluate(const Node& n, const FilterExpression::FieldReader& read) {
    switch (n.kind) {
    case Node::Kind::Or: return evaluate(*n.left, read) || evaluate(*n.right, read);
    case Node::Kind::And: return evaluate(*n.left, read) && evaluate(*n.right, read);
    case Node::Kind::Not: return !evaluate(*n.left, read);
    case Node::Kind::Compare: break;
    }
    Value have = read(n.field);
    if (isNull(n.literal)) return (n.op == "=") == isNull(have);
    if (isNull(have)) return false;
    const auto* text = std::get_if<std::string>(&n.literal);
    if (text && !text->empty() && text->back() == '*' && (n.op == "=" || n.op == "<>")) {
        std::string prefix = text->substr(0, text->size() - 1);
        bool starts = toText(have).compare(0, prefix.size(), prefix) == 0;
        return (n.op == "=") == starts;
    }
    int c = compareValues(have, n.literal);
    if (n.op == "=") return c == 0;
    if (n.op == "<>") return c != 0;
    if (n.op == "<") return c < 0;
    if (n.op == "<=") return c <= 0;
    if (n.op == ">") return c > 0;
    return c >= 0;
}

}  // namespace

FilterExpression::FilterExpression(const std::string& text) : root_(Parser(text).parse()) {}
FilterExpression::~FilterExpression() = default;

bool FilterExpression::matches(const FieldReader& read) const { return evaluate(*root_, read); }

}  // namespace db
