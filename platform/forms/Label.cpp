/*
 * Shows a caption in a QLabel and keeps the original text beside it, because the widget may hold
 * HTML made from it. A caption with an '&' is converted and shown as rich text; others go in as
 * plain text. Colour and font setters change a copy of the widget's palette or font and put it
 * back.
 */
#include "platform/forms/Label.h"

#include <QLabel>

namespace forms {
namespace {

// A caption's "&x" marks x as the label's accelerator and "&&" stands for
// one "&": the accelerator is drawn underlined, the marks are not drawn.
QString displayedText(const QString& caption) {
    QString html;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption[i];
        bool underline = false;
        // "A && &B" becomes "A & B" with the B underlined. An '&' at the very end has nothing to
        // mark and is drawn itself.
        if (c == u'&' && i + 1 < caption.size()) {
            c = caption[++i];
            underline = c != u'&';
        }
        // HTML would collapse runs of spaces and ignore line breaks, so both are replaced;
        // escaping keeps a '<' visible as text.
        const QString text = c == u' '    ? QStringLiteral("&nbsp;")
                             : c == u'\n' ? QStringLiteral("<br>")
                                          : QString(c).toHtmlEscaped();
        html += underline ? "<u>" + text + "</u>" : text;
    }
    return html;
}

}  // namespace

Label::Label(Component* owner, Control* parent, std::string name, const std::string& caption)
    : Control(owner, parent, new QLabel(), std::move(name)) {
    setCaption(caption);
}

QLabel* Label::label() const { return static_cast<QLabel*>(widget()); }
std::string Label::caption() const { return caption_; }
void Label::setCaption(const std::string& caption) {
    caption_ = caption;
    const QString text = QString::fromStdString(caption);
    const bool marked = text.contains(u'&');
    // The format is set explicitly, so a plain caption such as "<b>" is shown as typed.
    label()->setTextFormat(marked ? Qt::RichText : Qt::PlainText);
    label()->setText(marked ? displayedText(text) : text);
    label()->adjustSize();
}

void Label::setFontColor(unsigned rgb) {
    QPalette p = label()->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
    label()->setPalette(p);
}

// rgb() has the alpha in its top byte; the mask turns opaque red 0xFFFF0000 into 0xFF0000.
unsigned Label::fontColor() const { return label()->palette().color(QPalette::WindowText).rgb() & 0xFFFFFFu; }

void Label::setFontSize(int points) {
    QFont f = label()->font();
    f.setPointSize(points);
    label()->setFont(f);
}

void Label::setBold(bool bold) {
    QFont f = label()->font();
    f.setBold(bold);
    label()->setFont(f);
}

}  // namespace forms
