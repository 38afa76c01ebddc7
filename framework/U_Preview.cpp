/*
 * Shows a report in a modal window whose toolbar, popup menu and status line are built around one
 * viewer. Execute binds the report before the window opens, FormShow resets the state of the
 * showing, and the first focus on the page edit generates the pages. Buttons, menu items and keys
 * pressed in the page edit drive the viewer, while its page and status events write back to the
 * edit and the status label, so these follow a page change from other sources too.
 * VisualizaRelatorio creates, shows and releases a window for one report.
 */
#include "framework/U_Preview.h"

#include "framework/NumEdit.h"
#include "framework/Pictures.h"
#include "platform/core/ScopeGuard.h"
#include "platform/core/ValueRollback.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"

#include <cmath>

namespace {

constexpr int kBarHeight = 44;
// The order matters: AdrockComboBox1Change tells the first three entries by index and parses the
// others, so each entry from index 3 on must be a whole number followed by a single "%".
const std::vector<std::string> kZooms = {
    "Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"};

}  // namespace

// Builds the controls first and connects the handlers last, so setup calls such as choosing the
// first zoom entry reach none of them.
TF_Preview::TF_Preview(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("Visualização");
    setBounds(0, 0, 1000, 720);
    setPosition(forms::FormPosition::screenCenter);

    PopupMenu1 = new forms::PopupMenu(this, "PopupMenu1");
    Imprime1 = new forms::MenuItem(this, PopupMenu1, "Imprime1", "Imprime", "Ctrl+P");
    Irparapgina1 = new forms::MenuItem(this, PopupMenu1, "Irparapgina1", "Ir para página ...", "Ctrl+G");
    Zoom1 = new forms::MenuItem(this, PopupMenu1, "Zoom1", "Zoom", "Ctrl+Z");
    Sair1 = new forms::MenuItem(this, PopupMenu1, "Sair1", "Sair", "Escape");
    setPopupMenu(PopupMenu1);

    Panel_ToolBar = new forms::Panel(this, this, "Panel_ToolBar");
    Panel_ToolBar->setBevel(forms::Bevel::none);
    Panel_ToolBar->setColor(0xFFFFFF);
    Panel_ToolBar->setBounds(0, 0, 1000, kBarHeight + 4);
    Panel_ToolBar->setAlign(forms::Align::top);
    ToolBar1 = new forms::Panel(this, Panel_ToolBar, "ToolBar1");
    ToolBar1->setBevel(forms::Bevel::none);
    ToolBar1->setColor(0xFFFFFF);
    ToolBar1->setBounds(0, 2, 1000, kBarHeight);
    ToolBar1->setAlign(forms::Align::client);

    const auto button = [this](const char* name, const char* caption, const char* hint, int width) {
        auto* b = new forms::SpeedButton(this, ToolBar1, name, caption);
        b->setHint(hint);
        b->setFlat(true);
        b->setBounds(0, 0, width, kBarHeight);
        b->setAlign(forms::Align::left);
        return b;
    };
    const auto label = [this](const char* name, const char* caption, int width) {
        auto* l = new forms::Label(this, ToolBar1, name, caption);
        l->setBounds(0, 0, width, kBarHeight);
        l->setAlign(forms::Align::left);
        return l;
    };
    B_Sair = button("B_Sair", "&Sair", "Fechar a janela", 60);
    B_Sair->setGlyph(exitGlyph(20));
    B_Sair->setGlyphLayout(forms::GlyphLayout::top);
    B_Imprime = button("B_Imprime", "&Imprime", "Imprimir o relatório", 66);
    B_Imprime->setGlyph(printerGlyph(20));
    B_Imprime->setGlyphLayout(forms::GlyphLayout::top);
    SpeedButton3 = button("SpeedButton3", "|<", "Primeira página", 36);
    SpeedButton4 = button("SpeedButton4", "<", "Página anterior", 36);
    SpeedButton5 = button("SpeedButton5", ">", "Próxima página", 36);
    SpeedButton6 = button("SpeedButton6", ">|", "Última página", 36);
    Label1 = label("Label1", "  Paginação ", 76);
    NumEdit1 = new TNumEdit(this, ToolBar1, "NumEdit1");
    // Page numbers are whole and shown without a separator, so page 1200 reads "1200".
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(false);
    NumEdit1->setHint("Ir para a página ...");
    NumEdit1->setBounds(0, 10, 60, 24);
    NumEdit1->setAlign(forms::Align::left);
    Label2 = label("Label2", "   Zoom ", 56);
    AdrockComboBox1 = new forms::ComboBox(this, ToolBar1, "AdrockComboBox1", forms::ComboStyle::dropDownList);
    AdrockComboBox1->setItems(kZooms);
    AdrockComboBox1->setItemIndex(0);
    AdrockComboBox1->setBounds(0, 10, 150, 24);
    AdrockComboBox1->setAlign(forms::Align::left);

    Panel_Status = new forms::Panel(this, this, "Panel_Status");
    Panel_Status->setBevel(forms::Bevel::lowered);
    Panel_Status->setBounds(0, 0, 1000, 22);
    Panel_Status->setAlign(forms::Align::bottom);
    L_Status = new forms::Label(this, Panel_Status, "L_Status");
    L_Status->setBounds(4, 2, 600, 18);
    L_Status->setAlign(forms::Align::client);

    ppViewer1 = new report::ReportViewer(this, this, "ppViewer1");
    ppViewer1->setAlign(forms::Align::client);
    // Matches entry 0 of the zoom list, selected above; FormShow restores the same pair.
    ppViewer1->setZoom(report::ZoomMode::pageWidth);

    onShow = [this](forms::Component* sender) { FormShow(sender); };
    NumEdit1->onEnter = [this](forms::Component* sender) { NumEdit1Enter(sender); };
    NumEdit1->onExit = [this](forms::Component* sender) { NumEdit1Exit(sender); };
    NumEdit1->onKeyDown = [this](forms::Component* s, forms::Key& k, forms::ShiftState sh) {
        NumEdit1KeyDown(s, k, sh);
    };
    NumEdit1->onKeyPress = [this](forms::Component* sender, char16_t& key) { NumEdit1KeyPress(sender, key); };
    AdrockComboBox1->onChange = [this](forms::Component* sender) { AdrockComboBox1Change(sender); };
    ppViewer1->onPageChange = [this](forms::Component* sender) { ppViewer1PageChange(sender); };
    ppViewer1->onStatusChange = [this](forms::Component* sender) { ppViewer1StatusChange(sender); };
    B_Imprime->onClick = [this](forms::Component* sender) { B_ImprimeClick(sender); };
    // The menu items share the buttons' handlers, so a shortcut and a click take the same path.
    Imprime1->onClick = [this](forms::Component* sender) { B_ImprimeClick(sender); };
    B_Sair->onClick = [this](forms::Component* sender) { B_SairClick(sender); };
    Sair1->onClick = [this](forms::Component* sender) { B_SairClick(sender); };
    SpeedButton3->onClick = [this](forms::Component* sender) { SpeedButton3Click(sender); };
    SpeedButton4->onClick = [this](forms::Component* sender) { SpeedButton4Click(sender); };
    SpeedButton5->onClick = [this](forms::Component* sender) { SpeedButton5Click(sender); };
    SpeedButton6->onClick = [this](forms::Component* sender) { SpeedButton6Click(sender); };
    Irparapgina1->onClick = [this](forms::Component* sender) { Irparapgina1Click(sender); };
    Zoom1->onClick = [this](forms::Component* sender) { Zoom1Click(sender); };
}

