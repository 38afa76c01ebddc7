/*
 * Runs a PL/SQL block by walking its tokens, without building a tree first. runBlock sets a
 * savepoint and hands the tokens to a BlockRunner, whose parsing methods share the cursor i_.
 * mapBlocks has to come first, because block() uses its handlers_ index to jump to the handler
 * section after a failure. Statements take effect when `run` is true and are merely stepped over
 * otherwise. SQL and conditions go through runQuery to the session, calls of registered routines
 * through callRoutine. Variables live in locals_, the caller's bound values in params_.
 */
#include "platform/oracle/internal/PlSql.h"

#include "platform/core/ScopeGuard.h"
#include "platform/oracle/Routines.h"
#include "platform/oracle/internal/ColumnTypes.h"
#include "platform/oracle/internal/EmbeddedSession.h"
#include "platform/oracle/internal/PlSqlParts.h"
#include "platform/oracle/internal/Token.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace oracle {
namespace {

// Marks a bound value as the copy of a local variable: X is bound as L__X. runQuery tells locals
// from the caller's parameters by this prefix when it copies values back, so a caller's parameter
// must not start with it.
const std::string kLocalPrefix = "L__";

[[noreturn]] void syntaxError(const Token* at) {
    throw db::DatabaseError(
        "ORA-06550: PLS-00103: Encountered the symbol \"" + (at ? at->text : std::string("end-of-file")) + "\"", -6550);
}

// Runs one block over its tokens; `run` false only walks past a part (a branch not taken).
class BlockRunner {
public:
    BlockRunner(EmbeddedSession& s, Tokens t, std::vector<db::BoundParam>& params)
        : s_(s),
          t_(std::move(t)),
          params_(params) {}

    void runTopLevel() {
        mapBlocks();
        block(true);
        if (i_ < t_.size()) syntaxError(&t_[i_]);
    }

    // Set once a COMMIT or ROLLBACK statement has run, even when no transaction was open. runBlock
    // then leaves its savepoint alone, since the end of a transaction ends its savepoints too.
    bool committed = false;

private:
    // --- token helpers ---
    const Token* peek(size_t k = 0) const { return i_ + k < t_.size() ? &t_[i_ + k] : nullptr; }
    bool at(const char* s, size_t k = 0) const { return peek(k) && peek(k)->is(s); }
    void expect(const char* s) {
        if (!at(s)) syntaxError(peek());
        ++i_;
    }
    // Tokens up to (not including) the next top-level `stop` symbol or word.
    Tokens until(std::initializer_list<const char*> stops) {
        Tokens out;
        int depth = 0;
        for (; i_ < t_.size(); ++i_) {
            const Token& tk = t_[i_];
            // A stop inside parentheses is copied like other tokens. The cursor stays on the stop
            // that was found, for the caller's expect(); when there is none, that expect() reports
            // the end of the text.
            if (depth == 0)
                for (auto* s : stops)
                    if (tk.is(s)) return out;
            if (tk.is("(")) ++depth;
            if (tk.is(")")) --depth;
            out.push_back(tk);
        }
        return out;
    }

