/*
 * Checks what a grid view derives from its rows: footer summaries and cell styles. Footer items
 * are added first and then read back by the index addFooterItem returned, while records are
 * edited, appended, deleted or filtered beneath them. Style rules are callbacks that read the
 * row's record and fill in a style, and they are checked both by asking for the style and by
 * sampling painted pixels. The expected values rest on the fixture's three rows, so a change to
 * its data changes them too.
 */
#include "tests/platform/grid/GridFixture.h"

#include "platform/db/Field.h"
#include "platform/forms/Application.h"

#include <QImage>
#include <QTableView>

#include <stdexcept>

namespace {

using grid::FooterItem;
using grid::SummaryKind;

class FooterAndStyleTest : public GridFixture {
protected:
    grid::GridColumn& column(int i) { return *view->columns()[static_cast<std::size_t>(i)]; }
};

TEST_F(FooterAndStyleTest, SummariesFollowTheDataWithTheirFormats) {
    const int sum = view->addFooterItem({SummaryKind::sum, &column(2), "", ",0.00", {}});
    const int count = view->addFooterItem({SummaryKind::count, &column(0), "", "Total: 0", {}});
    // With no column given, the item finds its field by name. Banana has a null DUE, so 2 of the 3
    // rows count.
    const int dues = view->addFooterItem({SummaryKind::count, nullptr, "DUE", "0", {}});
    const int label = view->addFooterItem({SummaryKind::text, &column(1), "", "Quantidade->", {}});
    EXPECT_EQ(view->footerText(sum), "1.244,88");  // 1234.5 + 10.25 + 0.125
    EXPECT_EQ(view->footerText(count), "Total: 3");
    EXPECT_EQ(view->footerText(dues), "2") << "a count over a field skips its nulls";
    EXPECT_EQ(view->footerText(label), "Quantidade->");

    items.setRecNo(2);
    items.edit();
    items.fieldByName("PRICE").setAsFloat(100);
    items.post();
    // 1234.5 + 100 + 0.125 is 1334.625, which two decimals round to 1.334,63.
    EXPECT_EQ(view->footerText(sum), "1.334,63");

    items.append();
    items.fieldByName("ID").setAsInteger(4);
    items.fieldByName("PRICE").setAsFloat(1000);
    items.post();
    EXPECT_EQ(view->footerText(sum), "2.334,63");
    EXPECT_EQ(view->footerText(count), "Total: 4");

    // The appended record is still the current one, so it is the one that goes.
    items.deleteRecord();
    EXPECT_EQ(view->footerText(count), "Total: 3");
}

TEST_F(FooterAndStyleTest, AverageMinimumMaximumAndRewrittenTexts) {
    const int avg = view->addFooterItem({SummaryKind::average, &column(2), "", "0.000", {}});
    const int low = view->addFooterItem({SummaryKind::min, nullptr, "PRICE", "0.000", {}});
    const int high = view->addFooterItem({SummaryKind::max, nullptr, "PRICE", ",0.0", {}});
    // The callback gets the text already formatted and may replace it: "3" becomes "3 Pedidos" and
    // "0" becomes empty.
    auto orders = [](const FooterItem&, std::optional<double>, std::string& text) {
        text = text == "0" ? std::string() : text + " Pedidos";
    };
    const int counted = view->addFooterItem({SummaryKind::count, nullptr, "", "0", orders});
    // 1244.875 / 3 is 414.9583, cut to three decimals by the format.
    EXPECT_EQ(view->footerText(avg), "414,958");
    EXPECT_EQ(view->footerText(low), "0,125");
    EXPECT_EQ(view->footerText(high), "1.234,5");
    EXPECT_EQ(view->footerText(counted), "3 Pedidos");

    // The highest ID is 3, so the filter leaves no rows. The count is then 0, which the callback
    // blanks.
    items.setFilter("ID > 10");
    items.setFiltered(true);
    EXPECT_EQ(view->footerText(counted), "");
    EXPECT_EQ(view->footerText(avg), "") << "an average of nothing shows nothing";
    EXPECT_FALSE(view->footerValue(high).has_value());
}

TEST_F(FooterAndStyleTest, RowColourRuleReadsTheRecordAndPaints) {
    form->show();
    view->onCellStyle = [](const grid::CellContext& cell, grid::CellStyle& style) {
        // The order of the branches matters: Apple is focused and also active, and must take the
        // selection colours instead of the blue text. Banana reaches the second branch by its null
        // DUE, Cherry the third by its ACTIVE of 1.
        if (cell.selected) {
            style.textColor = Qt::white;
            style.background = QColor(10, 36, 106);
        } else if (db::isNull(cell.value("DUE"))) {
            style.background = QColor(0, 255, 0);
            style.bold = true;
        } else if (cell.value("ACTIVE") == db::Value{std::string("1")}) {
            style.textColor = Qt::blue;
        }
    };
    const grid::CellStyle banana = view->cellStyle(1, column(0));
    EXPECT_EQ(banana.background, QColor(0, 255, 0));
    EXPECT_TRUE(banana.bold);
    EXPECT_EQ(view->cellStyle(2, column(1)).textColor, QColor(Qt::blue));
    EXPECT_EQ(view->cellStyle(0, column(1)).background, QColor(10, 36, 106)) << "the focused row is selected";

    QTableView* table = view->tableWidget();
    const QImage picture = table->viewport()->grab().toImage();
    const QRect cell = table->visualRect(table->model()->index(1, 0));
    // The sample lies two pixels in from the left edge, to hit the background and not the text.
    EXPECT_EQ(picture.pixelColor(cell.left() + 2, cell.center().y()), QColor(0, 255, 0));
    const QRect selected = table->visualRect(table->model()->index(0, 0));
    EXPECT_EQ(picture.pixelColor(selected.left() + 2, selected.center().y()), QColor(10, 36, 106));
}

TEST_F(FooterAndStyleTest, AFailingRuleIsReportedWithoutRunningAgainUnderItsMessage) {
    int ruleRuns = 0, reports = 0;
    view->onCellStyle = [&](const grid::CellContext&, grid::CellStyle&) {
        ++ruleRuns;
        throw std::runtime_error("ORA-01722");
    };
    forms::application().onException = [&](forms::Component*, const std::exception&) {
        ++reports;
        // Were the rule run again here, it would throw and be reported again, which would call
        // this handler once more, and so on. The view has to hold the rule back while its failure
        // is being reported.
        view->cellStyle(1, column(1));  // the message's own repaint
    };
    const grid::CellStyle style = view->cellStyle(0, column(1));
    EXPECT_FALSE(style.textColor.isValid());
    EXPECT_EQ(ruleRuns, 1);
    EXPECT_EQ(reports, 1);
    // The handler refers to locals of this test, so it must be gone before they are.
    forms::application().onException = nullptr;
}

}  // namespace
