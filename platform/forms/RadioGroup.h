#pragma once
// A group box of radio buttons made from a list of items; one is chosen.
#include "platform/forms/Control.h"

#include <vector>

class QButtonGroup;
class QGroupBox;

namespace forms {

class RadioGroup : public Control {
public:
    RadioGroup(Component* owner, Control* parent, std::string name = {}, const std::string& caption = {});
    ~RadioGroup() override;
    std::string className() const override { return "TRadioGroup"; }
    bool hasCaption() const override { return true; }
    std::string caption() const override;
    void setCaption(const std::string& caption) override;

    std::vector<std::string> items() const { return items_; }
    void setItems(const std::vector<std::string>& items);
    void setColumns(int columns);
    // -1 when none is chosen. Choosing runs the click event.
    int itemIndex() const;
    void setItemIndex(int index);

protected:
    bool focusable() const override { return true; }
    // The user chose an item (the click event follows).
    virtual void userEdited() {}

private:
    QGroupBox* box() const;
    void layoutButtons();
    QButtonGroup* group_;
    std::vector<std::string> items_;
    int columns_ = 1;
};

}  // namespace forms
