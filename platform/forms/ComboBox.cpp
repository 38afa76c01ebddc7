/*
 * Wraps a QComboBox whose style decides both how text is handled and which Qt signal counts as a
 * change. Items live only in the Qt widget, and the index and text are read back from it. Code
 * that fills or clears the list moves the current index too, so addItem and setText put index and
 * text right in a fixed order.
 */
#include "platform/forms/ComboBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace forms {

ComboBox::ComboBox(Component* owner, Control* parent, std::string name, ComboStyle style)
    : Control(owner, parent, new QComboBox(), std::move(name)),
      style_(style) {
    combo()->resize(145, 21);
    // Enter in the edit line must not add the typed text to the list.
    combo()->setInsertPolicy(QComboBox::NoInsert);
    setStyle(style);
    QObject::connect(combo(), &QComboBox::currentIndexChanged, combo(), [this] {
        // One pick in an editable box changes both index and text; testing the style lets just one
        // of the two signals run onChange.
        if (style_ == ComboStyle::dropDownList) fire(onChange);
    });
    QObject::connect(combo(), &QComboBox::currentTextChanged, combo(), [this] {
        if (style_ == ComboStyle::dropDown) fire(onChange);
    });
    // Qt sends activated for user picks only, even when the same item is picked again, so
    // setItemIndex does not come through here.
    QObject::connect(combo(), &QComboBox::activated, combo(), [this] {
        userEdited();
        fire(onCloseUp);
    });
}

QComboBox* ComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

void ComboBox::setStyle(ComboStyle style) {
    style_ = style;
    combo()->setEditable(style == ComboStyle::dropDown);
}

std::vector<std::string> ComboBox::items() const {
    std::vector<std::string> result;
    for (int i = 0; i < combo()->count(); ++i) result.push_back(combo()->itemText(i).toStdString());
    return result;
}

void ComboBox::setItems(const std::vector<std::string>& items) {
    clear();
    for (const auto& item : items) addItem(item);
}

void ComboBox::addItem(const std::string& item) {
    // Qt selects the first item added to an empty box, and setting index -1 blanks the edit line,
    // so the typed text is saved here and put back last.
    const QString keep = combo()->currentText();
    combo()->addItem(QString::fromStdString(item));
    if (style_ == ComboStyle::dropDown) {
        combo()->setCurrentIndex(-1);
        combo()->setEditText(keep);
    } else if (combo()->count() == 1) {
        combo()->setCurrentIndex(-1);
    }
}

void ComboBox::clear() { combo()->clear(); }
int ComboBox::itemIndex() const { return combo()->currentIndex(); }
void ComboBox::setItemIndex(int index) { combo()->setCurrentIndex(index); }
std::string ComboBox::text() const { return combo()->currentText().toStdString(); }

void ComboBox::setText(const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (style_ == ComboStyle::dropDown) {
        // Moving the index overwrites the edit line, so the text is set afterwards; text not in
        // the list gives index -1 but still shows.
        combo()->setCurrentIndex(combo()->findText(t));
        combo()->setEditText(t);
    } else {
        // Text that is not in the list clears the choice, as findText returns -1.
        combo()->setCurrentIndex(combo()->findText(t));
    }
}

// Control deletes the widget only after onChange and style_ are gone, and the connected lambdas
// use both.
ComboBox::~ComboBox() { quiet(); }

}  // namespace forms
