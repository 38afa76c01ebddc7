// What a laid-out report turns into: page images, PDF, prints through the
// printer system, and the viewer control paging and zooming through it.
#include "platform/forms/Form.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/testing/CapturingPrinters.h"
#include "tests/platform/report/ReportFixture.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace report::test {
namespace {

class ReportOutput : public ReportFixture {
protected:
    // Header with a title, a detail line per row (number right-aligned), a
    // footer with the page number.
    void build(int rowCount) {
        fill(rowCount);
        report.setTitle("Relação de Linhas");
        report.setDataset(&rows);
        // A fixed print time keeps the date in the footer the same from run to run.
        report.setPrintedAt(QDateTime(QDate(2025, 3, 14), QTime(9, 30)));
        Band& header = report.addBand(BandKind::pageHeader, "header");
        header.setHeight(40);
        Label& title = header.add<Label>("title", "Relação de Linhas");
        title.setBounds(0, 0, header.width(), 24);
        title.setFont(Font::points(14, true));
        Line& rule = header.add<Line>("rule");
        rule.setBounds(0, 30, header.width(), 4);
        Band& detail = report.addBand(BandKind::detail, "detail");
        detail.setHeight(18);
        detail.add<DataText>("nr", "NR").setBounds(0, 0, 60, 16);
        DataText& valor = detail.add<DataText>("valor", "VALOR");
        // Placed from the band's right edge: with 718 printable pixels the box covers 618 to 718,
        // which is what the ink checks on the right-hand side rely on.
        valor.setBounds(detail.width() - 100, 0, 100, 16);
        valor.setAlignment(Alignment::right);
        Line& dots = detail.add<Line>("dots");
        dots.setDotted(true);
        // The dotted line runs from 70 to 70 + 718 - 180 = 608 and so stays 10 pixels clear of the
        // number box ending at 60 and of the value box starting at 618.
        dots.setBounds(70, 8, detail.width() - 180, 2);
        Band& footer = report.addBand(BandKind::pageFooter, "footer");
        footer.setHeight(20);
        SystemData& page = footer.add<SystemData>("page", SystemData::Kind::pageNumber);
        page.setText("Pag.: ");
        page.setBounds(footer.width() - 80, 2, 80, 16);
        footer.add<SystemData>("date", SystemData::Kind::dateTime).setBounds(0, 2, 200, 16);
    }
    // Tells whether a dark pixel, with a gray value below 160, lies in the area. The bounds are
    // inclusive because QRect::right() and bottom() name the last pixel inside. The area must lie
    // within the image, as pixel() is not valid outside it.
    static bool inkIn(const QImage& image, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 160) return true;
        return false;
    }
    // Counts page objects in the raw PDF bytes. The line end belongs to the pattern: without it
    // the page tree's own "/Type /Pages" entry would be counted as a page too.
    static int pdfPages(const QByteArray& pdf) { return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r")); }
};

TEST_F(ReportOutput, PageImagesAtNinetySixDpiShowTextWhereItWasPlaced) {
    build(3);
    const auto pages = report.prepare();
    ASSERT_EQ(pages->pageCount(), 1);
    const QImage image = pages->pageImage(0);
    EXPECT_EQ(image.size(), QSize(794, 1123));
    // 96 dots per inch are 96 / 0.0254 = 3779.5 dots per metre, stored as the whole number 3780.
    EXPECT_EQ(image.dotsPerMeterX(), 3780);
    const int right = 38 + 718;  // printable right edge
    // The first row lies below the top margin and the 40 pixel header, since this report has no
    // column header.
    const int firstRow = 38 + 40;
    // The number is right-aligned: ink near the right edge, none in the
    // left part of its box.
    EXPECT_TRUE(inkIn(image, QRect(right - 30, firstRow, 30, 16)));
    EXPECT_FALSE(inkIn(image, QRect(right - 100, firstRow, 40, 16)));
    // Nothing is drawn in the margins.
    EXPECT_FALSE(inkIn(image, QRect(0, 0, 794, 37)));
    EXPECT_FALSE(inkIn(image, QRect(0, 0, 37, 1123)));
    // Half of 1123 is 561.5, and the size is rounded up to 562.
    EXPECT_EQ(pages->pageImage(0, 0.5).size(), QSize(397, 562));
    // At twice the resolution everything sits twice as far from the corner.
    const QImage twice = pages->pageImage(0, 2.0);
    EXPECT_EQ(twice.size(), QSize(1588, 2246));
    // Both the position and the size of the checked areas are doubled, so a page merely enlarged
    // around unscaled coordinates would not pass.
    EXPECT_TRUE(inkIn(twice, QRect(2 * (right - 30), 2 * firstRow, 60, 32)));
    EXPECT_FALSE(inkIn(twice, QRect(2 * (right - 100), 2 * firstRow, 80, 32)));
    EXPECT_FALSE(inkIn(twice, QRect(0, 0, 1588, 74)));
    EXPECT_THROW(pages->pageImage(1), std::out_of_range);
}

TEST_F(ReportOutput, PdfFromPagesAndStraightFromLayoutHaveEveryPage) {
    // The body is 1123 - 76 - 40 - 20 = 987 pixels, or 54 rows of 18, so 120 rows make 54 + 54 +
    // 12 on three pages.
    build(120);
    const auto pages = report.prepare();
    ASSERT_EQ(pages->pageCount(), 3);
    const QByteArray pdf = pages->pdf();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdfPages(pdf), 3);
    const QString path = QDir::temp().filePath("orvex_report_test.pdf");
    // This route lays the report out into the file without a prepared report in between, and must
    // reach the same page count.
    report.exportPdf(path.toStdString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray direct = file.readAll();
    EXPECT_EQ(pdfPages(direct), 3);
    // 210 mm are 595.28 points. The text stops at 595 so that it matches with or without decimals.
    EXPECT_TRUE(direct.contains("/MediaBox [0 0 595"));  // A4 in points
    // QFile closes an open file before removing it, so no separate close is needed.
    file.remove();
    EXPECT_THROW(report.exportPdf("/nonexistent/folder/x.pdf"), std::runtime_error);
    // Sample files for looking at are written only when the environment variable names a folder.
    // The expectations above do not depend on them.
    if (const char* dir = std::getenv("ORVEX_SCREENS")) {
        pages->writePdf(std::string(dir) + "/report_sample.pdf");
        pages->pageImage(0).save(QString::fromStdString(std::string(dir) + "/report_sample_p1.png"));
    }
}

TEST_F(ReportOutput, PrintsGoToDefaultOrChosenPrinterAsNamedJobs) {
    build(3);
    int printed = 0;
    report.onPrinted = [&](Report&) { ++printed; };
    // Constructing this object makes it the current printer system, so it must exist before
    // print() is called.
    testing::CapturingPrinters printers;
    report.print();
    report.print("PDF");
    ASSERT_EQ(printers.prints().size(), 2u);
    EXPECT_EQ(printed, 2);
    // print() without a name goes to the default printer, and the name passed to the second call
    // picks the other one.
    EXPECT_EQ(printers.prints()[0].printer, "Laser Expedição");
    EXPECT_EQ(printers.prints()[1].printer, "PDF");
    EXPECT_EQ(printers.prints()[0].jobName, "Relação de Linhas");
    EXPECT_EQ(pdfPages(printers.prints()[0].pdf), 1);
    EXPECT_THROW(report.print("Matricial"), std::runtime_error);
    EXPECT_EQ(printerSystem().printerNames().size(), 2u);
    {
        // A nested system with no printers takes over for this block and hands back to the outer
        // one when it is destroyed, as the address comparison after the block confirms.
        testing::CapturingPrinters none({}, "");
        // Written as try and catch because the message is part of what is expected, not just the
        // exception type.
        try {
            report.print();
            FAIL() << "printed without printers";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Nenhuma impressora instalada.");
        }
    }
    EXPECT_EQ(&printerSystem(), &printers);
    EXPECT_EQ(printed, 2);  // never after a failed print
}

TEST_F(ReportOutput, ViewerMakesPagesOnDemandAndPagesZoomsScrolls) {
    build(120);
    forms::Form form(nullptr, "F_Viewer");
    form.setBounds(0, 0, 600, 500);
    form.show();
    auto* viewer = new ReportViewer(&form, &form, "ppViewer1");
    viewer->setAlign(forms::Align::client);
    std::vector<int> pagesSeen;
    std::vector<std::string> statuses;
    viewer->onPageChange = [&](forms::Component*) { pagesSeen.push_back(viewer->pageNumber()); };
    viewer->onStatusChange = [&](forms::Component*) { statuses.push_back(viewer->status()); };
    // Assigning the report does not lay it out: the viewer holds no pages until generate() is
    // called.
    viewer->setReport(&report);
    EXPECT_FALSE(viewer->generated());
    EXPECT_EQ(viewer->pageCount(), 0);
    viewer->generate();
    EXPECT_EQ(viewer->pageCount(), 3);
    EXPECT_EQ(viewer->status(), "Página 1 de 3");
    viewer->lastPage();
    viewer->nextPage();  // stays on the last
    viewer->priorPage();
    viewer->gotoPage(-4);
    // The 1 comes from generate(), then 3 from lastPage(). nextPage() on the last page raises no
    // event, priorPage() gives 2, and -4 is limited to page 1.
    EXPECT_EQ(pagesSeen, (std::vector<int>{1, 3, 2, 1}));
    EXPECT_EQ(statuses.back(), "Página 1 de 3");

    viewer->setZoom(ZoomMode::percentage, 50);
    EXPECT_DOUBLE_EQ(viewer->scale(), 0.5);
    viewer->setZoom(ZoomMode::wholePage);
    const double whole = viewer->scale();
    viewer->setZoom(ZoomMode::pageWidth);
    EXPECT_GT(viewer->scale(), whole);  // a tall page: its width fits with more room
    EXPECT_TRUE(viewer->atTop());
    viewer->scrollBy(3);
    // Three steps move the view by 60, so one step is 20. The form is 600 by 500, and a page
    // fitted to its width is taller than that, which leaves room to scroll.
    EXPECT_EQ(viewer->scrollPosition(), 60);
    viewer->scrollToBottom();
    EXPECT_TRUE(viewer->atBottom());

    viewer->setZoom(ZoomMode::percentage, 150);
    if (const char* dir = std::getenv("ORVEX_SCREENS"))
        forms::renderToPng(form, std::string(dir) + "/ReportViewer.png");
    int printed = 0;
    // Replaces the report's own hook, so prints started from the viewer are seen to pass through
    // the report's notification.
    report.onPrinted = [&](Report&) { ++printed; };
    {
        testing::CapturingPrinters none({}, "");
        EXPECT_THROW(viewer->print(), std::runtime_error);
        EXPECT_EQ(printed, 0);
    }
    testing::CapturingPrinters printers;
    viewer->print();
    ASSERT_EQ(printers.prints().size(), 1u);
    // The viewer prints the whole report, not just the page it is showing.
    EXPECT_EQ(printers.prints()[0].pageCount, 3);
    EXPECT_EQ(printed, 1);
}

TEST_F(ReportOutput, PreviewWindowShowsPagesInModalRun) {
    build(120);
    forms::testing::ScriptedUi ui;
    PreviewWindow* window = forms::Form::create<PreviewWindow>(nullptr);
    int pages = 0;
    std::string caption;
    // The script has to be registered before preview() is called, because that call does not
    // return until the modal run ends. The values are copied out here, while the window is still
    // up.
    ui.onModal("PreviewWindow", [&](forms::Form& f) {
        pages = window->viewer()->pageCount();
        caption = f.caption();
        // Closing the form is what ends the modal run, and preview() reports it as mrCancel.
        f.close();
    });
    EXPECT_EQ(window->preview(report), forms::mrCancel);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(caption, "Relação de Linhas");
    // The window outlives its modal run, so it is destroyed explicitly.
    forms::Component::destroy(window);
}

}  // namespace
}  // namespace report::test
