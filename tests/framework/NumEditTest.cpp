// The numeric edit: its key filter, focus rules, painting without the focus
// and the out-of-range event.
#include "framework/NumEdit.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Beep.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using forms::testing::pressKey;
using forms::testing::typeText;

// A shown window with a numeric edit and a plain edit after it; beeps are counted.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::testing::ensureQtApplication();
        // setBeepHandler hands back the handler it replaces, which TearDown puts back. The lambda
        // holds this fixture's address, so it must not stay installed once the fixture is gone.
        previousBeep = forms::setBeepHandler([this] { ++beeps; });
        form = std::make_unique<forms::Form>(nullptr, "F_Numeros");
        num = new TNumEdit(form.get(), form.get(), "NumEdit1");
        num->setBounds(10, 10, 120, 22);
        other = new forms::Edit(form.get(), form.get(), "E_Outro");
        other->setBounds(10, 40, 120, 22);
        form->show();
        // Tests start with the focus on the plain edit, so a later num->setFocus() is a real entry
        // that runs the control's focus rules.
        other->setFocus();
    }
    void TearDown() override {
        // The form goes first, while the counting handler is still in place, so a beep during its
        // destruction still reaches a live counter. num and other are plain pointers that the
        // fixture never deletes; don't use them after this.
        form.reset();
        forms::setBeepHandler(previousBeep);
    }
    // Sends a Ctrl+V as a keyboard does, with its control character.
    void pasteKey(forms::Control& target) {
        // The event carries character 22 as its text, so the key filter gets to see it. The paste
        // test expects no beep, which holds only if the filter lets this character by instead of
        // refusing it as a non-digit.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
        QApplication::sendEvent(target.widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
        QApplication::sendEvent(target.widget(), &release);
    }
    // A left click as the window system delivers it: to the window, which
    // gives the focus (when it is the active window) and passes the press on.
    void leftClick(forms::Control& target, int x) {
        // windowHandle() is null until the native window exists, so this relies on the show() in
        // SetUp.
        QWindow* window = form->widget()->windowHandle();
        // x counts from the control's own left edge and is mapped to window coordinates. The fixed
        // height of 10 falls inside the 22-pixel control.
        const QPointF at = target.widget()->mapTo(form->widget(), QPointF(x, 10));
        QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window, &press);
        // Qt's buttons argument is the state after the event: the left button is still held on the
        // press, and none is on the release.
        QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(window, &release);
    }

    forms::BeepHandler previousBeep;
    int beeps = 0;
    std::unique_ptr<forms::Form> form;
    TNumEdit* num = nullptr;
    forms::Edit* other = nullptr;
};

