#pragma once
// A column of a table view, bound to one field of the view's dataset by name:
// caption, width, display format, alignment, visibility, position, whether it
// may be edited, and optionally a check box for a field holding a checked and
// an unchecked value ('1' / '0' and the like) or a pick list of another
// dataset's rows.
#include "platform/db/Value.h"
#include "platform/forms/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {
class DataSource;
class Dataset;
class Field;
}  // namespace db

namespace grid {

class TableView;
class GridBand;

enum class ColumnAlignment { automatic, left, right, center };
enum class SortOrder { none, ascending, descending };

class GridColumn : public forms::Component {
public:
    // Created through TableView::createColumn, which owns it.
    GridColumn(TableView& view, std::string name, std::string fieldName);
    ~GridColumn() override;

    std::string className() const override { return band_ ? "TcxGridDBBandedColumn" : "TcxGridDBColumn"; }
    TableView& view() const { return view_; }

    const std::string& fieldName() const { return fieldName_; }
    void setFieldName(std::string fieldName);
    // The bound field of the open dataset, or nullptr.
    db::Field* field() const;

    // The caption; the field's display label until set.
    std::string caption() const;
    void setCaption(std::string caption);
    int width() const { return width_; }
    void setWidth(int width);
    // Format for numbers and dates; the field's display format until set.
    std::string displayFormat() const;
    void setDisplayFormat(std::string format);
    // Automatic: numbers to the right, everything else to the left.
    ColumnAlignment alignment() const { return alignment_; }
    void setAlignment(ColumnAlignment alignment);
    // The alignment in effect (never automatic).
    ColumnAlignment effectiveAlignment() const;
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // Position among the view's columns (changing it moves the column).
    int index() const;
    void setIndex(int index);

    // The column accepts input when the view is not read-only, the column is
    // editable and its field may be written.
    bool editable() const { return editable_; }
    void setEditable(bool on);

    // Shows a check box: checked when the field's text equals `checked`;
    // toggling writes `checked` or `unchecked` and posts at once.
    void setCheckBox(std::string checked = "1", std::string unchecked = "0");
    bool isCheckBox() const { return checkBox_.has_value(); }
    const std::string& checkedValue() const;
    const std::string& uncheckedValue() const;

    // A pick list over the rows of `list`: the cell shows the `listField` of
    // the row whose `keyField` holds the field's value (nothing when no row
    // does); editing offers the list's texts and writes the chosen row's key.
    void setLookup(db::DataSource* list, std::string keyField, std::string listField);
    bool isLookup() const { return lookup_.has_value(); }
    // The list's rows as (key, text), in the list's order; none while it is closed.
    std::vector<std::pair<db::Value, std::string>> lookupItems() const;
    // The text shown for a key.
    std::string lookupText(const db::Value& key) const;

    // The sort indicator shown in the title.
    SortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(SortOrder order);

    // The band the column sits in (banded views only).
    GridBand* band() const { return band_; }

    bool setTextProperty(const std::string& property, const std::string& value) override;
    bool textProperty(const std::string& property, std::string& value) const override;

    // Checks typed text before it is written to the field: set `error` (and
    // optionally `errorText`) to refuse it; `text` may be rewritten.
    std::function<void(GridColumn& sender, std::string& text, std::string& errorText, bool& error)> onValidate;
    // The user changed the cell's value: runs after the value is written to
    // the field and before the row is posted.
    std::function<void(GridColumn& sender)> onEditValueChanged;

private:
    friend class TableView;
    friend class BandedTableView;
    struct CheckValues {
        std::string checked;
        std::string unchecked;
    };
    void changed();

    TableView& view_;
    std::string fieldName_;
    // The field found for the name, kept while the dataset's fields stay.
    mutable db::Dataset* foundIn_ = nullptr;
    mutable std::uint64_t foundVersion_ = 0;
    mutable db::Field* found_ = nullptr;
    std::optional<std::string> caption_;
    std::optional<std::string> displayFormat_;
    int width_ = 64;
    ColumnAlignment alignment_ = ColumnAlignment::automatic;
    bool visible_ = true;
    bool editable_ = true;
    struct Lookup {
        db::DataSource* list;
        std::string keyField;
        std::string listField;
    };
    std::optional<CheckValues> checkBox_;
    std::optional<Lookup> lookup_;
    SortOrder sortOrder_ = SortOrder::none;
    GridBand* band_ = nullptr;
};

}  // namespace grid
