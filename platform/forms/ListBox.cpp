/*
 * Presents a QListWidget as a list of strings with at most one selected. The widget itself stores
 * the items, so there is no second copy to keep in step, and queries read straight from it. Double
 * clicks by the user and calls of doubleClick() fire the same event.
 */
#include "platform/forms/ListBox.h"

#include <QListWidget>

namespace forms {

ListBox::ListBox(Component* owner, Control* parent, std::string name)
    : Control(owner, parent, new QListWidget(), std::move(name)) {
    list()->resize(121, 97);
    list()->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(list(), &QListWidget::itemDoubleClicked, list(), [this] { fire(onDblClick); });
}

// Has to happen in this destructor: onDblClick is already destroyed when the base destructor runs.
ListBox::~ListBox() { quiet(); }

QListWidget* ListBox::list() const { return static_cast<QListWidget*>(widget()); }

std::vector<std::string> ListBox::items() const {
    std::vector<std::string> result;
    for (int i = 0; i < list()->count(); ++i) result.push_back(list()->item(i)->text().toStdString());
    return result;
}

void ListBox::setItems(const std::vector<std::string>& items) {
    clear();
    for (const auto& item : items) addItem(item);
}

int ListBox::count() const { return list()->count(); }

std::string ListBox::item(int index) const {
    // Qt gives null for an index out of range, which reads as an empty string, just like an item
    // with empty text.
    const QListWidgetItem* it = list()->item(index);
    return it ? it->text().toStdString() : std::string();
}

void ListBox::addItem(const std::string& item) { list()->addItem(QString::fromStdString(item)); }

void ListBox::deleteItem(int index) {
    if (index < 0 || index >= list()->count()) return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete list()->takeItem(index);
}

void ListBox::clear() { list()->clear(); }

int ListBox::indexOf(const std::string& text) const {
    // With duplicates the first match wins.
    for (int i = 0; i < list()->count(); ++i)
        if (list()->item(i)->text().toStdString() == text) return i;
    return -1;
}

int ListBox::itemIndex() const {
    const QListWidgetItem* current = list()->currentItem();
    // Qt keeps the current row apart from the selection, so a current row that isn't selected
    // counts as -1.
    return current && current->isSelected() ? list()->row(current) : -1;
}

void ListBox::setItemIndex(int index) {
    // An index out of range, such as -1, removes the selection.
    if (index < 0 || index >= list()->count()) {
        list()->setCurrentRow(-1);
        list()->clearSelection();
        return;
    }
    list()->setCurrentRow(index);
}

void ListBox::doubleClick() { fire(onDblClick); }

}  // namespace forms
