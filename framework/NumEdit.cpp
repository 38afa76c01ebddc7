/*
 * Keeps a number as the text of a Qt line edit; that text is the only store, and Value() parses it
 * anew at each call. The setters write it through formatted() without thousands points, while
 * NumLineEdit paints DisplayText() instead of the raw text as long as the control lacks the focus.
 * Typed keys pass through ownKeyPress, which leaves a key in place, changes it, or zeroes it once
 * refused or carried out. The range is tested when the focus leaves, in doExit, and not when a
 * value is set.
 */
#include "framework/NumEdit.h"

#include "platform/forms/Beep.h"
#include "platform/forms/Form.h"
#include "platform/grid/DisplayFormat.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// Control codes follow the letter's place in the alphabet: Ctrl+C is 3, Ctrl+V is 22 and Ctrl+X is
// 24.
constexpr char16_t backspace = 8, copyKey = 3, pasteKey = 22, cutKey = 24;
// Space between the frame and the text, as the line edit keeps it while typing.
constexpr int textMargin = 2;

// Only ASCII digits count, so Value() can narrow each one to a char without loss.
bool isDigit(char16_t key) { return key >= u'0' && key <= u'9'; }

}  // namespace

// The line edit of a TNumEdit: paints the formatted value while the control
// has no focus and selects all on a click that brings the focus.
class NumLineEdit : public QLineEdit {
public:
    // Set by the TNumEdit constructor and cleared by its destructor; while it is null the widget
    // paints and takes clicks as a plain QLineEdit.
    TNumEdit* owner = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!owner || owner->focused()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
        area = area.marginsRemoved(textMargins()).adjusted(textMargin, 0, -textMargin, 0);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        painter.drawText(area, int(alignment()), QString::fromStdString(owner->DisplayText()));
    }
    void focusInEvent(QFocusEvent* event) override {
        // The press belonging to this focus change arrives later, so the flag carries the reason
        // over to mousePressEvent, which clears it.
        if (event->reason() == Qt::MouseFocusReason) focusByClick_ = true;
        QLineEdit::focusInEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The window system gives the focus before the press arrives; where
        // it did not (or the control that had it refused to let it go) the
        // click is the control's own to handle.
        const bool byClick = std::exchange(focusByClick_, false);
        if (owner && event->button() == Qt::LeftButton && !owner->focused()) {
            if (!byClick) owner->clickedUnfocused();
            event->accept();
            return;
        }
        QLineEdit::mousePressEvent(event);
        // Comes after the base handler, because that one places the caret and would undo the
        // selection.
        if (owner && byClick && event->button() == Qt::LeftButton) selectAll();
    }

private:
    bool focusByClick_ = false;
};

TNumEdit::TNumEdit(forms::Component* owner, forms::Control* parent, std::string name)
    : forms::Edit(owner, parent, new NumLineEdit(), std::move(name)) {
    // The cast holds because the constructor always hands a NumLineEdit to the base class.
    static_cast<NumLineEdit*>(lineEdit())->owner = this;
    setAlignment(forms::TextAlignment::right);
    setText(formatted(0, false));
}

TNumEdit::~TNumEdit() {
    quiet();
    // The line edit must not call back into a control that is being destroyed.
    static_cast<NumLineEdit*>(lineEdit())->owner = nullptr;
}

void TNumEdit::SetAlignment(forms::TextAlignment alignment) {
    setAlignment(alignment);
    if (focused()) selectAll();
    widget()->update();
}

void TNumEdit::SetDecimals(int decimals) {
    // Read before decimals_ changes, then written back in the new format. Digits cut off are gone
    // for good: 1,23 with one decimal becomes 1,2, and going back to two gives 1,20.
    const double value = Value();
    decimals_ = std::clamp(decimals, 0, MaxDecimals);
    SetValue(value);
}

