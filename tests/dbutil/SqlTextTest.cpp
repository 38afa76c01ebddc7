// Rewriting a query's SQL (named blocks, replacement by line) and telling
// whether its current record holds a change.
#include "dbutil/U_Global_Library.h"
#include "platform/db/Query.h"
#include "tests/dbutil/DbutilDatabase.h"

#include <gtest/gtest.h>

namespace {

using SqlText = dbutil::test::DbutilDatabase;

const std::string kActive =
    "SELECT * FROM ORVEX_VEN.ROMANEIO R\n"
    "WHERE R.CODIGO_EMPRESA = :EMPRESA\n"
    "/*DATA(I)*/ AND R.DATA >= :INICIO AND R.DATA < :FIM /*DATA(F)*/\n"
    "/*ORDEM(I)*/ORDER BY R.DATA/*ORDEM(F)*/";
// The switched-off form of kActive: the markers change from (I) and (F) to (R), and the whole
// block becomes a single comment. Its parameters carry a doubled colon. The ORDEM block is the
// same in both texts, since the tests name only DATA.
const std::string kDataInactive =
    "SELECT * FROM ORVEX_VEN.ROMANEIO R\n"
    "WHERE R.CODIGO_EMPRESA = :EMPRESA\n"
    "/*DATA(R) AND R.DATA >= ::INICIO AND R.DATA < ::FIM DATA(R)*/\n"
    "/*ORDEM(I)*/ORDER BY R.DATA/*ORDEM(F)*/";

// Each switch is made twice, since repeating it must change nothing: a second switch-off may not
// turn ::INICIO into ::::INICIO, nor a second switch-on strip the last colon. Off and on again
// must restore the text exactly.
TEST_F(SqlText, AtivaBlocosSQLDoublesColonsWhenSwitchingOffAndHalvesThemWhenSwitchingOn) {
    db::Query query;
    query.sql().setText(kActive);
    AtivaBlocosSQL(query, {"DATA"}, false);
    EXPECT_EQ(query.sql().text(), kDataInactive);
    EXPECT_EQ(query.paramCount(), 1);  // the commented parameters are not seen
    AtivaBlocosSQL(query, {"DATA"}, false);
    EXPECT_EQ(query.sql().text(), kDataInactive);
    AtivaBlocosSQL(query, {"DATA"}, true);
    EXPECT_EQ(query.sql().text(), kActive);
    AtivaBlocosSQL(query, {"DATA"}, true);
    EXPECT_EQ(query.sql().text(), kActive);
    // EMPRESA, INICIO and FIM: the parameter list follows the text after every rewrite.
    EXPECT_EQ(query.paramCount(), 3);
}

// Both A blocks change although the name is given once, and two blocks on one line are kept apart.
// Switching B back on leaves the A blocks commented out.
TEST_F(SqlText, AtivaBlocosSQLSwitchesEveryBlockOfEachNameInOrder) {
    db::Query query;
    query.sql().setText(
        "SELECT 1 FROM DUAL\n/*A(I)*/WHERE 1 = :X/*A(F)*/\n/*A(I)*/AND 2 = 2/*A(F)*/ /*B(I)*/x/*B(F)*/");
    AtivaBlocosSQL(query, {"A", "B"}, false);
    EXPECT_EQ(query.sql().text(), "SELECT 1 FROM DUAL\n/*A(R)WHERE 1 = ::XA(R)*/\n/*A(R)AND 2 = 2A(R)*/ /*B(R)xB(R)*/");
    AtivaBlocosSQL(query, {"B"}, true);
    EXPECT_EQ(query.sql().text(),
              "SELECT 1 FROM DUAL\n/*A(R)WHERE 1 = ::XA(R)*/\n/*A(R)AND 2 = 2A(R)*/ /*B(I)*/x/*B(F)*/");
}

// An (F) marker ahead of its (I) marker encloses nothing, so the text must come back untouched.
TEST_F(SqlText, AtivaBlocosSQLLeavesAClosingMarkerBeforeItsOpeningOne) {
    db::Query query;
    const std::string text = "/*A(F)*/ SELECT 1 FROM DUAL /*A(I)*/";
    query.sql().setText(text);
    AtivaBlocosSQL(query, {"A"}, false);
    EXPECT_EQ(query.sql().text(), text);
}

// The search text also occurs split over the last two lines. That occurrence stays, because each
// line is searched on its own.
TEST_F(SqlText, SubstituiTextoSQLReplacesWithinLinesOnly) {
    db::Query query;
    query.sql().setText("SELECT * FROM T\n/* Clausula WHERE */\nWHERE A = 1 /* Clausula\nWHERE */");
    SubstituiTextoSQL(query, "/* Clausula WHERE */", "WHERE B = :B");
    EXPECT_EQ(query.sql().text(), "SELECT * FROM T\nWHERE B = :B\nWHERE A = 1 /* Clausula\nWHERE */");
    EXPECT_EQ(query.paramCount(), 1);
}

class RecordState : public SqlText {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the inherited one, so it has to be called explicitly before
        // exec is used.
        SqlText::SetUp();
        exec("CREATE TABLE ORVEX.FICHA (ID NUMBER(10), NOME VARCHAR2(40), FOTO BLOB)");
        // FOTO is left out and so starts as null, which makes a later BLOB a change against an
        // empty field.
        exec("INSERT INTO ORVEX.FICHA (ID, NOME) VALUES (1, 'ANA')");
        query.setDatabaseName("Data_Base");
        query.sql().add("SELECT ID, NOME, FOTO FROM ORVEX.FICHA");
        query.setCachedUpdates(true);
    }
    db::Query query;
};

// One query passes through all the states in turn. Each cancel() discards the previous change, so
// that it cannot make the next check true.
TEST_F(RecordState, RegistroAlteradoPerState) {
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&query));  // closed
    query.open();
    EXPECT_FALSE(RegistroAlterado(&query));  // browsing
    query.edit();
    // Entering edit mode is not a change by itself; a field value has to differ.
    EXPECT_FALSE(RegistroAlterado(&query));
    query.fieldByName("NOME").setAsString("ANA");
    EXPECT_FALSE(RegistroAlterado(&query));  // same text
    query.fieldByName("NOME").setAsString("BIA");
    EXPECT_TRUE(RegistroAlterado(&query));
    query.cancel();
    query.edit();
    query.fieldByName("FOTO").setValue(db::Blob{"\x89PNG"});
    EXPECT_TRUE(RegistroAlterado(&query));
    query.cancel();
    query.append();
    // A new record with nothing filled in does not count as changed either.
    EXPECT_FALSE(RegistroAlterado(&query));
    query.fieldByName("FOTO").setValue(db::Blob{"\x89PNG"});
    EXPECT_TRUE(RegistroAlterado(&query));  // only a BLOB was filled
    query.cancel();
    query.append();
    query.fieldByName("ID").setAsInteger(2);
    EXPECT_TRUE(RegistroAlterado(&query));
}

TEST_F(RecordState, RegistroAlteradoWithoutACurrentRecord) {
    // Added as a second line of the SQL, this condition makes the query open without any row.
    query.sql().add("WHERE 1 = 0");
    query.open();
    EXPECT_FALSE(RegistroAlterado(&query));
}

}  // namespace
