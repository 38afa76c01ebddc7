/*
 * Rewrites the names in a tokenized statement: sequence references, routine calls and pseudo
 * columns become calls to ORA_ functions, and schema-qualified tables become quoted stored names.
 * run() walks the input with the cursor i_ and appends to out_, while chain() gathers a dotted
 * name and picks the rewrite that fits. Each branch has to leave i_ just past what it consumed, or
 * tokens would be repeated or lost. Several choices look at the last token written to out_, so the
 * order of the pushes matters.
 */
#include "platform/oracle/Routines.h"
#include "platform/oracle/internal/Rewrites.h"

#include "platform/db/SqlSession.h"

#include <algorithm>
#include <cctype>

namespace oracle {
namespace {

// True when the token can end an expression. A name straight after such a token is an alias, not a
// new value, which is how pseudoColumn() tells the two apart.
bool endsValue(const Token& t) {
    switch (t.kind) {
    case TokenKind::Word: return !isKeyword(t.text);
    case TokenKind::Symbol: return t.text == ")";
    default: return true;
    }
}

// Joins the first count parts with dots: {S, SEQ, NEXTVAL} with count 2 gives S.SEQ. The count
// must not exceed the number of parts.
std::string joined(const std::vector<std::string>& parts, size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += (i ? "." : "") + parts[i];
    return s;
}

[[noreturn]] void undeclared(const std::string& name) {
    throw db::DatabaseError("ORA-06550: PLS-00201: identifier '" + name + "' must be declared", -6550);
}

class NameRewriter {
public:
    // The tokens are held by reference and must outlive the rewriter. links may be null, in which
    // case link names are not collected.
    NameRewriter(const Tokens& in, std::vector<std::string>* links) : in_(in), links_(links) {}

    Tokens run() {
        for (i_ = 0; i_ < in_.size();) {
            const Token& t = in_[i_];
            // Completes DELETE T to DELETE FROM T, but only for the first token, so ON DELETE
            // inside a statement stays as it is. The added FROM also lets namesTable() and table()
            // recognise the name that follows.
            if (t.is("DELETE") && i_ == 0 && i_ + 1 < in_.size() && !in_[i_ + 1].is("FROM")) {
                out_.push_back(t);
                out_.push_back({TokenKind::Word, "FROM"});
                ++i_;
            } else if (t.is("DATE") && i_ + 1 < in_.size() && in_[i_ + 1].kind == TokenKind::String) {
                // DATE '2024-12-25'
                out_.insert(out_.end(), {{TokenKind::Word, "TO_DATE"},
                                         {TokenKind::Symbol, "("},
                                         in_[i_ + 1],
                                         {TokenKind::Symbol, ","},
                                         {TokenKind::String, "YYYY-MM-DD"},
                                         {TokenKind::Symbol, ")"}});
                i_ += 2;
            } else if (t.isName() && !(i_ > 0 && in_[i_ - 1].is("."))) {
                chain();
            } else {
                out_.push_back(t);
                ++i_;
            }
        }
        // Moves the result out, so one instance serves for one run.
        return std::move(out_);
    }

private:
    const Token* prevOut() const { return out_.empty() ? nullptr : &out_.back(); }
    bool at(size_t k, const char* s) const { return k < in_.size() && in_[k].is(s); }

    void chain() {
        std::vector<std::string> parts{in_[i_].text};
        bool firstQuoted = in_[i_].kind == TokenKind::Quoted;
        // j ends on the first token after the chain; for S.T.C that is i_ + 5. The branches below
        // use it as the next cursor position.
        size_t j = i_ + 1;
        while (at(j, ".") && j + 1 < in_.size() && in_[j + 1].isName()) {
            parts.push_back(in_[j + 1].text);
            j += 2;
        }
        const bool call = at(j, "(");
        const size_t n = parts.size();
        const std::string& last = parts.back();
        // Tested before the schema case, which would otherwise claim S.SEQ.NEXTVAL. That form
        // passes 'S.SEQ', while SEQ.NEXTVAL has no schema of its own and gets the fixed prefix.
        if (n >= 2 && (last == "NEXTVAL" || last == "CURRVAL")) {
            std::string seq = joined(parts, n - 1);
            if (n == 2) seq = "ORVEX." + seq;
            emitCall(last == "NEXTVAL" ? "ORA_NEXTVAL" : "ORA_CURRVAL", seq, false, j);
        } else if (!firstQuoted && isSchemaName(parts[0]) && n >= 2) {
            schemaChain(parts, call, j);
        } else if (!firstQuoted && n == 2 && call && findRoutine("ORVEX." + joined(parts, 2))) {
            // PKG.F(1) without a schema counts as a routine only if it is found under the fixed
            // prefix; otherwise the chain is copied as written.
            emitCall("ORA_CALL", "ORVEX." + joined(parts, 2), true, j);
        } else if (!firstQuoted && n == 1 && !call && pseudoColumn(parts[0])) {
            ++i_;
        } else {
            out_.insert(out_.end(), in_.begin() + long(i_), in_.begin() + long(j));
            i_ = j;
        }
    }

