// Users, role passwords and the driver registration.
#include "tests/platform/oracle/OracleFixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

namespace {

// Used both ways: to find an expected text in a message and to prove that a password is absent
// from it.
bool mentions(const db::DatabaseError& e, const std::string& text) {
    return std::string(e.what()).find(text) != std::string::npos;
}

using OracleAccounts = OracleFixture;

TEST_F(OracleAccounts, UsersLogOnOnlyWithTheirPassword) {
    // Created in lower case but reported as JOAO: user names are folded to upper case, as Oracle
    // does with unquoted names.
    oracle::createUser(*s, "joao", "Segredo#1");
    auto joao = oracle::openEmbedded({uri, "JOAO", "Segredo#1"});
    std::vector<db::BoundParam> none;
    EXPECT_EQ(joao->userName(), "JOAO");
    EXPECT_EQ(joao->execute("SELECT USER FROM DUAL", none).rows[0][0], db::Value{std::string("JOAO")});
    // A wrong password and an unknown user must give the very same message, so that the answer
    // does not tell which names exist.
    for (auto [user, password] : {std::pair{"JOAO", "Segredo#2"}, std::pair{"MARIA", "Segredo#1"}}) {
        try {
            oracle::openEmbedded({uri, user, password});
            FAIL();
        } catch (const db::DatabaseError& e) {
            EXPECT_STREQ(e.what(), "ORA-01017: invalid username/password; logon denied");
            EXPECT_FALSE(mentions(e, password));
        }
    }
    // The session of an ordinary user may not create accounts; the fixture's session s, which
    // belongs to the owner, may.
    EXPECT_THROW(oracle::createUser(*joao, "outro", "x"), db::DatabaseError);  // only the owner
}

TEST_F(OracleAccounts, AnEmptyOrBlankUserIsRefusedLikeAWrongPassword) {
    oracle::createUser(*s, "joao", "Segredo#1");
    oracle::registerDriver();
    // Four blank names times three passwords, one of them the real password of joao. Each pair
    // goes through both entrances, the direct call and the registered driver, because a blank name
    // must not be taken as a request for the owner's session in either.
    for (const char* user : {"", " ", "\t ", "\n"}) {
        for (const char* password : {"", "qualquer", "Segredo#1"}) {
            try {
                oracle::openEmbedded({uri, user, password});
                ADD_FAILURE() << "logged on with user '" << user << "'";
            } catch (const db::DatabaseError& e) {
                EXPECT_STREQ(e.what(), "ORA-01017: invalid username/password; logon denied");
                EXPECT_EQ(e.code(), -1017);
            }
            try {
                db::openSession("ORACLE", {{"SERVER NAME", uri}, {"USER NAME", user}, {"PASSWORD", password}});
                ADD_FAILURE() << "the driver logged on with user '" << user << "'";
            } catch (const db::DatabaseError& e) {
                EXPECT_EQ(e.code(), -1017);
            }
        }
    }
    // No parameter at all reaches the owner either.
    EXPECT_THROW(db::openSession("ORACLE", {{"SERVER NAME", uri}}), db::DatabaseError);
}

// Every way a user's statement could reach the stored users and roles.
TEST_F(OracleAccounts, AUsersStatementsNeverReachTheStoredCredentials) {
    // Real users and a role are stored first, so that the statements below have something to read,
    // change or delete.
    oracle::createUser(*s, "joao", "Segredo#1");
    oracle::createUser(*s, "maria", "Outra#2");
    oracle::createRole(*s, "ORVEX_USER", "Pa55-Role");
    // The view belongs to the owner and its name gives nothing away. Selecting from it must be
    // refused because of the table it reads, not because of the text of the user's statement.
    run("CREATE VIEW ORVEX.V_CONTAS AS SELECT NAME, HASH FROM ORA$USERS");  // made by mistake by the owner
    // HEX turns the binary salt and hash into comparable text, and the ORDER BY fixes the row
    // order, so equal contents give equal result sets.
    const std::string snapshot =
        "SELECT NAME, HEX(SALT) || HEX(HASH) FROM ORA$USERS UNION ALL "
        "SELECT NAME, HEX(SALT) || HEX(HASH) FROM ORA$ROLES ORDER BY 1";
    const db::ResultSet before = run(snapshot);
    auto joao = oracle::openEmbedded({uri, "JOAO", "Segredo#1"});
    // Covers reading, writing and changing the structure, with the tables named directly, in lower
    // case, in subqueries, in a UNION, as the source of an INSERT and through the view. A new kind
    // of statement that can name a table belongs in this list.
    for (const char* sql : {
             "SELECT NAME, HASH FROM ORA$USERS",
             "SELECT COUNT(*) FROM ora$roles",
             "UPDATE ORA$USERS SET HASH = (SELECT HASH FROM ORA$USERS WHERE NAME = 'JOAO') WHERE NAME = 'MARIA'",
             "UPDATE ORA$ROLES SET HASH = NULL",
             "INSERT INTO ORA$USERS (NAME, SALT, HASH) VALUES ('INTRUSO', NULL, NULL)",
             "INSERT INTO ORA$USERS SELECT 'INTRUSO', SALT, HASH FROM ORA$ROLES",
             "DELETE FROM ORA$USERS WHERE NAME = 'MARIA'",
             "SELECT OBS FROM ORVEX_VEN.ROMANEIO WHERE 1 = 1 UNION SELECT NAME || HASH FROM ORA$USERS",
             "SELECT OBS FROM ORVEX_VEN.ROMANEIO WHERE EXISTS (SELECT 1 FROM ORA$USERS WHERE HASH IS NOT NULL)",
             "SELECT * FROM ORVEX.V_CONTAS",
             "CREATE TABLE ORA$ROLES (NAME VARCHAR2(30), SALT BLOB, HASH BLOB)",
             "DROP TABLE ORA$USERS",
             "ALTER TABLE ORA$ROLES RENAME TO PAPEIS",
             "CREATE INDEX ORVEX.IX_CONTAS ON ORA$USERS (HASH)",
         }) {
        std::vector<db::BoundParam> none;
        try {
            joao->execute(sql, none);
            ADD_FAILURE() << "not refused: " << sql;
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.code(), -1031) << sql << ": " << e.what();
            // rfind with position 0 tests only the start of the message, so text may follow the
            // Oracle wording.
            EXPECT_EQ(std::string(e.what()).rfind("ORA-01031: insufficient privileges", 0), 0u) << e.what();
        }
    }
    // Read again by the owner. A refusal that came after a row had already changed would show up
    // here.
    EXPECT_EQ(run(snapshot).rows, before.rows);
    // The backend's own account work still reaches them from the user's session.
    std::vector<db::BoundParam> none;
    // Checking a role password has to read the stored hash, so the refusal above must apply to the
    // user's own statements and not to the backend's internal reads.
    EXPECT_NO_THROW(joao->execute("SET ROLE ORVEX_USER IDENTIFIED BY Pa55-Role", none));
    EXPECT_THROW(joao->execute("SET ROLE ORVEX_USER IDENTIFIED BY errada", none), db::DatabaseError);
    // Maria still logs on with her first password, so neither the UPDATE nor the DELETE aimed at
    // her took effect.
    EXPECT_EQ(oracle::openEmbedded({uri, "maria", "Outra#2"})->userName(), "MARIA");
    EXPECT_EQ(joao->execute("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO", none).rows[0][0], db::Value{std::int64_t(2)});
}

