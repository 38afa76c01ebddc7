/*
 * Answers what a column shows: what was set on it comes first, then what its field says, then a
 * plain default. The field is found by name in the view's open dataset and remembered until the
 * dataset or its fields version changes. Most setters store their value and tell the view through
 * columnsChanged, while sorting and moving have view calls of their own.
 */
#include "platform/grid/GridColumn.h"

#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/TableView.h"

#include <algorithm>

namespace grid {

GridColumn::GridColumn(TableView& view, std::string name, std::string fieldName)
    : forms::Component(&view, std::move(name)),
      view_(view),
      fieldName_(std::move(fieldName)) {}

GridColumn::~GridColumn() { view_.removeColumn(this); }

void GridColumn::changed() { view_.columnsChanged(); }

void GridColumn::setFieldName(std::string fieldName) {
    fieldName_ = std::move(fieldName);
    // Forgetting the dataset forces a new lookup; without it field() would still return the old
    // name's field, as dataset and version both match.
    foundIn_ = nullptr;
    changed();
}

db::Field* GridColumn::field() const {
    db::Dataset* dataset = view_.dataset();
    if (!dataset || !dataset->active()) return nullptr;
    // Every cell asks: the name is looked up once per list of fields.
    if (dataset != foundIn_ || dataset->fieldsVersion() != foundVersion_) {
        // A name that is not found is remembered too, as nullptr, so a missing field costs one
        // search per version and not one per cell.
        found_ = dataset->findField(fieldName_);
        foundIn_ = dataset;
        foundVersion_ = dataset->fieldsVersion();
    }
    return found_;
}

std::string GridColumn::caption() const {
    // An empty caption counts as set: it shows as empty and does not fall back to the field's
    // label.
    if (caption_) return *caption_;
    const db::Field* f = field();
    return f ? f->displayLabel() : fieldName_;
}

void GridColumn::setCaption(std::string caption) {
    caption_ = std::move(caption);
    changed();
}

void GridColumn::setWidth(int width) {
    width_ = std::max(width, 0);
    changed();
}

std::string GridColumn::displayFormat() const {
    if (displayFormat_) return *displayFormat_;
    const db::Field* f = field();
    return f ? f->displayFormat() : std::string();
}

void GridColumn::setDisplayFormat(std::string format) {
    displayFormat_ = std::move(format);
    changed();
}

void GridColumn::setAlignment(ColumnAlignment alignment) {
    alignment_ = alignment;
    changed();
}

// An alignment set on the column wins, then the check box, then the field's type; without a field
// the result is left.
ColumnAlignment GridColumn::effectiveAlignment() const {
    if (alignment_ != ColumnAlignment::automatic) return alignment_;
    if (checkBox_) return ColumnAlignment::center;
    const db::Field* f = field();
    return f && isNumericType(f->dataType()) ? ColumnAlignment::right : ColumnAlignment::left;
}

void GridColumn::setVisible(bool visible) {
    visible_ = visible;
    changed();
}

int GridColumn::index() const {
    const auto& all = view_.columns();
    return static_cast<int>(std::find(all.begin(), all.end(), this) - all.begin());
}

void GridColumn::setIndex(int index) { view_.moveColumn(this, index); }

void GridColumn::setEditable(bool on) {
    editable_ = on;
    changed();
}

void GridColumn::setCheckBox(std::string checked, std::string unchecked) {
    checkBox_ = CheckValues{std::move(checked), std::move(unchecked)};
    changed();
}

const std::string& GridColumn::checkedValue() const {
    static const std::string none;
    return checkBox_ ? checkBox_->checked : none;
}

const std::string& GridColumn::uncheckedValue() const {
    static const std::string none;
    return checkBox_ ? checkBox_->unchecked : none;
}

void GridColumn::setLookup(db::DataSource* list, std::string keyField, std::string listField) {
    lookup_ = Lookup{list, std::move(keyField), std::move(listField)};
    changed();
}

std::vector<std::pair<db::Value, std::string>> GridColumn::lookupItems() const {
    std::vector<std::pair<db::Value, std::string>> items;
    db::Dataset* list = lookup_ && lookup_->list ? lookup_->list->dataset() : nullptr;
    if (!list || !list->active()) return items;
    const db::Field* key = list->findField(lookup_->keyField);
    const db::Field* text = list->findField(lookup_->listField);
    // Both fields must exist, otherwise the pick list is empty rather than half filled.
    if (!key || !text) return items;
    for (int row = 0; row < list->recordCount(); ++row)
        items.emplace_back(list->valueAt(row, *key),
                           formatValue(list->valueAt(row, *text), text->dataType(), text->displayFormat()));
    return items;
}

std::string GridColumn::lookupText(const db::Value& key) const {
    // A null key shows nothing, even if a row of the list has a null key too.
    if (db::isNull(key)) return {};
    // Keys of the list and of the field may differ in kind (an integer and a
    // float of the same number): compared by their plain text.
    const std::string wanted = formatValue(key, db::DataType::Unknown, {}, {'.', ','});
    // The first matching row wins when keys repeat. The list is read again on each call, so
    // changed rows show without any refresh here, at the price of a full pass per lookup.
    for (const auto& [itemKey, text] : lookupItems())
        if (formatValue(itemKey, db::DataType::Unknown, {}, {'.', ','}) == wanted) return text;
    return {};
}

void GridColumn::setSortOrder(SortOrder order) {
    // Only one column carries the indicator. The others are cleared directly and not through
    // setSortOrder, so the view is told once, when all columns agree. Setting none clears this
    // column alone.
    if (order != SortOrder::none)
        for (GridColumn* other : view_.columns())
            if (other != this) other->sortOrder_ = SortOrder::none;
    sortOrder_ = order;
    view_.applySortIndicator();
}

bool GridColumn::setTextProperty(const std::string& property, const std::string& value) {
    if (!db::sameName(property, "Caption")) return false;
    setCaption(value);
    return true;
}

bool GridColumn::textProperty(const std::string& property, std::string& value) const {
    if (!db::sameName(property, "Caption")) return false;
    value = caption();
    return true;
}

}  // namespace grid