double TNumEdit::Value() const {
    const QString text = lineEdit()->text();
    // The leading zero makes an empty text read as 0 and ",5" as "0.5".
    std::string number = "0";
    bool separatorSeen = false;
    bool wholeDigits = false;
    for (const QChar c : text) {
        const char16_t ch = c.unicode();
        if (isDigit(ch)) {
            number += char(ch);
            if (!separatorSeen && ch != u'0') wholeDigits = true;
        } else if (ch == DecimalSeparator && !separatorSeen) {
            number += '.';
            separatorSeen = true;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reports the same error for too large and too small and leaves value at 0. A
    // non-zero digit before the separator means too large, otherwise the number was too tiny and
    // reads as 0.
    if (error == std::errc::result_out_of_range) value = wholeDigits ? std::numeric_limits<double>::max() : 0;
    // The test for 0 keeps "-0,00" from reading as negative zero.
    if (value != 0 && text.startsWith(u'-')) value = -value;
    return value;
}

void TNumEdit::SetValue(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("TNumEdit " + name() + ": the value is not a finite number");
    setText(formatted(value, false));
    if (focused()) selectAll();
    widget()->update();
}

void TNumEdit::SetShowSeparator(bool on) {
    showSeparator_ = on;
    widget()->update();
}

std::string TNumEdit::formatted(double value, bool separators) const {
    // Comma and point here belong to the pattern; the characters written are the separators passed
    // below. With two decimals, 1234.5 gives "1.234,50" or, without separators, "1234,50".
    std::string format = separators ? "#,##0" : "0";
    if (decimals_ > 0) format += "." + std::string(std::size_t(decimals_), '0');
    return grid::formatNumber(value, format, grid::NumberSeparators{char(DecimalSeparator), char(ThousandSeparator)});
}

std::string TNumEdit::DisplayText() const { return formatted(Value(), showSeparator_); }

bool TNumEdit::OutOfRange() const {
    // Setting one bound makes both count, so a minimum of 1 needs a maximum as well.
    if (minValue_ == 0 && maxValue_ == 0) return false;
    const double value = Value();
    return value > maxValue_ || value < minValue_;
}

void TNumEdit::ownKeyPress(char16_t& key) {
    // Tab moves the focus and is never typed; a read-only edit takes no typing
    // at all (copying still works), so the text is left alone.
    if (key == u'\t' || readOnly()) return;
    const auto refuse = [&key] {
        key = 0;
        forms::beep();
    };
    // Converted before the tests below, so that both keys count as the separator.
    if (key == u',' || key == u'.') key = DecimalSeparator;
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int start = selStart();
    const int length = selLength();
    const bool accepted = isDigit(key) || key == u'-' || key == DecimalSeparator || key == backspace ||
                          key == copyKey || key == pasteKey || key == cutKey;
    // Nothing may be typed in front of a minus sign: a 5 there would turn "-3,00" into "5-3,00",
    // which reads as 53.
    if (!accepted || (key != u'-' && start == 0 && length == 0 && Value() < 0) ||
        (key == DecimalSeparator && decimals_ == 0)) {
        refuse();
        return;
    }
    // Also true for an empty text, where both lengths are 0.
    const bool allSelected = length == text.size();
    const auto rewrite = [edit](const QString& changed, int caret) {
        edit->setText(changed);
        edit->setModified(true);
        edit->setCursorPosition(caret);
    };

    if (key == u'-') {
        if (allSelected) return;  // the sign replaces the text
        key = 0;
        const double value = Value();
        if (value == 0) return;
        const QString changed = value < 0 ? text.mid(1) : QString(QChar(u'-')) + text;
        // The caret keeps its distance from the end: in "12,50" at 2 that is 3, so "-12,50" gets
        // it at 3. Removing the sign with the caret before it would give -1, hence the lower limit
        // of 0.
        const auto fromEnd = text.size() - start;
        rewrite(changed, int(std::max<qsizetype>(0, changed.size() - fromEnd)));
        return;
    }

    if (key == DecimalSeparator) {
        const auto existing = text.indexOf(QChar(DecimalSeparator));
        // A second separator only moves the caret behind the first one, unless the whole text is
        // about to be replaced.
        if (existing >= 0 && !allSelected) {
            key = 0;
            edit->setCursorPosition(int(existing + 1));
            return;
        }
        // At most Decimals digits may follow the new separator: what the key
        // replaces goes first, then whatever lies too far behind the caret.
        QString changed = text;
        changed.remove(start, length);
        // With two decimals and the caret at 2, "12345" is cut to "1234", and the comma then makes
        // it "12,34".
        if (changed.size() - start > decimals_) changed.truncate(start + decimals_);
        if (changed != text) rewrite(changed, start);
        return;
    }

    if (isDigit(key) && length == 0) {
        const auto separator = text.indexOf(QChar(DecimalSeparator));
        const bool decimalsComplete = separator >= 0 && text.size() - separator - 1 >= decimals_;
        // Full decimals push their last digit out: typing 9 right after the comma of "12,34" gives
        // "12,93". At the very end there is no digit to push out, so the key is refused.
        if (decimalsComplete && start > separator) {
            if (start == text.size()) {
                refuse();
                return;
            }
            rewrite(text.left(text.size() - 1), start);  // the new digit takes the last one's place
        }
    }
}

void TNumEdit::doEnter() {
    // Brings a pasted text such as "1.234,56" into the plain form "1234,56" before editing starts.
    setText(formatted(Value(), false));
    forms::Edit::doEnter();
    if (focused()) selectAll();
    widget()->update();
}

bool TNumEdit::doExit() {
    // The range is not tested again after the handler, so the focus stays this time even if the
    // handler corrects the value.
    if (OutOfRange()) {
        if (OnOutOfRange) fire(OnOutOfRange);
        else forms::beep();
        selectAll();
        return false;
    }
    const bool left = forms::Edit::doExit();
    widget()->update();
    return left;
}

bool TNumEdit::clickedUnfocused() {
    forms::Form* window = form();
    // Activating this control can fail; the selection is made only once it has succeeded.
    if (!canFocus() || !window || !window->setActiveControl(this)) return false;
    selectAll();
    return true;
}
