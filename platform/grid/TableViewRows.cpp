// The table view's rows: reading them from the dataset, following its
// current record, selection and bookmarks, and writing edited cells.
#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/TableView.h"
#include "platform/grid/internal/GridModel.h"
#include "platform/grid/internal/GridTable.h"
#include "platform/grid/internal/TableViewLink.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace grid {

namespace {

// Values compared with a check box's checked value: numbers with '.', no grouping.
std::string plainText(const db::Value& value) { return formatValue(value, db::DataType::Unknown, {}, {'.', ','}); }

// Typed numbers may use the decimal comma, with or without thousands dots.
std::string typedNumber(std::string text) {
    // Without a comma the text stays as it is, so "1.5" and "1.234" keep the dot as decimal point.
    // With one, dots count as thousands marks: "1.234,5" becomes "1234,5" and then "1234.5".
    if (text.find(',') == std::string::npos) return text;
    std::erase(text, '.');
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

std::optional<double> numberOf(const db::Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* f = std::get_if<double>(&value)) return *f;
    // Dates take part in summaries as their number of days.
    if (const auto* d = std::get_if<db::DateTime>(&value)) return d->days;
    if (const auto* s = std::get_if<std::string>(&value)) {
        const std::string text = typedNumber(*s);
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        // The whole text must be a number, so "12 kg" gives none. Empty text needs its own check,
        // because strtod stops at once on the terminator and would pass the end test.
        if (!text.empty() && end && *end == '\0') return number;
    }
    return std::nullopt;
}

}  // namespace

db::Value CellContext::value(const std::string& fieldName) const { return view.value(row, fieldName); }
std::string CellContext::text(const GridColumn& other) const { return view.displayText(row, other); }

// ---- reading rows

int TableView::rowCount() const {
    const db::Dataset* ds = dataset();
    if (!ds || !link_->active()) return 0;
    // The record being inserted has a row of its own but is not yet in the record count.
    return ds->recordCount() + (ds->state() == db::DatasetState::Insert ? 1 : 0);
}

int TableView::focusedRow() const {
    const db::Dataset* ds = dataset();
    // Record numbers start at 1 and rows at 0.
    return ds && link_->active() ? ds->recNo() - 1 : -1;
}

bool TableView::isBufferRow(int row) const {
    const db::Dataset* ds = dataset();
    // The record being edited or inserted has its newest values in the fields, so valueOf reads
    // them there and not from the stored records.
    return ds && ds->editing() && row == ds->recNo() - 1;
}

int TableView::datasetRow(int row) const {
    const db::Dataset* ds = dataset();
    // Rows below the one being inserted are one ahead of the stored records. When row 2 is being
    // inserted, row 3 shows stored record 2, while row 1 stays 1.
    return ds && ds->state() == db::DatasetState::Insert && row > ds->recNo() - 1 ? row - 1 : row;
}

db::Value TableView::valueOf(int row, const db::Field& field) const {
    if (isBufferRow(row)) return field.value();
    return field.dataset().valueAt(datasetRow(row), field);
}

db::Value TableView::value(int row, const std::string& fieldName) const {
    db::Dataset* ds = dataset();
    if (!ds || row < 0 || row >= rowCount()) return {};
    const db::Field* field = ds->findField(fieldName);
    return field ? valueOf(row, *field) : db::Value{};
}

std::string TableView::displayText(int row, const GridColumn& column) const {
    const db::Field* field = column.field();
    if (!field || row < 0 || row >= rowCount()) return {};
    if (column.isLookup()) return column.lookupText(valueOf(row, *field));
    return formatValue(valueOf(row, *field), field->dataType(), column.displayFormat());
}

std::string TableView::editText(int row, const GridColumn& column) const {
    const db::Field* field = column.field();
    if (!field || row < 0 || row >= rowCount()) return {};
    if (column.isLookup()) return column.lookupText(valueOf(row, *field));
    // Unlike displayText, this leaves out the column's display format, so the editor starts from
    // the plain value.
    return formatValue(valueOf(row, *field), field->dataType(), {});
}

bool TableView::checked(int row, const GridColumn& column) const {
    const db::Field* field = column.field();
    // Compared as text, so the checked value does not depend on the field's type.
    return field && row >= 0 && row < rowCount() && plainText(valueOf(row, *field)) == column.checkedValue();
}

// ---- following the dataset

void TableView::rowsChanged() {
    if (updateDepth_ > 0 || destroying_) return;
    // The master draws this view's rows under its own, so it hears of the change even when the row
    // count here stays the same.
    if (masterView_) masterView_->detailChanged();
    // A different number of rows needs a model reset. applyLayout also does the footer, the focus
    // and the detail level, so nothing below is missed.
    if (rowCount() != model_->rows()) return applyLayout();
    model_->refreshAll(table_->editingCell());
    footerChanged();
    followDataset();
    detailChanged();
}

void TableView::fieldChanged() {
    if (updateDepth_ > 0) return;
    model_->refreshAll(table_->editingCell());
    footerChanged();
}

