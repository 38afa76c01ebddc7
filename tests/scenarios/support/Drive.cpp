#include "tests/scenarios/support/Drive.h"

#include "platform/forms/Form.h"
#include "platform/forms/ScriptError.h"
#include "platform/grid/TableView.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace scenarios {
namespace {

[[noreturn]] void fail(const std::string& what) {
    ADD_FAILURE() << what;
    throw forms::ScriptError(what);
}

std::string where(forms::Form& form, const std::string& name) { return "'" + name + "' on '" + form.name() + "'"; }

// The window takes the keyboard as the user's click on it would give it.
void activate(QWidget& widget) {
    QWidget* window = widget.window();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QApplication::processEvents();
    }
}

QComboBox& comboOf(forms::Form& form, const std::string& name) {
    QWidget& w = widgetOf(form, name);
    if (auto* combo = qobject_cast<QComboBox*>(&w)) return *combo;
    if (auto* combo = w.findChild<QComboBox*>()) return *combo;
    fail(where(form, name) + " is no combo box");
}

grid::TableView& gridOf(forms::Form& form, const std::string& name) {
    auto* view = dynamic_cast<grid::TableView*>(&controlOf(form, name));
    if (!view) fail(where(form, name) + " is no grid");
    return *view;
}

QTableView& tableOf(forms::Form& form, const std::string& name) {
    grid::TableView& view = gridOf(form, name);
    widgetOf(form, name);  // shown and enabled
    return *view.tableWidget();
}

QModelIndex cellIndex(forms::Form& form, const std::string& grid, int row, const std::string& column) {
    QTableView& table = tableOf(form, grid);
    QAbstractItemModel* model = table.model();
    if (row < 0 || row >= model->rowCount())
        fail("Row " + std::to_string(row) + " is not in " + where(form, grid) + " (" +
             std::to_string(model->rowCount()) + " rows)");
    for (int c = 0; c < model->columnCount(); ++c) {
        if (table.isColumnHidden(c)) continue;
        // The caption as written: a title too wide for its column is shown cut.
        if (model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().toStdString() == column)
            return model->index(row, c);
    }
    fail("No column \"" + column + "\" is shown in " + where(form, grid));
}

// Brings the cell into view and returns the widget that draws it (the
// cells of fixed bands have their own) and where in it the cell is drawn.
QWidget& cellTarget(forms::Form& form, const std::string& grid, const QModelIndex& index, QRect& rect) {
    grid::TableView& view = gridOf(form, grid);
    view.tableWidget()->scrollTo(index);
    QApplication::processEvents();
    QWidget* widget = view.cellWidget(index.row(), *view.visibleColumns().at(index.column()), rect);
    if (rect.isEmpty()) fail("Row " + std::to_string(index.row()) + " of " + where(form, grid) + " is out of sight");
    return *widget;
}

QWidget* focusedWidget() {
    if (QWidget* w = QApplication::focusWidget()) return w;
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

}  // namespace

forms::Control& controlOf(forms::Form& form, const std::string& name) {
    auto* control = dynamic_cast<forms::Control*>(form.findComponent(name));
    if (!control) fail("No control " + where(form, name));
    return *control;
}

QWidget& widgetOf(forms::Form& form, const std::string& name) {
    forms::Control& control = controlOf(form, name);
    QWidget* w = control.widget();
    if (!w || !w->isVisible()) fail(where(form, name) + " is not shown");
    if (!w->isEnabled()) fail(where(form, name) + " is disabled");
    return *w;
}

void click(forms::Form& form, const std::string& name) {
    QWidget& w = widgetOf(form, name);
    activate(w);
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, w.rect().center());
}

void doubleClick(forms::Form& form, const std::string& name) {
    QWidget& w = widgetOf(form, name);
    activate(w);
    QTest::mouseDClick(&w, Qt::LeftButton, Qt::NoModifier, w.rect().center());
}

void typeInto(forms::Form& form, const std::string& name, const std::string& text) {
    QWidget& w = widgetOf(form, name);
    activate(w);
    QWidget* target = &w;
    if (auto* combo = qobject_cast<QComboBox*>(&w); combo && combo->lineEdit()) target = combo->lineEdit();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    if (!target->hasFocus()) fail(where(form, name) + " took no focus from a click");
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);  // select all
    QTest::keyClicks(target, QString::fromStdString(text));
}

void pressKey(forms::Form& form, const std::string& name, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget& w = widgetOf(form, name);
    activate(w);
    QWidget* target = &w;
    if (!w.hasFocus()) {
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
        if (QWidget* focused = QApplication::focusWidget(); focused && (focused == &w || w.isAncestorOf(focused)))
            target = focused;
    }
    QTest::keyClick(target, key, modifiers);
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* w = focusedWidget();
    if (!w) fail("No window has the focus for a key press");
    QTest::keyClick(w, key, modifiers);
}

void typeKeys(const std::string& text) {
    QWidget* w = focusedWidget();
    if (!w) fail("No window has the focus for typing");
    QTest::keyClicks(w, QString::fromStdString(text));
}