    // --- structure ---
    // One pass over the text before anything runs: finds where each block's
    // handler section (or its END) is, and refuses unbalanced structure and
    // nesting deeper than kMaxNesting, so that running never walks a body
    // twice and never recurses deeper than that.
    void mapBlocks() {
        enum class Kind { Declare, Begin, If, Loop, Case };
        struct Open {
            Kind kind;
            size_t at;
        };
        std::vector<Open> open;
        auto push = [&](Kind kind, size_t k) {
            if (open.size() >= kMaxNesting)
                throw db::DatabaseError("ORA-06550: PLS-00123: blocks and statements nested deeper than " +
                                            std::to_string(kMaxNesting) + " levels at \"" + t_[k].text + "\" (token " +
                                            std::to_string(k + 1) + ")",
                                        -6550);
            open.push_back({kind, k});
        };
        for (size_t k = 0; k < t_.size(); ++k) {
            const Token& tk = t_[k];
            if (tk.kind != TokenKind::Word) continue;
            if (tk.is("DECLARE")) {
                push(Kind::Declare, k);
            } else if (tk.is("BEGIN")) {
                // DECLARE and its BEGIN count as one level. The entry moves to the BEGIN token,
                // whose index is the key block() looks up.
                if (!open.empty() && open.back().kind == Kind::Declare) open.back() = {Kind::Begin, k};
                else push(Kind::Begin, k);
            } else if (tk.is("IF")) {
                push(Kind::If, k);
            } else if (tk.is("LOOP")) {
                push(Kind::Loop, k);
            } else if (tk.is("CASE")) {
                push(Kind::Case, k);
            } else if (tk.is("EXCEPTION")) {
                if (!open.empty() && open.back().kind == Kind::Begin) handlers_.emplace(open.back().at, k);
            } else if (tk.is("END")) {
                const Token* next = k + 1 < t_.size() ? &t_[k + 1] : nullptr;
                Kind closes = Kind::Begin;
                if (next && next->is("IF")) closes = Kind::If;
                else if (next && next->is("LOOP")) closes = Kind::Loop;
                else if (next && next->is("CASE")) closes = Kind::Case;
                // END IF, END LOOP and END CASE must match the innermost opening. A bare END may
                // close a BEGIN or a CASE expression: in BEGIN x := CASE WHEN a = 1 THEN 2 END;
                // END; the first END pops the Case and the second the Begin.
                const bool named = closes != Kind::Begin;
                if (open.empty() || (open.back().kind != closes && (named || open.back().kind != Kind::Case)))
                    syntaxError(&tk);
                if (open.back().kind == Kind::Begin) handlers_.emplace(open.back().at, k);  // kept when it had some
                open.pop_back();
                // Steps over the second word of END IF, END LOOP or END CASE, which would
                // otherwise count as a new opening.
                if (named) ++k;
            }
        }
        if (!open.empty()) syntaxError(nullptr);
    }

    // --- blocks ---
    void block(bool run) {
        // The scope on entry. When the block ends, names found here keep their latest values and
        // names the block added are dropped.
        std::map<std::string, db::Value> saved = locals_;
        if (at("DECLARE")) {
            ++i_;
            declarations(run);
        }
        const size_t begin = i_;
        expect("BEGIN");
        // Only database errors can reach a handler. SQL the body ran before the error stays in
        // effect when a handler takes it, since the one savepoint covers the outermost block.
        std::optional<db::DatabaseError> failure;
        try {
            statements(run);
        } catch (const db::DatabaseError& e) {
            failure = e;
        }
        if (failure) i_ = handlers_.at(begin);  // the rest of the body is not walked
        if (at("EXCEPTION")) {
            ++i_;
            handlers(run, failure);
        } else if (failure) {
            throw *failure;
        }
        expect("END");
        if (peek() && peek()->isWord() && !at(";")) ++i_;  // END label
        if (at(";")) ++i_;
        for (auto& [k, v] : locals_)
            if (saved.count(k)) saved[k] = v;
        locals_ = std::move(saved);
    }

    // The declared type is skipped and not enforced. Each variable is stored before the next is
    // read, so an initial value may use the ones above it.
    void declarations(bool run) {
        while (peek() && !at("BEGIN")) {
            const std::string name = peek()->text;
            ++i_;
            until({":=", ";"});
            db::Value v;
            if (at(":=")) {
                ++i_;
                Tokens e = until({";"});
                if (run) v = evaluate(e);
            }
            expect(";");
            if (run) locals_[name] = v;
        }
    }

