// Laying bands out on pages: breaks, headers and footers, bands switched off,
// growing memos, reports without rows.
#include "platform/report/PreparedReport.h"
#include "tests/platform/report/ReportFixture.h"

namespace report::test {
namespace {

// Page header 50, column header 20, footer 30: 947 pixels of body on an A4
// page with 10 mm margins (1123 - 2 * 38), so 47 detail rows of 20 per page.
class ReportLayout : public ReportFixture {
protected:
    // standardBands fixes the arithmetic behind the page numbers and offsets expected below: 50 +
    // 20 above the details and 30 kept free at the bottom. Changing a height here moves the row at
    // which a page breaks.
    void standardBands() {
        probed(BandKind::pageHeader, "header", 50);
        probed(BandKind::columnHeader, "columns", 20);
        probed(BandKind::detail, "detail", 20);
        probed(BandKind::pageFooter, "footer", 30);
    }
};

TEST_F(ReportLayout, BandThatDoesNotFitStartsNewPageWithHeadersAndFooter) {
    // 100 rows split as 47 + 47 + 6, so the last page keeps enough room for the 40 pixel summary
    // and no fourth page is started.
    fill(100);
    report.setDataset(&rows);
    standardBands();
    probed(BandKind::summary, "summary", 40);
    const auto pages = report.prepare();

    ASSERT_EQ(pages->pageCount(), 3);
    const auto details = drawnIn("detail");
    ASSERT_EQ(details.size(), 100u);
    // Index 46 is row 47: 47 * 20 = 940 pixels still fit the 947 of the body, while a 48th row
    // would need 960.
    EXPECT_EQ(details[46].page, 1);
    EXPECT_EQ(details[47].page, 2);
    EXPECT_EQ(details[47].row, "48");
    EXPECT_EQ(details[99].page, 3);
    // Each page starts below its headers and keeps the footer's room free.
    EXPECT_EQ(details[0].box.top(), 38 + 50 + 20);
    EXPECT_EQ(details[47].box.top(), 38 + 50 + 20);
    // QRect::bottom() is top + height - 1, hence the + 1 to get the edge below the row: 38 + 70 +
    // 940 = 1048, which stays above the footer at 1055.
    EXPECT_LE(details[46].box.bottom() + 1, 1123 - 38 - 30);
    for (const char* band : {"header", "columns", "footer"}) EXPECT_EQ(drawnIn(band).size(), 3u) << band;
    EXPECT_EQ(drawnIn("footer")[0].box.top(), 1123 - 38 - 30);
    const auto summary = drawnIn("summary");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].page, 3);
    // The summary follows the last detail directly instead of being pushed down to the footer.
    EXPECT_EQ(summary[0].box.top(), details[99].box.bottom() + 1);
    // The dataset is back where it was.
    EXPECT_EQ(rows.recNo(), 1);
}

TEST_F(ReportLayout, PrintsOnePageWithoutRowsAndWithoutDataset) {
    standardBands();
    probed(BandKind::summary, "summary", 40);
    rows.open();  // empty
    report.setDataset(&rows);
    EXPECT_EQ(report.prepare()->pageCount(), 1);
    EXPECT_TRUE(drawnIn("detail").empty());
    EXPECT_EQ(drawnIn("header").size(), 1u);
    EXPECT_EQ(drawnIn("footer").size(), 1u);
    EXPECT_EQ(drawnIn("summary").size(), 1u);

    // The log is emptied so that the counts below come from the second prepare() alone.
    log.clear();
    report.setDataset(nullptr);  // no dataset: the detail band prints once
    EXPECT_EQ(report.prepare()->pageCount(), 1);
    EXPECT_EQ(drawnIn("detail").size(), 1u);
}

