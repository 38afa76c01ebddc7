/*
 * Checks how data controls and a dataset keep each other up to date. Rows supplies records from
 * memory, a DataSource links them to the controls, and the tests type, click and move the focus as
 * a user would. A typed value goes from the control to the field on leaving the control or on
 * post, while scrolling, inserting, cancelling and changes to a field flow back to the controls.
 * The last test deals with display formats and uses its own dataset and form.
 */
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/testing/QtTestApp.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using namespace forms;

// Rows held by the test; changes stay in the update cache.
class Rows : public db::Dataset {
public:
    // Stores the rows without opening the dataset; the user of the class calls open() when ready.
    Rows(std::vector<db::Column> columns, std::vector<std::vector<db::Value>> rows) {
        data_.columns = std::move(columns);
        data_.rows = std::move(rows);
        setCachedUpdates(true);
    }

protected:
    // Returns a copy, so opening or refreshing starts again from the rows given to the
    // constructor.
    db::ResultSet fetchRows() override { return data_; }

private:
    db::ResultSet data_;
};

// Two data controls on one record, and a plain edit that exists to take the focus away from them.
// The dataset and its source are declared before the form, so they outlive the controls that the
// form frees.
class DataControlsTest : public ::testing::Test {
protected:
    // The controls are linked while the dataset is still closed, so opening it is what fills them
    // with the first record.
    void SetUp() override {
        forms::testing::ensureQtApplication();
        form = std::make_unique<Form>(nullptr, "F_Romaneio_Detalhe");
        plate = new DBEdit(form.get(), form.get(), "E_Placa");
        plate->setDataSource(&source);
        plate->setDataField("PLACA_VEICULO");
        released = new DBCheckBox(form.get(), form.get(), "chk_Liberado");
        released->setDataSource(&source);
        released->setDataField("LIBERADO");
        other = new Edit(form.get(), form.get(), "E_Outro");
        loads.open();
        form->show();
    }
    // The application object is shared by all tests, and a handler set in one refers to that
    // test's local variables, so it is removed before the next begins.
    void TearDown() override { application().onException = nullptr; }

    Rows loads{{{"SEQUENCIAL_ROMANEIO", db::DataType::Integer, 0},
                {"PLACA_VEICULO", db::DataType::String, 8},
                {"LIBERADO", db::DataType::String, 1}},
               {{std::int64_t(1), std::string("ABC1234"), std::string("0")},
                {std::int64_t(2), std::string("XYZ9876"), std::string("1")}}};
    db::DataSource source{&loads};
    std::unique_ptr<Form> form;
    DBEdit* plate = nullptr;
    DBCheckBox* released = nullptr;
    Edit* other = nullptr;
};

// Follows one value from keyboard to field: typing puts the dataset in edit but leaves the field
// alone, and leaving the control writes the field before onExit runs. An exit handler can
// therefore rely on the new value.
TEST_F(DataControlsTest, ExitEventSeesTheTypedValueInTheField) {
    EXPECT_EQ(plate->text(), "ABC1234");
    std::string seenInField;
    std::vector<std::string> events;
    plate->onEnter = [&](Component*) { events.push_back("enter"); };
    plate->onChange = [&](Component*) { events.push_back("change"); };
    plate->onExit = [&](Component*) {
        events.push_back("exit");
        seenInField = loads.fieldByName("PLACA_VEICULO").asString();
    };

    other->setFocus();
    // Drops whatever moving the focus to the other edit recorded, so the list begins with the
    // entry tested here.
    events.clear();
    plate->setFocus();
    plate->selectAll();
    forms::testing::typeText(*plate, "BRA2E19");
    EXPECT_EQ(loads.state(), db::DatasetState::Edit);  // typing put the dataset in edit
    EXPECT_EQ(loads.fieldByName("PLACA_VEICULO").asString(), "ABC1234");  // not written yet
    other->setFocus();

    EXPECT_EQ(seenInField, "BRA2E19");
    EXPECT_EQ(events.front(), "enter");
    EXPECT_EQ(events.back(), "exit");
    // One change for each of the seven characters of "BRA2E19"; replacing the selected text adds
    // none.
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string("change")), 7);
}