// The viewer gets the report's address, so the report must live until the modal call returns. It
// is set before the window is shown because opening can already focus the page edit, which
// generates the pages.
void TF_Preview::Execute(report::Report& Report) {
    ppViewer1->setReport(&Report);
    showModal();
}

// Clearing the flag makes each showing generate its pages again, even when the same window is
// shown twice.
void TF_Preview::FormShow(forms::Component*) {
    Executed = false;
    // Holds showing_ at true until the method is left, by an exception too, so that a zoom change
    // raised by the lines below does not pull the focus to the page edit.
    core::ValueRollback<bool> showing(showing_, true);
    AdrockComboBox1->setItemIndex(0);
    ppViewer1->setZoom(report::ZoomMode::pageWidth);
}

// Runs at every focus but generates once per showing. The flag is set before the call, so a focus
// event during generation returns at once, and a generation that throws is not repeated until the
// next showing.
void TF_Preview::NumEdit1Enter(forms::Component*) {
    if (Executed) return;
    Executed = true;
    ppViewer1->generate();
}

// Shared by Enter and by leaving the edit. Before the pages exist it returns without touching the
// typed number.
void TF_Preview::gotoTypedPage() {
    if (!ppViewer1->generated()) return;
    const double typed = NumEdit1->Value();
    // Rounds to the nearest page, halves away from zero: 2.5 would give page 3.
    ppViewer1->gotoPage(static_cast<int>(std::lround(typed)));
    // The page kept inside the report's range shows in the edit again.
    NumEdit1->SetValue(ppViewer1->pageNumber());
}