TEST_F(NumEditTest, KeyFilter) {
    struct Case {
        const char* what;
        int decimals;
        const char* start;  // nullptr: as entered (0,00 all selected)
        int caret;  // -1: at the end
        const char* typed;  // "\b" is backspace
        const char* text;
        double value;
        int beeps;
        int caretAfter;  // -1: not checked
    };
    // With complete decimals a digit is inserted and the surplus cut from the end: "3,14" with the
    // caret at 2 and a 9 becomes "3,914", then "3,91". At the very end the new digit itself would
    // be cut, so it is refused with a beep. A separator cuts likewise: "12345" with the caret at 1
    // becomes "1,2345", then "1,23". The sign keeps the caret's distance from the end: in "12,00"
    // caret 2 becomes 3 in "-12,00", three characters from the end both times.
    const Case cases[] = {
        {"point becomes the comma", 2, nullptr, 0, "1.5", "1,5", 1.5, 0, -1},
        {"comma as typed", 2, nullptr, 0, "1,5", "1,5", 1.5, 0, -1},
        {"decimals complete, caret at the end", 2, "3,14", -1, "9", "3,14", 3.14, 1, 4},
        {"decimals complete, caret before the last digit", 2, "3,14", 3, "9", "3,19", 3.19, 0, 4},
        {"decimals complete, caret before the first decimal", 2, "3,14", 2, "9", "3,91", 3.91, 0, 3},
        {"backspace at the end of complete decimals", 2, "3,14", -1, "\b", "3,1", 3.1, 0, 3},
        {"digit in the whole part of complete decimals", 2, "3,14", 0, "2", "23,14", 23.14, 0, 1},
        {"digit just before the separator", 2, "3,14", 1, "9", "39,14", 39.14, 0, 2},
        {"minus makes it negative, caret kept from the end", 2, "12,00", 2, "-", "-12,00", -12, 0, 3},
        {"minus again makes it positive", 2, "-12,00", 3, "-", "12,00", 12, 0, 2},
        {"minus twice", 2, "12", -1, "--", "12", 12, 0, 2},
        {"minus on zero changes nothing", 2, "0,00", -1, "-", "0,00", 0, 0, -1},
        {"minus over the whole selection replaces it", 2, nullptr, 0, "-5", "-5", -5, 0, -1},
        {"second separator moves the caret behind the first", 2, "12,34", 1, ",", "12,34", 12.34, 0, 3},
        {"second separator, then a digit", 2, "12,34", 0, ".7", "12,73", 12.73, 0, 4},
        {"separator cuts what lies too far behind it", 2, "12345", 1, ",", "1,23", 1.23, 0, 2},
        {"separator refused without decimals", 0, "12", -1, ",", "12", 12, 1, -1},
        {"letters and spaces refused", 2, "12", -1, "a b", "12", 12, 3, -1},
        {"digit before the sign refused", 2, "-12,00", 0, "5", "-12,00", -12, 1, 0},
        {"three decimals", 3, nullptr, 0, "2,7182", "2,718", 2.718, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        num->SetDecimals(c.decimals);
        num->SetValue(0);
        // Entering selects the whole text. Cases with a null start keep that selection, so their
        // first key replaces "0,00" instead of being inserted into it.
        num->setFocus();
        if (c.start) {
            num->setText(c.start);
            // Setting the caret also removes any selection, so typing inserts. The byte length
            // serves as the end position because the start texts are plain ASCII.
            num->setSelStart(c.caret < 0 ? int(std::string(c.start).size()) : c.caret);
        }
        // Reset after the preparation, so the count covers the typed keys alone.
        beeps = 0;
        for (const char ch : std::string(c.typed)) {
            if (ch == '\b') pressKey(*num, forms::keys::backspace);
            else typeText(*num, std::string(1, ch));
        }
        EXPECT_EQ(num->text(), c.text);
        EXPECT_DOUBLE_EQ(num->Value(), c.value);
        EXPECT_EQ(beeps, c.beeps);
        if (c.caretAfter >= 0) {
            EXPECT_EQ(num->selStart(), c.caretAfter);
        }
        // Leaving here makes the next case's setFocus() enter the control afresh and select its
        // text again.
        other->setFocus();
    }
}

TEST_F(NumEditTest, PastedTextReadsWithPointsAsThousandsAndTheCommaAsDecimals) {
    num->setFocus();
    QApplication::clipboard()->setText("1.234,56");
    pasteKey(*num);
    EXPECT_EQ(num->text(), "1.234,56");
    EXPECT_DOUBLE_EQ(num->Value(), 1234.56);
    EXPECT_EQ(beeps, 0);
    other->setFocus();
    EXPECT_EQ(num->DisplayText(), "1.234,56");
    num->setFocus();
    EXPECT_EQ(num->text(), "1234,56");  // entering rewrites it plain

    // Whatever else is pasted reads as its digits, its first comma and its sign.
    const std::pair<const char*, double> pasted[] = {{"-1.234,5,6", -1234.56}, {"R$ -5", 5}, {"-abc", 0}, {"", 0},
                                                     {"12a3,4b5", 123.45},     {"0,5-", 0.5}};
    // Points are dropped, the first comma starts the decimals and later commas are ignored:
    // "-1.234,5,6" gives -1234.56. Letters fall out, so "12a3,4b5" gives 123.45. A minus counts
    // only as the first character: "R$ -5" reads 5 and "0,5-" reads 0.5. Without digits the value
    // is 0.
    for (const auto& [text, value] : pasted) {
        num->setText(text);
        EXPECT_DOUBLE_EQ(num->Value(), value) << text;
    }
    num->setText(std::string(400, '9'));  // more than a number holds
    // Too large a number is held at the largest finite double and does not become infinity, a
    // value SetValue refuses.
    EXPECT_EQ(num->Value(), std::numeric_limits<double>::max());
    // One at the 401st decimal place is far below the smallest double, so it reads as zero without
    // an error.
    num->setText("0," + std::string(400, '0') + "1");
    EXPECT_EQ(num->Value(), 0);
}

TEST_F(NumEditTest, ReadOnlyEditKeepsItsTextWhateverIsTyped) {
    num->SetValue(12);
    num->setReadOnly(true);
    num->setFocus();
    // The caret stands before the comma, where an editable control would act on the minus and the
    // 5. Read-only keys are dropped silently, unlike refused characters, which beep.
    num->setSelStart(2);
    typeText(*num, "-,5");
    EXPECT_EQ(num->text(), "12,00");
    EXPECT_EQ(beeps, 0);
}

TEST_F(NumEditTest, ValueAndDecimalsWrites) {
    num->SetValue(3.14159);
    EXPECT_EQ(num->text(), "3,14");
    // The text holds the value, so digits rounded away do not return: 3.14159 became "3,14", and
    // four decimals give "3,1400", not "3,1416".
    num->SetDecimals(4);  // rewrites the value as it read
    EXPECT_EQ(num->text(), "3,1400");
    num->SetDecimals(0);
    EXPECT_EQ(num->text(), "3");
    // Halves round away from zero; rounding to even would give "-2".
    num->SetValue(-2.5);
    EXPECT_EQ(num->text(), "-3");
    // Decimal counts outside 0 to MaxDecimals are brought to the nearer limit without an error,
    // whereas NaN and infinity as values throw.
    num->SetDecimals(-1);
    EXPECT_EQ(num->Decimals(), 0);
    num->SetDecimals(99);
    EXPECT_EQ(num->Decimals(), TNumEdit::MaxDecimals);
    EXPECT_THROW(num->SetValue(std::nan("")), std::invalid_argument);
    EXPECT_THROW(num->SetValue(HUGE_VAL), std::invalid_argument);

    num->SetDecimals(2);
    num->setFocus();
    num->SetValue(7);
    EXPECT_EQ(num->selText(), "7,00");  // selected when focused
}

TEST_F(NumEditTest, EnteringShowsThePlainNumberAllSelected) {
    num->SetValue(1234567.5);
    EXPECT_EQ(num->DisplayText(), "1.234.567,50");
    num->setFocus();
    EXPECT_EQ(num->text(), "1234567,50");
    EXPECT_EQ(num->selText(), "1234567,50");
}

// Whether the window system gives the focus on the press (active window) or
// the control takes it itself, a click into the unfocused control selects all.
TEST_F(NumEditTest, AClickIntoTheUnfocusedControlSelectsAll) {
    num->SetValue(1234567.5);
    // The pass without activation comes first, because nothing in the loop deactivates the window
    // again.
    for (const bool activeWindow : {false, true}) {
        if (activeWindow) {
            form->widget()->activateWindow();
            // Activation arrives through the event queue, so it must be processed before the
            // window can report itself active.
            QApplication::processEvents();
            ASSERT_TRUE(form->widget()->isActiveWindow());
        }
        other->setFocus();
        leftClick(*num, 30);
        EXPECT_EQ(form->activeControl(), num) << activeWindow;
        EXPECT_EQ(num->selText(), "1234567,50") << activeWindow;
        leftClick(*num, 30);  // once focused, a click places the caret
        EXPECT_EQ(num->selLength(), 0) << activeWindow;

        // A control that keeps the focus keeps it from a click too.
        other->setFocus();
        // Throwing Abort from onExit vetoes the focus change, so the click must leave the focus
        // where it was.
        other->onExit = [](forms::Component*) { throw db::Abort(); };
        leftClick(*num, 30);
        EXPECT_EQ(form->activeControl(), other) << activeWindow;
        // Left in place, the handler would also veto the first click of the next pass.
        other->onExit = nullptr;
    }
}

TEST_F(NumEditTest, LeavingOutOfRangeKeepsTheFocus) {
    num->SetMinValue(1);
    num->SetMaxValue(10);
    // Both limits belong to the range: 1 and 10 may leave, 0 and 11 may not.
    const std::pair<double, bool> cases[] = {{0, false}, {11, false}, {-5, false}, {1, true}, {10, true}, {5.5, true}};
    for (const auto& [value, leaves] : cases) {
        num->setFocus();
        // SetValue takes values outside the range; the check comes when the focus tries to leave.
        num->SetValue(value);
        // This drops the selection that SetValue makes in a focused control, so the later selText
        // check proves that the refused exit selected the text again.
        num->setSelStart(0);
        beeps = 0;
        other->setFocus();
        EXPECT_EQ(form->activeControl(), leaves ? static_cast<forms::Control*>(other) : num) << value;
        EXPECT_EQ(beeps, leaves ? 0 : 1) << value;
        if (!leaves) {
            EXPECT_EQ(num->selText(), num->text()) << value;
        }
    }

    // Both limits at 0 switch the check off, so even -1e9 may leave.
    num->SetMinValue(0);
    num->SetMaxValue(0);  // no range
    num->setFocus();
    num->SetValue(-1e9);
    other->setFocus();
    EXPECT_EQ(form->activeControl(), other);
}

TEST_F(NumEditTest, OutOfRangeEventTakesThePlaceOfTheBeepAndOfTheExit) {
    int raised = 0, exits = 0;
    num->OnOutOfRange = [&](forms::Component* sender) {
        EXPECT_EQ(sender, num);
        ++raised;
    };
    num->onExit = [&](forms::Component*) { ++exits; };
    // A maximum alone is enough to turn the check on.
    num->SetMaxValue(100);
    num->setFocus();
    num->SetValue(150);
    // The refused exit raises the event once, without a beep, and onExit does not run because the
    // focus never left.
    other->setFocus();
    EXPECT_EQ(form->activeControl(), num);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(exits, 0);
    // Once the value is within range, the same move succeeds: onExit runs and the event count
    // stays at 1.
    num->SetValue(99);
    other->setFocus();
    EXPECT_EQ(form->activeControl(), other);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(NumEditTest, PaintedTextWithoutTheFocus) {
    struct Case {
        double value;
        int decimals;
        bool separators;
        const char* text;
    };
    // Rounding comes before grouping, so 999.999 carries into "1.000,00". A negative value that
    // rounds to zero loses its sign: -0.001 shows "0,00".
    const Case cases[] = {
        {1234567.891, 2, true, "1.234.567,89"},
        {1234567.891, 2, false, "1234567,89"},
        {-1234.5, 0, true, "-1.235"},
        {999.999, 2, true, "1.000,00"},
        {0, 3, true, "0,000"},
        {-0.001, 2, true, "0,00"},
        {123, 0, true, "123"},
        {-987654.32, 2, true, "-987.654,32"},
    };
    for (const Case& c : cases) {
        // The decimals go first because SetValue rounds to the count in force; after the
        // zero-decimal case, 999.999 would otherwise be rounded to a whole number.
        num->SetDecimals(c.decimals);
        num->SetShowSeparator(c.separators);
        num->SetValue(c.value);
        EXPECT_EQ(num->DisplayText(), c.text) << c.value;
        EXPECT_EQ(num->text().find('.'), std::string::npos) << c.value;  // the text itself stays plain
    }
}

// Draws a window of numeric edits (one focused, others with and without
// separators, left, centred and disabled) when ORVEX_SCREENS names a folder.
TEST_F(NumEditTest, WindowDrawnToAPicture) {
    forms::Form window(nullptr, "F_NumEdit");
    window.setCaption("Numeric edits");
    window.setBounds(0, 0, 360, 230);
    struct Row {
        const char* caption;
        double value;
        int decimals;
        bool separators;
        forms::TextAlignment alignment;
        bool enabled;
    };
    const Row rows[] = {
        {"Peso bruto (foco)", 18250.375, 3, true, forms::TextAlignment::right, true},
        {"Valor total", 1234567.891, 2, true, forms::TextAlignment::right, true},
        {"Romaneio", 4232, 0, false, forms::TextAlignment::right, true},
        {"Desconto", -12.5, 2, true, forms::TextAlignment::left, true},
        {"Página", 3, 0, true, forms::TextAlignment::center, true},
        {"Bloqueado", 98765.4, 2, true, forms::TextAlignment::right, false},
    };
    TNumEdit* focused = nullptr;
    int top = 12;
    for (const Row& row : rows) {
        auto* label = new forms::Label(&window, &window, "", row.caption);
        label->setBounds(12, top + 3, 130, 18);
        auto* edit = new TNumEdit(&window, &window);
        edit->setBounds(150, top, 180, 22);
        edit->SetDecimals(row.decimals);
        edit->SetShowSeparator(row.separators);
        edit->SetAlignment(row.alignment);
        edit->SetValue(row.value);
        edit->setEnabled(row.enabled);
        // The first row gets the focus and so shows its plain, selected text, "18250,375", while
        // the others show their painted form.
        if (!focused) focused = edit;
        // Six rows at a step of 34 put the last edit at 182 to 204, inside the window height of
        // 230. Further rows need a taller window.
        top += 34;
    }
    window.show();
    focused->setFocus();
    forms::testing::checkLayout(window, "TNumEdit.png");
}

}  // namespace
