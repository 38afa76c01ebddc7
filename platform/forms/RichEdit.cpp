/*
 * Logs each line as text blocks of a Qt document, with colour and weight stored in the character
 * format, and reads them back by block number. A text with line breaks becomes several blocks and
 * so counts as several lines.
 */
#include "platform/forms/RichEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <stdexcept>

namespace forms {
namespace {

// Reads the format of the first piece of text; an empty line has none, so its block format answers
// instead.
QTextCharFormat formatOf(const QTextBlock& block) {
    return block.begin() != block.end() ? block.begin().fragment().charFormat() : block.charFormat();
}

}  // namespace

RichEdit::RichEdit(Component* owner, Control* parent, std::string name)
    : Control(owner, parent, new QTextEdit(), std::move(name)) {
    editor()->setAcceptRichText(false);
    editor()->resize(185, 89);
}

QTextEdit* RichEdit::editor() const { return static_cast<QTextEdit*>(widget()); }

void RichEdit::addLine(const std::string& text, unsigned rgb, bool bold) {
    QTextCursor cursor(editor()->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(QColor::fromRgb(rgb));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    // An empty document already has one block, which the first line uses; a new block here would
    // leave a blank line on top.
    if (!editor()->document()->isEmpty()) cursor.insertBlock();
    cursor.setBlockCharFormat(format);
    cursor.insertText(QString::fromStdString(text), format);
    // Moves the visible cursor to the end, so the box scrolls to the new line.
    editor()->setTextCursor(cursor);
}

void RichEdit::clear() { editor()->clear(); }

int RichEdit::lineCount() const { return editor()->document()->isEmpty() ? 0 : editor()->document()->blockCount(); }

std::string RichEdit::line(int index) const {
    if (index < 0 || index >= lineCount()) throw std::out_of_range("Line index out of bounds");
    return editor()->document()->findBlockByNumber(index).text().toStdString();
}

unsigned RichEdit::lineColor(int index) const {
    // Called only for its range check, which throws on a bad index.
    line(index);
    const auto block = editor()->document()->findBlockByNumber(index);
    // Drops the alpha byte that rgb() sets, so opaque red 0xFFFF0000 comes back as 0xFF0000.
    return formatOf(block).foreground().color().rgb() & 0xFFFFFFu;
}

bool RichEdit::lineBold(int index) const {
    line(index);
    return formatOf(editor()->document()->findBlockByNumber(index)).fontWeight() >= QFont::Bold;
}

std::string RichEdit::text() const { return editor()->toPlainText().toStdString(); }
void RichEdit::setReadOnly(bool on) { editor()->setReadOnly(on); }

}  // namespace forms
