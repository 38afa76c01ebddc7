// Table functions: "TABLE(SCHEMA.PACKAGE.FUNCTION(args))" in a FROM clause
// reads the rows a registered table routine gives. Each routine is an
// eponymous SQLite virtual table whose hidden columns take the arguments,
// so the statement calls it as SQLite's table-valued functions are called.
#include "platform/db/Convert.h"
#include "platform/oracle/Routines.h"
#include "platform/oracle/internal/Rewrites.h"
#include "platform/oracle/internal/SqlFunctions.h"
#include "platform/oracle/internal/SqlValue.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace oracle {
namespace {

// The description of one routine, shared by its tables. SQLite keeps the pointer to module instead
// of copying the struct, so the object must stay at one address until SQLite calls its delete
// callback.
struct Modulo {
    sqlite3_module module{};
    FunctionHost* host = nullptr;
    std::string routine;
    std::size_t argCount = 0;
    std::size_t optionalArgs = 0;
    std::vector<std::string> columns;
};

// base must stay the first member: SQLite hands back a pointer to it, and the reinterpret_cast to
// Tabela relies on both having the same address. The same holds for Cursor.
struct Tabela {
    sqlite3_vtab base{};
    Modulo* modulo = nullptr;
};

// args keeps the arguments of the current call so that coluna can return them for the hidden
// columns; rows holds the full result and row the position in it.
struct Cursor {
    sqlite3_vtab_cursor base{};
    std::vector<db::Value> args;
    std::vector<std::vector<db::Value>> rows;
    std::size_t row = 0;
};

Modulo& moduloDe(sqlite3_vtab* tab) { return *reinterpret_cast<Tabela*>(tab)->modulo; }

int conecta(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** tab, char**) {
    auto* m = static_cast<Modulo*>(aux);
    // Visible columns come first and arguments after them, an order that melhorIndice and coluna
    // compute with. Columns ID and NAME with two arguments give CREATE TABLE x("ID", "NAME", ARG1
    // HIDDEN, ARG2 HIDDEN).
    std::string ddl = "CREATE TABLE x(";
    for (std::size_t i = 0; i < m->columns.size(); ++i) ddl += (i ? ", \"" : "\"") + m->columns[i] + "\"";
    for (std::size_t i = 0; i < m->argCount; ++i)
        ddl += (m->columns.empty() && i == 0 ? "" : ", ") + std::string("ARG") + std::to_string(i + 1) + " HIDDEN";
    ddl += ")";
    const int rc = sqlite3_declare_vtab(db, ddl.c_str());
    if (rc != SQLITE_OK) return rc;
    auto* t = new Tabela;
    t->modulo = m;
    *tab = &t->base;
    return SQLITE_OK;
}

int desconecta(sqlite3_vtab* tab) {
    delete reinterpret_cast<Tabela*>(tab);
    return SQLITE_OK;
}

// Every argument but the optional trailing ones must be given (as an
// equality on its hidden column).
int melhorIndice(sqlite3_vtab* tab, sqlite3_index_info* info) {
    const Modulo& m = moduloDe(tab);
    const int colunas = int(m.columns.size());
    std::size_t dados = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn < colunas || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        // The value comes from a table not yet read in this plan. SQLITE_CONSTRAINT makes SQLite
        // drop the plan and try another join order.
        if (!c.usable) return SQLITE_CONSTRAINT;
        // argvIndex counts from 1 and sets the position in filtra's argv. With two visible
        // columns, ARG1 is column 2 and gets index 1.
        info->aConstraintUsage[i].argvIndex = c.iColumn - colunas + 1;
        // Tells SQLite not to test the equality again on the rows.
        info->aConstraintUsage[i].omit = 1;
        ++dados;
    }
    // With three arguments of which one is optional, two given values pass (2 + 1 = 3) and one
    // does not.
    if (dados + m.optionalArgs < m.argCount) return SQLITE_CONSTRAINT;
    info->estimatedCost = 1;
    return SQLITE_OK;
}

int abre(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
    *cursor = &(new Cursor)->base;
    return SQLITE_OK;
}

