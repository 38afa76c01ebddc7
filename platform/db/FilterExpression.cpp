/*
 * Parses a filter text once into a tree and then tests records against it. The parser is a
 * recursive descent in which OR binds loosest, then AND, then NOT and parentheses, down to single
 * comparisons, and its methods share one read position. matches() walks the tree and asks the
 * caller's reader for each field it needs, so the tree holds field names but no record data. A
 * malformed text throws from the constructor, so an object that exists has a complete tree.
 */
#include "platform/db/internal/FilterExpression.h"

#include "platform/db/Convert.h"
#include "platform/db/Dataset.h"

#include <cctype>
#include <vector>

namespace db {

// An OR or AND node holds its whole flat chain of operands (a filter built
// from a large selection is one node of many terms, not a deep tree); NOT
// holds one.
struct FilterExpression::Node {
    enum class Kind { Or, And, Not, Compare } kind = Kind::Compare;
    std::vector<std::unique_ptr<Node>> operands;
    // Only Compare nodes use field, op and literal; the other kinds use operands alone.
    std::string field;
    std::string op;  // = <> < <= > >=
    Value literal;  // null for the NULL tests
};

namespace {

using Node = FilterExpression::Node;

// Holds a reference to the text, which must outlive the parser; the tree copies what it needs.
class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {}

    std::unique_ptr<Node> parse() {
        auto node = orExpr();
        skipSpace();
        // Text left after a full expression is an error: "A = 1 B = 2" fails at position 7 instead
        // of being cut short after the first comparison.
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
        // Leading spaces are consumed even without a match, the word itself only on a match, so
        // callers can try one keyword after another.
        skipSpace();
        std::size_t n = std::char_traits<char>::length(word);
        if (!sameName(s_.substr(i_, n), word)) return false;
        // Without this test "NOTES = 1" would be read as NOT applied to a field ES.
        if (i_ + n < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_ + n])) || s_[i_ + n] == '_'))
            return false;
        i_ += n;
        return true;
    }

    // A chain of one operand is that operand itself.
    static std::unique_ptr<Node> chain(Node::Kind kind, std::vector<std::unique_ptr<Node>> operands) {
        if (operands.size() == 1) return std::move(operands.front());
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->operands = std::move(operands);
        return n;
    }

    std::unique_ptr<Node> orExpr() {
        std::vector<std::unique_ptr<Node>> terms;
        terms.push_back(andExpr());
        while (keyword("OR")) terms.push_back(andExpr());
        return chain(Node::Kind::Or, std::move(terms));
    }

    std::unique_ptr<Node> andExpr() {
        std::vector<std::unique_ptr<Node>> terms;
        terms.push_back(unary());
        while (keyword("AND")) terms.push_back(unary());
        return chain(Node::Kind::And, std::move(terms));
    }

    // Each NOT and each parenthesis goes one level deeper, up to kMaxNesting;
    // the error names the position of the one too many.
    void enter(std::size_t at) {
        // unary() lowers depth_ again after the nested part, so it counts the levels open now, not
        // all those seen: "(A = 1) AND (B = 2)" never goes beyond 1.
        if (++depth_ <= kMaxNesting) return;
        i_ = at;
        error("nesting deeper than " + std::to_string(kMaxNesting) + " levels");
    }

    std::unique_ptr<Node> unary() {
        skipSpace();
        const std::size_t at = i_;
        if (keyword("NOT")) {
            enter(at);
            auto n = std::make_unique<Node>();
            n->kind = Node::Kind::Not;
            // Takes a single operand, so "NOT A = 1 AND B = 2" means "(NOT A = 1) AND B = 2".
            n->operands.push_back(unary());
            --depth_;
            return n;
        }
        if (i_ < s_.size() && s_[i_] == '(') {
            enter(at);
            ++i_;
            auto inner = orExpr();
            skipSpace();
            if (i_ >= s_.size() || s_[i_] != ')') error("')' expected");
            ++i_;
            --depth_;
            return inner;
        }
        return comparison();
    }

    std::string name() {
        skipSpace();
        if (i_ >= s_.size()) error("field name expected");
        char open = s_[i_];
        if (open == '"' || open == '[') {
            // The name runs to the first closing mark and may hold spaces: [Unit price] gives Unit
            // price.
            char close = open == '[' ? ']' : '"';
            std::size_t end = s_.find(close, i_ + 1);
            if (end == std::string::npos) error("unclosed field name");
            std::string n = s_.substr(i_ + 1, end - i_ - 1);
            i_ = end + 1;
            return n;
        }
        // A dot belongs to the name, so T.ID goes to the reader as one name.
        std::size_t start = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == '$' ||
                                  s_[i_] == '#' || s_[i_] == '.'))
            ++i_;
        if (start == i_) error("field name expected");
        return s_.substr(start, i_ - start);
    }

    std::string op() {
        skipSpace();
        // Longer operators come first; otherwise "<=" would match as "<" and literal() would fail
        // on the "=" left over.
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
        // With a null literal, "X = NULL" and "X <> NULL" act as IS NULL and IS NOT NULL.
        if (keyword("NULL")) return Value{};
        if (i_ < s_.size() && s_[i_] == '\'') {
            std::string text;
            for (++i_;; ++i_) {
                if (i_ >= s_.size()) error("unclosed text");
                if (s_[i_] == '\'') {
                    // Two quotes in a row stand for one: the first is skipped and the second is
                    // added below, so 'it''s' gives it's.
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') ++i_;
                    else break;
                }
                text += s_[i_];
            }
            ++i_;
            return text;
        }
        // Gathers digits, dots and signs in any order; whether they form a number is left to the
        // conversions below.
        std::size_t start = i_;
        while (i_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == '-' || s_[i_] == '+'))
            ++i_;
        if (start == i_) error("value expected");
        std::string number = s_.substr(start, i_ - start);
        // A whole number too large for an integer is compared as a float.
        if (number.find('.') == std::string::npos) {
            try {
                return toInteger(number, "filter");
            } catch (const DatasetError&) {}
        }
        try {
            return toFloat(number, "filter");
        } catch (const DatasetError&) {
            // Goes back so that the error names the start of the number, not the place after it.
            i_ = start;
            error("invalid number");
        }
    }

    std::unique_ptr<Node> comparison() {
        auto n = std::make_unique<Node>();
        n->field = name();
        if (keyword("IS")) {
            // The literal stays null, which evaluate() takes as a null test: IS NOT NULL becomes
            // "<>" with a null literal.
            n->op = keyword("NOT") ? "<>" : "=";
            if (!keyword("NULL")) error("NULL expected");
            return n;
        }
        n->op = op();
        n->literal = literal();
        return n;
    }

    static constexpr int kMaxNesting = 200;

    const std::string& s_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

