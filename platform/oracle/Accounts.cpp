/*
 * Keeps the users and roles of the embedded database, each as a name with a salt and a PBKDF2
 * hash, and checks passwords against them. prepareCatalog must have created the tables before
 * anything else here can work. createUser and createRole write through storeSecret, which demands
 * a trusted session; logOn and enableRole read through secretOf and compare with matches. Names
 * are upper-cased on both paths, so they are found whatever case was typed. reachesCredentials
 * tells which SQLite actions touch the two secret tables.
 */
#include "platform/oracle/internal/Roles.h"

#include "platform/oracle/Embedded.h"
#include "platform/oracle/internal/EmbeddedSession.h"
#include "platform/oracle/internal/TextFold.h"

#include "platform/db/Convert.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sqlite3.h>

#include <cctype>

namespace oracle {
namespace {

// Neither this count nor the hash length is stored with a row, so changing either makes every
// existing password fail. The salt length may change, since derive takes it from the stored salt.
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Added to the row's ROWID to form the user id: row 1 becomes user 101.
constexpr std::int64_t kFirstUserId = 100;

std::string derive(const std::string& password, const std::string& salt) {
    std::string hash(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), kIterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(hash.data())) != 1)
        throw db::DatabaseError("ORA-28000: password hashing failed");
    return hash;
}

std::string newSalt() {
    std::string salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw db::DatabaseError("ORA-28000: no random source for the password salt");
    return salt;
}

bool matches(const std::string& password, const std::string& salt, const std::string& hash) {
    std::string computed = derive(password, salt);
    // The sizes are compared first because CRYPTO_memcmp reads the same length from both. Its
    // running time does not depend on where the bytes differ.
    return hash.size() == computed.size() && CRYPTO_memcmp(hash.data(), computed.data(), hash.size()) == 0;
}

// A user's password is kept and checked without regard to case: the log-on
// dialogs send it in lower case whatever was typed. Role passwords keep theirs.
std::string userPassword(const std::string& password) { return lowerText(password); }

// The pointer form of dynamic_cast gives null for another kind of session, so that case and an
// untrusted session end in the same error.
EmbeddedSession& ownerSession(db::SqlSession& session) {
    auto* s = dynamic_cast<EmbeddedSession*>(&session);
    if (!s || !s->trusted()) throw db::DatabaseError("ORA-01031: insufficient privileges", -1031);
    return *s;
}

// A table name cannot be a bound parameter, so it is joined into the SQL and must come from a
// literal, as both callers do. The key is bound.
void storeSecret(db::SqlSession& session, const char* table, const std::string& name, const std::string& password) {
    EmbeddedSession& s = ownerSession(session);
    const std::string key = db::upperCase(name);
    if (key.empty()) throw db::DatabaseError("ORA-01935: missing user or role name", -1935);
    if (!s.runNative(std::string("SELECT 1 FROM ") + table + " WHERE NAME = ?", {key}).rows.empty())
        throw db::DatabaseError("ORA-01920: user name '" + key + "' conflicts with another user or role name", -1920);
    std::string salt = newSalt();
    s.runNative(std::string("INSERT INTO ") + table + " (NAME, SALT, HASH) VALUES (?, ?, ?)",
                {key, db::Blob{salt}, db::Blob{derive(password, salt)}});
}

// Salt and hash of the named user or role, or false.
bool secretOf(sqlite3* db, const char* table, const std::string& name, std::string& salt, std::string& hash,
              std::int64_t* id = nullptr) {
    // The name must already be in upper case, because the comparison is exact. A statement that
    // cannot be prepared counts as not found.
    sqlite3_stmt* st = nullptr;
    // The "main." prefix keeps a temporary table of the same name from being read instead, since
    // SQLite looks in temp first.
    std::string sql = std::string("SELECT SALT, HASH, ROWID FROM main.") + table + " WHERE NAME = ?";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    bool found = sqlite3_step(st) == SQLITE_ROW;
    if (found) {
        // The bytes are copied out because SQLite's pointers end with the statement, which is
        // finalized below.
        auto bytes = [&](int c) {
            return std::string(static_cast<const char*>(sqlite3_column_blob(st, c)),
                               size_t(sqlite3_column_bytes(st, c)));
        };
        salt = bytes(0);
        hash = bytes(1);
        if (id) *id = kFirstUserId + sqlite3_column_int64(st, 2);
    }
    sqlite3_finalize(st);
    return found;
}

bool isCredentialTable(const char* name) {
    if (!name) return false;
    const std::string table = db::upperCase(name);
    return table == "ORA$USERS" || table == "ORA$ROLES";
}

}  // namespace

