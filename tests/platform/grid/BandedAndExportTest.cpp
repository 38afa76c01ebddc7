/*
 * Checks how a banded grid view arranges, sizes, scrolls and ticks its columns, and what
 * GridExport reads from a view. The fixture supplies the form, a plain view and a data set whose
 * rows are Apple, Banana and Cherry. Columns belong to bands, and a band's position, visibility
 * and width decide where and whether its columns appear; columns() keeps the order of creation
 * while visibleColumns() follows the display. Export takes the visible columns only, so its column
 * numbers can differ from those of the view.
 */
#include "tests/platform/grid/GridFixture.h"

#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridExport.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

namespace {

using grid::BandPosition;

class BandedAndExportTest : public GridFixture {};

TEST_F(BandedAndExportTest, BandsOrderAndHideTheirColumns) {
    auto* banded = new grid::BandedTableView(form, form, "view_Pedido");
    grid::GridBand& order = banded->createBand("bandPedido", "Pedido");
    grid::GridBand& fixed = banded->createBand("bandFixa");
    fixed.setPosition(BandPosition::fixedLeft);
    grid::GridBand& hidden = banded->createBand("bandOculta");
    hidden.setVisible(false);
    banded->createColumn("colNome", "NAME", order).setCaption("Nome");
    banded->createColumn("colData", "DUE", order).setDisplayFormat("dd/mm/yyyy");
    banded->createColumn("colId", "ID", fixed);
    banded->createColumn("colAtivo", "ACTIVE", hidden);
    banded->setDataSource(&source);

    std::vector<std::string> shown;
    for (const grid::GridColumn* c : banded->visibleColumns()) shown.push_back(c->fieldName());
    // ID was created third but leads because its band is fixed on the left; ACTIVE is missing
    // because its band is hidden.
    EXPECT_EQ(shown, (std::vector<std::string>{"ID", "NAME", "DUE"}));
    // Index 1 is the order of creation, so this is DUE and not the second column shown.
    EXPECT_EQ(banded->displayText(0, *banded->columns()[1]), "15/03/2023");
    EXPECT_EQ(banded->columns()[0]->className(), "TcxGridDBBandedColumn");

    hidden.setVisible(true);
    EXPECT_EQ(banded->visibleColumns().size(), 4u);
    // Deleting a band takes it out of the view, and fixed must not be used afterwards. Its column
    // ID drops out of the display, so four visible columns become three.
    delete &fixed;
    EXPECT_EQ(banded->visibleColumns().size(), 3u) << "a column without a band is not shown";
}

// Scrolled sideways, the cells of the fixed bands stay where they are drawn,
// the others move, and a tick where a fixed check is drawn still reaches the row.
TEST_F(BandedAndExportTest, FixedBandsStayInPlaceWhenTheGridScrolls) {
    // Takes the fixture's own view out of the way, so that the banded one can fill the form.
    view->setVisible(false);
    auto* banded = new grid::BandedTableView(form, form, "view_Pedido");
    banded->setAlign(forms::Align::client);
    grid::GridBand& left = banded->createBand("bandFixa");
    left.setPosition(BandPosition::fixedLeft);
    grid::GridBand& middle = banded->createBand("bandPedido", "Pedido");
    grid::GridBand& right = banded->createBand("bandImprime");
    right.setPosition(BandPosition::fixedRight);
    banded->createColumn("colId", "ID", left).setWidth(60);
    // Three columns of 400 make 1200, far more than the 500 of the form, so the middle band has to
    // scroll.
    for (const char* campo : {"NAME", "PRICE", "DUE"}) banded->createColumn(campo, campo, middle).setWidth(400);
    grid::GridColumn& active = banded->createColumn("colAtivo", "ACTIVE", right);
    active.setWidth(60);
    active.setCheckBox("1", "0");
    banded->setImmediatePost(true);
    banded->setDataSource(&source);
    form->setBounds(0, 0, 500, 300);
    form->show();
    // Lets Qt deliver the pending layout and resize events, without which the cell rectangles
    // would not be final.
    QCoreApplication::processEvents();

    // Gives the widget that draws the column's cell in the first row, and the cell's place in form
    // coordinates. Cells may be drawn by different widgets, so only a common origin makes their
    // places comparable. An empty rectangle means the cell is not in view.
    auto where = [&](const grid::GridColumn& column) {
        QRect rect;
        QWidget* widget = banded->cellWidget(0, column, rect);
        return std::pair{widget,
                         rect.isEmpty() ? QRect() : QRect(widget->mapTo(form->widget(), rect.topLeft()), rect.size())};
    };
    const auto [idWidget, idBefore] = where(*banded->columns()[0]);
    const auto [activeWidget, activeBefore] = where(active);
    const auto [nameWidget, nameBefore] = where(*banded->columns()[1]);
    ASSERT_FALSE(idBefore.isEmpty());
    ASSERT_FALSE(activeBefore.isEmpty()) << "the right band shows at once, whatever the width of the others";
    ASSERT_FALSE(nameBefore.isEmpty());
    EXPECT_LT(activeBefore.right(), 500);

    // Some 380 pixels are left between the fixed bands, so the end of the scroll range lies near
    // 1200 - 380 = 820. That moves NAME, the first 400 of the band, out of sight completely.
    banded->tableWidget()->horizontalScrollBar()->setValue(banded->tableWidget()->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(where(*banded->columns()[0]).second, idBefore);
    EXPECT_EQ(where(active).second, activeBefore);
    EXPECT_TRUE(where(*banded->columns()[1]).second.isEmpty()) << "scrolled out of sight";

    // A click on the drawn check of the second row ticks it.
    QStyleOptionViewItem option;
    option.initFrom(activeWidget);
    // Goes one row down from the first row's cell, then from form coordinates back to those of the
    // widget, which the style and the click both work in.
    option.rect = activeBefore.translated(0, banded->tableWidget()->rowHeight(0))
                      .translated(activeWidget->mapFrom(form->widget(), QPoint(0, 0)));
    // Without this flag the style lays out no check and there would be no rectangle to aim at.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QPoint check =
        activeWidget->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, activeWidget).center();
    QTest::mouseClick(activeWidget, Qt::LeftButton, {}, check);
    // The click does two things: it makes the second row current and ticks its check.
    EXPECT_EQ(currentName(), "Banana");
    EXPECT_EQ(items.fieldByName("ACTIVE").asString(), "1");
}

TEST_F(BandedAndExportTest, BandWidthIsSharedAmongItsVisibleColumns) {
    auto* banded = new grid::BandedTableView(form, form, "view_Rede");
    grid::GridBand& fixa = banded->createBand("bandFixa");
    grid::GridBand& lojas = banded->createBand("bandLojas");
    banded->createColumn("colId", "ID", fixa).setWidth(50);
    for (const char* campo : {"NAME", "DUE", "ACTIVE"}) banded->createColumn(campo, campo, lojas).setWidth(100);
    // Index 2 is DUE, which leaves NAME and ACTIVE to share the width of bandLojas.
    banded->columns()[2]->setVisible(false);
    banded->setDataSource(&source);
    QHeaderView* header = banded->tableWidget()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(1), 100) << "no band width: the columns' own";
    // 160 shared by two equal columns gives 80 each; bandFixa has no width set, so ID keeps its
    // 50.
    lojas.setWidth(160);
    EXPECT_EQ(header->sectionSize(0), 50);
    EXPECT_EQ(header->sectionSize(1), 80) << "the hidden column takes no share";
}

