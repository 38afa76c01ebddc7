#include "platform/grid/internal/GridTable.h"

#include "platform/grid/TableView.h"
#include "platform/grid/internal/GridModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace grid {

GridTable::GridTable(TableView& view, QWidget* parent) : QTableView(parent), view_(view) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new CellDelegate(view, this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setWordWrap(false);
}

int GridTable::cellsLeft() const { return viewport()->geometry().left(); }

QModelIndex GridTable::editingCell() const {
    return state() == QAbstractItemView::EditingState && indexWidget(currentIndex()) ? currentIndex() : QModelIndex();
}

void GridTable::commitOpenEditor() {
    if (QWidget* editor = editingCell().isValid() ? indexWidget(currentIndex()) : nullptr) commitData(editor);
}

void GridTable::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !view_.enterMovesToNextCell() || state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    int row = current.row();
    int column = current.column() + 1;
    if (column >= model()->columnCount()) {
        column = 0;
        row = std::min(row + 1, model()->rowCount() - 1);
    }
    setCurrentIndex(model()->index(row, column));
}

CellDelegate::CellDelegate(TableView& view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const GridModel*>(index.model());
    const GridColumn* column = model->columnAt(index.column());
    if (!column) return;
    QStyleOptionViewItem styled(option);
    const CellStyle style = view_.cellStyle(index.row(), *column);
    if (style.background.isValid()) {
        painter->fillRect(option.rect, style.background);
        styled.state &= ~QStyle::State_Selected;  // the rule's colours win over the highlight
    }
    if (style.textColor.isValid()) {
        styled.palette.setColor(QPalette::Text, style.textColor);
        styled.palette.setColor(QPalette::HighlightedText, style.textColor);
    }
    if (style.bold) styled.font.setBold(true);
    QStyledItemDelegate::paint(painter, styled, index);
}

namespace {

const GridColumn* lookupColumn(const QModelIndex& index) {
    const GridColumn* column = static_cast<const GridModel*>(index.model())->columnAt(index.column());
    return column && column->isLookup() ? column : nullptr;
}

}  // namespace

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const GridColumn* column = lookupColumn(index);
    if (!column) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    for (const auto& item : column->lookupItems()) box->addItem(QString::fromStdString(item.second));
    auto* self = const_cast<CellDelegate*>(this);
    QObject::connect(box, &QComboBox::activated, self, [self, box] {
        emit self->commitData(box);
        emit self->closeEditor(box);
    });
    return box;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = lookupColumn(index) ? qobject_cast<QComboBox*>(editor) : nullptr;
    if (!box) return QStyledItemDelegate::setEditorData(editor, index);
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* box = lookupColumn(index) ? qobject_cast<QComboBox*>(editor) : nullptr;
    if (!box) return QStyledItemDelegate::setModelData(editor, model, index);
    if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
}

}  // namespace grid
