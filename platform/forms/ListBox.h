#pragma once
// A list box: a column of text items, one of which may be selected, with a
// double-click event.
#include "platform/forms/Control.h"

#include <string>
#include <vector>

class QListWidget;

namespace forms {

class ListBox : public Control {
public:
    ListBox(Component* owner, Control* parent, std::string name = {});
    ~ListBox() override;
    std::string className() const override { return "TListBox"; }

    std::vector<std::string> items() const;
    void setItems(const std::vector<std::string>& items);
    int count() const;
    std::string item(int index) const;
    void addItem(const std::string& item);
    // Removes the item; out of range is ignored.
    void deleteItem(int index);
    void clear();
    // The index of the item `text` (exact), or -1.
    int indexOf(const std::string& text) const;
    // -1 when nothing is selected.
    int itemIndex() const;
    void setItemIndex(int index);

    // A double click on an item (also what tests run through doubleClick).
    void doubleClick();
    NotifyEvent onDblClick;

protected:
    bool focusable() const override { return true; }

private:
    QListWidget* list() const;
};

}  // namespace forms
