/*
 * Exercises the visual controls on a form, mostly through their own interface and, where the
 * user's view or action matters, through the Qt widget beneath. Each test gets a new form from the
 * fixture and places controls on it, with the form as owner and a form or container as parent.
 * Controls made with new are left to the form to free; those declared as locals go at the end of
 * the test, before the form does.
 */
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/CurrencyEdit.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Form.h"
#include "platform/forms/HourGlass.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioGroup.h"
#include "platform/forms/Render.h"
#include "platform/forms/RichEdit.h"
#include "platform/forms/testing/QtTestApp.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using namespace forms;

class ControlsTest : public ::testing::Test {
protected:
    // The application must exist before the form, since Qt allows no widget without one.
    void SetUp() override {
        forms::testing::ensureQtApplication();
        form = std::make_unique<Form>(nullptr, "F_Controles");
    }
    std::unique_ptr<Form> form;
};

// Builds a small window with a toolbar, fields and a coloured log, then checks the drawing by the
// size of the picture, not by its pixels.
TEST_F(ControlsTest, WindowIsDrawnToAPngOfItsSize) {
    form->setCaption("Romaneios");
    form->setBounds(0, 0, 420, 260);
    auto* toolbar = new Panel(form.get(), form.get(), "Panel_ToolBar");
    toolbar->setBounds(0, 0, 420, 40);
    toolbar->setAlign(Align::top);
    toolbar->setColor(0xFFFFFF);
    new SpeedButton(form.get(), toolbar, "B_Sair", "&Sair");
    auto* label = new Label(form.get(), form.get(), "Label1", "Código:");
    label->setBounds(10, 60, 60, 20);
    auto* code = new Edit(form.get(), form.get(), "E_Codigo");
    code->setBounds(80, 58, 120, 22);
    code->setText("4232");
    auto* log = new RichEdit(form.get(), form.get(), "Log");
    log->setBounds(10, 100, 400, 100);
    log->addLine("Enviando romaneio...");
    log->addLine("Enviado com sucesso.", colors::green, true);
    new Button(form.get(), form.get(), "B_OK", "&Confirmar");
    // Shown before measuring, so that the alignment of the toolbar has been applied.
    form->show();
    EXPECT_EQ(toolbar->width(), 420);  // aligned to the top of the window

    const auto path = std::filesystem::temp_directory_path() / "orvex_forms_render.png";
    renderToPng(*form, path.string());
    // Loading the file again proves it is a readable picture: a failed load gives a null QImage of
    // width 0.
    QImage picture(QString::fromStdString(path.string()));
    EXPECT_EQ(picture.width(), 420);
    EXPECT_EQ(picture.height(), 260);
    EXPECT_THROW(renderToPng(*form, "/nonexistent-folder/x.png"), std::runtime_error);
}

// The caption keeps its ampersands while the screen doesn't show them as typed, so each case
// compares both.
TEST_F(ControlsTest, LabelsDrawTheirAcceleratorUnderlinedAndKeepTheCaption) {
    struct Case {
        const char* caption;
        const char* shown;
    };
    // A single & marks the next letter and disappears, && stands for one, and a last & with
    // nothing after it stays. The remaining cases show that angle brackets are not taken for
    // markup and that double spaces survive.
    const Case cases[] = {
        {"&Pesquisa", "Pesquisa"},      {"Emp&resa", "Empresa"}, {"A && B", "A & B"},
        {"Total <100>", "Total <100>"}, {"Fim&", "Fim&"},        {"Linha  dupla", "Linha  dupla"},
    };
    for (const Case& c : cases) {
        auto* label = new Label(form.get(), form.get(), "", c.caption);
        EXPECT_EQ(label->caption(), c.caption);
        auto* widget = static_cast<QLabel*>(label->widget());
        // A label may hold HTML for the underline, so its text goes through a document that yields
        // what a reader would see.
        QTextDocument document;
        if (widget->textFormat() == Qt::RichText) document.setHtml(widget->text());
        else document.setPlainText(widget->text());
        // Non-breaking spaces count as spaces here, since they look the same on the label.
        EXPECT_EQ(document.toPlainText().replace(QChar(0xA0), u' ').toStdString(), c.shown) << c.caption;
    }
}

// The two lines differ in colour and weight, so a setting that leaked from one line to the other
// would be seen.
TEST_F(ControlsTest, RichEditKeepsTheColourAndWeightOfEachLine) {
    RichEdit log(form.get(), form.get(), "Log");
    log.addLine("Início", colors::black);
    log.addLine("Falha ao enviar", colors::red, true);
    ASSERT_EQ(log.lineCount(), 2);
    EXPECT_EQ(log.line(1), "Falha ao enviar");
    EXPECT_EQ(log.lineColor(0), colors::black);
    EXPECT_EQ(log.lineColor(1), colors::red);
    EXPECT_FALSE(log.lineBold(0));
    EXPECT_TRUE(log.lineBold(1));
}

