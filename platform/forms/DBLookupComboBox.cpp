#include "platform/forms/DBLookupComboBox.h"

#include "platform/db/Convert.h"

#include <algorithm>

namespace forms {

DBLookupComboBox::DBLookupComboBox(Component* owner, Control* parent, std::string name)
    : DataAware(owner, parent, std::move(name)) {
    setStyle(ComboStyle::dropDownList);
}

DBLookupComboBox::~DBLookupComboBox() {
    quiet();
    list_.detach();
}

void DBLookupComboBox::setListSource(db::DataSource* source) {
    list_.setDataSource(source);
    rebuild();
}

void DBLookupComboBox::setKeyField(const std::string& name) {
    keyField_ = name;
    rebuild();
}

void DBLookupComboBox::setListField(const std::string& name) {
    listField_ = name;
    rebuild();
}

void DBLookupComboBox::rebuild() {
    const db::Value chosen = keyValue();
    keys_.clear();
    clear();
    db::Dataset* ds = list_.active() ? list_.dataset() : nullptr;
    db::Field* key = ds && !keyField_.empty() ? ds->findField(keyField_) : nullptr;
    db::Field* shown = ds ? ds->findField(listField_.empty() ? keyField_ : listField_) : nullptr;
    if (key && shown) {
        for (int row = 0; row < ds->recordCount(); ++row) {
            keys_.push_back(ds->valueAt(row, *key));
            addItem(db::toText(ds->valueAt(row, *shown)));
        }
    }
    if (field()) load(field());
    else setKeyValue(chosen);
}

db::Value DBLookupComboBox::keyValue() const {
    const int index = itemIndex();
    return index >= 0 && index < int(keys_.size()) ? keys_[std::size_t(index)] : db::Value{};
}

void DBLookupComboBox::setKeyValue(const db::Value& key) {
    const auto it = std::find_if(keys_.begin(), keys_.end(), [&](const db::Value& k) {
        return !db::isNull(key) && db::toText(k) == db::toText(key);
    });
    setItemIndex(it == keys_.end() ? -1 : int(it - keys_.begin()));
}

void DBLookupComboBox::load(db::Field* field) { setKeyValue(field ? field->value() : db::Value{}); }
void DBLookupComboBox::store(db::Field& field) { field.setValue(keyValue()); }

}  // namespace forms
