// Enabling, disabling and switching to read-only the controls of a window.
#include "dbutil/U_Global_Library.h"
#include "platform/db/DataSource.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/CurrencyEdit.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/RadioGroup.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/TableView.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// A numeric edit of a window: a descendant of the plain edit.
class NumEdit : public forms::Edit {
public:
    using forms::Edit::Edit;
    // The name differs from that of forms::Edit, so an instance counts as an edit by C++ type but
    // not as the exact kind.
    std::string className() const override { return "TNumEdit"; }
};

// Builds one form with two containers. P_Campos holds a mix of field, button, grid and label
// kinds, and P_Unico holds a single edit. The tests call the library on the form or on one control
// and read the state back through the raw pointers, which are valid as long as the form lives.
class Controls : public testing::Test {
protected:
    void SetUp() override {
        // Qt needs a QApplication before the first widget is created, so this has to come before
        // the form.
        forms::testing::ensureQtApplication();
        form = std::make_unique<forms::Form>(nullptr, "F_Controles");
        auto* p = new forms::Panel(form.get(), form.get(), "P_Campos");
        edit = new forms::Edit(form.get(), p, "E_Nome");
        dbEdit = new forms::DBEdit(form.get(), p, "DBE_Nome");
        memo = new forms::Memo(form.get(), p, "M_Obs");
        dbMemo = new forms::DBMemo(form.get(), p, "DBM_Obs");
        currency = new forms::CurrencyEdit(form.get(), p, "CE_Valor");
        date = new forms::DateEdit(form.get(), p, "DE_Data");
        dbDate = new forms::DBDateEdit(form.get(), p, "DBDE_Data");
        lookup = new forms::DBLookupComboBox(form.get(), p, "LC_Empresa");
        button = new forms::Button(form.get(), p, "B_Grava", "&Grava");
        speed = new forms::SpeedButton(form.get(), p, "B_Sair", "&Sair");
        check = new forms::CheckBox(form.get(), p, "CB_Liberado");
        dbCheck = new forms::DBCheckBox(form.get(), p, "DBCB_Liberado");
        radio = new forms::RadioGroup(form.get(), p, "RG_Frete", "Frete");
        view = new grid::TableView(form.get(), p, "TV_Itens");
        dbGrid = new grid::DataGrid(form.get(), p, "DBG_Itens");
        combo = new forms::ComboBox(form.get(), p, "CB_Tipo");
        label = new forms::Label(form.get(), p, "L_Nome");
        numEdit = new NumEdit(form.get(), p, "NE_Peso");
        // A container with one child is a case of its own: HabilitaControles reaches E_Unico,
        // while Ativa_Desativa_Campos passes it by.
        auto* single = new forms::Panel(form.get(), form.get(), "P_Unico");
        lonely = new forms::Edit(form.get(), single, "E_Unico");
    }

    // Base is the palette role Qt uses behind the text of entry widgets, so this is the colour the
    // user sees in the field.
    static QColor background(const forms::Control& c) { return c.widget()->palette().color(QPalette::Base); }
    // The colour a read-only field is expected to take: the application's menu background, asked
    // from the palette so that it follows the style in use.
    static QColor menu() { return QApplication::palette("QMenu").color(QPalette::Window); }

    std::unique_ptr<forms::Form> form;
    forms::Edit *edit, *lonely;
    forms::DBEdit* dbEdit;
    forms::Memo* memo;
    forms::DBMemo* dbMemo;
    forms::CurrencyEdit* currency;
    forms::DateEdit* date;
    forms::DBDateEdit* dbDate;
    forms::DBLookupComboBox* lookup;
    forms::Button* button;
    forms::SpeedButton* speed;
    forms::CheckBox* check;
    forms::DBCheckBox* dbCheck;
    forms::RadioGroup* radio;
    grid::TableView* view;
    grid::DataGrid* dbGrid;
    forms::ComboBox* combo;
    forms::Label* label;
    NumEdit* numEdit;
};

TEST_F(Controls, HabilitaControlesMakesEditsReadOnlyAndDisablesTheRest) {
    // Off comes first, so the second pass has to undo real changes and cannot succeed on the
    // initial state.
    for (bool on : {false, true}) {
        HabilitaControles(*form, on);
        // Edits react through readOnly and stay enabled in both passes. NumEdit is included, so
        // here descendants of the plain edit are treated like it, and so is the edit alone in its
        // panel.
        for (forms::Edit* e : std::initializer_list<forms::Edit*>{edit, dbEdit, numEdit, lonely}) {
            EXPECT_EQ(e->readOnly(), !on) << e->name();
            EXPECT_TRUE(e->enabled()) << e->name();
        }
        // These kinds follow the flag through enabled instead, even the memos and the currency and
        // date edits, where text is typed.
        for (forms::Control* c : std::initializer_list<forms::Control*>{memo, dbMemo, currency, date, dbDate, lookup,
                                                                        button, speed, check, dbCheck, radio, view})
            EXPECT_EQ(c->enabled(), on) << c->name();
        // Neither pass may touch these three.
        for (forms::Control* c : std::initializer_list<forms::Control*>{dbGrid, combo, label})
            EXPECT_TRUE(c->enabled()) << c->name();
        // A memo is switched off by disabling it, so its read-only flag must stay clear even after
        // the off pass.
        EXPECT_FALSE(memo->readOnly());
    }
}