// Changing the page from code is silent, and only a change coming from the tab widget reaches
// onChange.
TEST_F(ControlsTest, PageControlChangeRunsOnlyWhenTheUserPicksATab) {
    auto* pages = new PageControl(form.get(), form.get(), "PageControl1");
    auto* list = new TabSheet(form.get(), pages, "tabRomaneios", "Romaneios");
    auto* plan = new TabSheet(form.get(), pages, "tabPlanejamento", "Planejamento do Dia");
    int changes = 0;
    pages->onChange = [&](Component*) { ++changes; };
    pages->setActivePage(plan);
    EXPECT_EQ(pages->activePage(), plan);
    EXPECT_EQ(changes, 0);
    // Index 0 is the first sheet created, so the page moves back from plan to list and the count
    // goes from 0 to 1.
    static_cast<QTabWidget*>(pages->widget())->setCurrentIndex(0);  // as a click on the tab
    EXPECT_EQ(pages->activePage(), list);
    EXPECT_EQ(changes, 1);
    plan->setTabVisible(false);
    EXPECT_FALSE(plan->tabVisible());
    EXPECT_EQ(plan->caption(), "Planejamento do Dia");
}

// Unlike the page control, these controls raise their event for changes made by code too.
TEST_F(ControlsTest, ChoiceControlsReportTheirSelection) {
    RadioGroup status(form.get(), form.get(), "RG_Situacao", "Situação");
    status.setItems({"Ativos", "Cancelados"});
    int clicks = 0;
    status.onClick = [&](Component*) { ++clicks; };
    // Nothing is chosen at first, which is index -1, even though the items are already there.
    EXPECT_EQ(status.itemIndex(), -1);
    status.setItemIndex(1);
    EXPECT_EQ(status.itemIndex(), 1);
    // setItemIndex alone raised the click.
    EXPECT_EQ(clicks, 1);

    ComboBox operators(form.get(), form.get(), "ComboBox2", ComboStyle::dropDownList);
    operators.setItems({"Iniciado", "Finalizado", "Contendo"});
    operators.setItemIndex(2);
    EXPECT_EQ(operators.text(), "Contendo");

    CheckBox active(form.get(), form.get(), "chkAtivos", "Ativos");
    int toggles = 0;
    active.onClick = [&](Component*) { ++toggles; };
    active.click();
    EXPECT_TRUE(active.checked());
    active.setChecked(false);
    // One from click() and one from setChecked(false), which really changes the state.
    EXPECT_EQ(toggles, 2);
}

// Positions count characters from 0. In "1234,56" position 5 lies just after the comma, so a
// selection of 2 from there is "56", and selecting everything gives 7.
TEST_F(ControlsTest, EditCaretAndSelection) {
    Edit edit(form.get(), form.get(), "NumEdit1");
    edit.setText("1234,56");
    edit.setSelStart(5);
    EXPECT_EQ(edit.selStart(), 5);
    EXPECT_EQ(edit.selLength(), 0);
    edit.setSelLength(2);
    EXPECT_EQ(edit.selText(), "56");
    edit.selectAll();
    EXPECT_EQ(edit.selStart(), 0);
    EXPECT_EQ(edit.selLength(), 7);
    edit.setSelStart(2);  // drops the selection
    EXPECT_EQ(edit.selLength(), 0);

    EXPECT_EQ(edit.alignment(), TextAlignment::left);
    // Left comes last although it is the default, so it is tested as a change back from centre.
    const std::pair<TextAlignment, Qt::Alignment> alignments[] = {{TextAlignment::right, Qt::AlignRight},
                                                                  {TextAlignment::center, Qt::AlignHCenter},
                                                                  {TextAlignment::left, Qt::AlignLeft}};
    for (const auto& [alignment, qt] : alignments) {
        edit.setAlignment(alignment);
        EXPECT_EQ(edit.alignment(), alignment);
        // Qt keeps horizontal and vertical alignment in one value; the mask leaves only the
        // horizontal part.
        EXPECT_EQ(static_cast<QLineEdit*>(edit.widget())->alignment() & Qt::AlignHorizontal_Mask, qt);
    }
}

TEST_F(ControlsTest, DateAndCurrencyEdits) {
    DateEdit date(form.get(), form.get(), "AdrockDateTimeEdit1");
    EXPECT_TRUE(date.empty());
    // An empty edit reads as day 0, so empty() is what tells it apart from a real date.
    EXPECT_EQ(date.date().days, 0);
    // The control keeps the day and drops the time: 45292.75 comes back as 45292.
    date.setDate(db::DateTime{45292.75});  // 01/01/2024 18:00
    EXPECT_EQ(date.date().days, 45292);
    EXPECT_EQ(toQDate(db::DateTime{45292}), QDate(2024, 1, 1));
    date.clear();
    EXPECT_TRUE(date.empty());

    CurrencyEdit amount(form.get(), form.get(), "VALOR_FRETE");
    amount.setValue(1234.5);
    EXPECT_DOUBLE_EQ(amount.value(), 1234.5);
    // The widget contains the line edit as a child, so the shown text is read from there: a point
    // for thousands, a comma for decimals and two places.
    EXPECT_EQ(amount.widget()->findChild<QLineEdit*>()->text().toStdString(), "1.234,50");
}

// The end of the inner object must not end the wait while the outer one lives. The exception then
// destroys the outer one as the stack unwinds, and only that turns it off.
TEST_F(ControlsTest, HourGlassNestsAndIsRestoredOnFailure) {
    EXPECT_FALSE(HourGlass::showing());
    try {
        HourGlass outer;
        {
            HourGlass inner;
            EXPECT_TRUE(HourGlass::showing());
        }
        EXPECT_TRUE(HourGlass::showing());
        throw std::runtime_error("falha");
    } catch (const std::runtime_error&) {}
    EXPECT_FALSE(HourGlass::showing());
}

}  // namespace
