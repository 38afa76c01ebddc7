#pragma once
// A combo box: a list of items, the chosen index, and either free text with a
// drop-down (dropDown) or a pick from the list only (dropDownList).
#include "platform/forms/Control.h"

#include <vector>

class QComboBox;

namespace forms {

enum class ComboStyle { dropDown, dropDownList };

class ComboBox : public Control {
public:
    ComboBox(Component* owner, Control* parent, std::string name = {}, ComboStyle style = ComboStyle::dropDown);
    ~ComboBox() override;
    std::string className() const override { return "TComboBox"; }

    ComboStyle style() const { return style_; }
    void setStyle(ComboStyle style);
    std::vector<std::string> items() const;
    void setItems(const std::vector<std::string>& items);
    void addItem(const std::string& item);
    void clear();
    // -1 when nothing is chosen.
    int itemIndex() const;
    void setItemIndex(int index);
    std::string text() const;
    void setText(const std::string& text);

    NotifyEvent onChange;
    NotifyEvent onCloseUp;

protected:
    bool focusable() const override { return true; }
    QComboBox* combo() const;
    // The user picked an item or typed.
    virtual void userEdited() {}

private:
    ComboStyle style_;
};

}  // namespace forms
