// The report preview window: pages made at the first entry into the page
// edit, zoom choices, page buttons and keys, printing, closing.
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Render.h"
#include "platform/forms/testing/LayoutCheck.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/testing/CapturingPrinters.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace framework::test {
namespace {

// A report of `pages` pages: one sub-detail band almost a page tall each.
class ManyPages : public report::Report {
public:
    // Makes exactly one page per block. With a printable height H, the header takes 30 and a block
    // H - 40, which leaves 10 units: too little for another block, so the next one starts a new
    // page.
    explicit ManyPages(int pages) {
        setTitle("Relatório de Teste");
        report::Band& header = addBand(report::BandKind::pageHeader, "header");
        header.setHeight(30);
        report::SystemData& number = header.add<report::SystemData>("page", report::SystemData::Kind::pageNumber);
        // The text stands before the number, so the header shows for example "Página 2".
        number.setText("Página ");
        number.setBounds(0, 0, 200, 20);
        for (int i = 0; i < pages; ++i) {
            report::Band& block = addBand(report::BandKind::subDetail, "block" + std::to_string(i));
            block.setHeight(page().printableRect().height() - 40);
            // The band names count from 0 and the printed texts from 1: "block0" carries "Bloco
            // 1", which matches its page number.
            block.add<report::Label>("text", "Bloco " + std::to_string(i + 1)).setBounds(0, 0, 200, 20);
            // The frame starts at 24, below the label that ends at 20, and ends 6 units above the
            // bottom of the band (24 + height - 30).
            block.add<report::Line>("frame", report::Line::Shape::rectangle)
                .setBounds(0, 24, block.width(), block.height() - 30);
        }
        // A fixed print time keeps the pages independent of the clock.
        setPrintedAt(QDateTime(QDate(2025, 3, 14), QTime(8, 0)));
    }
};

class Preview : public testing::Test {
protected:
    // Runs before each test body, so the Qt application exists before the first form is made.
    void SetUp() override { forms::testing::ensureQtApplication(); }
    // Runs the preview of `report` with `step` in its modal run.
    void run(report::Report& report, const std::function<void(TF_Preview&)>& step) {
        // The pointer is valid from here to the destroy below. A step may use it, directly or
        // through press(), but a test must not touch it after run() returns.
        preview = forms::Form::create<TF_Preview>(&forms::application());
        // Registered before Execute, because the window is run modally inside that call. The step
        // is found by the form name "F_Preview".
        ui.onModal("F_Preview", [&](forms::Form&) {
            step(*preview);
            // Ends the modal run for steps that leave the window open, so that Execute can return.
            // A step that has already closed it has set a result and is left alone.
            if (preview->modalResult() == forms::mrNone) preview->close();
        });
        preview->Execute(report);
        forms::Component::destroy(preview);
    }
    // Keys go straight to the page edit and not to the form, since this is the control whose key
    // handling turns and scrolls the pages.
    void press(forms::Key key, forms::ShiftState shift = {}) {
        forms::testing::pressKey(*preview->NumEdit1, key, shift);
    }

