// Query text, parameters and execution.
#include "tests/platform/db/Fixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

using QueryTest = DbFixture;

// Names are returned in order of appearance with repeats kept, which is why A comes back twice.
TEST(ParameterNames, SkipsLiteralsCommentsAndAssignments) {
    EXPECT_THAT(
        db::parameterNames("SELECT ':NOT' , \"A:B\" FROM T -- :NO\n WHERE A = :A /* :NO */ AND B = :b_1 AND C = :A"),
        ElementsAre("A", "b_1", "A"));
    // The doubled quote in 'it''s :no' does not end the literal, so :no is still text. Neither :=
    // nor :: starts a name, and the colon in '10:30' is inside quotes.
    EXPECT_THAT(
        db::parameterNames("BEGIN :R := F(:X); END; SELECT x::int, 'it''s :no' FROM T WHERE T = TO_DATE('10:30')"),
        ElementsAre("R", "X"));
}

TEST_F(QueryTest, ParamsByNameAndPositionKeepValuesWhenTheTextChanges) {
    db::Query q("Q_Param");
    q.setDatabaseName("Data_Base");
    q.sql().add("SELECT NAME FROM ITEM WHERE ID >= :FROM_ID AND ID <= :TO_ID");
    ASSERT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.params()[1].name(), "TO_ID");
    // Parameter names are matched without regard to case.
    q.paramByName("from_id").setAsInteger(2);
    // The setter decides the parameter's type: a string here, although it is compared with an
    // integer key.
    q.params()[1].setAsString("3");
    EXPECT_EQ(q.paramByName("TO_ID").dataType(), db::DataType::String);
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.sql().add("ORDER BY NAME DESC");  // closes, re-reads the names, keeps the values
    EXPECT_FALSE(q.active());
    q.open();
    // Records 2 and 3 are still selected, so both values survived. The order compares character
    // codes, where 'b' is above 'C', so descending puts banana first.
    EXPECT_EQ(q.fieldByName("NAME").asString(), "banana");
    EXPECT_THROW(q.paramByName("NOPE"), db::DatasetError);
}

TEST_F(QueryTest, AParameterWithoutValueIsAnError) {
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().add("SELECT NAME FROM ITEM WHERE ID = :ID");
    // With neither a value nor a type the parameter counts as forgotten, and the open is refused.
    EXPECT_THROW(q.open(), db::DatasetError);
    q.paramByName("ID").setDataType(db::DataType::Integer);  // a typed null is a value
    q.open();
    // The parameter is now sent as null, and ID = NULL holds for no row, so the open succeeds
    // without records.
    EXPECT_TRUE(q.isEmpty());
}

TEST_F(QueryTest, ExecSqlReportsRowsAffectedAndServerErrorsPropagate) {
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().add("UPDATE ITEM SET PRICE = PRICE * 2 WHERE PRICE < :LIMIT");
    q.paramByName("LIMIT").setAsFloat(5);
    q.execSQL();
    // Only 2.5 and 1 are below 5; Cherry's 10 is left alone.
    EXPECT_EQ(q.rowsAffected(), 2);
    q.sql().setText("SELECT * FROM NO_SUCH_TABLE");
    EXPECT_THROW(q.open(), db::DatabaseError);
    EXPECT_FALSE(q.active());
    db::Query lost;
    // No database object carries this name, so the failure is a DatasetError, unlike the
    // DatabaseError for a statement the server rejects.
    lost.setDatabaseName("Other_Base");
    lost.sql().add("SELECT 1 FROM ITEM");
    EXPECT_THROW(lost.open(), db::DatasetError);
}

TEST_F(QueryTest, FieldsComeFromTheColumnsAndSurviveReopening) {
    items.open();
    ASSERT_EQ(items.fieldCount(), 4);
    db::Field& name = items.fieldByName("name");
    name.setDisplayLabel("Nome");
    EXPECT_EQ(items.field(1).fieldName(), "NAME");
    EXPECT_EQ(items.fieldByName("ID").dataType(), db::DataType::Integer);
    EXPECT_EQ(items.fieldByName("PRICE").dataType(), db::DataType::Float);
    items.close();
    items.open();
    // Compares addresses: reopening must reuse the same field object, so that references to it and
    // properties such as its label stay valid.
    EXPECT_EQ(&items.fieldByName("NAME"), &name);
    EXPECT_EQ(name.displayLabel(), "Nome");
    items.close();
    items.sql().setText("SELECT ID FROM ITEM");
    items.open();
    // Once the statement no longer returns the column its field is gone, so the reference taken
    // above must not be used from here on.
    EXPECT_EQ(items.findField("NAME"), nullptr);
}

TEST_F(QueryTest, DeclaredFieldMissingFromTheStatementFailsTheOpen) {
    db::Query q("Q_Declared");
    q.setDatabaseName("Data_Base");
    q.sql().add("SELECT ID FROM ITEM");
    // A field declared before the open needs a column of that name in the result, and this
    // statement returns only ID.
    q.addField("NAME", db::DataType::String, 30);
    EXPECT_THROW(q.open(), db::DatasetError);
    EXPECT_FALSE(q.active());
}

}  // namespace

namespace {

TEST_F(QueryTest, LookupFieldReadsTheOtherDataset) {
    exec("CREATE TABLE NOTE_TEXT (CODE VARCHAR(10), TEXT VARCHAR(40))");
    exec("INSERT INTO NOTE_TEXT VALUES ('ripe', 'Ready to eat')");
    db::Query texts("Q_Text");
    texts.setDatabaseName("Data_Base");
    texts.sql().add("SELECT CODE, TEXT FROM NOTE_TEXT");
    texts.open();
    // NOTE is the key in ITEM; it is looked up in CODE of the other dataset, and TEXT of the
    // record found becomes the value. Apple's null note gives null, banana's 'ripe' gives 'Ready
    // to eat'.
    items.addLookupField("NOTE_TEXT", db::DataType::String, 40, "NOTE", texts, "CODE", "TEXT");
    items.open();
    EXPECT_TRUE(items.fieldByName("NOTE_TEXT").isNull());
    items.next();
    EXPECT_EQ(items.fieldByName("NOTE_TEXT").asString(), "Ready to eat");
    items.first();
    items.edit();
    // Changing the key field shows in the lookup field at once, while the record is still being
    // edited and before any post.
    items.fieldByName("NOTE").setAsString("ripe");
    EXPECT_EQ(items.fieldByName("NOTE_TEXT").asString(), "Ready to eat");
}

}  // namespace