    // Steps through the WHEN sections up to END, but runs only the first whose names match the
    // failure. A failure that no section takes is thrown again for the enclosing block. Exception
    // names other than the three tested here match nothing.
    void handlers(bool run, const std::optional<db::DatabaseError>& failure) {
        bool handled = false;
        while (at("WHEN")) {
            ++i_;
            Tokens names = until({"THEN"});
            expect("THEN");
            bool matches = false;
            for (auto& n : names) {
                if (n.is("OTHERS")) matches = true;
                if (n.is("NO_DATA_FOUND") && failure && failure->code() == -1403) matches = true;
                if (n.is("DUP_VAL_ON_INDEX") && failure && failure->code() == -1) matches = true;
            }
            bool take = run && failure && matches && !handled;
            // A handler may contain blocks with handlers of their own, so the previous failure is
            // put back after the section. A bare RAISE rethrows current_.
            std::optional<db::DatabaseError> outer = current_;
            if (take) {
                current_ = failure;
                locals_["SQLERRM"] = std::string(failure->what());
                locals_["SQLCODE"] = std::int64_t(failure->code());
            }
            statements(take);
            current_ = outer;
            handled = handled || take;
        }
        if (run && failure && !handled) throw *failure;
    }

    void statements(bool run) {
        while (peek() && !at("END") && !at("EXCEPTION") && !at("ELSE") && !at("ELSIF") && !at("WHEN")) statement(run);
    }

    // --- statements ---
    void statement(bool run) {
        const Token& first = *peek();
        if (first.is("BEGIN") || first.is("DECLARE")) return block(run);
        if (first.is("IF")) return ifStatement(run);
        if (first.is("FOR")) return forLoop(run);
        if (first.is("NULL") && at(";", 1)) return void(i_ += 2);
        if (first.is("COMMIT") || first.is("ROLLBACK")) {
            until({";"});
            expect(";");
            if (run && s_.inTransaction()) first.is("COMMIT") ? s_.commit() : s_.rollback();
            if (run) committed = true;
            return;
        }
        if (first.is("RAISE")) {
            ++i_;
            Tokens name = until({";"});
            expect(";");
            if (!run) return;
            if (name.empty() && current_) throw *current_;
            syntaxError(name.empty() ? &first : &name[0]);
        }
        if (first.is("RAISE_APPLICATION_ERROR")) {
            ++i_;
            Tokens call = until({";"});
            expect(";");
            if (run) raiseApplicationError(call);
            return;
        }
        if (first.is("SELECT") || first.is("INSERT") || first.is("UPDATE") || first.is("DELETE") || first.is("MERGE") ||
            first.is("WITH")) {
            Tokens sql = until({";"});
            expect(";");
            if (run) runSql(sql);
            return;
        }
        Tokens stmt = until({";"});
        expect(";");
        if (!run) return;
        for (size_t k = 0; k < stmt.size(); ++k)
            if (stmt[k].is(":="))
                return assign(Tokens(stmt.begin(), stmt.begin() + long(k)),
                              Tokens(stmt.begin() + long(k) + 1, stmt.end()));
        if (!callRoutine(stmt, nullptr)) unknown(stmt);
    }

    // `done` stays true once a branch has run, so later ELSIF conditions are not evaluated and
    // their routine calls do not happen. Branches not taken are still walked, to bring the cursor
    // to END IF.
    void ifStatement(bool run) {
        bool done = false;
        do {
            ++i_;  // IF or ELSIF
            Tokens cond = until({"THEN"});
            expect("THEN");
            bool take = run && !done && truth(cond);
            statements(take);
            done = done || take;
        } while (at("ELSIF"));
        if (at("ELSE")) {
            ++i_;
            statements(run && !done);
        }
        expect("END");
        expect("IF");
        expect(";");
    }

    // The query's rows are read first, then the body is replayed for each by setting the cursor
    // back. The fields of the current row are locals named after record and column: record R with
    // column ID gives R.ID.
    void forLoop(bool run) {
        ++i_;
        const std::string rec = peek() ? peek()->text : "";
        ++i_;
        expect("IN");
        Tokens query = until({"LOOP"});
        expect("LOOP");
        const size_t body = i_;
        db::ResultSet rows;
        if (run)
            rows = runQuery(query.size() > 2 && query.front().is("(") ? Tokens(query.begin() + 1, query.end() - 1)
                                                                      : query);
        for (const auto& row : rows.rows) {
            for (size_t c = 0; c < rows.columns.size(); ++c) locals_[rec + "." + rows.columns[c].name] = row[c];
            i_ = body;
            statements(true);
        }
        // A last walk without running leaves the cursor on END LOOP. It is also how a loop over no
        // rows gets past its body.
        i_ = body;
        statements(false);
        expect("END");
        expect("LOOP");
        expect(";");
    }

