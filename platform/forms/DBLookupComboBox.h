#pragma once
// A drop-down list of the rows of a list source, showing one column
// (listField) and standing for another (keyField). Bound to a data field it
// shows the row whose key is the field's value and writes the chosen key
// back; unbound, keyValue() is the chosen row's key.
#include "platform/forms/ComboBox.h"
#include "platform/forms/DataControls.h"

#include <memory>
#include <vector>

class QObject;

namespace forms {

class DBLookupComboBox : public DataAware<ComboBox> {
public:
    DBLookupComboBox(Component* owner, Control* parent, std::string name = {});
    ~DBLookupComboBox() override;
    std::string className() const override { return "TDBLookupComboBox"; }

    db::DataSource* listSource() const { return list_.dataSource(); }
    void setListSource(db::DataSource* source);
    const std::string& keyField() const { return keyField_; }
    void setKeyField(const std::string& name);
    const std::string& listField() const { return listField_; }
    void setListField(const std::string& name);

    // The chosen row's key (null when none is chosen).
    db::Value keyValue() const;
    // Chooses the row with that key (none when no row has it).
    void setKeyValue(const db::Value& key);

    // Read-only: the user can reach the box but neither open it nor change
    // the chosen row (code still can).
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);

protected:
    void load(db::Field* field) override;
    void store(db::Field& field) override;

private:
    class ListLink : public db::DataLink {
    public:
        explicit ListLink(DBLookupComboBox* box) : box_(box) {}
        void activeChanged() override {
            if (box_) box_->rebuild();
        }
        void dataSetChanged() override {
            if (box_) box_->rebuild();
        }
        void detach() {
            box_ = nullptr;
            setDataSource(nullptr);
        }

    private:
        DBLookupComboBox* box_;
    };
    void rebuild();

    ListLink list_{this};
    std::string keyField_;
    std::string listField_;
    std::vector<db::Value> keys_;
    bool readOnly_ = false;
    std::unique_ptr<QObject> inputBlocker_;
};

}  // namespace forms
