#pragma once
// Data-aware edits, memos, check boxes and date edits: each shows one field
// of a data source's current record and writes what the user typed back into
// it when the user leaves the control (before the exit event runs, so the
// event sees the typed value in the field) or when the dataset posts.
#include "platform/forms/Application.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/FieldLink.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/RadioGroup.h"

namespace forms {

template <class Base>
class DataAware : public Base {
public:
    DataAware(Component* owner, Control* parent, std::string name)
        : Base(owner, parent, std::move(name)),
          link_([this](db::Field* f) { load(f); }, [this](db::Field& f) { store(f); }) {}
    ~DataAware() override {
        this->quiet();
        link_.detach();
    }

    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(db::DataSource* source) {
        link_.setDataSource(source);
        link_.reset();
    }
    const std::string& dataField() const { return link_.fieldName(); }
    void setDataField(const std::string& name) { link_.setFieldName(name); }
    db::Field* field() const { return link_.field(); }
    // Writes a pending change into the field now.
    void updateRecord() { link_.updateRecord(); }

protected:
    virtual void load(db::Field* field) = 0;
    virtual void store(db::Field& field) = 0;
    void userEdited() override { link_.modified(); }
    bool doExit() override {
        return guarded(this, [this] { link_.updateRecord(); }) && Base::doExit();
    }

private:
    FieldLink link_;
};

class DBEdit : public DataAware<Edit> {
public:
    DBEdit(Component* owner, Control* parent, std::string name = {});
    std::string className() const override { return "TDBEdit"; }

    // A read-only edit may show the field's display text (its display format).
    bool showDisplayText = false;

protected:
    void load(db::Field* field) override;
    void store(db::Field& field) override;
};

class DBMemo : public DataAware<Memo> {
public:
    DBMemo(Component* owner, Control* parent, std::string name = {});
    std::string className() const override { return "TDBMemo"; }

protected:
    void load(db::Field* field) override;
    void store(db::Field& field) override;
};

// Checked when the field's text is valueChecked ("1" unless set otherwise).
class DBCheckBox : public DataAware<CheckBox> {
public:
    DBCheckBox(Component* owner, Control* parent, std::string name = {});
    std::string className() const override { return "TDBCheckBox"; }
    std::string valueChecked = "1";
    std::string valueUnchecked = "0";

protected:
    void load(db::Field* field) override;
    void store(db::Field& field) override;
};

class DBDateEdit : public DataAware<DateEdit> {
public:
    DBDateEdit(Component* owner, Control* parent, std::string name = {});
    std::string className() const override { return "TDBDateEdit"; }

protected:
    void load(db::Field* field) override;
    void store(db::Field& field) override;
};

// A radio group standing for the field's values: item i is chosen when the
// field's text is values[i]; no item when it is none of them.
class DBRadioGroup : public DataAware<RadioGroup> {
public:
    DBRadioGroup(Component* owner, Control* parent, std::string name = {});
    std::string className() const override { return "TDBRadioGroup"; }

    std::vector<std::string> values;

protected:
    void load(db::Field* field) override;
    void store(db::Field& field) override;
};

// A label showing one field of a data source's current record (read only).
class DBText : public Label {
public:
    DBText(Component* owner, Control* parent, std::string name = {});
    ~DBText() override;
    std::string className() const override { return "TDBText"; }

    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(db::DataSource* source) {
        link_.setDataSource(source);
        link_.reset();
    }
    const std::string& dataField() const { return link_.fieldName(); }
    void setDataField(const std::string& name) {
        link_.setFieldName(name);
        link_.reset();
    }

private:
    FieldLink link_;
};

}  // namespace forms