TEST_F(BandedAndExportTest, ColumnsTakeTheFieldsLabelsAndFormatsUntilTheyHaveTheirOwn) {
    items.fieldByName("ID").setDisplayLabel("Código");
    items.fieldByName("DUE").setDisplayFormat("dd/mm/yy");
    grid::GridColumn& due = view->createColumn("colDue", "DUE");
    // Moves the new column to the front, so the export below starts with DUE.
    due.setIndex(0);
    const grid::GridExport exported(*view);
    std::vector<std::string> captions;
    for (const auto& c : exported.columns()) captions.push_back(c.caption);
    // DUE has neither a caption nor a label, so its field name is shown, while ID takes the label
    // set on its field.
    EXPECT_EQ(captions, (std::vector<std::string>{"DUE", "Código", "Nome", "PRICE"}));
    EXPECT_EQ(exported.rowTexts(0), (std::vector<std::string>{"15/03/23", "1", "Apple", "1.234,50"}));
    // The column's own format now wins over the field's, so the year has four digits.
    due.setDisplayFormat("dd/mm/yyyy");
    EXPECT_EQ(view->displayText(2, due), "16/03/2023");
    EXPECT_EQ(view->displayText(1, due), "") << "a null date shows nothing";
}

TEST_F(BandedAndExportTest, ExportWalksTheVisibleColumnsAndRows) {
    // With ID hidden, the export counts NAME as column 0 and PRICE as column 1, though PRICE is
    // still columns()[2] in the view.
    view->columns()[0]->setVisible(false);
    view->addFooterItem({grid::SummaryKind::sum, view->columns()[2], "", ",0.00", {}});
    const grid::GridExport exported(*view);
    ASSERT_EQ(exported.columns().size(), 2u);
    EXPECT_EQ(exported.columns()[0].caption, "Nome");
    EXPECT_EQ(exported.columns()[1].caption, "PRICE");
    EXPECT_EQ(exported.columns()[1].alignment, grid::ColumnAlignment::right);
    // 1234.50 + 10.25 + 0.125 = 1244.875, shown with two decimals as 1.244,88.
    EXPECT_EQ(exported.columns()[1].footerText, "1.244,88");

    std::vector<std::vector<std::string>> rows;
    exported.forEachRow([&](int, const std::vector<std::string>& texts) { rows.push_back(texts); });
    const std::vector<std::vector<std::string>> expected{
        {"Apple", "1.234,50"}, {"Banana", "10,25"}, {"Cherry", "0,13"}};
    EXPECT_EQ(rows, expected);
    // The text of this cell is rounded to 0,13, but value() returns the number as stored. The
    // arguments are row and export column.
    EXPECT_EQ(exported.value(2, 1), db::Value{0.125});
}

}  // namespace
