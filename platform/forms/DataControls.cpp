/*
 * Moves values between the current record's fields and the controls that show them. Each load
 * turns the field, or null when there is none, into what the control shows, and each store turns
 * the control's content back into the field. The FieldLink in the DataAware base is given both as
 * callbacks, and leaving the control asks it to update the record. DBText has only the first half:
 * its store callback does nothing.
 */
#include "platform/forms/DataControls.h"

#include "platform/forms/DisplayFormat.h"

namespace forms {

DBEdit::DBEdit(Component* owner, Control* parent, std::string name) : DataAware(owner, parent, std::move(name)) {}
void DBEdit::load(db::Field* field) {
    // Formatted display text appears only while the edit is read-only, because store hands the
    // shown text back to the field.
    setText(!field                          ? std::string()
            : showDisplayText && readOnly() ? displayTextOf(*field)
                                            : withDecimalComma(*field, field->text()));
    setSelStart(0);  // a text longer than the edit shows its start
    if (field && field->size() > 0 && field->dataType() == db::DataType::String) setMaxLength(field->size());
}
void DBEdit::store(db::Field& field) { field.setText(text()); }

DBMemo::DBMemo(Component* owner, Control* parent, std::string name) : DataAware(owner, parent, std::move(name)) {}
void DBMemo::load(db::Field* field) { setText(field ? field->text() : std::string()); }
void DBMemo::store(db::Field& field) { field.setText(text()); }

DBCheckBox::DBCheckBox(Component* owner, Control* parent, std::string name)
    : DataAware(owner, parent, std::move(name)) {}
void DBCheckBox::load(db::Field* field) { setChecked(field && field->text() == valueChecked); }
void DBCheckBox::store(db::Field& field) { field.setText(checked() ? valueChecked : valueUnchecked); }

DBDateEdit::DBDateEdit(Component* owner, Control* parent, std::string name)
    : DataAware(owner, parent, std::move(name)) {}
void DBDateEdit::load(db::Field* field) { setDate(field && !field->isNull() ? field->asDateTime() : db::DateTime{}); }
void DBDateEdit::store(db::Field& field) {
    // A blank edit clears the field rather than storing day 0, which mirrors load showing a null
    // as blank.
    if (empty()) field.clear();
    else field.setAsDateTime(date());
}

DBRadioGroup::DBRadioGroup(Component* owner, Control* parent, std::string name)
    : DataAware(owner, parent, std::move(name)) {}
void DBRadioGroup::load(db::Field* field) {
    int index = -1;
    // The loop runs to the end, so of two equal entries in values the later index is chosen.
    if (field)
        for (std::size_t i = 0; i < values.size(); ++i)
            if (field->text() == values[i]) index = int(i);
    setItemIndex(index);
}
void DBRadioGroup::store(db::Field& field) {
    const int index = itemIndex();
    // With no item chosen the field keeps its value, so a text that matches no entry is not
    // overwritten.
    if (index >= 0 && index < int(values.size())) field.setText(values[std::size_t(index)]);
}

DBText::DBText(Component* owner, Control* parent, std::string name)
    : Label(owner, parent, std::move(name)),
      link_([this](db::Field* f) { setCaption(f ? displayTextOf(*f) : std::string()); }, [](db::Field&) {}) {}
DBText::~DBText() {
    quiet();
    link_.detach();
}

}  // namespace forms
