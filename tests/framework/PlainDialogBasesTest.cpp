// The plain dialog bases: Enter in grids, memos and other controls, Escape
// through the exit button, and OK/Cancel of the small dialogs.
#include "framework/C_Filter.h"
#include "framework/C_Single_Form.h"
#include "framework/C_Single_Form5.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/DataGrid.h"
#include "tests/framework/FrameworkDatabase.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace framework::test {
namespace {

using forms::keys::enter;
using forms::keys::escape;
using forms::testing::pressKey;

// Puts an edit, a memo and another edit on a window, in that tab order.
struct Inputs {
    // These raw pointers are used only while the form passed to addInputs is alive; nothing in the
    // tests deletes the controls by hand.
    forms::Edit* first;
    forms::Memo* memo;
    forms::Edit* last;
};

// The form is given as both leading constructor arguments of each control. The bounds stack the
// three inputs downwards from y = 80, at 80, 110 and 180, so they do not overlap one another.
Inputs addInputs(forms::Form& form) {
    Inputs in;
    in.first = new forms::Edit(&form, &form, "E_Primeiro");
    in.first->setBounds(10, 80, 100, 22);
    in.memo = new forms::Memo(&form, &form, "M_Observacao");
    in.memo->setBounds(10, 110, 200, 60);
    in.last = new forms::Edit(&form, &form, "E_Ultimo");
    in.last->setBounds(10, 180, 100, 22);
    return in;
}

using PlainDialogBases = FrameworkDatabase;

// The same walk runs on each base: focus the first edit, press Enter twice, then compare the focus
// and the texts. The first Enter leads to the memo in every case; the second is where the bases
// part.
TEST_F(PlainDialogBases, EnterMovesOnExceptInTheMemosOfTheNewerBaseAndTheFilter) {
    struct Case {
        const char* base;
        // A factory instead of a ready form, so that a form is made only when its turn in the loop
        // comes.
        std::function<forms::Form*()> make;
        // True when the memo keeps the Enter as a line break, false when Enter moves the focus on
        // to the last edit.
        bool memoTakesEnter;
    };
    const Case cases[] = {
        {"TF_Single_Form", [] { return forms::Form::create<TF_Single_Form>(nullptr); }, false},
        {"TF_Single_Form5", [] { return forms::Form::create<TF_Single_Form5>(nullptr); }, true},
        {"TFilter", [] { return forms::Form::create<TFilter>(nullptr); }, true},
    };
    for (const Case& c : cases) {
        // Owned per pass: the form and its inputs are gone before the next base is made.
        std::unique_ptr<forms::Form> form(c.make());
        const Inputs in = addInputs(*form);
        form->show();

        // Set by hand after the show, so the walk starts at a known control whatever the show
        // itself focused.
        in.first->setFocus();
        pressKey(*form, enter);
        EXPECT_EQ(form->activeControl(), in.memo) << c.base;
        pressKey(*form, enter);
        // The cast gives both branches of the conditional the common type Control*; a Memo* and an
        // Edit* alone would not convert to each other.
        EXPECT_EQ(form->activeControl(), c.memoTakesEnter ? static_cast<forms::Control*>(in.memo) : in.last) << c.base;
        // The text tells the same story as the focus: a kept Enter leaves exactly one "\n", a
        // swallowed one leaves the memo empty.
        EXPECT_EQ(in.memo->text(), c.memoTakesEnter ? "\n" : "") << c.base;
        EXPECT_EQ(in.first->text(), "") << c.base;  // the swallowed Enter reached no control
    }
}

// One record with three columns is enough here: Enter has to travel along the row, and the third
// press has no column left to the right.
TEST_F(PlainDialogBases, EnterInAPlainDataGridSelectsTheNextColumnAndWrapsToTheFirst) {
    db::Query query;
    query.setDatabaseName("Data_Base");
    query.sql().add("select 1 CHAVE, 'Frango' NOME, 2.5 PESO from dual");
    db::DataSource source(&query);
    // Declared after the query and the data source, so it is destroyed before them and the grid
    // never outlives the source it points to.
    std::unique_ptr<TF_Single_Form5> form(forms::Form::create<TF_Single_Form5>(nullptr));
    auto* grid = new grid::DataGrid(form.get(), form.get(), "DBGrid1");
    grid->setAlign(forms::Align::client);
    // Component names get the prefix "col", as in "colNOME", while the second argument binds the
    // column to the plain field name.
    for (const char* field : {"CHAVE", "NOME", "PESO"}) grid->createColumn(std::string("col") + field, field);
    grid->setDataSource(&source);
    query.open();
    form->show();
    grid->setFocus();

    std::vector<int> columns;
    // As many presses as columns. Starting at column 0 the grid reports 1, then 2, then 0 again.
    for (int i = 0; i < 3; ++i) {
        pressKey(*form, enter);
        columns.push_back(grid->focusedColumn());
    }
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(form->activeControl(), grid);  // the grid keeps the focus and the key
}

// A descendant that handles its exit button itself: Escape goes the same way.
template <class Base>
struct ConfirmingExit : Base {
    // The fixed name "F_Saida" is what the modal script below looks for, so both instantiations
    // must keep it.
    explicit ConfirmingExit(forms::Component* owner) : Base(owner, "F_Saida") {
        // This lambda is the whole click handler once assigned, so it has to call B_SairClick
        // itself; without that call the click would be counted but the base's exit step would not
        // run. The this-> is needed because B_Sair belongs to a dependent base.
        this->B_Sair->onClick = [this](forms::Component* sender) {
            ++exits;
            Base::B_SairClick(sender);
        };
    }
    // Shows that Escape really went through the button: a window closed by another path would
    // leave this at 0.
    int exits = 0;
};

TEST_F(PlainDialogBases, EscapeClosesThroughTheExitButton) {
    // The step must be registered before showModal, which returns only after the modal run has
    // ended. The Escape is therefore pressed from inside that run, and the result comes back here.
    const auto escapeOn = [this](forms::Form& form) {
        ui.onModal("F_Saida", [](forms::Form& f) { pressKey(f, escape); });
        return form.showModal();
    };
    {
        // The block ends this form's life before the second one of the same name is made.
        std::unique_ptr<ConfirmingExit<TF_Single_Form>> form(
            forms::Form::create<ConfirmingExit<TF_Single_Form>>(nullptr));
        addInputs(*form);  // the first edit has the focus when Escape comes
        EXPECT_EQ(escapeOn(*form), forms::mrCancel);
        EXPECT_EQ(form->exits, 1);
        EXPECT_EQ(form->Sair1->caption(), "&Salir");
    }
    {
        // No inputs are added this time, so Escape is tried with just the controls of the base.
        std::unique_ptr<ConfirmingExit<TF_Single_Form5>> form(
            forms::Form::create<ConfirmingExit<TF_Single_Form5>>(nullptr));
        EXPECT_EQ(escapeOn(*form), forms::mrCancel);
        EXPECT_EQ(form->exits, 1);
        EXPECT_EQ(form->Sair1->caption(), "&Sair");
    }
}

// A caller cannot tell OK from Cancel by the modal result of this dialog, since both give
// mrCancel.
TEST_F(PlainDialogBases, FilterOkAndCancelBothCloseWithTheSameResult) {
    std::unique_ptr<TFilter> form(forms::Form::create<TFilter>(nullptr));
    std::vector<forms::ModalResult> results;
    // The same form is shown twice, with a new modal step per run. The button is captured by
    // value, so the step does not depend on the loop variable.
    for (forms::SpeedButton* button : {form->B_OK, form->B_Cancela}) {
        ui.onModal([button](forms::Form&) { button->click(); });
        results.push_back(form->showModal());
    }
    EXPECT_EQ(results, (std::vector<forms::ModalResult>{forms::mrCancel, forms::mrCancel}));
}

// Draws the bases with a few inputs when ORVEX_SCREENS names a folder.
TEST_F(PlainDialogBases, BasesDrawnToPictures) {
    // Takes over the raw pointer at once, so the form is released when the lambda ends, even if a
    // check throws.
    const auto draw = [](forms::Form* made, const char* file) {
        std::unique_ptr<forms::Form> form(made);
        addInputs(*form);
        form->show();
        forms::testing::checkLayout(*form, file);
    };
    draw(forms::Form::create<TF_Single_Form>(nullptr), "TF_Single_Form.png");
    draw(forms::Form::create<TF_Single_Form5>(nullptr), "TF_Single_Form5.png");
    draw(forms::Form::create<TFilter>(nullptr), "TFilter.png");
}

}  // namespace
}  // namespace framework::test