TEST_F(ReportLayout, BandsSwitchedOffTakeNoRoomAndFirstAndLastPageOptions) {
    // 60 rows need two pages, so the first page and the last one differ. Page 1 has 1047 - 30 for
    // the title - 30 for the footer = 987 pixels, room for 49 rows, and the other 11 go to page 2.
    fill(60);
    report.setDataset(&rows);
    standardBands();
    probed(BandKind::title, "title", 30);
    report.band(BandKind::columnHeader)->setEnabled(false);
    report.setFirstPageHeader(false);
    report.setLastPageFooter(false);
    const auto pages = report.prepare();
    ASSERT_EQ(pages->pageCount(), 2);
    EXPECT_TRUE(drawnIn("columns").empty());
    // Page 1: no page header, the title at the top, the details below it.
    ASSERT_EQ(drawnIn("header").size(), 1u);
    EXPECT_EQ(drawnIn("header")[0].page, 2);
    ASSERT_EQ(drawnIn("title").size(), 1u);
    EXPECT_EQ(drawnIn("title")[0].box.top(), 38);
    // The details start right under the title: neither the suppressed page header nor the disabled
    // column header leaves a gap.
    EXPECT_EQ(drawnIn("detail")[0].box.top(), 38 + 30);
    // The footer is on the first page only.
    ASSERT_EQ(drawnIn("footer").size(), 1u);
    EXPECT_EQ(drawnIn("footer")[0].page, 1);
}

TEST_F(ReportLayout, BeforePrintSkipsBandAndReportHookRunsFirst) {
    fill(4);
    report.setDataset(&rows);
    Band& detail = probed(BandKind::detail, "detail", 20);
    // The hook reads the dataset while the report runs, so it depends on the dataset standing on
    // the row about to be printed. Setting print to false drops the band for that row, which
    // leaves rows 2 and 4 of the four.
    detail.onBeforePrint = [&](Band&, bool& print) { print = rows.fieldByName("NR").asInteger() % 2 == 0; };
    int hooks = 0;
    report.onBeforePrint = [&](Report&) { ++hooks; };
    report.prepare();
    const auto details = drawnIn("detail");
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].row, "2");
    EXPECT_EQ(details[1].row, "4");
    // Row 3 lies between these two and was skipped. The boxes still touch, so a skipped band uses
    // up no height.
    EXPECT_EQ(details[1].box.top(), details[0].box.bottom() + 1);
    EXPECT_EQ(hooks, 1);
}

TEST_F(ReportLayout, GrowingMemoGrowsItsBandAndFixedOneDoesNot) {
    const std::string longText(600, 'x');
    std::string words;
    // 120 words of eight characters cannot fit one line of a box 300 pixels wide, so the memo has
    // to wrap.
    for (int i = 0; i < 120; ++i) words += "palavra ";
    exec("INSERT INTO LINHA VALUES (1, '" + words + "', 1)");
    exec("INSERT INTO LINHA VALUES (2, 'curta', 2)");
    rows.open();
    report.setDataset(&rows);
    Band& detail = probed(BandKind::detail, "detail", 20);
    Memo& memo = detail.add<Memo>("memo", "TEXTO");
    // The box ends at 2 + 16 = 18, inside the band's 20 pixels, so a one-line text gives the band
    // no reason to grow.
    memo.setBounds(100, 2, 300, 16);
    memo.setGrowing(true);
    report.prepare();
    auto details = drawnIn("detail");
    ASSERT_EQ(details.size(), 2u);
    // Bands are stacked without gaps, so the distance between the two tops is the printed height
    // of the first band.
    const int grown = details[1].box.top() - details[0].box.top();
    EXPECT_GT(grown, 60);  // several lines of words
    // Growth belongs to a single row: after the tall first row the band is back at its set height
    // of 20 for the second.
    EXPECT_EQ(details[1].box.bottom() + 1 - details[1].box.top(), 20);  // the short one fits its band

    log.clear();
    memo.setGrowing(false);
    report.prepare();
    details = drawnIn("detail");
    EXPECT_EQ(details[1].box.top() - details[0].box.top(), 20);
}

TEST_F(ReportLayout, SubDetailWalksItsOwnDataset) {
    // Two rows here and two in the other query give 2 * 2 = 4 sub bands, because the inner dataset
    // is walked again from its start for each outer row.
    fill(2);
    db::Query other{"Q_Outro"};
    other.setDatabaseName("Data_Base");
    other.sql().add("SELECT NR FROM LINHA WHERE NR <= 2");
    other.open();
    report.setDataset(&rows);
    probed(BandKind::detail, "detail", 20);
    Band& sub = probed(BandKind::subDetail, "sub", 10);
    sub.setDataset(&other);
    report.prepare();
    EXPECT_EQ(drawnIn("detail").size(), 2u);
    ASSERT_EQ(drawnIn("sub").size(), 4u);
    // The expected sequence is detail, sub, sub, detail, sub, sub: index 1 is the first inner row,
    // and index 3 is the second outer row.
    EXPECT_EQ(log[1].band, "sub");
    EXPECT_EQ(log[3].band, "detail");
}

