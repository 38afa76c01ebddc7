/*
 * Passes caption and check mark straight through to the Qt button given to Control, so no copy can
 * drift from what is shown.
 */
#include "platform/forms/CheckableButton.h"

#include <QAbstractButton>

namespace forms {

CheckableButton::CheckableButton(Component* owner, Control* parent, QAbstractButton* button, std::string name,
                                 const std::string& caption)
    : Control(owner, parent, button, std::move(name)) {
    setCaption(caption);
}

QAbstractButton* CheckableButton::checkable() const { return static_cast<QAbstractButton*>(widget()); }
std::string CheckableButton::caption() const { return checkable()->text().toStdString(); }
void CheckableButton::setCaption(const std::string& caption) {
    checkable()->setText(QString::fromStdString(caption));
    // The new text sets the size, so bounds given before a caption change do not last.
    checkable()->adjustSize();
}
bool CheckableButton::checked() const { return checkable()->isChecked(); }
// Qt signals toggled only when the state really changes.
void CheckableButton::setChecked(bool checked) { checkable()->setChecked(checked); }

}  // namespace forms
