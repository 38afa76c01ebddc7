/*
 * Finds layout faults in a window and reports them as test failures. The window is first drawn
 * into an image, which makes Qt settle its layout; then one pass walks the tree of controls for
 * those that leave the window or overlap a sibling, and another goes through the Qt widgets for
 * captions wider than their room. Both passes append readable messages to one list and rely on
 * neededWidth to measure text. All positions are compared in window coordinates, so the drawing
 * must come before any measuring.
 */
#include "platform/forms/testing/LayoutCheck.h"

#include "platform/forms/BevelLine.h"
#include "platform/forms/Control.h"
#include "platform/forms/Image.h"
#include "platform/forms/Render.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <cstdlib>

namespace forms::testing {
namespace {

// Room a push or tool button needs around its text.
constexpr int buttonMargin = 2;
// Room a header section needs around its title.
constexpr int headerMargin = 4;

// Gives the caption as it appears on screen: "Save && &Close" becomes "Save & Close". Doubled
// ampersands are parked as a control character first, or removing the shortcut marks would delete
// them too.
QString plainCaption(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Picks the most telling name for a message: the control's own, else the Qt object name, else the
// Qt class name.
QString describe(const QWidget* widget) {
    const Control* control = Control::of(const_cast<QWidget*>(widget));
    QString name = control ? QString::fromStdString(control->name()) : QString();
    if (name.isEmpty()) name = widget->objectName();
    if (name.isEmpty()) name = QString::fromLatin1(widget->metaObject()->className());
    return name;
}

std::string rectText(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

// Captions may hold line breaks, and their width is that of the longest line, not of the whole
// string.
int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The width a widget's caption needs, or 0 when it shows no caption of its own.
int neededWidth(const QWidget* widget, QString& text) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // A wrapping label can break its text to fit, so no fixed width is asked of it.
        if (label->wordWrap() || label->text().isEmpty()) return 0;
        // Markup must not be measured as text: the label's HTML is turned into plain text first.
        // Automatic format needs the same guess that Qt makes when it shows the label.
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            QTextDocument document;
            document.setHtml(label->text());
            text = document.toPlainText();
            // Margin and frame take room on both sides, the indent on one. A negative indent means
            // that Qt chooses it, and counts as 0 here.
            return widestLine(label->fontMetrics(), text) + 2 * label->margin() + std::max(label->indent(), 0) +
                   2 * label->frameWidth();
        }
        text = label->text();
        return widestLine(label->fontMetrics(), text) + 2 * label->margin() + std::max(label->indent(), 0) +
               2 * label->frameWidth();
    }
    // Has to come before the general button case, as check boxes and radio buttons are abstract
    // buttons too but need room for their indicator and the gap after it. Both sizes come from the
    // style in use.
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
        const auto* button = static_cast<const QAbstractButton*>(widget);
        if (button->text().isEmpty()) return 0;
        text = plainCaption(button->text());
        const bool radio = qobject_cast<const QRadioButton*>(widget);
        const QStyle* style = button->style();
        const int indicator =
            style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, button);
        const int spacing = style->pixelMetric(
            radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        return indicator + spacing + widestLine(button->fontMetrics(), text);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty()) return 0;
        text = plainCaption(button->text());
        const int textWidth = widestLine(button->fontMetrics(), text);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width();
        const auto* tool = qobject_cast<const QToolButton*>(button);
        // With the text below the icon the two share the width, so the wider one decides.
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            return std::max(textWidth, icon) + 2 * buttonMargin;
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextOnly) return textWidth + 2 * buttonMargin;
        // Icon and text side by side: a 40 px text with a 16 px icon needs 40 + 16 + 4 + 2 * 2 =
        // 64 px.
        return textWidth + (icon ? icon + 4 : 0) + 2 * buttonMargin;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        if (box->title().isEmpty()) return 0;
        text = plainCaption(box->title());
        QStyleOptionGroupBox option;
        option.initFrom(box);
        return box->fontMetrics().horizontalAdvance(text) +
               2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) + 12;
    }
    return 0;
}

void checkHeader(const QHeaderView* header, std::vector<std::string>& faults) {
    if (header->orientation() != Qt::Horizontal || !header->model()) return;
    if (header->textElideMode() != Qt::ElideNone) return;  // a cut title shows its mark
    const QFontMetrics metrics(header->font());
    for (int section = 0; section < header->count(); ++section) {
        // A hidden or zero-width column shows no title that could be cut.
        if (header->isSectionHidden(section) || header->sectionSize(section) == 0) continue;
        const QString title = header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        if (title.isEmpty()) continue;
        const int needed = widestLine(metrics, title) + headerMargin;
        if (needed > header->sectionSize(section))
            faults.push_back(describe(header->parentWidget()).toStdString() + ": column title \"" +
                             title.toStdString() + "\" is cut (needs " + std::to_string(needed) + " px, has " +
                             std::to_string(header->sectionSize(section)) + ")");
    }
}

