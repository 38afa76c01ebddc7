#include "platform/forms/FieldLink.h"

#include "platform/core/ValueRollback.h"

namespace forms {

FieldLink::FieldLink(std::function<void(db::Field*)> load, std::function<void(db::Field&)> store)
    : load_(std::move(load)),
      store_(std::move(store)) {}

void FieldLink::setFieldName(const std::string& name) {
    fieldName_ = name;
    reset();
}

db::Field* FieldLink::field() const {
    if (!active() || fieldName_.empty()) return nullptr;
    return dataset()->findField(fieldName_);
}

bool FieldLink::editing() const {
    const db::Dataset* ds = dataset();
    return ds && ds->editing();
}

void FieldLink::modified() {
    // A control bound to no field keeps what the user chose: there is
    // nothing to write it to and nothing to show in its place.
    if (!dataSource() || fieldName_.empty()) return;
    if (!field() || field()->readOnly() || (!editing() && !edit())) {
        reset();
        return;
    }
    modified_ = true;
}

void FieldLink::updateRecord() {
    db::Field* f = field();
    if (!modified_ || !f) return;
    {
        core::ValueRollback storing(storing_, true);
        store_(*f);
    }
    modified_ = false;
}

void FieldLink::reset() {
    modified_ = false;
    load_(field());
}

void FieldLink::detach() {
    load_ = [](db::Field*) {};
    store_ = [](db::Field&) {};
    setDataSource(nullptr);
}

void FieldLink::fieldChanged(db::Field& changed) {
    if (!storing_ && &changed == field()) reset();
}

}  // namespace forms