// No focus change is made by the test before post(), so post itself has to collect the pending
// text, or the old plate would be saved.
TEST_F(DataControlsTest, PostTakesTheTextStillInTheControlAndScrollingShowsTheNextRecord) {
    plate->setFocus();
    plate->selectAll();
    forms::testing::typeText(*plate, "QWE1111");
    // The first record has "0", so one click makes it "1".
    released->click();
    loads.post();
    EXPECT_EQ(loads.fieldByName("PLACA_VEICULO").asString(), "QWE1111");
    EXPECT_EQ(loads.fieldByName("LIBERADO").asString(), "1");

    // The second record replaces both displays, and the posted text must not linger in the edit.
    loads.next();
    EXPECT_EQ(plate->text(), "XYZ9876");
    EXPECT_TRUE(released->checked());
}

// With auto edit off, a keystroke can't start an edit, so the control goes back to the field's
// value and the dataset stays in browse.
TEST_F(DataControlsTest, WithoutAutoEditTypingIsUndone) {
    source.setAutoEdit(false);
    plate->setFocus();
    forms::testing::typeText(*plate, "Z");
    EXPECT_EQ(plate->text(), "ABC1234");
    EXPECT_EQ(loads.state(), db::DatasetState::Browse);
}

// Leaving the control writes the field, which runs the validation. Its exception doesn't come out
// of setFocus but goes to the application's handler, and the focus stays on the edit to be
// corrected.
TEST_F(DataControlsTest, RejectedValueKeepsTheFocusAndReachesTheHandler) {
    std::vector<std::string> errors;
    application().onException = [&](Component*, const std::exception& e) { errors.push_back(e.what()); };
    // Sees the new value already in the field: "AB" has 2 characters where 7 are required.
    loads.fieldByName("PLACA_VEICULO").onValidate = [](db::Field& f) {
        if (f.asString().size() != 7) throw std::runtime_error("Atenção! Placa inválida.");
    };
    plate->setFocus();
    plate->selectAll();
    forms::testing::typeText(*plate, "AB");
    other->setFocus();
    EXPECT_EQ(form->activeControl(), plate);
    // Comparing the whole list also shows that the error is reported once, not again when the
    // focus returns.
    EXPECT_EQ(errors, std::vector<std::string>{"Atenção! Placa inválida."});
}