void tab() { pressKey(Qt::Key_Tab); }

namespace {

// Activates the combo's window and gives the entry's place in its list
// (fails when the list does not hold it).
int entryOf(forms::Form& form, const std::string& name, QComboBox& combo, const std::string& text) {
    activate(combo);
    const int index = combo.findText(QString::fromStdString(text));
    if (index < 0) fail("\"" + text + "\" is not in the list of " + where(form, name));
    return index;
}

}  // namespace

void pickInCombo(forms::Form& form, const std::string& name, const std::string& text) {
    QComboBox& combo = comboOf(form, name);
    const int index = entryOf(form, name, combo, text);
    QTest::mouseClick(&combo, Qt::LeftButton, Qt::NoModifier, combo.rect().center());
    QAbstractItemView* view = combo.view();
    if (!view->isVisible()) fail("The list of " + where(form, name) + " did not open");
    // The popup ignores a release that comes at once after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    const QModelIndex item = view->model()->index(index, combo.modelColumn(), view->rootIndex());
    view->scrollTo(item);
    const QPoint at = view->visualRect(item).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    if (view->isVisible()) fail("The list of " + where(form, name) + " stayed open after the pick");
}

void pickInComboByKeys(forms::Form& form, const std::string& name, const std::string& text) {
    QComboBox& combo = comboOf(form, name);
    const int index = entryOf(form, name, combo, text);
    QTest::mouseClick(&combo, Qt::LeftButton, Qt::NoModifier, combo.rect().center());
    if (combo.view()->isVisible()) QTest::keyClick(combo.view(), Qt::Key_Escape);  // the click opened the list
    if (!combo.hasFocus()) fail(where(form, name) + " took no focus");
    QTest::keyClick(&combo, Qt::Key_Home);
    for (int i = combo.currentIndex(); i < index; ++i) QTest::keyClick(&combo, Qt::Key_Down);
}

std::vector<std::string> comboItems(forms::Form& form, const std::string& name) {
    QComboBox& combo = comboOf(form, name);
    std::vector<std::string> items;
    for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i).toStdString());
    return items;
}

int gridRowCount(forms::Form& form, const std::string& grid) {
    return gridOf(form, grid).tableWidget()->model()->rowCount();
}

std::string cellText(forms::Form& form, const std::string& grid, int row, const std::string& column) {
    const QModelIndex index = cellIndex(form, grid, row, column);
    return index.data(Qt::DisplayRole).toString().toStdString();
}

void clickCell(forms::Form& form, const std::string& grid, int row, const std::string& column) {
    QTableView& table = tableOf(form, grid);
    QRect rect;
    QWidget& target = cellTarget(form, grid, cellIndex(form, grid, row, column), rect);
    activate(table);
    QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, rect.center());
}

void doubleClickCell(forms::Form& form, const std::string& grid, int row, const std::string& column) {
    QTableView& table = tableOf(form, grid);
    QRect rect;
    QWidget& target = cellTarget(form, grid, cellIndex(form, grid, row, column), rect);
    activate(table);
    // As a mouse does it: the first click, then the second as a double click.
    QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(&target, Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseRelease(&target, Qt::LeftButton, Qt::NoModifier, rect.center());
}

void tickCell(forms::Form& form, const std::string& grid, int row, const std::string& column) {
    QTableView& table = tableOf(form, grid);
    const QModelIndex index = cellIndex(form, grid, row, column);
    // Where the item delegate draws the check of the cell.
    QStyleOptionViewItem option;
    QRect rect;
    QWidget& target = cellTarget(form, grid, index, rect);
    option.initFrom(&target);
    option.rect = rect;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    option.displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const QRect check = table.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &table);
    activate(table);
    QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, check.center());
}

bool cellTicked(forms::Form& form, const std::string& grid, int row, const std::string& column) {
    return cellIndex(form, grid, row, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

std::string text(forms::Form& form, const std::string& name) {
    forms::Control& control = controlOf(form, name);
    QWidget* w = control.widget();
    if (!w) fail(where(form, name) + " has no widget");
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText().toStdString();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText().toStdString();
    if (auto* e = w->findChild<QLineEdit*>()) return e->text().toStdString();
    if (auto* l = w->findChild<QLabel*>()) return l->text().toStdString();
    return control.caption();
}

bool isEnabled(forms::Form& form, const std::string& name) {
    QWidget* w = controlOf(form, name).widget();
    return w && w->isEnabled();
}

bool isVisible(forms::Form& form, const std::string& name) {
    QWidget* w = controlOf(form, name).widget();
    return w && w->isVisible();
}

forms::Form* activeModal() {
    forms::Form* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<forms::Form*>(forms::Control::of(w)); form && form->isModal() && w->isVisible())
            found = form;
    return found;
}

forms::Form* findForm(const std::string& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<forms::Form*>(forms::Control::of(w));
            form && w->isVisible() && (form->name() == name || form->className() == name))
            return form;
    return nullptr;
}

}  // namespace scenarios