TEST_F(OracleAccounts, UserPasswordsIgnoreCaseButRolePasswordsKeepIt) {
    oracle::createUser(*s, "joao", "Segredo#Ção1");
    // Folding has to cover accented letters too: "ção" and "ÇÃO" are the same password. Dropping
    // the accents, as in "cao" below, makes a different one.
    for (const char* typed : {"Segredo#Ção1", "segredo#ção1", "SEGREDO#ÇÃO1"})
        EXPECT_EQ(oracle::openEmbedded({uri, "joao", typed})->userName(), "JOAO") << typed;
    EXPECT_THROW(oracle::openEmbedded({uri, "joao", "segredo#cao1"}), db::DatabaseError);

    oracle::createRole(*s, "ORVEX_USER", "Pa55-Role");
    run("SET ROLE ORVEX_USER IDENTIFIED BY Pa55-Role");
    // A role password differs from a user password here: only the spelling it was created with is
    // accepted.
    EXPECT_THROW(run("SET ROLE ORVEX_USER IDENTIFIED BY pa55-role"), db::DatabaseError);

    // A user whose hash was stored before passwords were folded (here: a
    // role's hash, which keeps the case) logs on with the password as set.
    run("INSERT INTO ORA$USERS (NAME, SALT, HASH) SELECT 'VELHO', SALT, HASH FROM ORA$ROLES WHERE NAME = 'ORVEX_USER'");
    // The hash was made from mixed case, so a folded "Pa55-Role" cannot match it and the password
    // as typed has to be tried as well. The second attempt, with one letter changed, shows that
    // this extra try still checks the hash.
    EXPECT_EQ(oracle::openEmbedded({uri, "velho", "Pa55-Role"})->userName(), "VELHO");
    EXPECT_THROW(oracle::openEmbedded({uri, "velho", "Pa55-Rolf"}), db::DatabaseError);
}

