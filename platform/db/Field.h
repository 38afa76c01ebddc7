#pragma once
// One column of a dataset's current record.
#include "platform/db/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace db {

class Dataset;

enum class FieldKind { Data, Calculated, Lookup };

class Field {
public:
    Field(Dataset& dataset, std::string fieldName, DataType dataType, int size, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Dataset& dataset() const { return dataset_; }
    const std::string& fieldName() const { return fieldName_; }
    DataType dataType() const { return dataType_; }
    int size() const { return size_; }
    FieldKind fieldKind() const { return kind_; }
    bool calculated() const { return kind_ != FieldKind::Data; }
    bool isBlob() const { return dataType_ == DataType::Blob || dataType_ == DataType::Memo; }
    // Position among the dataset's fields.
    int index() const;

    // Display label; the field name until set.
    const std::string& displayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    void setDisplayLabel(const std::string& label) { displayLabel_ = label; }
    int displayWidth() const;
    void setDisplayWidth(int width) { displayWidth_ = width; }
    // Kept for controls and grids; the layer applies no format itself. A new
    // format on an open dataset tells the field's controls, which show it.
    const std::string& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const std::string& format);
    const std::string& editMask() const { return editMask_; }
    void setEditMask(const std::string& mask) { editMask_ = mask; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool required() const { return required_; }
    void setRequired(bool v) { required_ = v; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool v) { readOnly_ = v; }

    // The current record's value (the edit buffer while editing).
    Value value() const;
    // Writes the value: the dataset must be in Edit or Insert (or computing
    // calculated fields). Runs onValidate, stores, then onChange.
    void setValue(const Value& value);
    // The value before this edit (as read from the database for a row changed
    // in the update cache); null for an inserted record.
    Value oldValue() const;
    // The value being written (same as value() while editing).
    Value newValue() const { return value(); }
    bool isNull() const { return db::isNull(value()); }
    void clear() { setValue(Value{}); }

    // Conversions: null reads as "" / 0 / false; setting "" on a field that is
    // not a string sets null; a failed conversion raises DatasetError naming
    // the field, e.g. "'abc' is not a valid integer value for field 'X'".
    std::string asString() const;
    std::int64_t asInteger() const;
    double asFloat() const;
    DateTime asDateTime() const;
    bool asBoolean() const;
    Value asVariant() const { return value(); }
    void setAsString(const std::string& v);
    void setAsInteger(std::int64_t v);
    void setAsFloat(double v);
    void setAsDateTime(DateTime v);
    void setAsBoolean(bool v);
    void setAsVariant(const Value& v) { setValue(v); }

    // Text shown by controls: onGetText when set, else asString().
    std::string displayText() const;
    std::string text() const;  // the text for editing
    // Stores typed text: onSetText when set, else setAsString().
    void setText(const std::string& text);

    // A BLOB or memo field written in the current edit.
    bool modified() const { return modified_; }

    // Lookup field: the value of `lookupResultField` in the row of
    // `lookupDataset` whose `lookupKeyFields` equal this dataset's `keyFields`
    // (field lists separated by ';').
    Dataset* lookupDataset = nullptr;
    std::string lookupKeyFields;
    std::string lookupResultField;
    std::string keyFields;

    std::function<void(Field&)> onValidate;  // throw to reject the new value
    std::function<void(Field&)> onChange;
    std::function<void(const Field&, std::string& text, bool displayText)> onGetText;
    std::function<void(Field&, const std::string& text)> onSetText;

private:
    friend class Dataset;
    std::string owner() const;
    Dataset& dataset_;
    std::string fieldName_;
    DataType dataType_;
    int size_;
    FieldKind kind_;
    std::string displayLabel_;
    int displayWidth_ = 0;
    std::string displayFormat_;
    std::string editMask_;
    bool visible_ = true;
    bool required_ = false;
    bool readOnly_ = false;
    bool modified_ = false;
    int slot_ = -1;  // position in the record buffer
    bool declared_ = false;  // added by code before open
};

}  // namespace db
