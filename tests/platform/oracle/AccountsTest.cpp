// Users, role passwords and the driver registration.
#include "tests/platform/oracle/OracleFixture.h"

#include <cstdio>
#include <fstream>

namespace {

bool mentions(const db::DatabaseError& e, const std::string& text) {
    return std::string(e.what()).find(text) != std::string::npos;
}

using OracleAccounts = OracleFixture;

TEST_F(OracleAccounts, UsersLogOnOnlyWithTheirPassword) {
    oracle::createUser(*s, "joao", "Segredo#1");
    auto joao = oracle::openEmbedded({uri, "JOAO", "Segredo#1"});
    std::vector<db::BoundParam> none;
    EXPECT_EQ(joao->userName(), "JOAO");
    EXPECT_EQ(joao->execute("SELECT USER FROM DUAL", none).rows[0][0], db::Value{std::string("JOAO")});
    for (auto [user, password] : {std::pair{"JOAO", "Segredo#2"}, std::pair{"MARIA", "Segredo#1"}}) {
        try {
            oracle::openEmbedded({uri, user, password});
            FAIL();
        } catch (const db::DatabaseError& e) {
            EXPECT_STREQ(e.what(), "ORA-01017: invalid username/password; logon denied");
            EXPECT_FALSE(mentions(e, password));
        }
    }
    EXPECT_THROW(oracle::createUser(*joao, "outro", "x"), db::DatabaseError);  // only the owner
    EXPECT_TRUE(joao->execute("SELECT NAME FROM ORA$USERS WHERE HASH LIKE '%Segredo%'", none).rows.empty());
}

TEST_F(OracleAccounts, UserPasswordsIgnoreCaseButRolePasswordsKeepIt) {
    oracle::createUser(*s, "joao", "Segredo#Ção1");
    for (const char* typed : {"Segredo#Ção1", "segredo#ção1", "SEGREDO#ÇÃO1"})
        EXPECT_EQ(oracle::openEmbedded({uri, "joao", typed})->userName(), "JOAO") << typed;
    EXPECT_THROW(oracle::openEmbedded({uri, "joao", "segredo#cao1"}), db::DatabaseError);

    oracle::createRole(*s, "ORVEX_USER", "Pa55-Role");
    run("SET ROLE ORVEX_USER IDENTIFIED BY Pa55-Role");
    EXPECT_THROW(run("SET ROLE ORVEX_USER IDENTIFIED BY pa55-role"), db::DatabaseError);

    // A user whose hash was stored before passwords were folded (here: a
    // role's hash, which keeps the case) logs on with the password as set.
    run("INSERT INTO ORA$USERS (NAME, SALT, HASH) SELECT 'VELHO', SALT, HASH FROM ORA$ROLES WHERE NAME = 'ORVEX_USER'");
    EXPECT_EQ(oracle::openEmbedded({uri, "velho", "Pa55-Role"})->userName(), "VELHO");
    EXPECT_THROW(oracle::openEmbedded({uri, "velho", "Pa55-Rolf"}), db::DatabaseError);
}

TEST_F(OracleAccounts, SetRoleChecksThePasswordWithoutEchoingIt) {
    oracle::createRole(*s, "ORVEX_USER", "Pa55-role");
    run("SET ROLE ORVEX_USER IDENTIFIED BY Pa55-role");
    for (const char* wrong :
         {"SET ROLE ORVEX_USER IDENTIFIED BY errada1", "SET ROLE ORVEX_USER IDENTIFIED BY 'errada1"}) {
        try {
            run(wrong);
            FAIL();
        } catch (const db::DatabaseError& e) {
            EXPECT_FALSE(mentions(e, "errada1")) << e.what();
        }
    }
    try {
        run("SET ROLE ORVEX_USER IDENTIFIED BY errada1");
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-01979: missing or invalid password for role 'ORVEX_USER'");
    }
}

TEST(EmbeddedFile, SessionsShareAFileDatabaseInWalMode) {
    const std::string path = ::testing::TempDir() + "oracle_embedded_test.db";
    std::remove(path.c_str());
    {
        auto a = oracle::openEmbedded({path, "", ""});
        auto b = oracle::openEmbedded({path, "", ""});
        std::vector<db::BoundParam> none;
        EXPECT_EQ(a->execute("PRAGMA journal_mode", none).rows[0][0], db::Value{std::string("wal")});
        a->execute("CREATE TABLE ORVEX.T (N NUMBER(5))", none);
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
    for (const std::string& server : {std::string(), missing})
        EXPECT_THROW(db::openSession("ORACLE", {{"SERVER NAME", server}}), db::DatabaseError) << server;
    EXPECT_FALSE(std::ifstream(missing).good());
}

}  // namespace
