/*
 * Sends keystrokes to forms and controls and checks who acts on them: an event handler, the edit's
 * own filter, the form's Enter mode, a menu item or a button. With key preview on, a key goes to
 * the form's onKeyDown before the control's; a typed character goes to onKeyPress before
 * ownKeyPress. The handlers take the key by reference, so each one can change it for the next or
 * stop it by setting it to 0. The beep test stands apart and needs no form.
 */
#include "platform/forms/Application.h"
#include "platform/forms/Beep.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Form.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menu.h"
#include "platform/forms/testing/QtTestApp.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;

// A shown form with two edits, a memo and a third edit, in that tab order.
class KeyboardTest : public ::testing::Test {
public:
    void SetUp() override {
        // Must come first, since Qt widgets cannot be created without an application object.
        forms::testing::ensureQtApplication();
        form = std::make_unique<Form>(nullptr, "F_Teclado");
        first = new Edit(form.get(), form.get(), "E_Primeiro");
        second = new Edit(form.get(), form.get(), "E_Segundo");
        memo = new Memo(form.get(), form.get(), "M_Obs");
        last = new Edit(form.get(), form.get(), "E_Ultimo");
        // The tests move the focus at once, and setFocus() throws while the form is not shown.
        form->show();
    }
    // Owns the form, which in turn owns the controls, so the raw pointers below last only as long
    // as it does. The members are public because the lambdas of the Enter test reach them through
    // a KeyboardTest&, which protected access would not allow from the derived test class.
    std::unique_ptr<Form> form;
    Edit* first = nullptr;
    Edit* second = nullptr;
    Memo* memo = nullptr;
    Edit* last = nullptr;
};

TEST_F(KeyboardTest, EnterMovesToTheNextControlWhenTheFormAsks) {
    // One row of the table: under mode, Enter pressed in the control given by from must leave the
    // control given by expected active.
    struct Case {
        EnterKeyMode mode;
        Control* (*from)(KeyboardTest&);
        Control* (*expected)(KeyboardTest&);
    };
    const Case cases[] = {
        {EnterKeyMode::passOn, [](KeyboardTest& t) -> Control* { return t.first; },
         [](KeyboardTest& t) -> Control* { return t.first; }},
        {EnterKeyMode::nextControl, [](KeyboardTest& t) -> Control* { return t.first; },
         [](KeyboardTest& t) -> Control* { return t.second; }},
        {EnterKeyMode::nextControl, [](KeyboardTest& t) -> Control* { return t.memo; },
         [](KeyboardTest& t) -> Control* { return t.last; }},
        {EnterKeyMode::nextControlKeepMemo, [](KeyboardTest& t) -> Control* { return t.memo; },
         [](KeyboardTest& t) -> Control* { return t.memo; }},
        {EnterKeyMode::nextControl, [](KeyboardTest& t) -> Control* { return t.last; },
         [](KeyboardTest& t) -> Control* { return t.first; }},  // wraps around
    };
    for (const Case& c : cases) {
        form->setEnterKeyMode(c.mode);
        c.from(*this)->setFocus();
        // The key is sent to the form, yet it acts on the control that has the focus: the memo
        // that keeps Enter receives the line break.
        forms::testing::pressKey(*form, keys::enter);
        EXPECT_EQ(form->activeControl(), c.expected(*this)) << "from " << c.from(*this)->name();
    }
    // A single line break also shows that the earlier nextControl case, which left the memo, put
    // nothing into it.
    EXPECT_EQ(memo->text(), "\n");  // the memo that kept Enter got a new line
}

TEST_F(KeyboardTest, KeyPreviewSeesF3BeforeTheControlAndMaySwallowIt) {
    std::vector<std::string> seen;
    form->onKeyDown = [&](Component*, Key& key, ShiftState) {
        seen.push_back("form " + std::to_string(key));
        // Zero swallows the key, so F2 (113) is noted by the form but not by the edit, while F3
        // (114) is noted by both.
        if (key == keys::f2) key = 0;
    };
    first->onKeyDown = [&](Component*, Key& key, ShiftState) { seen.push_back("edit " + std::to_string(key)); };
    first->setFocus();

    forms::testing::pressKey(*first, keys::f3);
    EXPECT_EQ(seen, (std::vector<std::string>{"edit 114"}));  // no key preview yet
    form->setKeyPreview(true);
    forms::testing::pressKey(*first, keys::f3);
    forms::testing::pressKey(*first, keys::f2);
    EXPECT_EQ(seen, (std::vector<std::string>{"edit 114", "form 114", "edit 114", "form 113"}));
}

TEST_F(KeyboardTest, KeyPressCanSwallowOrReplaceTheCharacterAndCharCaseApplies) {
    first->setCharCase(CharCase::upper);
    second->onKeyPress = [](Component*, char16_t& ch) {
        if (ch == u'x') ch = 0;
        else if (ch == u',') ch = u'.';
    };
    first->setFocus();
    forms::testing::typeText(*first, "abc");
    EXPECT_EQ(first->text(), "ABC");
    second->setFocus();
    // '1' and '5' pass unchanged, 'x' is dropped and ',' turns into '.', which gives "1.5".
    forms::testing::typeText(*second, "1x,5");
    EXPECT_EQ(second->text(), "1.5");
}

