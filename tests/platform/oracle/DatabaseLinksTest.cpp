// Database links: "table@LINK" reads the database the installation maps to the link.
#include "tests/platform/oracle/OracleFixture.h"

#include "platform/db/Convert.h"

namespace {

// Adds a second in-memory database to the fixture's own. It holds the same table with different
// rows, so a result tells which database it was read from.
class OracleDatabaseLinks : public OracleFixture {
protected:
    void SetUp() override {
        OracleFixture::SetUp();
        // Skips the five characters of "file:" and takes the name up to the "?", so "file:x?..."
        // gives "file:x_filial?mode=memory&cache=shared". The name stays tied to the fixture's
        // database and differs from it.
        remoteUri = "file:" + uri.substr(5, uri.find('?') - 5) + "_filial?mode=memory&cache=shared";
        remote = oracle::openOwner(remoteUri);
        std::vector<db::BoundParam> none;
        remote->execute("CREATE TABLE ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10), OBS VARCHAR2(40))", none);
        remote->execute("INSERT INTO ORVEX_VEN.ROMANEIO VALUES (1, 'Filial')", none);
        remote->execute("INSERT INTO ORVEX_VEN.ROMANEIO VALUES (9, 'Só na filial')", none);
    }
    void TearDown() override {
        // The resolver is global and may hold references to locals of the test, so it is cleared
        // before the next test.
        oracle::setDatabaseLinkResolver({});
        OracleFixture::TearDown();
    }
    std::string remoteUri;
    // Kept open for the whole test: a shared in-memory database vanishes with its last connection.
    std::unique_ptr<db::SqlSession> remote;
};

TEST_F(OracleDatabaseLinks, LinkedTablesReadTheMappedDatabaseBesideLocalOnes) {
    std::vector<std::string> asked;
    // Records each question, which shows that "@filial" arrives as FILIAL and that later uses of
    // the link do not ask again. An empty answer means that the link is not mapped.
    oracle::setDatabaseLinkResolver([&](const std::string& link) {
        asked.push_back(link);
        return link == "FILIAL" ? remoteUri : std::string();
    });
    EXPECT_EQ(db::toText(first("SELECT COUNT(1) FROM ORVEX_VEN.ROMANEIO@filial")), "2");
    // Row 9 exists only in the remote table, so the join on the number leaves row 1, whose remote
    // text is "Filial".
    EXPECT_EQ(db::toText(first("SELECT R.OBS FROM ORVEX_VEN.ROMANEIO@FILIAL R JOIN ORVEX_VEN.ROMANEIO L "
                               "ON L.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO")),
              "Filial");
    EXPECT_EQ(db::toText(first("SELECT OBS FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1")), "Primeira");
    EXPECT_EQ(asked, std::vector<std::string>{"FILIAL"});  // attached once per session
}

TEST_F(OracleDatabaseLinks, AnUnmappedLinkIsADatabaseErrorNamingIt) {
    // Having no resolver and having one that answers with an empty text must end in the same
    // error.
    for (bool withResolver : {false, true}) {
        if (withResolver) oracle::setDatabaseLinkResolver([](const std::string&) { return std::string(); });
        try {
            run("SELECT COUNT(1) FROM ORVEX_VEN.ROMANEIO@MATRIZ");
            FAIL();
        } catch (const db::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("ORA-02019"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("MATRIZ"), std::string::npos);
        }
    }
}

}  // namespace