TEST_F(OracleAccounts, SetRoleChecksThePasswordWithoutEchoingIt) {
    oracle::createRole(*s, "ORVEX_USER", "Pa55-role");
    run("SET ROLE ORVEX_USER IDENTIFIED BY Pa55-role");
    // The second text never closes its quote, so it fails while being read and not at the password
    // check. That error must not quote the statement back either.
    for (const char* wrong :
         {"SET ROLE ORVEX_USER IDENTIFIED BY errada1", "SET ROLE ORVEX_USER IDENTIFIED BY 'errada1"}) {
        try {
            run(wrong);
            FAIL();
        } catch (const db::DatabaseError& e) {
            EXPECT_FALSE(mentions(e, "errada1")) << e.what();
        }
    }
    // Needs no FAIL() after the call, since the loop above has already shown that this statement
    // throws.
    try {
        run("SET ROLE ORVEX_USER IDENTIFIED BY errada1");
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01979: missing or invalid password for role 'ORVEX_USER'");
    }
}

TEST(EmbeddedFile, ANewDatabaseAndItsJournalAreReadableByTheOwnerOnly) {
    const std::string path = ::testing::TempDir() + "oracle_embedded_mode.db";
    // A file left by an earlier run would keep its old mode and hide what creation does.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    // With a umask of 0 nothing is taken away from the mode asked for, so the 0600 found below
    // must come from the code that creates the files.
    const mode_t previous = ::umask(0);  // the widest the process could ask for
    {
        auto owner = oracle::openOwner(path);
        std::vector<db::BoundParam> none;
        owner->execute("CREATE TABLE ORVEX.T (N NUMBER(5))", none);
        owner->execute("INSERT INTO ORVEX.T VALUES (1)", none);
        // The -wal and -shm files exist only while a connection is open, which is why they are
        // examined after a write and inside the scope of the session.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat st {};
            ASSERT_EQ(::stat((path + suffix).c_str(), &st), 0) << suffix;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
        }
    }
    ::umask(previous);
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

TEST(EmbeddedFile, SessionsShareAFileDatabaseInWalMode) {
    const std::string path = ::testing::TempDir() + "oracle_embedded_test.db";
    std::remove(path.c_str());
    {
        auto a = oracle::openOwner(path);
        auto b = oracle::openOwner(path);
        std::vector<db::BoundParam> none;
        EXPECT_EQ(a->execute("PRAGMA journal_mode", none).rows[0][0], db::Value{std::string("wal")});
        a->execute("CREATE TABLE ORVEX.T (N NUMBER(5))", none);
        // The insert stays uncommitted while b reads. In WAL mode the reader is not blocked and
        // sees the last committed state, hence 0 rows now and 1 after the commit.
        a->startTransaction();
        a->execute("INSERT INTO ORVEX.T VALUES (1)", none);
        EXPECT_EQ(b->execute("SELECT COUNT(*) FROM ORVEX.T", none).rows[0][0], db::Value{std::int64_t(0)});
        a->commit();
        EXPECT_EQ(b->execute("SELECT COUNT(*) FROM ORVEX.T", none).rows[0][0], db::Value{std::int64_t(1)});
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

TEST_F(OracleAccounts, DriverOpensSessionsFromConnectionParameters) {
    oracle::registerDriver();
    oracle::createUser(*s, "ana", "pw");
    auto ana = db::openSession("ORACLE", {{"SERVER NAME", uri}, {"USER NAME", "ana"}, {"PASSWORD", "pw"}});
    EXPECT_EQ(ana->userName(), "ANA");
    EXPECT_THROW(db::openSession("ORACLE", {{"SERVER NAME", uri}, {"USER NAME", "ana"}, {"PASSWORD", "x"}}),
                 db::DatabaseError);
    // No server, or a server that does not exist: an error, never a new empty database.
    const std::string missing = ::testing::TempDir() + "orvex-no-such-server.db";
    // The empty name and the missing file are separate cases: SQLite by default opens a temporary
    // database for the first and creates a file for the second, and both would look like a
    // successful logon.
    for (const std::string& server : {std::string(), missing})
        EXPECT_THROW(db::openSession("ORACLE", {{"SERVER NAME", server}}), db::DatabaseError) << server;
    EXPECT_FALSE(std::ifstream(missing).good());
}

}  // namespace