    forms::testing::ScriptedUi ui;
    TF_Preview* preview = nullptr;
};

// Checks what the window offers before anything is operated. The order of the zoom entries matters
// beyond the display, as the zoom test below selects them by index.
TEST_F(Preview, LayoutZoomEntriesAndShortcuts) {
    ManyPages report(2);
    run(report, [](TF_Preview& p) {
        EXPECT_EQ(p.caption(), "Visualização");
        EXPECT_EQ(p.AdrockComboBox1->items(),
                  (std::vector<std::string>{"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%",
                                            "50%", "75%", "100%", "150%"}));
        EXPECT_EQ(p.AdrockComboBox1->text(), "Largura da Página");
        // Compared as text through shortCutToText, so a failure shows the key names and not their
        // codes.
        const std::pair<forms::MenuItem*, const char*> items[] = {
            {p.Imprime1, "Ctrl+P"}, {p.Irparapgina1, "Ctrl+G"}, {p.Zoom1, "Ctrl+Z"}, {p.Sair1, "Esc"}};
        for (const auto& [item, shortCut] : items) EXPECT_EQ(forms::shortCutToText(item->shortCut()), shortCut);
        const std::pair<forms::Control*, const char*> hints[] = {
            {p.B_Sair, "Fechar a janela"},        {p.B_Imprime, "Imprimir o relatório"},
            {p.SpeedButton3, "Primeira página"},  {p.SpeedButton4, "Página anterior"},
            {p.SpeedButton5, "Próxima página"},   {p.SpeedButton6, "Última página"},
            {p.NumEdit1, "Ir para a página ..."},
        };
        for (const auto& [control, hint] : hints) EXPECT_EQ(control->hint(), hint) << control->name();
        // No decimals, because the edit holds a page number.
        EXPECT_EQ(p.NumEdit1->Decimals(), 0);
    });
}

// Records the state right after the window's own show handler and again inside the modal run, to
// prove that the pages appear between the two. It does not use run(), as it must change the form
// before Execute.
TEST_F(Preview, PagesMadeAtFirstEntryIntoPageEditNotAtShow) {
    ManyPages report(3);
    preview = forms::Form::create<TF_Preview>(&forms::application());
    preview->Executed = true;  // left over: the show puts it back
    // Both starting values are the opposite of what is expected, so the test also fails if the
    // wrapped show handler never runs.
    bool executedAtShow = true;
    int pagesAtShow = -1;
    // Keeps the handler already in place. The replacement calls it first, so the values are taken
    // after the window's own work at show.
    const forms::NotifyEvent show = preview->onShow;
    preview->onShow = [&](forms::Component* sender) {
        show(sender);
        executedAtShow = preview->Executed;
        pagesAtShow = preview->ppViewer1->pageCount();
    };
    int preparations = 0;
    // Counts how often the report is prepared; the final value of 1 covers the first entry and the
    // second one below.
    report.onBeforePrint = [&](report::Report&) { ++preparations; };
    ui.onModal("F_Preview", [&](forms::Form& f) {
        // By the time the modal step runs, the page edit already has the focus, so the first entry
        // has happened and the pages are there.
        EXPECT_TRUE(preview->NumEdit1->focused());
        EXPECT_TRUE(preview->Executed);
        EXPECT_EQ(preview->ppViewer1->pageCount(), 3);
        EXPECT_EQ(preview->NumEdit1->Value(), 1);
        EXPECT_EQ(preview->L_Status->caption(), "Página 1 de 3");
        // Leaving and entering again does not make the pages anew.
        preview->AdrockComboBox1->setFocus();
        // This is the second entry. Preparing the report again would raise the counter to 2.
        preview->NumEdit1->setFocus();
        f.close();
    });
    preview->Execute(report);
    // The expectations that follow read only local variables, so the window can go first.
    forms::Component::destroy(preview);
    EXPECT_FALSE(executedAtShow);
    EXPECT_EQ(pagesAtShow, 0);
    EXPECT_EQ(preparations, 1);
}

// Follows one path through three pages, each check relying on the position the key before it left
// behind.
TEST_F(Preview, KeysInPageEditScrollAndTurnPages) {
    ManyPages report(3);
    run(report, [&](TF_Preview& p) {
        report::ReportViewer& v = *p.ppViewer1;
        // Fixes the scale, since the window opens at page width and its scale would then follow
        // the window size.
        v.setZoom(report::ZoomMode::percentage, 100);
        // ASSERT leaves just this step; run() still closes and destroys the window afterwards.
        ASSERT_TRUE(v.atTop());
        // One arrow press moves 20 units, the step on which the page key's distance is based.
        press(forms::keys::down);
        EXPECT_EQ(v.scrollPosition(), 20);
        press(forms::keys::up);
        EXPECT_TRUE(v.atTop());
        // From position 0, ten steps of 20 give 200. That is still short of the bottom, so the
        // page number does not change.
        press(forms::keys::pageDown);  // ten steps
        EXPECT_EQ(v.scrollPosition(), 200);
        EXPECT_EQ(v.pageNumber(), 1);
        press(forms::keys::end);
        EXPECT_TRUE(v.atBottom());
        press(forms::keys::pageDown);  // at the bottom: next page, at its top
        EXPECT_EQ(v.pageNumber(), 2);
        EXPECT_TRUE(v.atTop());
        EXPECT_EQ(p.NumEdit1->Value(), 2);
        press(forms::keys::pageUp);  // at the top: previous page, at its bottom
        EXPECT_EQ(v.pageNumber(), 1);
        EXPECT_TRUE(v.atBottom());
        press(forms::keys::home);
        EXPECT_TRUE(v.atTop());
        EXPECT_EQ(v.pageNumber(), 1);
        // With Ctrl the key goes to the last page; without it, End above stayed on page 1.
        press(forms::keys::end, forms::ctrlKey);
        EXPECT_EQ(v.pageNumber(), 3);
        press(forms::keys::pageDown);
        // End makes sure the view is at the very bottom, the one place where the next Page Down
        // would turn the page if another page followed.
        press(forms::keys::end);
        press(forms::keys::pageDown);  // the last page stays
        EXPECT_EQ(v.pageNumber(), 3);
        press(forms::keys::home, forms::ctrlKey);
        EXPECT_EQ(v.pageNumber(), 1);
        EXPECT_EQ(p.NumEdit1->Value(), 1);
    });
}

// One window goes through typing, buttons, zoom, printing and closing in turn, so the later parts
// start from the page and zoom the earlier ones left.
TEST_F(Preview, TypedPageButtonsZoomPrintAndClose) {
    ManyPages report(4);
    // Must exist before the print clicks below, as it collects the jobs that are then counted.
    report::testing::CapturingPrinters printers;
    run(report, [&](TF_Preview& p) {
        report::ReportViewer& v = *p.ppViewer1;
        forms::testing::typeText(*p.NumEdit1, "3");
        press(forms::keys::enter);
        EXPECT_EQ(v.pageNumber(), 3);
        EXPECT_EQ(p.L_Status->caption(), "Página 3 de 4");
        // No Enter this time: the number is taken over when the focus leaves the edit. With 4
        // pages, 9 becomes 4, and the edit shows the corrected value too.
        forms::testing::typeText(*p.NumEdit1, "9");
        p.AdrockComboBox1->setFocus();  // leaving goes to the typed page, kept in range
        EXPECT_EQ(v.pageNumber(), 4);
        EXPECT_EQ(p.NumEdit1->Value(), 4);
        // The four buttons are walked so that every click changes the page: 4 to 1, 1 to 2, 2 to
        // 4, 4 to 3.
        p.SpeedButton3->click();
        EXPECT_EQ(v.pageNumber(), 1);
        p.SpeedButton5->click();
        EXPECT_EQ(v.pageNumber(), 2);
        p.SpeedButton6->click();
        EXPECT_EQ(v.pageNumber(), 4);
        p.SpeedButton4->click();
        EXPECT_EQ(v.pageNumber(), 3);

        struct Zoom {
            int index;
            report::ZoomMode mode;
            // Compared only for the percentage mode; in the other rows it has no effect.
            int percentage;
        };
        // The indexes are positions in the list checked by the first test: 3 is "10%", 6 is "75%",
        // 8 is "150%". The last row goes back to 0, the page width the window opens with.
        const Zoom zooms[] = {{1, report::ZoomMode::wholePage, 100},  {2, report::ZoomMode::percentage, 100},
                              {3, report::ZoomMode::percentage, 10},  {6, report::ZoomMode::percentage, 75},
                              {8, report::ZoomMode::percentage, 150}, {0, report::ZoomMode::pageWidth, 100}};
        for (const Zoom& z : zooms) {
            // The focus is put on the list in each pass, so the later check on the page edit
            // proves that choosing an entry moved it back.
            p.AdrockComboBox1->setFocus();
            p.AdrockComboBox1->setItemIndex(z.index);
            EXPECT_EQ(v.zoomMode(), z.mode) << z.index;
            // Page width and whole page take their scale from the sizes of window and page, so
            // just the mode is compared there. For 75 the scale must be 0.75.
            if (z.mode == report::ZoomMode::percentage) {
                EXPECT_DOUBLE_EQ(v.scale(), z.percentage / 100.0);
            }
            EXPECT_TRUE(p.NumEdit1->focused()) << z.index;  // the focus comes back
        }
        p.Zoom1->click();
        EXPECT_TRUE(p.AdrockComboBox1->focused());
        p.Irparapgina1->click();
        EXPECT_TRUE(p.NumEdit1->focused());
        // The button and the menu item each send one job, two in all.
        p.B_Imprime->click();
        p.Imprime1->click();
        // ASSERT, because the lines below index into the list.
        ASSERT_EQ(printers.prints().size(), 2u);
        EXPECT_EQ(printers.prints()[0].pageCount, 4);
        EXPECT_EQ(printers.prints()[0].jobName, "Relatório de Teste");

        if (const char* dir = std::getenv("ORVEX_SCREENS")) {
            forms::testing::checkLayout(p, "TF_Preview.png");
            // pageImage counts from 0 and the file name from 1, so index 2 is saved as page 3.
            v.pages()->pageImage(2).save(QString::fromStdString(std::string(dir) + "/TF_Preview_page3.png"));
        }
        // The step closes the window itself here, so run() finds a result already set and does not
        // close it again.
        p.Sair1->click();
        EXPECT_EQ(p.modalResult(), forms::mrCancel);
    });
    // The preview is the one modal window of the whole test; printing opened no other.
    EXPECT_EQ(ui.modalRuns().size(), 1u);
}

}  // namespace
}  // namespace framework::test
