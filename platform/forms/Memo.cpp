/*
 * Wraps a QPlainTextEdit and tells changes by the user from changes by the program. Both arrive at
 * the textChanged handler, which enforces the maximum length and fires onChange; settingText_,
 * raised by setText and addLine, keeps userEdited from being called for the program's own changes.
 */
#include "platform/forms/Memo.h"

#include <QPlainTextEdit>

namespace forms {

Memo::Memo(Component* owner, Control* parent, std::string name)
    : Control(owner, parent, new QPlainTextEdit(), std::move(name)) {
    QObject::connect(editor(), &QPlainTextEdit::textChanged, editor(), [this] {
        // A limit of 0 means none. With limit 5, "abcdefg" is cut to "abcde"; that setPlainText
        // enters this handler again, and the inner call does the notifying, so the outer one
        // returns.
        if (maxLength_ > 0 && editor()->toPlainText().size() > maxLength_) {
            QString cut = editor()->toPlainText().left(maxLength_);
            editor()->setPlainText(cut);
            // setPlainText puts the cursor at the start; typing should go on at the end.
            editor()->moveCursor(QTextCursor::End);
            return;
        }
        fire(onChange);
        if (!settingText_) userEdited();
    });
}

QPlainTextEdit* Memo::editor() const { return static_cast<QPlainTextEdit*>(widget()); }

std::string Memo::text() const { return editor()->toPlainText().toStdString(); }

void Memo::setText(const std::string& text) {
    const QString t = QString::fromStdString(text);
    // Setting the same text fires no onChange and keeps the cursor.
    if (t == editor()->toPlainText()) return;
    settingText_ = true;
    editor()->setPlainText(t);
    settingText_ = false;
}

std::vector<std::string> Memo::lines() const {
    std::vector<std::string> result;
    // Splitting an empty text would give one empty line instead of none.
    if (editor()->toPlainText().isEmpty()) return result;
    for (const QString& line : editor()->toPlainText().split('\n')) result.push_back(line.toStdString());
    return result;
}

void Memo::addLine(const std::string& line) {
    settingText_ = true;
    editor()->appendPlainText(QString::fromStdString(line));
    settingText_ = false;
}

void Memo::clear() { setText({}); }
bool Memo::readOnly() const { return editor()->isReadOnly(); }
void Memo::setReadOnly(bool on) { editor()->setReadOnly(on); }

bool Memo::border() const { return editor()->frameShape() != QFrame::NoFrame; }

void Memo::setBorder(bool on) { editor()->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }

Memo::~Memo() { quiet(); }

}  // namespace forms