// Takes an authorizer action code with its first two text arguments and returns true when the
// action must count as reaching the secrets. What those arguments hold depends on the action,
// hence the groups below.
bool reachesCredentials(int action, const char* first, const char* second) {
    switch (action) {
    // Attaching and detaching count whatever the name is.
    case SQLITE_ATTACH:
    case SQLITE_DETACH: return true;
    case SQLITE_PRAGMA: return first && db::upperCase(first) == "WRITABLE_SCHEMA";
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    // For these actions the first argument is the table or view itself.
    case SQLITE_DROP_TEMP_VIEW: return isCredentialTable(first);
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_ALTER_TABLE:
    // Here the table may come second: an index or trigger is named first and its table after it,
    // and ALTER TABLE gives the database first.
    case SQLITE_ANALYZE: return isCredentialTable(first) || isCredentialTable(second);
    default: return false;
    }
}

// Can run on each opening, since existing tables and the DUAL row are left alone. BEGIN IMMEDIATE
// takes the write lock at the start, so two connections cannot both see DUAL empty and each add a
// row.
void prepareCatalog(sqlite3* db) {
    static const char* ddl =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1));"
        "INSERT INTO DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL);"
        "CREATE TABLE IF NOT EXISTS ORA$SEQUENCES (NAME TEXT PRIMARY KEY, NEXT_VALUE INTEGER, INCREMENT INTEGER);"
        "CREATE TABLE IF NOT EXISTS ORA$TEMP_TABLES (NAME TEXT PRIMARY KEY, DDL TEXT);"
        "CREATE TABLE IF NOT EXISTS ORA$USERS (NAME TEXT PRIMARY KEY, SALT BLOB, HASH BLOB);"
        "CREATE TABLE IF NOT EXISTS ORA$ROLES (NAME TEXT PRIMARY KEY, SALT BLOB, HASH BLOB);"
        "COMMIT;";
    char* err = nullptr;
    if (sqlite3_exec(db, ddl, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "error";
        sqlite3_free(err);
        // sqlite3_exec stops at the failing statement and would leave the transaction open. If
        // BEGIN itself failed, this call's own error is ignored.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw db::DatabaseError("cannot prepare the database: " + m);
    }
}

std::int64_t logOn(sqlite3* db, const std::string& user, const std::string& password) {
    std::string salt, hash;
    std::int64_t id = 0;
    bool valid = secretOf(db, "ORA$USERS", db::upperCase(user), salt, hash, &id);
    if (valid) {
        // When folding changes nothing the second comparison is skipped, as it would only repeat
        // the costly derivation.
        const std::string folded = userPassword(password);
        // A user stored before passwords were folded still logs on with the password as it was set.
        valid = matches(folded, salt, hash) || (folded != password && matches(password, salt, hash));
    }
    // An unknown user and a wrong password give the same error, so the caller cannot tell them
    // apart.
    if (!valid) throw db::DatabaseError("ORA-01017: invalid username/password; logon denied", -1017);
    return id;
}

// Checks the role's password and throws on failure; a normal return is the only sign of success.
// In "SET ROLE app IDENTIFIED BY Secret;" the name is found at 9 to 11, IDENTIFIED at 13 and BY at
// 24, so the role is APP and the password "Secret".
void enableRole(EmbeddedSession& session, const std::string& statement) {
    // SET ROLE <name> [IDENTIFIED BY <password>]; the password keeps its case.
    std::string text = statement;
    while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == ';'))
        text.pop_back();
    // Keywords are searched in the upper-case copy but the password is cut from `text` at the same
    // positions, so both must keep the same length.
    const std::string up = db::upperCase(text);
    size_t rolePos = up.find("ROLE");
    size_t nameBegin = up.find_first_not_of(" \t\r\n", rolePos + 4);
    size_t nameEnd = up.find_first_of(" \t\r\n", nameBegin);
    const std::string role = nameBegin == std::string::npos ? "" : up.substr(nameBegin, nameEnd - nameBegin);
    const std::string denied = "ORA-01979: missing or invalid password for role '" + role + "'";
    // Stays empty without an IDENTIFIED clause, and is then checked like any other password.
    std::string password;
    size_t by = up.find("IDENTIFIED", nameEnd == std::string::npos ? up.size() : nameEnd);
    if (by != std::string::npos) {
        size_t kw = up.find("BY", by + 10);
        if (kw == std::string::npos) throw db::DatabaseError(denied, -1979);
        size_t p = text.find_first_not_of(" \t\r\n", kw + 2);
        password = p == std::string::npos ? "" : text.substr(p);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (password.size() >= 2 && password.front() == '"' && password.back() == '"')
            password = password.substr(1, password.size() - 2);
    }
    std::string salt, hash;
    bool found = false;
    {
        // `own` is held for the lookup only and released before the slow hash is computed.
        auto own = session.ownWork();
        found = secretOf(session.handle(), "ORA$ROLES", role, salt, hash);
    }
    if (!found) throw db::DatabaseError("ORA-01919: role '" + role + "' does not exist", -1919);
    if (!matches(password, salt, hash)) throw db::DatabaseError(denied, -1979);
}

void createUser(db::SqlSession& session, const std::string& name, const std::string& password) {
    storeSecret(session, "ORA$USERS", name, userPassword(password));
}

void createRole(db::SqlSession& session, const std::string& role, const std::string& password) {
    storeSecret(session, "ORA$ROLES", role, password);
}

}  // namespace oracle