TEST_F(ReportLayout, GeometryInPixelsFromMillimetres) {
    // At 96 dpi, 210 / 25.4 * 96 = 793.7, rounded to 794. 6.35 mm is a quarter of an inch, exactly
    // 24 pixels, and 10 points are 10 * 96 / 72 = 13.3, rounded to 13.
    EXPECT_EQ(mmToPixels(210), 794);
    EXPECT_EQ(mmToPixels(6.35), 24);
    EXPECT_EQ(Font::points(10).pixelHeight, 13);
    PageSetup page;
    // The fourth margin is the bottom one: 19.05 mm is 72 pixels, which comes off the height
    // together with the 24 at the top.
    page.setMargins(6.35, 6.35, 6.35, 19.05);
    EXPECT_EQ(page.pagePixels(), QSize(794, 1123));
    EXPECT_EQ(page.printableRect(), QRect(24, 24, 794 - 48, 1123 - 24 - 72));
    page.orientation = Orientation::landscape;
    EXPECT_EQ(page.pagePixels(), QSize(1123, 794));
    // Landscape gains 87 mm of printable width.
    report.page().orientation = Orientation::landscape;
    Band& band = report.addBand(BandKind::detail, "d");
    // The width has to be read before the orientation changes, because a band's width follows the
    // current page setup: 1123 - 76 = 1047 now and 794 - 76 = 718 in portrait.
    const int landscape = band.width();
    report.page().orientation = Orientation::portrait;
    EXPECT_EQ(landscape - band.width(), 329);
}

TEST_F(ReportLayout, BandTallerThanPagePrintsCutOnPagesOfItsOwn) {
    fill(3);
    report.setDataset(&rows);
    standardBands();
    // 2000 pixels exceed the 947 of an empty body, so a page break cannot make the band fit. It
    // must print anyway at the top of a fresh page, or breaking would go on without end. Three
    // pages for three rows also show that no blank page comes first.
    report.band(BandKind::detail)->setHeight(2000);
    EXPECT_EQ(report.prepare()->pageCount(), 3);
    const auto details = drawnIn("detail");
    ASSERT_EQ(details.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(details[std::size_t(i)].page, i + 1);
        EXPECT_EQ(details[std::size_t(i)].box.top(), 38 + 50 + 20);
    }
}

TEST_F(ReportLayout, DataTextOfMissingFieldOrClosedDatasetPrintsNothing) {
    fill(1);
    report.setDataset(&rows);
    Band& detail = report.addBand(BandKind::detail, "detail");
    DataText& missing = detail.add<DataText>("missing", "NAO_EXISTE");
    missing.setBounds(0, 0, 300, 16);
    DataText& text = detail.add<DataText>("text", "TEXTO");
    text.setBounds(0, 20, 300, 16);
    text.setFont(Font::pixels(14, true));
    // Scans the 16 pixel lines of one text box across its width of 300, starting at the left
    // margin of 38. Gray values from 160 upwards do not count as ink, so faint smoothing at the
    // edges of letters is ignored.
    const auto inkInRow = [](const QImage& image, int top) {
        for (int y = top; y < top + 16; ++y)
            for (int x = 38; x < 338; ++x)
                if (qGray(image.pixel(x, y)) < 160) return true;
        return false;
    };
    QImage page = report.prepare()->pageImage(0);
    // The two boxes start 0 and 20 pixels into the band, that is at 38 and 58 on the page. An
    // unknown field name leaves its box blank and does not stop the field below it from printing.
    EXPECT_FALSE(inkInRow(page, 38));
    EXPECT_TRUE(inkInRow(page, 58));
    // A report can still be prepared over a closed dataset: it yields a page, with the field's
    // text left out.
    rows.close();
    page = report.prepare()->pageImage(0);
    EXPECT_FALSE(inkInRow(page, 58));
}

TEST_F(ReportLayout, SecondBandOfSameKindIsRefused) {
    // A second detail band throws, while sub-detail bands may repeat, so code that looks a band up
    // by its kind finds one detail band at most.
    report.addBand(BandKind::detail, "a");
    EXPECT_THROW(report.addBand(BandKind::detail, "b"), std::logic_error);
    report.addBand(BandKind::subDetail, "s1");
    EXPECT_NO_THROW(report.addBand(BandKind::subDetail, "s2"));
}

}  // namespace
}  // namespace report::test
