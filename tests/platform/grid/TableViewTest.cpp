/*
 * Checks that a table view and its dataset stay in step, whichever of the two is moved or changed.
 * The tests drive one side, through dataset calls, model writes, cell editors or synthetic mouse
 * and key events, and read the result on the other. Dataset record numbers start at 1 while view
 * rows, columns and sections start at 0, so record 2 is row 1. Tests that replace the
 * application's exception handler put it back to null before they end, because the handler refers
 * to their locals.
 */
#include "tests/platform/grid/GridFixture.h"

#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include <stdexcept>

namespace {

using grid::SortOrder;

class TableViewTest : public GridFixture {
protected:
    // Sends a press and a release to the middle of a title, since a header reports a click once
    // both have arrived. The position is taken from the header's current layout, so the tests show
    // the form first. The release carries no held buttons, because Qt gives the state after the
    // event.
    void clickTitle(int section) {
        QHeaderView* header = view->tableWidget()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(header->viewport(), &event);
        }
    }
    // Moves the table's current row as a click or an arrow key would.
    void moveTableTo(int row) {
        QTableView* table = view->tableWidget();
        table->selectionModel()->setCurrentIndex(table->model()->index(row, 1),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    int tableRow() { return view->tableWidget()->currentIndex().row(); }
};

TEST_F(TableViewTest, FollowsTheDatasetBothWays) {
    int focusChanges = 0;
    view->onFocusedRecordChanged = [&](forms::Component*) { ++focusChanges; };
    EXPECT_EQ(view->rowCount(), 3);
    EXPECT_EQ(tableRow(), 0);
    items.last();
    EXPECT_EQ(view->focusedRow(), 2);
    EXPECT_EQ(tableRow(), 2);

    moveTableTo(1);
    EXPECT_EQ(items.recNo(), 2);
    EXPECT_EQ(currentName(), "Banana");
    // The handler was set after the query opened, so the two moves are counted: the one made by
    // the dataset and the one made by the table.
    EXPECT_EQ(focusChanges, 2);

    // A new record shows as a row of its own where it is inserted, and
    // leaving it posts it.
    items.insert();
    // The new record goes in before Banana, the current one. Row 1 is now the new record, Banana
    // moves to row 2 and Cherry to row 3.
    EXPECT_EQ(view->rowCount(), 4);
    EXPECT_EQ(tableRow(), 1);
    items.fieldByName("NAME").setAsString("Apricot");
    EXPECT_EQ(view->displayText(1, *view->columns()[1]), "Apricot");
    EXPECT_EQ(view->displayText(2, *view->columns()[1]), "Banana");
    moveTableTo(3);
    // Leaving the row posted it, so the dataset is back in browse state and the count below keeps
    // the fourth record.
    EXPECT_EQ(items.state(), db::DatasetState::Browse);
    EXPECT_EQ(currentName(), "Cherry");
    EXPECT_EQ(items.recordCount(), 4);

    items.close();
    EXPECT_EQ(view->rowCount(), 0);
    // A closed dataset has no focused row, which the view reports as -1.
    EXPECT_EQ(view->focusedRow(), -1);
}

TEST_F(TableViewTest, SelectedBookmarksLeadBackToTheRecords) {
    view->setMultiSelect(true);
    view->selectRow(0);
    view->selectRow(2);
    EXPECT_EQ(view->selectedRowCount(), 2);
    EXPECT_FALSE(view->rowSelected(1));

    // The bookmarks come in row order, so the first is Apple's and the second Cherry's.
    const auto bookmarks = view->selectedBookmarks();
    ASSERT_EQ(bookmarks.size(), 2u);
    EXPECT_EQ(items.recNo(), 1) << "reading the bookmarks leaves the current record";
    EXPECT_EQ(view->selectedBookmark(1), bookmarks[1]);
    items.gotoBookmark(bookmarks[1]);
    EXPECT_EQ(currentName(), "Cherry");
    items.gotoBookmark(bookmarks[0]);
    EXPECT_EQ(currentName(), "Apple");

    // Moving the dataset keeps the selection of a multi-select view.
    items.last();
    EXPECT_EQ(view->selectedRowCount(), 2);

    view->selectAll();
    EXPECT_EQ(view->selectedRowCount(), 3);
    view->clearSelection();
    EXPECT_EQ(view->selectedRowCount(), 0);
    // An index past the selection throws instead of returning an empty bookmark.
    EXPECT_THROW(view->selectedBookmark(0), std::out_of_range);
}

TEST_F(TableViewTest, SingleSelectViewSelectsTheFocusedRow) {
    // The fixture's pointer has to be set to the replacement, since the shared helpers and the
    // checks below go through it.
    delete view;
    view = new grid::DataGrid(form, form, "DBGrid1");  // the plain data grid works the same way
    view->createColumn("colName", "NAME");
    view->setDataSource(&source);
    EXPECT_EQ(view->className(), "TDBGrid");
    items.setRecNo(2);
    EXPECT_EQ(view->selectedRows(), std::vector<int>{1});
    // Without multi-select, selecting everything leaves the one focused row selected.
    view->selectAll();
    EXPECT_EQ(view->selectedRowCount(), 1);
    items.gotoBookmark(view->selectedBookmark(0));
    EXPECT_EQ(currentName(), "Banana");
}

TEST_F(TableViewTest, EditingACellWritesTheField) {
    QAbstractItemModel* model = view->tableWidget()->model();
    items.setRecNo(2);
    ASSERT_TRUE(model->flags(model->index(1, 2)) & Qt::ItemIsEditable);
    // The editor's text uses the decimal comma, and input is read by the same rules: in "1.234,5"
    // the dot groups thousands and the comma starts the decimals, giving 1234.5.
    EXPECT_EQ(model->data(model->index(1, 2), Qt::EditRole).toString(), "10,25");
    EXPECT_TRUE(model->setData(model->index(1, 2), "1.234,5", Qt::EditRole));
    // Immediate posting is off here, so the write leaves the record in edit state until something
    // posts it.
    EXPECT_EQ(items.state(), db::DatasetState::Edit);
    EXPECT_DOUBLE_EQ(items.fieldByName("PRICE").asFloat(), 1234.5);
    EXPECT_EQ(view->displayText(1, *view->columns()[2]), "1.234,50");

    // Editing another row moves there first, which posts the pending edit.
    EXPECT_TRUE(model->setData(model->index(0, 1), "Avocado", Qt::EditRole));
    EXPECT_EQ(items.recNo(), 1);
    EXPECT_EQ(currentName(), "Avocado");
    EXPECT_EQ(view->displayText(1, *view->columns()[2]), "1.234,50") << "the posted row keeps its new price";
}

TEST_F(TableViewTest, TextStillBeingTypedIsPostedWithTheRecord) {
    form->show();
    // With immediate posting, the text in an open editor has to reach the field when the record is
    // posted by code, without the user leaving the cell.
    view->setImmediatePost(true);
    QTableView* table = view->tableWidget();
    const QModelIndex cell = table->model()->index(0, 1);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    // Setting the text does not commit the editor. The field still holds Apple until the post
    // below collects what was typed.
    editor->setText("Apricot");
    items.edit();
    items.post();
    EXPECT_EQ(currentName(), "Apricot");
    // The query caches its updates, so the posted record waits in the cache and has not reached
    // the database.
    EXPECT_TRUE(items.updatesPending());
}

TEST_F(TableViewTest, ReadOnlyAndRefusedInputWriteNothing) {
    QAbstractItemModel* model = view->tableWidget()->model();
    std::vector<std::string> errors;
    forms::application().onException = [&](forms::Component*, const std::exception& e) { errors.push_back(e.what()); };

    // The flag decides whether the input is refused; the message is set either way and is used
    // when the flag is true.
    view->columns()[1]->onValidate = [](grid::GridColumn&, std::string& text, std::string& errorText, bool& error) {
        error = text.empty();
        errorText = "Nome obrigatório";
    };
    EXPECT_FALSE(model->setData(model->index(0, 1), "", Qt::EditRole));
    EXPECT_EQ(errors, std::vector<std::string>{"Nome obrigatório"});
    // The refusal comes before the dataset is put into edit state, so there is no half-started
    // edit to cancel.
    EXPECT_EQ(items.state(), db::DatasetState::Browse);

    view->setReadOnly(true);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    // Calling the model directly passes by the flags, which merely keep the table from opening an
    // editor. The model has to refuse the write itself.
    model->setData(model->index(0, 1), "Other", Qt::EditRole);
    EXPECT_EQ(currentName(), "Apple");

    view->setReadOnly(false);
    // A single column can be locked while the rest of the view stays editable.
    view->columns()[0]->setEditable(false);
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    forms::application().onException = nullptr;
}

TEST_F(TableViewTest, CheckBoxColumnPostsAtOnce) {
    grid::GridColumn& active = view->createColumn("colActive", "ACTIVE");
    // The first text stands for checked and the second for unchecked, both when reading the field
    // and when writing it.
    active.setCheckBox("1", "0");
    // The change is announced with the new value written and the row not yet posted.
    std::string announced;
    active.onEditValueChanged = [&](grid::GridColumn&) {
        announced = items.fieldByName("ACTIVE").asString() +
                    (items.state() == db::DatasetState::Edit ? " in edit" : " not in edit");
    };
    QAbstractItemModel* model = view->tableWidget()->model();
    // The fixture creates three columns, so the one added here is section 3.
    const int section = 3;
    EXPECT_EQ(model->data(model->index(0, section), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->data(model->index(1, section), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Apple is current, so ticking Banana's box first moves the dataset to row 1. It then writes
    // "1", announces the change and posts, although immediate posting was not switched on.
    EXPECT_TRUE(model->setData(model->index(1, section), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(items.state(), db::DatasetState::Browse);
    EXPECT_EQ(currentName(), "Banana");
    EXPECT_EQ(items.fieldByName("ACTIVE").asString(), "1");
    EXPECT_TRUE(items.updatesPending());
    EXPECT_EQ(announced, "1 in edit");
}

TEST_F(TableViewTest, LookupColumnShowsTheListTextAndWritesTheChosenKey) {
    form->show();
    view->setImmediatePost(true);
    db::Query states{"Q_State"};
    states.setDatabaseName("Data_Base");
    // The list has three rows, each with a key in CODIGO and a text in DESCRICAO. The item's
    // ACTIVE field holds the key and the view shows the text.
    states.sql().add(
        "SELECT '1' CODIGO, 'Ativo' DESCRICAO FROM DUAL UNION ALL SELECT '0', 'Inativo' FROM DUAL "
        "UNION ALL SELECT '9', 'Bloqueado' FROM DUAL");
    db::DataSource statesSource{&states};
    grid::GridColumn& active = view->createColumn("colActive", "ACTIVE");
    // The lookup ties the column to the list: a stored 1 is found in CODIGO and shown as Ativo.
    active.setLookup(&statesSource, "CODIGO", "DESCRICAO");
    EXPECT_EQ(view->displayText(0, active), "") << "nothing to show while the list is closed";
    states.open();
    EXPECT_EQ(view->displayText(0, active), "Ativo");
    EXPECT_EQ(view->displayText(1, active), "Inativo");

    // The editor offers the list's texts; a choice writes its key and posts.
    QTableView* table = view->tableWidget();
    const QModelIndex cell = table->model()->index(1, 3);
    table->setCurrentIndex(cell);
    table->edit(cell);
    // A lookup column opens a combo box where a plain text column opens a line edit.
    auto* box = qobject_cast<QComboBox*>(table->indexWidget(cell));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), "Bloqueado");
    EXPECT_EQ(box->currentText(), "Inativo");
    box->setCurrentIndex(2);
    // Changing the index from code does not make Qt send this signal, which stands for a choice by
    // the user. The test sends it by hand to trigger the write.
    emit box->activated(2);
    EXPECT_EQ(currentName(), "Banana");
    EXPECT_EQ(items.fieldByName("ACTIVE").asString(), "9");
    // The choice was posted because immediate posting is on; without it the record could stay in
    // edit state.
    EXPECT_EQ(items.state(), db::DatasetState::Browse);
    EXPECT_EQ(view->displayText(1, active), "Bloqueado");

    // A text of no row is refused and the key kept.
    std::string error;
    forms::application().onException = [&](forms::Component*, const std::exception& e) { error = e.what(); };
    // The list has no text "Outro", so no key can be found for it. The write is refused and Apple
    // keeps its key of 1.
    EXPECT_FALSE(table->model()->setData(table->model()->index(0, 3), "Outro", Qt::EditRole));
    EXPECT_EQ(error, "Invalid input value");
    EXPECT_EQ(view->value(0, "ACTIVE"), db::Value{std::string("1")});
    forms::application().onException = nullptr;
}

TEST_F(TableViewTest, TitleClickRunsTheHandlerAndTurnsTheIndicator) {
    form->show();
    std::vector<std::string> clicked;
    view->onTitleClick = [&](grid::TableView&, grid::GridColumn& column) { clicked.push_back(column.fieldName()); };
    clickTitle(1);
    EXPECT_EQ(clicked, std::vector<std::string>{"NAME"});
    // The first click on a title sorts ascending and the second turns it to descending. A click on
    // another title clears the former column, so the indicator stands on one column at a time.
    EXPECT_EQ(view->columns()[1]->sortOrder(), SortOrder::ascending);
    clickTitle(1);
    EXPECT_EQ(view->columns()[1]->sortOrder(), SortOrder::descending);
    EXPECT_EQ(view->tableWidget()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    clickTitle(2);
    EXPECT_EQ(view->columns()[1]->sortOrder(), SortOrder::none);
    EXPECT_EQ(view->columns()[2]->sortOrder(), SortOrder::ascending);
    EXPECT_EQ(view->tableWidget()->horizontalHeader()->sortIndicatorSection(), 2);

    // A handler that fails reaches the application's handler; nothing is sorted.
    std::string error;
    forms::application().onException = [&](forms::Component*, const std::exception& e) { error = e.what(); };
    view->onTitleClick = [](grid::TableView&, grid::GridColumn&) { throw std::runtime_error("ORA-00904"); };
    // The handler runs before the sort order changes. When it throws, column 0 stays unsorted and
    // column 2 keeps the order it had.
    clickTitle(0);
    EXPECT_EQ(error, "ORA-00904");
    EXPECT_EQ(view->columns()[0]->sortOrder(), SortOrder::none);
    EXPECT_EQ(view->columns()[2]->sortOrder(), SortOrder::ascending);
    forms::application().onException = nullptr;
}

TEST_F(TableViewTest, ClicksDoubleClickAndEnterReachTheWindow) {
    form->show();
    int clicks = 0, doubleClicks = 0;
    std::vector<forms::Key> keys;
    view->onClick = [&](forms::Component*) { ++clicks; };
    view->onDblClick = [&](forms::Component*) { ++doubleClicks; };
    std::string clickedCell;
    // The handler reads the current name as well, which shows that the dataset had already moved
    // to the clicked row when the event was raised.
    view->onCellClick = [&](grid::TableView&, grid::GridColumn& column, int row) {
        clickedCell = column.fieldName() + "@" + std::to_string(row) + ":" + currentName();
    };
    view->onKeyDown = [&](forms::Component*, forms::Key& key, forms::ShiftState) { keys.push_back(key); };
    QWidget* viewport = view->tableWidget()->viewport();
    const QPoint at = cellCentre(2, 1);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    // The press and the release together count as one click.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickedCell, "NAME@2:Cherry") << "the cell's column and row, the dataset already there";
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &twice);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(currentName(), "Cherry") << "the click moved the dataset first";

    // Enter has to arrive at the view's key handler once, so that a window can act on it.
    forms::testing::pressKey(*view, forms::keys::enter);
    EXPECT_EQ(keys, std::vector<forms::Key>{forms::keys::enter});
}

TEST_F(TableViewTest, EnterMovesToTheNextCellWhenAsked) {
    form->show();
    view->setEnterMovesToNextCell(true);
    QTableView* table = view->tableWidget();
    // Column 2 is the last of the three, so there is no next cell in this row. Enter wraps to
    // column 0 of row 1, and the dataset follows to Banana.
    table->setCurrentIndex(table->model()->index(0, 2));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(table, &enter);
    EXPECT_EQ(table->currentIndex().row(), 1);
    EXPECT_EQ(table->currentIndex().column(), 0);
    EXPECT_EQ(currentName(), "Banana");
}

TEST_F(TableViewTest, FocusedColumnStaysWhenTheRecordMoves) {
    form->show();
    view->setFocusedColumn(2);
    EXPECT_EQ(view->focusedColumn(), 2);
    // The view has three columns, so 99 names none of them and the focus stays on column 2.
    view->setFocusedColumn(99);  // ignored
    EXPECT_EQ(view->focusedColumn(), 2);
    // Moving the dataset changes the table's current row and must not reset its column to the
    // first one.
    items.next();
    EXPECT_EQ(view->tableWidget()->currentIndex().row(), 1);
    EXPECT_EQ(view->focusedColumn(), 2);
}

}  // namespace

namespace {

// Rows grouped by a column show the group's heading at its first row, and
// the headings follow the rows when they change.
TEST_F(TableViewTest, GroupedRowsShowEachGroupsHeadingAtItsFirstRow) {
    // The row goes straight into the table, so the query has to be closed and opened again to see
    // it. Ordered by ACTIVE and then ID, the rows are Banana with 0, then Apple, Cherry and Damson
    // with 1.
    exec("INSERT INTO ITEM VALUES (4, 'Damson', 0.125, NULL, '1')");
    items.close();
    items.sql().setText("SELECT * FROM ITEM ORDER BY ACTIVE, ID");
    items.open();
    grid::GridColumn& ativo = view->createColumn("colActive", "ACTIVE");
    ativo.setCaption("Ativo");
    // A hidden column can still group the rows; its caption and values appear in the headings
    // instead.
    ativo.setVisible(false);
    EXPECT_FALSE(view->tableWidget()->verticalHeader()->isVisible());
    view->setGroupColumn(&ativo);
    // The form is not shown in this test, so isVisible would be false whatever the view did.
    // Asking relative to the table tells whether the header itself was hidden.
    EXPECT_TRUE(view->tableWidget()->verticalHeader()->isVisibleTo(view->tableWidget()));
    QAbstractItemModel* model = view->tableWidget()->model();
    std::vector<std::string> headings;
    for (int r = 0; r < model->rowCount(); ++r)
        headings.push_back(model->headerData(r, Qt::Vertical).toString().toStdString());
    // A heading holds the caption, the group's value and its row count: one row with 0, then three
    // with 1. Rows after the first of a group have an empty heading.
    EXPECT_EQ(headings, (std::vector<std::string>{"Ativo: 0 (1)", "Ativo: 1 (3)", "", ""}));
    // A row moving to another group changes the headings.
    items.first();
    items.edit();
    items.fieldByName("ACTIVE").setAsString("1");
    // Banana now has 1 like the others. The rows become one group of four, headed at row 0.
    items.post();
    EXPECT_EQ(view->groupHeading(0), "Ativo: 1 (4)");
    view->setGroupColumn(nullptr);
    EXPECT_EQ(view->groupHeading(0), "");
    EXPECT_FALSE(view->tableWidget()->verticalHeader()->isVisibleTo(view->tableWidget()));
}

}  // namespace
