/*
 * Turns a QLineEdit into a form control whose text goes in and out as std::string. Typed text
 * arrives through textEdited, is put into the chosen character case and then announced to
 * userEdited; changes by typing or by code both reach onChange through textChanged. setText
 * applies the same case and clears Qt's modified flag, so that flag marks what the user typed.
 */
#include "platform/forms/Edit.h"

#include "platform/db/Convert.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

namespace forms {

Edit::Edit(Component* owner, Control* parent, std::string name)
    : Edit(owner, parent, new QLineEdit(), std::move(name)) {}

Edit::Edit(Component* owner, Control* parent, QLineEdit* editor, std::string name)
    : Control(owner, parent, editor, std::move(name)) {
    QLineEdit* e = lineEdit();
    e->resize(121, 21);
    QObject::connect(e, &QLineEdit::textEdited, e, [this](const QString& text) {
        if (charCase_ != CharCase::normal) {
            const QString cased = QString::fromStdString(applyCase(text.toStdString()));
            if (cased != text) {
                // QLineEdit::setText moves the cursor to the end and clears the modified flag, so
                // both are put back. It does not emit textEdited, so this handler is not entered
                // again.
                const int cursor = lineEdit()->cursorPosition();
                lineEdit()->setText(cased);
                lineEdit()->setCursorPosition(cursor);
                lineEdit()->setModified(true);
            }
        }
        userEdited();
    });
    QObject::connect(e, &QLineEdit::textChanged, e, [this] { fire(onChange); });
}

QLineEdit* Edit::lineEdit() const { return static_cast<QLineEdit*>(widget()); }

std::string Edit::applyCase(const std::string& text) const {
    const QString t = QString::fromStdString(text);
    switch (charCase_) {
    case CharCase::upper: return t.toUpper().toStdString();
    case CharCase::lower: return t.toLower().toStdString();
    case CharCase::normal: break;
    }
    return text;
}

std::string Edit::text() const { return lineEdit()->text().toStdString(); }

void Edit::setText(const std::string& text) {
    const QString t = QString::fromStdString(applyCase(text));
    // Setting equal text would still move the cursor and drop the undo history. The modified flag
    // is cleared either way.
    if (t != lineEdit()->text()) lineEdit()->setText(t);
    lineEdit()->setModified(false);
}

void Edit::setCharCase(CharCase charCase) {
    charCase_ = charCase;
    setText(text());
}

void Edit::setPasswordChar(char16_t mask) {
    passwordChar_ = mask;
    lineEdit()->setEchoMode(mask ? QLineEdit::Password : QLineEdit::Normal);
}

int Edit::maxLength() const {
    const int length = lineEdit()->maxLength();
    // 32767 is QLineEdit's own default limit and stands for no limit here: setMaxLength(0) stores
    // 32767, which reads back as 0.
    return length == 32767 ? 0 : length;
}
void Edit::setMaxLength(int length) { lineEdit()->setMaxLength(length > 0 ? length : 32767); }
bool Edit::readOnly() const { return lineEdit()->isReadOnly(); }
void Edit::setReadOnly(bool on) { lineEdit()->setReadOnly(on); }
void Edit::setColor(unsigned rgb) {
    color_ = rgb;
    QPalette p = lineEdit()->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(rgb));
    lineEdit()->setPalette(p);
}
void Edit::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == TextAlignment::right) horizontal = Qt::AlignRight;
    else if (alignment == TextAlignment::center) horizontal = Qt::AlignHCenter;
    lineEdit()->setAlignment(horizontal | Qt::AlignVCenter);
}

void Edit::selectAll() { lineEdit()->selectAll(); }
int Edit::selStart() const {
    // selectionStart() is -1 without a selection, so the caret position stands in.
    return lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
}
void Edit::setSelStart(int position) { lineEdit()->setCursorPosition(position); }
int Edit::selLength() const { return int(lineEdit()->selectedText().size()); }
// After setSelStart(2), a length of 3 in "abcdef" selects "cde", and selStart() still gives 2.
void Edit::setSelLength(int length) { lineEdit()->setSelection(selStart(), length); }
std::string Edit::selText() const { return lineEdit()->selectedText().toStdString(); }
bool Edit::modified() const { return lineEdit()->isModified(); }

bool Edit::setTextProperty(const std::string& property, const std::string& value) {
    if (!db::sameName(property, "Text")) return Control::setTextProperty(property, value);
    setText(value);
    return true;
}

bool Edit::textProperty(const std::string& property, std::string& value) const {
    if (!db::sameName(property, "Text")) return Control::textProperty(property, value);
    value = text();
    return true;
}

// Runs while onChange and the other members still exist, since the line edit's lambdas hold this
// object.
Edit::~Edit() { quiet(); }

}  // namespace forms