void TableView::followDataset() {
    if (updateDepth_ > 0 || destroying_) return;
    const int row = focusedRow();
    QItemSelectionModel* selection = table_->selectionModel();
    // Setting the current cell below signals a row change, which arrives in userMovedTo; the flag
    // keeps that from being taken for a move by the user.
    following_ = true;
    if (row >= 0 && row < model_->rows() && model_->columnCount() > 0) {
        const int section =
            std::clamp(table_->currentIndex().isValid() ? table_->currentIndex().column() : currentSection_, 0,
                       model_->columnCount() - 1);
        const QModelIndex index = model_->index(row, section);
        // With multiple selection the cursor moves and the selection stays; otherwise the current
        // row replaces it.
        const auto command = multiSelect_ ? QItemSelectionModel::NoUpdate
                                          : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        // In single selection this runs even when the cell is already current, since its row may
        // have lost its selection.
        if (table_->currentIndex() != index || !multiSelect_) selection->setCurrentIndex(index, command);
        table_->scrollTo(index);
    } else if (!multiSelect_) {
        selection->clear();
    }
    following_ = false;
    const db::Bookmark bookmark = row >= 0 ? dataset()->bookmark() : db::Bookmark{};
    // The row number alone is not enough: after a deletion the next record can take the same
    // number, and the bookmark shows the difference.
    if (row != lastFocusedRow_ || !(bookmark == lastFocusedBookmark_)) {
        // Stored before the event, so a handler that moves the dataset and comes back here is
        // compared with the new position.
        lastFocusedRow_ = row;
        lastFocusedBookmark_ = bookmark;
        fire(onFocusedRecordChanged);
    }
}

void TableView::userMovedTo(int row) {
    db::Dataset* ds = dataset();
    // Moves made by followDataset itself stop here, as do moves to the row the dataset is already
    // on.
    if (following_ || updateDepth_ > 0 || !ds || !link_->active() || row == focusedRow()) return;
    forms::guarded(this, [&] {
        int target = row;
        if (ds->state() == db::DatasetState::Insert) {
            const int inserting = ds->recNo() - 1;
            // Takes in pending input first, otherwise modified could miss what was just typed.
            ds->updateRecord();
            if (ds->modified()) {
                ds->post();
            } else {
                ds->cancel();
                // Cancelling removes the inserted row and the rows below it move up. With the
                // insertion at row 2, a click on row 5 has to reach row 4.
                if (row > inserting) --target;
            }
        }
        ds->setRecNo(target + 1);
    });
    // Outside the guarded part on purpose: if posting or moving fails, the table's cursor returns
    // to the record the dataset is still on.
    followDataset();
}

int TableView::focusedColumn() const {
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? current.column() : currentSection_;
}

void TableView::setFocusedColumn(int column) {
    if (column < 0 || column >= model_->columnCount()) return;
    currentSection_ = column;
    const int row = focusedRow();
    // Moves the focus within the row and leaves the selection alone.
    if (row >= 0 && row < model_->rows())
        table_->selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
}

void TableView::setFocusedRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    userMovedTo(row);
}

void TableView::finishPendingEdit() {
    db::Dataset* ds = dataset();
    if (!ds || !ds->editing()) return;
    ds->updateRecord();
    // An edit without changes is dropped and not posted, so an untouched new record disappears.
    if (ds->modified()) ds->post();
    else ds->cancel();
}

void TableView::beginUpdate() { ++updateDepth_; }

void TableView::endUpdate() {
    // Calls nest: after two beginUpdate calls the second endUpdate applies the layout. One call
    // too many is ignored.
    if (updateDepth_ == 0 || --updateDepth_ > 0) return;
    applyLayout();
}

// ---- selection

const std::vector<int>& TableView::selectedRows() const {
    // The returned reference lasts until the selection changes or the model is reset, as both drop
    // this list.
    if (!selectedCache_) {
        std::vector<int> rows;
        for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.push_back(index.row());
        // Qt promises no order for the selected rows, while callers count on row order.
        std::sort(rows.begin(), rows.end());
        selectedCache_ = std::move(rows);
    }
    return *selectedCache_;
}

int TableView::selectedRowCount() const { return static_cast<int>(selectedRows().size()); }

bool TableView::rowSelected(int row) const { return table_->selectionModel()->isRowSelected(row, {}); }

void TableView::selectRow(int row, bool selected) {
    if (row < 0 || row >= model_->rows() || model_->columnCount() == 0) return;
    // In single selection the selected row is the current record's, so selecting means moving the
    // dataset.
    if (selected && !multiSelect_) return setFocusedRow(row);
    const auto command =
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    // The Rows flag widens the one cell given here to its whole row.
    table_->selectionModel()->select(model_->index(row, 0), command);
}

void TableView::selectAll() {
    if (multiSelect_) table_->selectAll();
}

void TableView::clearSelection() { table_->selectionModel()->clearSelection(); }

std::vector<db::Bookmark> TableView::bookmarksOfRows(const std::vector<int>& rows) {
    std::vector<db::Bookmark> bookmarks;
    db::Dataset* ds = dataset();
    if (!ds || !link_->active()) return bookmarks;
    finishPendingEdit();  // a record being inserted has no bookmark until posted
    // The numbers given are rows as shown, which datasetRow turns into stored positions.
    for (int row : rows) bookmarks.push_back(ds->bookmarkAt(datasetRow(row)));
    return bookmarks;
}