TEST_F(Controls, AtivaDesativaCamposSwitchesTheFieldsOfContainersOfSeveralChildren) {
    // State 0 locks the fields; 1, further down, opens them again.
    Ativa_Desativa_Campos(*form, 0);
    // A locked edit is also skipped by the Tab key and takes the menu colour, so three properties
    // change together.
    for (forms::Edit* e : std::initializer_list<forms::Edit*>{edit, dbEdit}) {
        EXPECT_TRUE(e->readOnly()) << e->name();
        EXPECT_FALSE(e->tabStop()) << e->name();
        EXPECT_EQ(background(*e), menu()) << e->name();
    }
    for (forms::Memo* m : std::initializer_list<forms::Memo*>{memo, dbMemo}) {
        EXPECT_TRUE(m->readOnly()) << m->name();
        EXPECT_TRUE(m->tabStop()) << m->name();  // a long text can still be scrolled
    }
    EXPECT_TRUE(dbDate->readOnly());
    EXPECT_FALSE(dbDate->tabStop());
    EXPECT_TRUE(lookup->readOnly());
    EXPECT_FALSE(lookup->tabStop());
    // Buttons, check boxes and radio groups are disabled in state 0, not made read-only.
    for (forms::Control* c : std::initializer_list<forms::Control*>{button, speed, check, dbCheck, radio})
        EXPECT_FALSE(c->enabled()) << c->name();
    // Not of the exact kinds, or not a field, or alone in its container: untouched.
    EXPECT_FALSE(currency->readOnly());
    // The plain date edit is left alone although its data-aware counterpart, checked above, is
    // locked.
    EXPECT_FALSE(date->readOnly());
    EXPECT_FALSE(numEdit->readOnly());
    EXPECT_TRUE(numEdit->tabStop());
    // Unlike HabilitaControles, this routine does not disable the table view.
    EXPECT_TRUE(view->enabled());
    EXPECT_FALSE(lonely->readOnly());

    // Reverses the locking on the same form, so the checks below start from fields that are really
    // locked.
    Ativa_Desativa_Campos(*form, 1);
    for (forms::Control* c : std::initializer_list<forms::Control*>{edit, dbEdit, memo, dbMemo, dbDate, lookup}) {
        EXPECT_TRUE(c->tabStop()) << c->name();
        EXPECT_TRUE(c->enabled()) << c->name();
        // The colour after unlocking is plain white, not one taken from the palette.
        EXPECT_EQ(background(*c), QColor(Qt::white)) << c->name();
    }
    EXPECT_FALSE(edit->readOnly());
    EXPECT_FALSE(dbMemo->readOnly());
    EXPECT_FALSE(lookup->readOnly());
    for (forms::Control* c : std::initializer_list<forms::Control*>{button, speed, check, dbCheck, radio})
        EXPECT_TRUE(c->enabled()) << c->name();
}

TEST_F(Controls, AtivaDesativaCampoEnablesAnEditableFieldAndIgnoresDescendants) {
    // Both flags start wrong, so the call has to repair enabled as well as readOnly.
    edit->setEnabled(false);
    edit->setReadOnly(true);
    // State 2 opens the field just as 1 does elsewhere.
    Ativa_Desativa_Campo(*edit, 2);
    EXPECT_TRUE(edit->enabled());
    EXPECT_FALSE(edit->readOnly());

    // Passing the control directly does not get round the exact-kind rule: a descendant is ignored
    // silently, with no exception.
    Ativa_Desativa_Campo(*numEdit, 0);
    EXPECT_FALSE(numEdit->readOnly());
    EXPECT_TRUE(numEdit->tabStop());
    Ativa_Desativa_Campo(*currency, 0);
    EXPECT_FALSE(currency->readOnly());
}

TEST_F(Controls, AReadOnlyLookupComboKeepsItsChoiceAgainstTheKeyboard) {
    lookup->setItems({"UM", "DOIS", "TRÊS"});
    // The first of three items is chosen so that Down has somewhere to move; on the last item the
    // key would change nothing even in an open box.
    lookup->setItemIndex(0);
    Ativa_Desativa_Campo(*lookup, 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the index can be read on the next
    // line and the same stack event can be sent again.
    QApplication::sendEvent(lookup->widget(), &down);
    EXPECT_EQ(lookup->itemIndex(), 0);
    // Repeating the key on the opened box shows that the index stayed at 0 because of the lock and
    // not because the key has no effect.
    Ativa_Desativa_Campo(*lookup, 1);
    QApplication::sendEvent(lookup->widget(), &down);
    EXPECT_NE(lookup->itemIndex(), 0);  // the key reaches the box again
}

}  // namespace