    void raiseApplicationError(const Tokens& call) {
        if (call.size() < 2 || !call[0].is("(") || !call.back().is(")")) syntaxError(call.empty() ? nullptr : &call[0]);
        std::vector<Tokens> args = splitArgs(Tokens(call.begin() + 1, call.end() - 1));
        if (args.size() < 2) syntaxError(&call[0]);
        db::Value code = evaluate(args[0]);
        db::Value text = evaluate(args[1]);
        // A fractional code is cut towards zero, so -20001.0 gives -20001. A code that is no
        // number, or a double of 1e9 or more in size, becomes -20000.
        auto asInt = [](const db::Value& v) -> int {
            if (auto* i = std::get_if<std::int64_t>(&v)) return int(*i);
            if (auto* d = std::get_if<double>(&v)) return std::fabs(*d) < 1e9 ? int(*d) : -20000;
            return -20000;
        };
        auto* msg = std::get_if<std::string>(&text);
        throw applicationError(asInt(code), msg ? *msg : std::string());
    }

    void assign(const Tokens& target, const Tokens& expr) {
        db::Value v;
        if (!callRoutine(expr, &v)) v = evaluate(expr);
        store(target, v);
    }

    // A parameter the caller did not supply is added to the list as an output, where the caller
    // can read it afterwards. A local must have been declared, or the target is reported as
    // unknown.
    void store(const Tokens& target, const db::Value& v) {
        if (target.size() == 1 && target[0].kind == TokenKind::Param) {
            if (auto* p = param(target[0].text)) p->value = outputValue(v, p->type);
            else params_.push_back({target[0].text, v, db::DataType::Unknown, db::ParamDirection::Output});
        } else if (target.size() == 1 && target[0].isName() && locals_.count(target[0].text)) {
            locals_[target[0].text] = v;
        } else {
            unknown(target);
        }
    }

    // --- SQL inside the block ---
    void runSql(Tokens sql) {
        std::vector<Tokens> into;
        if (sql[0].is("SELECT")) into = takeInto(sql);
        db::ResultSet rs = runQuery(sql);
        // Set here and not in runQuery, so expressions, conditions and cursor loops leave
        // SQL%ROWCOUNT as it was.
        rowCount_ = rs.rowsAffected;
        if (into.empty()) return;
        // SELECT INTO needs exactly one row. Code -1403 is the one NO_DATA_FOUND matches in
        // handlers(), while -1422 is taken only by OTHERS.
        if (rs.rows.empty()) throw db::DatabaseError("ORA-01403: no data found", -1403);
        if (rs.rows.size() > 1)
            throw db::DatabaseError("ORA-01422: exact fetch returns more than requested number of rows", -1422);
        for (size_t k = 0; k < into.size() && k < rs.rows[0].size(); ++k) store(into[k], rs.rows[0][k]);
    }

    // Works on a copy of the parameters, as bindLocals adds locals for this one statement. Values
    // then go back by name: L__X to local X, a known parameter to the caller's entry, and a new
    // name is appended to params_.
    db::ResultSet runQuery(const Tokens& sql) {
        std::vector<db::BoundParam> all = params_;
        Tokens bound = bindLocals(sql, all);
        db::ResultSet rs = s_.execute(render(bound), all);
        for (auto& p : all) {  // RETURNING INTO and the like
            if (p.name.rfind(kLocalPrefix, 0) == 0) {
                std::string name = p.name.substr(kLocalPrefix.size());
                if (locals_.count(name)) locals_[name] = p.value;
            } else if (auto* outer = param(p.name)) {
                outer->value = p.value;
            } else {
                params_.push_back(p);
            }
        }
        return rs;
    }

