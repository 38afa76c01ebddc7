#include "Embedded.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

namespace oracle {
namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// First cut: runs the statement as SQLite SQL, binding named parameters.
class EmbeddedSession final : public db::SqlSession {
public:
    explicit EmbeddedSession(sqlite3* h, std::string user) : h_(h), user_(std::move(user)) {}
    ~EmbeddedSession() override { sqlite3_close_v2(h_); }

    db::ResultSet execute(const std::string& sql, std::vector<db::BoundParam>& params) override {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw db::DatabaseError(std::string(sqlite3_errmsg(h_)) + "\n" + sql);
        struct Finalizer { sqlite3_stmt* s; ~Finalizer() { sqlite3_finalize(s); } } fin{st};
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
            const char* n = sqlite3_bind_parameter_name(st, i);
            if (!n) continue;
            std::string name = upper(n + 1);
            auto p = std::find_if(params.begin(), params.end(), [&](auto& bp) { return upper(bp.name) == name; });
            if (p == params.end()) continue;
            bind(st, i, p->value);
        }
        db::ResultSet rs;
        int cols = sqlite3_column_count(st);
        for (int c = 0; c < cols; ++c) rs.columns.push_back({upper(sqlite3_column_name(st, c)), db::DataType::Unknown, 0});
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<db::Value> row;
            for (int c = 0; c < cols; ++c) row.push_back(column(st, c));
            rs.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) throw db::DatabaseError(std::string(sqlite3_errmsg(h_)) + "\n" + sql);
        rs.rowsAffected = sqlite3_changes(h_);
        return rs;
    }
    void startTransaction() override { exec("BEGIN"); }
    void commit() override { exec("COMMIT"); }
    void rollback() override { exec("ROLLBACK"); }
    bool inTransaction() const override { return !sqlite3_get_autocommit(h_); }
    std::string userName() const override { return user_; }

private:
    void exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(h_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string m = err ? err : "error";
            sqlite3_free(err);
            throw db::DatabaseError(m);
        }
    }
    static void bind(sqlite3_stmt* st, int i, const db::Value& v) {
        std::visit([&](auto&& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) sqlite3_bind_null(st, i);
            else if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_bind_int64(st, i, x);
            else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(st, i, x);
            else if constexpr (std::is_same_v<T, std::string>) {
                if (x.empty()) sqlite3_bind_null(st, i);
                else sqlite3_bind_text(st, i, x.data(), int(x.size()), SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<T, db::DateTime>) sqlite3_bind_double(st, i, x.days);
            else sqlite3_bind_blob(st, i, x.bytes.data(), int(x.bytes.size()), SQLITE_TRANSIENT);
        }, v);
    }
    static db::Value column(sqlite3_stmt* st, int c) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: return std::int64_t(sqlite3_column_int64(st, c));
        case SQLITE_FLOAT: return sqlite3_column_double(st, c);
        case SQLITE_TEXT: return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        case SQLITE_BLOB: {
            auto p = static_cast<const char*>(sqlite3_column_blob(st, c));
            return db::Blob{std::string(p ? p : "", sqlite3_column_bytes(st, c))};
        }
        default: return std::monostate{};
        }
    }
    sqlite3* h_;
    std::string user_;
};

}  // namespace

std::unique_ptr<db::SqlSession> openEmbedded(const EmbeddedOptions& o) {
    sqlite3* h = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(o.path.c_str(), &h, flags, nullptr) != SQLITE_OK) {
        std::string m = h ? sqlite3_errmsg(h) : "out of memory";
        sqlite3_close_v2(h);
        throw db::DatabaseError("cannot open database " + o.path + ": " + m);
    }
    return std::make_unique<EmbeddedSession>(h, upper(o.user));
}

}  // namespace oracle