std::vector<db::Bookmark> TableView::selectedBookmarks() { return bookmarksOfRows(selectedRows()); }

db::Bookmark TableView::selectedBookmark(int index) {
    const std::vector<int>& rows = selectedRows();
    if (index < 0 || index >= static_cast<int>(rows.size()))
        throw std::out_of_range("Selected row index out of range: " + std::to_string(index));
    return bookmarksOfRows({rows[static_cast<std::size_t>(index)]}).front();
}

// ---- cells

CellStyle TableView::cellStyle(int row, const GridColumn& column) const {
    CellStyle style;
    if (onCellStyle) {
        const CellContext cell{*this, row, column, rowSelected(row), row == focusedRow()};
        // If the rule fails halfway, the settings it made before that still apply; without a rule
        // the style stays at its defaults.
        runWhilePainting([&] { onCellStyle(cell, style); });
    }
    return style;
}

bool TableView::cellEditable(const GridColumn& column) const {
    const db::Field* field = column.field();
    // The view, the column, the field and the dataset each have a say, and a single refusal makes
    // the cell fixed. Both writeCell and toggleCheck ask here before they change anything.
    return !readOnly_ && column.editable() && field && !field->readOnly() && !field->calculated() &&
           field->dataset().canModify();
}

bool TableView::writeCell(int row, GridColumn& column, const std::string& text) {
    return forms::guarded(this, [&] {
        db::Field* field = column.field();
        if (!field || !cellEditable(column)) return;
        // Fields write to the dataset's current record, so the dataset has to be on the row first.
        if (row != focusedRow()) userMovedTo(row);
        std::string typed = text;
        std::string errorText;
        bool error = false;
        // Validation comes before the dataset enters editing, so a refused value starts no edit.
        // The handler works on a copy of the text, and the steps below use that copy.
        if (column.onValidate) column.onValidate(column, typed, errorText, error);
        if (error) throw std::runtime_error(errorText.empty() ? "Invalid input value" : errorText);
        db::Value key;
        if (column.isLookup()) {
            // The chosen text stands for its row's key; empty clears the cell.
            const auto items = column.lookupItems();
            const auto chosen =
                std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.second == typed; });
            // Text that matches no item is refused unless it is empty. If two items share a text,
            // the first one's key is taken.
            if (chosen == items.end() && !typed.empty()) throw std::runtime_error("Invalid input value");
            if (chosen != items.end()) key = chosen->first;
        }
        // When the dataset cannot be put into editing, the cell keeps its value and no change
        // event runs.
        if (!link_->edit()) return;
        if (column.isLookup()) field->setValue(key);
        else field->setText(isNumericType(field->dataType()) ? typedNumber(typed) : typed);
        if (column.onEditValueChanged) column.onEditValueChanged(column);
        // Posting follows the change event, so other fields set by that handler go into the same
        // post. While committingEditor_ is set, the post is left out.
        if (immediatePost_ && !committingEditor_) field->dataset().post();
    });
}

bool TableView::toggleCheck(int row, GridColumn& column, bool on) {
    return forms::guarded(this, [&] {
        db::Field* field = column.field();
        if (!field || !cellEditable(column)) return;
        if (row != focusedRow()) userMovedTo(row);
        if (!link_->edit()) return;
        field->setAsString(on ? column.checkedValue() : column.uncheckedValue());
        if (column.onEditValueChanged) column.onEditValueChanged(column);
        // Posts at once whatever immediatePost_ says, unlike writeCell.
        field->dataset().post();
    });
}

// ---- footer values

void TableView::computeFooter() const {
    // The sizes are compared as well, so that an index valid for the items is valid for the
    // values.
    if (!footerDirty_ && footerValues_.size() == footerItems_.size()) return;
    footerValues_.clear();
    const int rows = rowCount();
    for (const FooterItem& item : footerItems_) {
        // The item's own field name comes first; its column's field is the fallback.
        const std::string& name = item.fieldName.empty() && item.column ? item.column->fieldName() : item.fieldName;
        const db::Field* field = name.empty() || !dataset() ? nullptr : dataset()->findField(name);
        // An entry left empty marks a row without a usable value, such as a null or a text that is
        // no number.
        std::vector<std::optional<double>> values(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            if (!field) {
                values[static_cast<std::size_t>(row)] = 0.0;  // a count of rows
                continue;
            }
            // Reads through valueOf, so a value already entered in the edited record counts before
            // it is posted.
            const db::Value v = valueOf(row, *field);
            // A count needs just the presence of a value, so any non-null one is entered as 0.0.
            // For "a", null and 5, a count gets two entries, while other kinds get the 5 alone.
            if (!db::isNull(v))
                values[static_cast<std::size_t>(row)] = item.kind == SummaryKind::count ? 0.0 : numberOf(v);
        }
        footerValues_.push_back(summarize(item.kind, values));
    }
    // Cleared last, so a computation broken off by an exception is done again next time.
    footerDirty_ = false;
}

}  // namespace grid
