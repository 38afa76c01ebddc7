/*
 * Shows a list of strings as radio buttons in a group box, with a Qt button group keeping them
 * exclusive. Each button's id in the group is its item's index, which is what lets itemIndex,
 * setItemIndex and layoutButtons work from plain numbers. Changing the items rebuilds the buttons
 * and leaves none chosen.
 */
#include "platform/forms/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace forms {

RadioGroup::RadioGroup(Component* owner, Control* parent, std::string name, const std::string& caption)
    : Control(owner, parent, new QGroupBox(), std::move(name)),
      group_(new QButtonGroup(widget())) {
    new QGridLayout(box());
    box()->resize(185, 105);
    setCaption(caption);
    QObject::connect(group_, &QButtonGroup::idToggled, box(), [this](int, bool checked) {
        // A change of choice toggles two buttons, one off and one on; only the one switched on
        // runs the event.
        if (checked) fire(onClick);
    });
    QObject::connect(group_, &QButtonGroup::idClicked, box(), [this](int) { userEdited(); });
}

QGroupBox* RadioGroup::box() const { return static_cast<QGroupBox*>(widget()); }
std::string RadioGroup::caption() const { return box()->title().toStdString(); }
void RadioGroup::setCaption(const std::string& caption) { box()->setTitle(QString::fromStdString(caption)); }

void RadioGroup::setItems(const std::vector<std::string>& items) {
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    items_ = items;
    for (std::size_t i = 0; i < items.size(); ++i)
        group_->addButton(new QRadioButton(QString::fromStdString(items[i]), box()), int(i));
    layoutButtons();
}

void RadioGroup::setColumns(int columns) {
    columns_ = columns < 1 ? 1 : columns;
    layoutButtons();
}

void RadioGroup::layoutButtons() {
    auto* grid = static_cast<QGridLayout*>(box()->layout());
    const int count = int(items_.size());
    // Rounds up and fills column by column: 5 items in 2 columns give (5 + 1) / 2 = 3 rows, so
    // items 0 to 2 stand in the first column and 3 and 4 in the second.
    const int rows = (count + columns_ - 1) / columns_;
    for (int i = 0; i < count; ++i) grid->addWidget(group_->button(i), rows ? i % rows : 0, rows ? i / rows : 0);
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group refuses to uncheck its chosen button, so exclusivity is lifted for a
        // moment.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

RadioGroup::~RadioGroup() { quiet(); }

}  // namespace forms