    // Local variables, loop records and SQL% attributes become bound values.
    Tokens bindLocals(const Tokens& in, std::vector<db::BoundParam>& all) {
        Tokens out;
        for (size_t k = 0; k < in.size(); ++k) {
            const Token& tk = in[k];
            const bool qualified = k > 0 && in[k - 1].is(".");
            // The attributes become literals made from rowCount_. After three rows SQL%ROWCOUNT is
            // 3, SQL%FOUND is 1 = 1 and SQL%NOTFOUND is 0 = 1. The last two are comparisons
            // because they stand where SQL expects a condition.
            if (tk.is("SQL") && k + 2 < in.size() && in[k + 1].is("%")) {
                const std::string attr = in[k + 2].text;
                std::string value = attr == "ROWCOUNT" ? std::to_string(rowCount_)
                                    : attr == "FOUND"  ? (rowCount_ > 0 ? "1" : "0")
                                                       : (rowCount_ > 0 ? "0" : "1");
                if (attr == "ROWCOUNT") out.push_back({TokenKind::Number, value});
                else
                    out.insert(out.end(),
                               {{TokenKind::Number, value}, {TokenKind::Symbol, "="}, {TokenKind::Number, "1"}});
                k += 2;
                continue;
            }
            std::string name = tk.text;
            size_t used = 0;
            if (!qualified && tk.isWord() && k + 2 < in.size() && in[k + 1].is(".") &&
                locals_.count(name + "." + in[k + 2].text)) {
                name += "." + in[k + 2].text;
                used = 2;
            }
            // A word followed by a dot that matched no record field is taken for a qualifier such
            // as a table alias, and stays even when a local has the same name.
            if (!qualified && tk.isWord() && locals_.count(name) &&
                !(used == 0 && k + 1 < in.size() && in[k + 1].is("."))) {
                std::string bindName = kLocalPrefix + name;
                // The dot becomes $ to give a single parameter name: REC.ID is bound as L__REC$ID.
                // runQuery finds no local REC$ID, so loop fields are not written back.
                for (auto& c : bindName)
                    if (c == '.') c = '$';
                all.push_back({bindName, locals_[name]});
                out.push_back({TokenKind::Param, bindName});
                k += used;
                continue;
            }
            out.push_back(tk);
        }
        return out;
    }

    // A lone routine call goes straight to the routine. Anything else is computed by the database
    // as a SELECT from DUAL, with the variables bound by runQuery. A result without a row or
    // column gives a default Value.
    db::Value evaluate(const Tokens& expr) {
        db::Value v;
        if (callRoutine(expr, &v)) return v;
        Tokens sql{{TokenKind::Word, "SELECT"}};
        sql.insert(sql.end(), expr.begin(), expr.end());
        sql.insert(sql.end(), {{TokenKind::Word, "FROM"}, {TokenKind::Word, "DUAL"}});
        db::ResultSet rs = runQuery(sql);
        return rs.rows.empty() || rs.rows[0].empty() ? db::Value{} : rs.rows[0][0];
    }

    // Wraps the condition as CASE WHEN condition THEN 1 ELSE 0 END. A null condition falls to ELSE
    // and so counts as false, just as in PL/SQL.
    bool truth(const Tokens& cond) {
        Tokens e{{TokenKind::Word, "CASE"}, {TokenKind::Word, "WHEN"}};
        e.insert(e.end(), cond.begin(), cond.end());
        e.insert(e.end(), {{TokenKind::Word, "THEN"},
                           {TokenKind::Number, "1"},
                           {TokenKind::Word, "ELSE"},
                           {TokenKind::Number, "0"},
                           {TokenKind::Word, "END"}});
        db::Value v = evaluate(e);
        auto* i = std::get_if<std::int64_t>(&v);
        return i && *i == 1;
    }