// Two datasets take part: companies supplies the list and the texts, orders holds the key. The
// order's key 2 is shown as "(02) Filial", and picking the first entry must write 1 to the order,
// not the text.
TEST_F(DataControlsTest, LookupComboShowsTheListAndWritesTheChosenKey) {
    Rows companies{{{"CODIGO_EMPRESA", db::DataType::Integer, 0}, {"RAZAO_SOCIAL", db::DataType::String, 60}},
                   {{std::int64_t(1), std::string("(01) Matriz")}, {std::int64_t(2), std::string("(02) Filial")}}};
    companies.open();
    db::DataSource companySource{&companies};
    Rows orders{{{"NUMERO", db::DataType::Integer, 0}, {"CODIGO_EMPRESA", db::DataType::Integer, 0}},
                {{std::int64_t(10), std::int64_t(2)}}};
    orders.open();
    db::DataSource orderSource{&orders};

    // Declared after the sources and datasets, so it is destroyed before them.
    DBLookupComboBox combo(form.get(), form.get(), "combo_empresas");
    combo.setListSource(&companySource);
    combo.setKeyField("CODIGO_EMPRESA");
    combo.setListField("RAZAO_SOCIAL");
    combo.setDataSource(&orderSource);
    combo.setDataField("CODIGO_EMPRESA");
    EXPECT_EQ(combo.items(), (std::vector<std::string>{"(01) Matriz", "(02) Filial"}));
    EXPECT_EQ(combo.text(), "(02) Filial");

    combo.setFocus();
    auto* box = static_cast<QComboBox*>(combo.widget());
    box->setCurrentIndex(0);
    // Qt emits activated only for a user's choice, so changing the index from code needs it sent
    // by hand.
    emit box->activated(0);  // as the user's pick
    EXPECT_EQ(orders.state(), db::DatasetState::Edit);
    // The pick only put the dataset in edit; the key is checked once the focus has left the combo.
    other->setFocus();
    EXPECT_EQ(orders.fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    // std::get throws if the key is held as another type, so this checks the type as well as the
    // value.
    EXPECT_EQ(std::get<std::int64_t>(combo.keyValue()), 1);
}

// A new record, and a cancel back to the record, redraw the controls: no text
// of the record that was current before shows in (or gets saved with) the new one.
TEST_F(DataControlsTest, InsertAndCancelShowTheCurrentRecord) {
    EXPECT_EQ(plate->text(), "ABC1234");
    EXPECT_FALSE(released->checked());
    loads.insert();
    EXPECT_EQ(plate->text(), "");
    // The value is set on the field by code, not through the check box, and the box must follow at
    // once.
    loads.fieldByName("LIBERADO").setAsString("1");
    EXPECT_TRUE(released->checked());
    loads.cancel();
    EXPECT_EQ(plate->text(), "ABC1234");
    EXPECT_FALSE(released->checked());
}

// Data controls show a field's display format (Brazilian separators) as soon
// as it is given, also to an open dataset; a field's own text handler wins,
// and an edit being typed in keeps the plain text.
TEST(DataControlsDisplayFormat, ControlsShowTheFieldsFormat) {
    forms::testing::ensureQtApplication();
    // The second record is all nulls, to see what the formats make of a missing value. 46373.75 is
    // 17/12/2026 at 18:00.
    Rows figures{{{"VALOR", db::DataType::Float, 0},
                  {"QTDE", db::DataType::Integer, 0},
                  {"DATA", db::DataType::DateTime, 0},
                  {"NOME", db::DataType::String, 20}},
                 {{1234567.5, std::int64_t(3), db::DateTime{46373.75}, std::string("ABC")},
                  {db::Value{}, db::Value{}, db::Value{}, db::Value{}}}};
    db::DataSource source{&figures};
    Form form(nullptr, "F_Figuras");
    figures.open();
    struct Caso {
        const char* campo;
        const char* formato;
        const char* texto;  // first row
        const char* simples;  // first row without a format (null: not checked)
    };
    // In a format the comma groups thousands and the point marks decimals, while the shown text
    // uses the Brazilian signs: 3 with "#,##0.000" becomes "3,000", three with three decimals. A
    // numeric format leaves a text field unchanged.
    const Caso casos[] = {{"VALOR", "#,###,###,##0.00", "1.234.567,50", "1234567,5"},
                          {"QTDE", "#,##0.000", "3,000", "3"},
                          {"DATA", "dd/mm/yyyy", "17/12/2026", nullptr},
                          {"NOME", "#,##0.00", "ABC", "ABC"}};
    // Three controls share each field: a label, an edit for typing and a read-only edit that shows
    // display text. Only the label and the read-only edit should take the format.
    for (const Caso& c : casos) {
        auto* t = new DBText(&form, &form);
        t->setDataSource(&source);
        t->setDataField(c.campo);
        auto* e = new DBEdit(&form, &form);
        e->setDataSource(&source);
        e->setDataField(c.campo);
        auto* leitura = new DBEdit(&form, &form);
        leitura->setDataSource(&source);
        leitura->setDataField(c.campo);
        leitura->setReadOnly(true);
        leitura->showDisplayText = true;
        // Each round ends on the second record, so the next has to go back to the first.
        figures.first();
        // Taken before a format is set; the edit for typing is compared with it afterwards.
        const std::string simples = t->caption();
        // Without a format a decimal value still shows the decimal comma, in
        // the label and in the edit the user types in.
        if (c.simples) {
            EXPECT_EQ(simples, c.simples) << c.campo;
        }
        // The dataset is open and nothing is refreshed or scrolled, so the controls must redraw
        // because of this call alone.
        figures.fieldByName(c.campo).setDisplayFormat(c.formato);
        EXPECT_EQ(t->caption(), c.texto) << c.campo;
        EXPECT_EQ(leitura->text(), c.texto) << c.campo;
        EXPECT_EQ(e->text(), simples) << c.campo;
        figures.next();
        // A null shows as nothing, not as a formatted zero.
        EXPECT_EQ(t->caption(), "") << c.campo;
    }
    figures.first();
    auto* t = new DBText(&form, &form);
    t->setDataSource(&source);
    t->setDataField("VALOR");
    // The handler receives the text prepared so far and changes it in place.
    figures.fieldByName("VALOR").onGetText = [](const db::Field&, std::string& text, bool) { text = "R$ " + text; };
    figures.refresh();
    // A search backwards from position 0 can match only at the start, so this tests for the prefix
    // whatever follows it.
    EXPECT_EQ(t->caption().rfind("R$ ", 0), 0u) << t->caption();
}

}  // namespace