// An edit with a key filter of its own: swallows 'x', turns ',' into '.'
// and notes every character it is asked about.
// F3 opens a look-up window whose own keys run while the handler waits; Qt
// then passes the unused F3 on to the edit's parents, where it must not open
// the look-up a second time.
TEST_F(KeyboardTest, AKeyWhoseHandlerRanOtherKeysIsHandledOnce) {
    Form lookup(nullptr, "F_Pesquisa");
    auto* search = new Edit(&lookup, &lookup, "E_Pesquisa");
    // Shown before the key is pressed, so that search can receive the keys the handler sends.
    lookup.show();
    int opened = 0;
    form->setKeyPreview(true);
    // The nested typeText and pressKey run a full round of key handling before F3 itself is
    // finished, so whatever remembers F3 as handled must outlive them. The handler leaves key as
    // it was, which is why F3 still counts as unused afterwards.
    form->onKeyDown = [&](Component*, Key& key, ShiftState) {
        if (key != keys::f3) return;
        ++opened;
        forms::testing::typeText(*search, "x");
        forms::testing::pressKey(*search, keys::escape);
    };
    first->setFocus();
    forms::testing::pressKey(*first, keys::f3);
    EXPECT_EQ(opened, 1);
}

// Notes each character before altering it, so asked holds what came in from onKeyPress and text()
// what the filter let through.
class FilteringEdit : public Edit {
public:
    using Edit::Edit;
    std::u16string asked;

protected:
    void ownKeyPress(char16_t& key) override {
        asked += key;
        if (key == u'x') key = 0;
        else if (key == u',') key = u'.';
    }
};

TEST_F(KeyboardTest, ControlsOwnKeyFilterRunsAfterTheKeyEventsAndTheEnterMode) {
    auto* filtered = new FilteringEdit(form.get(), form.get(), "E_Filtrado");
    filtered->onKeyPress = [](Component*, char16_t& ch) {
        if (ch == u'y') ch = 0;  // the event swallows first: the filter never sees it
        else if (ch == u'7') ch = u'x';  // and may hand the filter another character
    };
    filtered->setFocus();
    // The event drops 'y' and turns '7' into 'x', so the filter is asked about 1, x, comma, 5 and
    // x. It drops both x and turns the comma into a point, leaving "1.5".
    forms::testing::typeText(*filtered, "1x,5y7");
    EXPECT_EQ(filtered->text(), "1.5");
    EXPECT_EQ(filtered->asked, u"1x,5x");

    // filtered was created last and so ends the tab order; Enter wraps around to first.
    form->setEnterKeyMode(EnterKeyMode::nextControl);
    forms::testing::pressKey(*filtered, keys::enter);
    EXPECT_EQ(form->activeControl(), first);  // moved on before the filter was asked
    EXPECT_EQ(filtered->asked, u"1x,5x");
}

TEST(Beep, GoesThroughTheInstalledHandlerUntilItIsRemoved) {
    int beeps = 0;
    // The handler refers to the local beeps, so the previous one has to be back in place before
    // the test ends.
    const BeepHandler previous = setBeepHandler([&] { ++beeps; });
    beep();
    beep();
    const BeepHandler counting = setBeepHandler(previous);  // handed back on removal
    // Calling the returned handler directly makes the third beep and proves it is the one
    // installed above.
    counting();
    EXPECT_EQ(beeps, 3);
}

TEST_F(KeyboardTest, MenuShortcutsAcceleratorsAndDialogButtons) {
    auto* menu = new PopupMenu(form.get(), "PopupMenu3");
    auto* exitItem = new MenuItem(form.get(), menu, "Sair1", "&Sair", "Escape");
    auto* saveItem = new MenuItem(form.get(), menu, "Grava1", "&Grava", "Ctrl+S");
    // Attaching the menu to the form is enough for its shortcuts to work; it is not opened here.
    form->setPopupMenu(menu);
    int exits = 0, saves = 0, confirms = 0, defaults = 0;
    exitItem->onClick = [&](Component*) { ++exits; };
    saveItem->onClick = [&](Component*) { ++saves; };
    auto* confirm = new Button(form.get(), form.get(), "B_Confirmar", "&Confirmar");
    confirm->onClick = [&](Component*) { ++confirms; };
    auto* ok = new Button(form.get(), form.get(), "B_OK", "OK");
    ok->setDefault(true);
    ok->onClick = [&](Component*) { ++defaults; };
    first->setFocus();

    forms::testing::pressKey(*form, keys::escape);
    forms::testing::pressKey(*form, 'S', ctrlKey);
    // A disabled item ignores its shortcut, so saves stays at 1 after the second Ctrl+S.
    saveItem->setEnabled(false);
    forms::testing::pressKey(*form, 'S', ctrlKey);
    forms::testing::pressKey(*form, 'C', altKey);
    // The default button answers Enter although the focus is in an edit.
    forms::testing::pressKey(*form, keys::enter);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(confirm->accelerator(), u'C');
    EXPECT_EQ(shortCutToText(saveItem->shortCut()), "Ctrl+S");
}

}  // namespace