    // --- routine calls ---
    // A statement or expression that is exactly one routine call: runs it and
    // writes OUT arguments back. False when it is not such a call.
    bool callRoutine(const Tokens& t, db::Value* result) {
        size_t end = 0;
        std::string name = routineName(t, end);
        const bool hasArgs = end < t.size() && t[end].is("(") && t.back().is(")");
        if (name.empty() || !(end == t.size() || hasArgs)) return false;
        if (hasArgs) {  // the parentheses must enclose exactly the arguments
            // The walk leaves out the last token, so depth 0 within it means the first parenthesis
            // closed early. F(1) + G(2) reaches 0 after F(1) and is left to the database as an
            // expression.
            int depth = 0;
            for (size_t k = end; k + 1 < t.size(); ++k) {
                depth += t[k].is("(") - t[k].is(")");
                if (depth == 0) return false;
            }
        }
        std::vector<Tokens> argTokens =
            hasArgs ? splitArgs(Tokens(t.begin() + long(end) + 1, t.end() - 1)) : std::vector<Tokens>{};
        std::vector<db::Value> args;
        for (auto& a : argTokens) args.push_back(argument(a));
        db::Value v = s_.callRoutine(name, args);
        // The routine leaves OUT values in args. An argument that is a lone parameter or local is
        // stored back whether or not it changed; literals and expressions have no place to store
        // to.
        for (size_t k = 0; k < argTokens.size(); ++k)
            if (argTokens[k].size() == 1 &&
                (argTokens[k][0].kind == TokenKind::Param || locals_.count(argTokens[k][0].text)))
                store(argTokens[k], args[k]);
        if (result) *result = v;
        return true;
    }

    // A routine argument: bound values and variables keep their own type (a date stays a date).
    db::Value argument(const Tokens& a) {
        if (a.size() == 1 && a[0].kind == TokenKind::Param) {
            auto* p = param(a[0].text);
            return p ? p->value : db::Value{};
        }
        if (a.size() == 1 && a[0].isWord() && locals_.count(a[0].text)) return locals_[a[0].text];
        // A literal needs no query. An empty one is passed as a default Value, since Oracle treats
        // the empty string as null.
        if (a.size() == 1 && a[0].kind == TokenKind::String)
            return a[0].text.empty() ? db::Value{} : db::Value{a[0].text};
        return evaluate(a);
    }

    [[noreturn]] void unknown(const Tokens& t) {
        Tokens head;
        for (const auto& tk : t) {
            if (tk.is("(") || tk.is(":=") || tk.is(";")) break;
            head.push_back(tk);
        }
        const std::string name = render(head);
        throw db::DatabaseError("ORA-06550: PLS-00201: identifier '" + name + "' must be declared", -6550);
    }

    // The pointer leads into params_, where a later push_back may invalidate it, so use it at
    // once. Null when the name is not bound.
    db::BoundParam* param(const std::string& name) { return db::findBound(params_, name); }

    EmbeddedSession& s_;
    // Not changed once running starts: i_, handlers_ and the `first` reference in statement()
    // depend on its positions.
    Tokens t_;
    size_t i_ = 0;
    std::unordered_map<size_t, size_t> handlers_;  // BEGIN -> its EXCEPTION, or its END when it has none
    std::vector<db::BoundParam>& params_;
    std::map<std::string, db::Value> locals_;
    std::optional<db::DatabaseError> current_;
    std::int64_t rowCount_ = 0;
};

}  // namespace

void runBlock(EmbeddedSession& session, const std::string& text, std::vector<db::BoundParam>& params) {
    Tokens tokens = tokenize(text);
    while (!tokens.empty() && tokens.back().is("/")) tokens.pop_back();
    BlockRunner runner(session, std::move(tokens), params);
    session.runNative("SAVEPOINT ORA$BLOCK");
    // A failed block undoes its own work; the block's error is the one
    // reported, even when undoing it fails as well.
    auto undo = core::onScopeExit([&] {
        if (runner.committed) return;
        // In SQLite ROLLBACK TO keeps the savepoint open, so it has to be released as well.
        // Exceptions are swallowed because the block's own error is already on its way out.
        try {
            session.runNative("ROLLBACK TO ORA$BLOCK");
            session.runNative("RELEASE ORA$BLOCK");
        } catch (...) {}
    });
    runner.runTopLevel();
    undo.dismiss();
    if (!runner.committed) session.runNative("RELEASE ORA$BLOCK");
}

}  // namespace oracle