void TF_Preview::NumEdit1Exit(forms::Component*) { gotoTypedPage(); }

void TF_Preview::NumEdit1KeyPress(forms::Component*, char16_t& key) {
    if (key != u'\r') return;
    // Clearing the character marks Enter as handled, so the edit does not process it as well.
    key = 0;
    gotoTypedPage();
}

// Lets the viewer be moved while the focus stays in the page edit. Handled keys are cleared at the
// end so that they do not also act on the edit's text.
void TF_Preview::NumEdit1KeyDown(forms::Component*, forms::Key& key, forms::ShiftState shift) {
    namespace k = forms::keys;
    report::ReportViewer& viewer = *ppViewer1;
    switch (key) {
    case k::pageUp:
        // At the top of page 3 the key goes to the bottom of page 2, so reading backwards
        // continues without a gap. Elsewhere, and on page 1, it scrolls by 10 steps against 1 for
        // an arrow key.
        if (viewer.atTop() && viewer.pageNumber() > 1) {
            viewer.priorPage();
            viewer.scrollToBottom();
        } else {
            viewer.scrollBy(-10);
        }
        break;
    case k::pageDown:
        // The mirror case: from the bottom of a page to the top of the next, with plain scrolling
        // on the last page.
        if (viewer.atBottom() && viewer.pageNumber() < viewer.pageCount()) {
            viewer.nextPage();
            viewer.scrollToTop();
        } else {
            viewer.scrollBy(10);
        }
        break;
    case k::home:
        // Home and End stay within the current page; with Ctrl they go to the first or last page
        // of the report.
        if (shift.ctrl) viewer.firstPage();
        else viewer.scrollToTop();
        break;
    case k::end:
        if (shift.ctrl) viewer.lastPage();
        else viewer.scrollToBottom();
        break;
    case k::up: viewer.scrollBy(-1); break;
    case k::down: viewer.scrollBy(1); break;
    case k::left: viewer.scrollSideways(-1); break;
    case k::right: viewer.scrollSideways(1); break;
    // Digits and other keys leave here uncleared, so typing a page number still works.
    default: return;
    }
    key = 0;
}

// Applies the chosen zoom. With no entry selected the index is negative, no branch matches and the
// zoom stays as it is.
void TF_Preview::AdrockComboBox1Change(forms::Component*) {
    const int choice = AdrockComboBox1->itemIndex();
    if (choice == 0) {
        ppViewer1->setZoom(report::ZoomMode::pageWidth);
    } else if (choice == 1) {
        ppViewer1->setZoom(report::ZoomMode::wholePage);
    } else if (choice == 2) {
        ppViewer1->setZoom(report::ZoomMode::percentage, 100);
    } else if (choice > 2) {
        // Drops the final "%" and parses the rest: "75%" gives "75" and a zoom of 75. An entry
        // that does not start with a number would make std::stoi throw.
        const std::string text = AdrockComboBox1->text();
        ppViewer1->setZoom(report::ZoomMode::percentage, std::stoi(text.substr(0, text.size() - 1)));
    }
    // The page edit takes the focus back (as the window opens it gets it anyway).
    if (!showing_ && NumEdit1->canFocus()) NumEdit1->setFocus();
}

void TF_Preview::ppViewer1PageChange(forms::Component*) { NumEdit1->SetValue(ppViewer1->pageNumber()); }

void TF_Preview::ppViewer1StatusChange(forms::Component*) { L_Status->setCaption(ppViewer1->status()); }

void TF_Preview::B_ImprimeClick(forms::Component*) { ppViewer1->print(); }

void TF_Preview::B_SairClick(forms::Component*) { close(); }

void TF_Preview::SpeedButton3Click(forms::Component*) { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click(forms::Component*) { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click(forms::Component*) { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click(forms::Component*) { ppViewer1->lastPage(); }

// Only moves the focus; the jump happens when Enter is pressed or the edit is left.
void TF_Preview::Irparapgina1Click(forms::Component*) { NumEdit1->setFocus(); }
void TF_Preview::Zoom1Click(forms::Component*) { AdrockComboBox1->setFocus(); }

// VisualizaRelatorio does not set this pointer, so it is null unless a print window's preview is
// open.
TF_Preview* F_Preview = nullptr;

void VisualizaRelatorio(report::Report& Report) {
    TF_Preview* preview = forms::Form::create<TF_Preview>(&forms::application());
    // Releases the window on every way out, including an exception from Execute; its owner is the
    // application, which outlives this call.
    core::ScopeGuard release([&] { forms::Component::destroy(preview); });
    preview->Execute(Report);
}
