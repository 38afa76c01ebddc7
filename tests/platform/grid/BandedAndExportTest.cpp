#include "tests/platform/grid/GridFixture.h"

#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridExport.h"

#include <QHeaderView>
#include <QTableView>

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
    EXPECT_EQ(shown, (std::vector<std::string>{"ID", "NAME", "DUE"}));
    EXPECT_EQ(banded->displayText(0, *banded->columns()[1]), "15/03/2023");
    EXPECT_EQ(banded->columns()[0]->className(), "TcxGridDBBandedColumn");

    hidden.setVisible(true);
    EXPECT_EQ(banded->visibleColumns().size(), 4u);
    delete &fixed;
    EXPECT_EQ(banded->visibleColumns().size(), 3u) << "a column without a band is not shown";
}

TEST_F(BandedAndExportTest, BandWidthIsSharedAmongItsVisibleColumns) {
    auto* banded = new grid::BandedTableView(form, form, "view_Rede");
    grid::GridBand& fixa = banded->createBand("bandFixa");
    grid::GridBand& lojas = banded->createBand("bandLojas");
    banded->createColumn("colId", "ID", fixa).setWidth(50);
    for (const char* campo : {"NAME", "DUE", "ACTIVE"}) banded->createColumn(campo, campo, lojas).setWidth(100);
    banded->columns()[2]->setVisible(false);
    banded->setDataSource(&source);
    QHeaderView* header = banded->tableWidget()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(1), 100) << "no band width: the columns' own";
    lojas.setWidth(160);
    EXPECT_EQ(header->sectionSize(0), 50);
    EXPECT_EQ(header->sectionSize(1), 80) << "the hidden column takes no share";
}

TEST_F(BandedAndExportTest, ColumnsTakeTheFieldsLabelsAndFormatsUntilTheyHaveTheirOwn) {
    items.fieldByName("ID").setDisplayLabel("Código");
    items.fieldByName("DUE").setDisplayFormat("dd/mm/yy");
    grid::GridColumn& due = view->createColumn("colDue", "DUE");
    due.setIndex(0);
    const grid::GridExport exported(*view);
    std::vector<std::string> captions;
    for (const auto& c : exported.columns()) captions.push_back(c.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"DUE", "Código", "Nome", "PRICE"}));
    EXPECT_EQ(exported.rowTexts(0), (std::vector<std::string>{"15/03/23", "1", "Apple", "1.234,50"}));
    due.setDisplayFormat("dd/mm/yyyy");
    EXPECT_EQ(view->displayText(2, due), "16/03/2023");
    EXPECT_EQ(view->displayText(1, due), "") << "a null date shows nothing";
}

TEST_F(BandedAndExportTest, ExportWalksTheVisibleColumnsAndRows) {
    view->columns()[0]->setVisible(false);
    view->addFooterItem({grid::SummaryKind::sum, view->columns()[2], "", ",0.00", {}});
    const grid::GridExport exported(*view);
    ASSERT_EQ(exported.columns().size(), 2u);
    EXPECT_EQ(exported.columns()[0].caption, "Nome");
    EXPECT_EQ(exported.columns()[1].caption, "PRICE");
    EXPECT_EQ(exported.columns()[1].alignment, grid::ColumnAlignment::right);
    EXPECT_EQ(exported.columns()[1].footerText, "1.244,88");

    std::vector<std::vector<std::string>> rows;
    exported.forEachRow([&](int, const std::vector<std::string>& texts) { rows.push_back(texts); });
    const std::vector<std::vector<std::string>> expected{
        {"Apple", "1.234,50"}, {"Banana", "10,25"}, {"Cherry", "0,13"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(exported.value(2, 1), db::Value{0.125});
}

}  // namespace
