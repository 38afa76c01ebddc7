// Field conversions, validation and text events.
#include "platform/db/Convert.h"
#include "tests/platform/db/Fixture.h"

#include <gmock/gmock.h>

using db::DataType;
using db::Value;

namespace {

class FieldTest : public DbFixture {
protected:
    FieldTest() {
        typed.setDatabaseName("Data_Base");
        // Selects one row of nulls, so each test starts from empty values. Such columns say
        // nothing about their type, which is why the fields are declared below, before open.
        typed.sql().add(
            "SELECT NULL AS S, NULL AS I, NULL AS F, NULL AS D, NULL AS B, NULL AS M FROM ITEM WHERE ID = 1");
        typed.addField("S", DataType::String, 20);
        typed.addField("I", DataType::Integer);
        typed.addField("F", DataType::Float);
        typed.addField("D", DataType::DateTime);
        typed.addField("B", DataType::Boolean);
        typed.addField("M", DataType::Memo);
        typed.setCachedUpdates(true);  // edits stay in memory
        typed.open();
        // Fields accept values in edit or insert mode alone; entering it here lets the tests
        // assign at once.
        typed.edit();
    }
    db::Query typed{"Q_Typed"};
};

struct TextCase {
    const char* field;
    const char* input;
    const char* asString;  // nullptr: setting the text fails
};

TEST_F(FieldTest, SetAsStringConvertsToTheFieldType) {
    // Numbers may have blanks around them and a decimal comma. Dates are read day first or year
    // first and written day first, with the time left out when the input had none. 31/02/2023 has
    // the right form but is no real day, so it fails.
    const TextCase cases[] = {
        {"S", "abc", "abc"},
        {"S", "", ""},
        {"I", "42", "42"},
        {"I", " -7 ", "-7"},
        {"I", "", ""},  // "" on a non-text field is null
        {"I", "abc", nullptr},
        {"I", "1.5", nullptr},
        {"F", "2,5", "2.5"},
        {"F", "1e3", "1000"},
        {"F", "x1", nullptr},
        {"D", "31/12/2023", "31/12/2023"},
        {"D", "2023-12-31 08:30:00", "31/12/2023 08:30:00"},
        {"D", "31/02/2023", nullptr},
        {"B", "True", "True"},
        {"B", "N", "False"},
        {"B", "maybe", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.input + "'");
        db::Field& f = typed.fieldByName(c.field);
        // Starts each case from null, so the check after a failed conversion shows that nothing
        // was stored, not even a value from the case before.
        f.clear();
        if (c.asString) {
            f.setAsString(c.input);
            EXPECT_EQ(f.asString(), c.asString);
            // Empty text is a real value for the String field S but null for the others, so
            // asString alone could not tell the two apart.
            EXPECT_EQ(f.isNull(), std::string(c.input).empty() && f.dataType() != DataType::String);
        } else {
            EXPECT_THROW(f.setAsString(c.input), db::DatasetError);
            EXPECT_TRUE(f.isNull());
        }
    }
}

TEST_F(FieldTest, NullReadsAsEmptyOrZeroAndBadTextNamesTheField) {
    EXPECT_EQ(typed.fieldByName("I").asString(), "");
    EXPECT_EQ(typed.fieldByName("F").asFloat(), 0);
    EXPECT_EQ(typed.fieldByName("I").asInteger(), 0);
    EXPECT_FALSE(typed.fieldByName("B").asBoolean());
    typed.fieldByName("S").setAsString("abc");
    try {
        // Reading converts as well, and unlike null, which gives 0, text that is no number is an
        // error. Its message names both the text and the field.
        typed.fieldByName("S").asInteger();
        FAIL();
    } catch (const db::DatasetError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value for field 'S'");
    }
}

TEST_F(FieldTest, NumbersAndDatesConvertBetweenKinds) {
    db::Field& d = typed.fieldByName("D");
    // The number counts days and its fraction is the time of day, so .5 reads as 12:00:00. As an
    // integer the date drops the fraction and gives 45291, whereas the float 2.6 assigned to an
    // Integer field below is rounded to 3.
    d.setAsDateTime(db::DateTime{45291.5});  // 31/12/2023 noon
    EXPECT_EQ(d.asString(), "31/12/2023 12:00:00");
    EXPECT_EQ(d.asInteger(), 45291);
    db::Field& f = typed.fieldByName("F");
    f.setAsInteger(3);
    // The integer was converted on assignment: the Float field holds 3.0, not an integer 3.
    EXPECT_EQ(f.value(), Value{3.0});
    db::Field& i = typed.fieldByName("I");
    i.setAsFloat(2.6);
    EXPECT_EQ(i.asInteger(), 3);
    i.setAsBoolean(true);
    EXPECT_EQ(i.asInteger(), 1);
}

TEST_F(FieldTest, ValidateRejectsAndKeepsThePreviousValue) {
    db::Field& i = typed.fieldByName("I");
    std::vector<std::string> log;
    // The handler reads the proposed value through the field itself, as "validate -1" in the log
    // shows. When it throws, the field must go back to 5, and onChange is not called.
    i.onValidate = [&](db::Field& f) {
        log.push_back("validate " + f.asString());
        if (f.asInteger() < 0) throw db::DatasetError("negative");
    };
    i.onChange = [&](db::Field& f) { log.push_back("change " + f.asString()); };
    i.setAsInteger(5);
    EXPECT_THROW(i.setAsInteger(-1), db::DatasetError);
    EXPECT_EQ(i.asInteger(), 5);
    EXPECT_THAT(log, ::testing::ElementsAre("validate 5", "change 5", "validate -1"));
}

TEST_F(FieldTest, TextEventsAndBlobModifiedFlag) {
    db::Field& s = typed.fieldByName("S");
    s.onGetText = [](const db::Field&, std::string& text, bool display) { text = (display ? "[" : "(") + text + ")"; };
    // setText passes through this handler, which stores the text with setAsString; calling setText
    // here would start the handler again. "hi" is stored as "hi!".
    s.onSetText = [](db::Field& f, const std::string& text) { f.setAsString(text + "!"); };
    s.setText("hi");
    // onGetText gets the stored text and decorates it. displayText asks with display true, hence
    // "[", and text with false, hence "(".
    EXPECT_EQ(s.displayText(), "[hi!)");
    EXPECT_EQ(s.text(), "(hi!)");
    db::Field& m = typed.fieldByName("M");
    EXPECT_FALSE(m.modified());
    m.setAsString("long text");
    EXPECT_TRUE(m.modified());
    // Posting clears the flag although the change is merely cached and has not been applied to the
    // table.
    typed.post();
    EXPECT_FALSE(m.modified());
}

}  // namespace

namespace {

// Unlike a field's asInteger, which raises an error for "abc", this conversion gives 0 for text
// that is no number. A date gives its day count, so 3.5 stays 3.5.
TEST(Convert, LenientNumberReadsNullAndTextThatIsNoNumberAsZero) {
    struct Case {
        Value value;
        double expected;
    };
    const Case cases[] = {{Value{}, 0},
                          {Value{std::string("12.5")}, 12.5},
                          {Value{std::string("abc")}, 0},
                          {Value{std::int64_t(7)}, 7},
                          {Value{2.25}, 2.25},
                          {Value{db::DateTime{3.5}}, 3.5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(db::toFloatOrZero(c.value), c.expected) << db::toText(c.value);
}

}  // namespace
