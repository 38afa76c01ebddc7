#pragma once
// A date edit with a drop-down calendar, shown as dd/mm/yyyy. The day 0
// (30/12/1899) is the empty date and shows blank.
#include "platform/db/Value.h"
#include "platform/forms/Control.h"

#include <QDate>

class QDateEdit;

namespace forms {

// Day numbers (from 1899-12-30, the time of day dropped) and calendar dates.
QDate toQDate(db::DateTime date);
db::DateTime fromQDate(const QDate& date);

class DateEdit : public Control {
public:
    DateEdit(Component* owner, Control* parent, std::string name = {});
    ~DateEdit() override;
    std::string className() const override { return "TDateEdit"; }

    db::DateTime date() const;
    void setDate(db::DateTime date);
    bool empty() const;
    void clear() { setDate({}); }
    bool readOnly() const;
    void setReadOnly(bool on);
    // Off: the change event waits until the typed date is complete (the
    // user leaves the edit or presses Enter) instead of following each key.
    bool keyboardTracking() const;
    void setKeyboardTracking(bool on);

    // What picking a day in the drop-down calendar does: the date becomes
    // that day as typed by the user, then the close-up event runs.
    void pickFromCalendar(db::DateTime date);
    NotifyEvent onChange;
    NotifyEvent onCloseUp;  // a day was picked in the drop-down calendar

protected:
    bool focusable() const override { return true; }
    QDateEdit* editor() const;
    virtual void userEdited() {}

private:
    bool settingDate_ = false;
};

}  // namespace forms