void checkTexts(const QWidget* window, std::vector<std::string>& faults) {
    const auto widgets = window->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        // Visibility is asked relative to the window, so the check works on a window that has not
        // been shown. Child widgets that are windows themselves have a layout of their own and are
        // left out.
        if (!widget->isVisibleTo(window) || widget->isWindow()) continue;
        if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
            checkHeader(header, faults);
            // A header paints its titles itself, one per section, so it is checked by section and
            // not as one caption.
            continue;
        }
        QString text;
        const int needed = neededWidth(widget, text);
        // One pixel of excess is let pass: a 50 px wide widget is reported from a need of 52 px
        // on.
        if (needed > widget->width() + 1)
            faults.push_back(describe(widget).toStdString() + ": text \"" + text.toStdString() + "\" is cut (needs " +
                             std::to_string(needed) + " px, has " + std::to_string(widget->width()) + ")");
    }
}

QRect inWindow(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// A label takes the room of its text only: its box may run under its neighbours.
QRect textExtent(const QWidget* widget, QRect rect) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    // A wrapping label or one with a picture is taken to use its whole box.
    if (!label || label->wordWrap() || !label->pixmap().isNull()) return rect;
    QString text;
    // An empty label needs 0 px; raising that to 1 keeps the rectangle from becoming empty.
    const int needed = std::max(neededWidth(label, text), 1);
    if (needed >= rect.width()) return rect;
    // Moves the left edge to where the text starts. For a box at x 10, 100 px wide, with 40 px of
    // text, right alignment gives 109 + 1 - 40 = 70 and centring gives 10 + 30 = 40. The width is
    // set afterwards, because setLeft keeps the right edge in place.
    if (label->alignment() & Qt::AlignRight) rect.setLeft(rect.right() + 1 - needed);
    else if (label->alignment() & Qt::AlignHCenter) rect.setLeft(rect.left() + (rect.width() - needed) / 2);
    rect.setWidth(needed);
    return rect;
}

bool shown(const Control* control, const QWidget* window) {
    const QWidget* widget = control->widget();
    return widget && widget->isVisibleTo(window) && widget->width() > 0 && widget->height() > 0;
}

// A bevel is drawn around the controls it frames and a picture may lie behind
// controls: those lying wholly inside them are held by them.
bool holds(const Control* outer, const QRect& outerRect, const QRect& innerRect) {
    // Only a bevel or a picture may hold others, and only when the inner rectangle lies wholly
    // inside; a partial overlap is still a fault.
    return (dynamic_cast<const BevelLine*>(outer) || dynamic_cast<const Image*>(outer)) &&
           outerRect.contains(innerRect);
}

// Compares each shown child with the siblings placed before it, so a pair is reported once, then
// goes down into the child. Controls with different parents are not compared with each other. A
// hidden child is skipped together with all it contains.
void checkPlacement(const Control& parent, const QWidget* window, std::vector<std::string>& faults) {
    std::vector<std::pair<const Control*, QRect>> placed;
    for (const Control* child : parent.controls()) {
        if (!shown(child, window)) continue;
        const QRect rect = textExtent(child->widget(), inWindow(child->widget(), window));
        if (!window->rect().contains(rect))
            faults.push_back(describe(child->widget()).toStdString() + " " + rectText(rect) +
                             " lies outside its window " + rectText(window->rect()));
        for (const auto& [other, otherRect] : placed) {
            // Either of the two may be the frame, whichever was placed first, so holding is tried
            // both ways.
            if (!rect.intersects(otherRect) || holds(child, rect, otherRect) || holds(other, otherRect, rect)) continue;
            faults.push_back(describe(child->widget()).toStdString() + " " + rectText(rect) + " overlaps " +
                             describe(other->widget()).toStdString() + " " + rectText(otherRect));
        }
        placed.emplace_back(child, rect);
        checkPlacement(*child, window, faults);
    }
}

}  // namespace

namespace {

// Draws the window as it stands; drawing also lays out a window not yet shown.
QImage drawn(QWidget* widget) {
    widget->ensurePolished();
    QImage picture(widget->size(), QImage::Format_ARGB32);
    picture.fill(widget->palette().color(QPalette::Window));
    QPainter painter(&picture);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

}  // namespace

std::vector<std::string> layoutFaults(Control& window) {
    QWidget* widget = window.widget();
    // The picture is thrown away; the call is made for the layout that drawing forces, without
    // which sizes and positions could be stale.
    drawn(widget);
    std::vector<std::string> faults;
    checkPlacement(window, widget, faults);
    checkTexts(widget, faults);
    return faults;
}

void checkLayout(Control& window, const std::string& picture) {
    // ADD_FAILURE does not end the test, so one run lists all faults and the picture below is
    // still written.
    for (const std::string& fault : layoutFaults(window)) ADD_FAILURE() << window.name() << ": " << fault;
    // Pictures are written only when the environment names a folder. It must exist already, since
    // saving creates none and renderToPng throws when it fails.
    if (const char* dir = std::getenv("ORVEX_SCREENS")) renderToPng(window, std::string(dir) + "/" + picture);
}

}  // namespace forms::testing