    // A name followed by "(" is still a table after these words (column lists, subqueries).
    bool namesTable() const {
        const Token* prev = prevOut();
        if (!prev) return false;
        for (const char* w : {"TABLE", "INTO", "INDEX", "VIEW", "UPDATE", "FROM", "JOIN", "REFERENCES"})
            if (prev->is(w)) return true;
        // In CREATE INDEX I ON S.T (C) the name after ON is a table. In a join, ON starts a
        // condition, where a name before a parenthesis may well be a call.
        return prev->is("ON") && !in_.empty() && in_[0].is("CREATE");
    }

    void schemaChain(const std::vector<std::string>& parts, bool call, size_t j) {
        const std::string name = joined(parts, parts.size());
        // INSERT INTO S.T (A, B) looks like a call of S.T; without this it would end in
        // undeclared().
        if (parts.size() == 2 && call && namesTable()) call = false;
        // A three-part name of a known routine is a call even without parentheses: S.P.F becomes
        // ORA_CALL('S.P.F'). Other three-part names without parentheses are read as columns.
        if (call || (parts.size() == 3 && findRoutine(name))) {
            if (!findRoutine(name) && !(call && findTableRoutine(name))) undeclared(name);
            emitCall("ORA_CALL", name, call, j);
            return;
        }
        if (parts.size() == 2) {
            table(parts[0], parts[1], j);
            return;
        }
        // SCHEMA.TABLE.COLUMN: the table is known by its own name (see table()).
        for (size_t k = 1; k < parts.size(); ++k) {
            if (k > 1) out_.push_back({TokenKind::Symbol, "."});
            out_.push_back({TokenKind::Word, parts[k]});
        }
        i_ = j;
    }

    void table(const std::string& schema, const std::string& name, size_t j) {
        const Token* prev = prevOut();
        // Must be worked out before anything is pushed: prev points into out_, and a push may move
        // its storage. INTO counts only after MERGE, so the target of INSERT INTO gets no alias.
        const bool tablePosition =
            prev && (prev->is("FROM") || prev->is("JOIN") || prev->is(",") || prev->is("UPDATE") || prev->is("USING") ||
                     (prev->is("INTO") && out_.size() >= 2 && out_[out_.size() - 2].is("MERGE")));
        if (at(j, "@") && j + 1 < in_.size() && in_[j + 1].isName()) {
            // A table of another database: the database attached under the link's name.
            std::string link = in_[j + 1].text;
            for (char& c : link) c = char(std::toupper(static_cast<unsigned char>(c)));
            // Each link is listed once, in upper case, however often the statement uses it.
            if (links_ && std::find(links_->begin(), links_->end(), link) == links_->end()) links_->push_back(link);
            out_.push_back({TokenKind::Quoted, link});
            out_.push_back({TokenKind::Symbol, "."});
            j += 2;
        }
        out_.push_back({TokenKind::Quoted, storedName(schema, name)});
        i_ = j;
        if (!tablePosition) return;
        // In FROM S.T WHERE, the keyword WHERE is not an alias, so AS T is added and T.COL still
        // resolves. In FROM S.T X, only AS is added here and X is copied on the next round.
        const bool hasAlias = i_ < in_.size() && in_[i_].isName() && !(in_[i_].isWord() && isKeyword(in_[i_].text));
        if (at(i_, "AS")) return;
        out_.push_back({TokenKind::Word, "AS"});
        if (!hasAlias) out_.push_back({TokenKind::Word, name});
    }

    // Writes the replacement call and returns true, or writes nothing and returns false so that
    // chain() copies the word. In SELECT X AS USER, the word USER therefore stays a plain alias.
    bool pseudoColumn(const std::string& w) {
        static const std::pair<const char*, const char*> map[] = {
            {"SYSDATE", "ORA_SYSDATE"}, {"USER", "ORA_USER"}, {"UID", "ORA_UID"}};
        for (auto& [from, to] : map) {
            if (w != from) continue;
            const Token* prev = prevOut();
            if (prev && (endsValue(*prev) || prev->is("AS"))) return false;  // an alias
            out_.push_back({TokenKind::Word, to});
            out_.push_back({TokenKind::Symbol, "("});
            out_.push_back({TokenKind::Symbol, ")"});
            return true;
        }
        return false;
    }

    // fn('name' [, args...]) replacing the chain and, when `withArgs`, opening its argument list.
    void emitCall(const char* fn, const std::string& name, bool withArgs, size_t j) {
        out_.push_back({TokenKind::Word, fn});
        out_.push_back({TokenKind::Symbol, "("});
        out_.push_back({TokenKind::String, name});
        i_ = j;
        // With arguments, the original closing parenthesis is left for run() to copy, and the
        // arguments pass through run() too, so names inside them are rewritten: S.F(SYSDATE)
        // becomes ORA_CALL('S.F', ORA_SYSDATE()).
        if (withArgs && at(i_, "(")) {
            if (at(i_ + 1, ")")) {
                i_ += 1;  // the ")" closes the call
            } else {
                out_.push_back({TokenKind::Symbol, ","});
                i_ += 1;
            }
            return;
        }
        // No argument list was taken over, so the call has to be closed here.
        out_.push_back({TokenKind::Symbol, ")"});
    }

    const Tokens& in_;
    std::vector<std::string>* links_;
    Tokens out_;
    size_t i_ = 0;
};

}  // namespace

Tokens rewriteNames(const Tokens& tokens, std::vector<std::string>* links) { return NameRewriter(tokens, links).run(); }

}  // namespace oracle