int fecha(sqlite3_vtab_cursor* cursor) {
    delete reinterpret_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

// Starts a scan by running the routine and storing its whole result. In a join SQLite can call
// this repeatedly on one cursor with new arguments, so args and row are reset first.
int filtra(sqlite3_vtab_cursor* cursor, int, const char*, int argc, sqlite3_value** argv) {
    auto* c = reinterpret_cast<Cursor*>(cursor);
    Modulo& m = moduloDe(cursor->pVtab);
    c->args.clear();
    for (int i = 0; i < argc; ++i) c->args.push_back(toValue(argv[i]));
    c->row = 0;
    try {
        // The routine gets a copy, so the hidden columns still show the values passed in, whatever
        // it does to its list.
        std::vector<db::Value> args = c->args;
        c->rows = m.host->callTableRoutine(m.routine, args);
    } catch (const std::exception& e) {
        m.host->pendingError = std::current_exception();
        // SQLite frees zErrMsg itself, so the text must come from sqlite3_mprintf, and an earlier
        // message is released first. The "%s" keeps a percent sign in the message from being read
        // as a format.
        sqlite3_free(cursor->pVtab->zErrMsg);
        cursor->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int proxima(sqlite3_vtab_cursor* cursor) {
    ++reinterpret_cast<Cursor*>(cursor)->row;
    return SQLITE_OK;
}

int fim(sqlite3_vtab_cursor* cursor) {
    auto* c = reinterpret_cast<Cursor*>(cursor);
    // An empty result is at its end at once, so coluna is not called for it.
    return c->row >= c->rows.size();
}

int coluna(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int i) {
    auto* c = reinterpret_cast<Cursor*>(cursor);
    const Modulo& m = moduloDe(cursor->pVtab);
    const std::size_t k = std::size_t(i);
    if (k < m.columns.size()) {
        const auto& linha = c->rows[c->row];
        // A row shorter than the declared columns reads as NULL in the missing ones.
        setResult(ctx, k < linha.size() ? linha[k] : db::Value{});
    } else {
        const std::size_t arg = k - m.columns.size();
        // An optional argument left out of the call reads as NULL.
        setResult(ctx, arg < c->args.size() ? c->args[arg] : db::Value{});
    }
    return SQLITE_OK;
}

int linha(sqlite3_vtab_cursor* cursor, sqlite3_int64* id) {
    *id = sqlite3_int64(reinterpret_cast<Cursor*>(cursor)->row);
    return SQLITE_OK;
}

}  // namespace

// HR.PKG.LIST becomes ORA_TABLE$HR$PKG$LIST. Registration and rewriteTableCalls both build the
// name here, and the statement finds its module only while they agree.
std::string tableFunctionName(const std::string& routine) {
    std::string name = "ORA_TABLE$" + routine;
    std::replace(name.begin(), name.end(), '.', '$');
    return name;
}

void registerTableFunctions(sqlite3* db, FunctionHost* host) {
    for (const std::string& nome : tableRoutineNames()) {
        const TableRoutine* r = findTableRoutine(nome);
        if (!r) continue;
        auto m = std::make_unique<Modulo>();
        m->host = host;
        m->routine = nome;
        m->argCount = r->argCount;
        m->optionalArgs = r->optionalArgs;
        m->columns = r->columns;
        sqlite3_module& mod = m->module;
        mod.iVersion = 0;
        mod.xCreate = nullptr;  // eponymous only
        mod.xConnect = conecta;
        mod.xBestIndex = melhorIndice;
        mod.xDisconnect = desconecta;
        mod.xDestroy = desconecta;
        mod.xOpen = abre;
        mod.xClose = fecha;
        mod.xFilter = filtra;
        mod.xNext = proxima;
        mod.xEof = fim;
        mod.xColumn = coluna;
        mod.xRowid = linha;
        // Ownership passes to SQLite, which runs the delete callback even when the registration
        // fails; a unique_ptr still holding the object would then delete it twice.
        Modulo* raw = m.release();
        sqlite3_create_module_v2(db, tableFunctionName(nome).c_str(), &raw->module, raw,
                                 [](void* p) { delete static_cast<Modulo*>(p); });
    }
}

// Expects calls already in ORA_CALL form: TABLE(ORA_CALL('HR.PKG.LIST', 1, 2)) becomes
// "ORA_TABLE$HR$PKG$LIST"(1, 2). Other tokens, including TABLE before a name that is no table
// routine, are copied through.
Tokens rewriteTableCalls(const Tokens& in) {
    Tokens out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const bool chamada = i + 4 < in.size() && in[i].is("TABLE") && in[i + 1].is("(") && in[i + 2].is("ORA_CALL") &&
                             in[i + 3].is("(") && in[i + 4].kind == TokenKind::String &&
                             findTableRoutine(in[i + 4].text);
        if (!chamada) {
            out.push_back(in[i]);
            continue;
        }
        // The call's closing parenthesis, then TABLE's.
        std::size_t fecha = i + 3;
        // The scan starts on the call's own opening parenthesis, so nivel goes to 1 at once and
        // returns to 0 at its partner, past any nested pairs.
        for (int nivel = 0; fecha < in.size(); ++fecha) {
            if (in[fecha].is("(")) ++nivel;
            if (in[fecha].is(")") && --nivel == 0) break;
        }
        // Something other than TABLE's closing parenthesis follows the call, or the text ends.
        // Only TABLE is copied then, and the loop carries on with the next token.
        if (fecha + 1 >= in.size() || !in[fecha + 1].is(")")) {
            out.push_back(in[i]);
            continue;
        }
        out.push_back({TokenKind::Quoted, tableFunctionName(db::upperCase(in[i + 4].text))});
        out.push_back({TokenKind::Symbol, "("});
        std::size_t inicio = i + 5;
        // Skips the comma after the routine name; without arguments inicio already equals fecha
        // and only the closing parenthesis is copied.
        if (inicio < fecha && in[inicio].is(",")) ++inicio;
        for (std::size_t k = inicio; k <= fecha; ++k) out.push_back(in[k]);
        // Stands on TABLE's closing parenthesis, which the loop's ++i then drops.
        i = fecha + 1;
    }
    return out;
}

}  // namespace oracle
