#pragma once
// The link between a data-aware control and one field of a data source's
// dataset: it shows the field's value in the control when the record moves
// or the field changes, puts the dataset in edit when the user types (when
// the source allows automatic editing) and writes the control's value into
// the field when the user leaves the control or the dataset posts.
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

#include <functional>
#include <string>

namespace forms {

class FieldLink : public db::DataLink {
public:
    // `load` shows the field (nullptr: none) in the control; `store` writes
    // the control's value into the field.
    FieldLink(std::function<void(db::Field*)> load, std::function<void(db::Field&)> store);

    const std::string& fieldName() const { return fieldName_; }
    void setFieldName(const std::string& name);
    // The linked field while the dataset is open, else nullptr.
    db::Field* field() const;
    bool editing() const;

    // The user changed the control's value: the dataset goes into edit, or
    // the control shows the field again when it cannot. A link without a
    // data source or field name leaves the control's value alone.
    void modified();
    // Writes a pending change into the field (failures propagate; the
    // change stays pending then).
    void updateRecord();
    // Shows the field's value again, dropping a pending change.
    void reset();
    // Leaves the data source without calling back into the control (its
    // destructor is running).
    void detach();

    void activeChanged() override { reset(); }
    void recordChanged() override { reset(); }
    // A new record, a cancel, a post or a refresh: the control shows the current record.
    void dataSetChanged() override { reset(); }
    void fieldChanged(db::Field& field) override;
    void updateData() override { updateRecord(); }

private:
    std::function<void(db::Field*)> load_;
    std::function<void(db::Field&)> store_;
    std::string fieldName_;
    bool modified_ = false;
    bool storing_ = false;
};

}  // namespace forms