// Returns a number below, equal to or above 0 as have sorts before, with or after want. The
// literal's type leads: against a value that is not text, a text literal is first tried as a date
// and compared in days, then as plain text if a conversion fails.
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
        // Text that reads as a number is compared as one: "10" against 9 gives 1, where text order
        // would put it first. Other text falls back to text order.
        try {
            toFloat(have, "filter");
        } catch (const DatasetError&) {
            return toText(have).compare(toText(want));
        }
    }
    double h = toFloat(have, "filter"), w = toFloat(want, "filter");
    return h < w ? -1 : h > w ? 1 : 0;
}

// Recursion goes as deep as the parser's nesting limit allows, never one
// frame per term of a chain; a chain stops at its first deciding term.
bool evaluate(const Node& n, const FilterExpression::FieldReader& read) {
    switch (n.kind) {
    case Node::Kind::Or:
        for (const auto& term : n.operands)
            if (evaluate(*term, read)) return true;
        return false;
    case Node::Kind::And:
        for (const auto& term : n.operands)
            if (!evaluate(*term, read)) return false;
        return true;
    case Node::Kind::Not: return !evaluate(*n.operands.front(), read);
    case Node::Kind::Compare: break;
    }
    Value have = read(n.field);
    if (isNull(n.literal)) return (n.op == "=") == isNull(have);
    // A null field fails every comparison with a value, even "<>". The result is plain false, not
    // unknown, so NOT around such a comparison is true.
    if (isNull(have)) return false;
    const auto* text = std::get_if<std::string>(&n.literal);
    // A trailing star tests the prefix: 'AB*' matches AB and ABC but not A, and '*' alone matches
    // whatever is not null. With the ordering operators the star is an ordinary character.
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
    // Only ">=" is left, as op() gives no other operator.
    return c >= 0;
}

}  // namespace

FilterExpression::FilterExpression(const std::string& text) : root_(Parser(text).parse()) {}
FilterExpression::~FilterExpression() = default;

bool FilterExpression::matches(const FieldReader& read) const { return evaluate(*root_, read); }

}  // namespace db
