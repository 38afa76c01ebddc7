/*
 * Runs dialogs, message boxes, input boxes and save dialogs without a user, and checks where
 * exceptions from event handlers end up. A test queues answers and modal steps in a ScriptedUi
 * first; the calls under test then use them up in order while the object records what was asked. A
 * request with nothing queued fails the test and throws ScriptError, and an answer left over is
 * reported too, so a script must match the calls exactly. The conversion of Windows file filters
 * to Qt ones is checked on plain strings.
 */
#include "platform/db/SqlSession.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptError.h"
#include "platform/forms/internal/QtDialogService.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace forms;

// A small dialog: a code, a name, OK and Cancel.
class CodeDialog : public Form {
public:
    // The dialog owns its controls, so the plain pointers need no delete. The buttons have no
    // onClick: the modal result set on each is what ends a modal run when it is clicked.
    explicit CodeDialog(Component* owner) : Form(owner, "F_Codigo") {
        setCaption("Informe o código");
        code = new Edit(this, this, "E_Codigo");
        name = new Edit(this, this, "E_Nome");
        ok = new Button(this, this, "B_OK", "&OK");
        ok->setModalResult(mrOk);
        cancel = new Button(this, this, "B_Cancela", "&Cancela");
        cancel->setModalResult(mrCancel);
    }
    Edit* code;
    Edit* name;
    Button* ok;
    Button* cancel;
};

TEST(ScriptedUi, ConfirmationAnsweredNoStopsTheAction) {
    forms::testing::ScriptedUi ui;
    Form form(nullptr, "F_Lista");
    auto* remove = new Button(&form, &form, "B_Exclui", "&Exclui");
    int deleted = 0;
    remove->onClick = [&](Component*) {
        if (messageDlg("Deseja excluir registro?", MsgKind::confirmation, {MsgButton::yes, MsgButton::no}) != mrYes)
            return;
        ++deleted;
    };

    // The answer has to be queued before the click, because messageDlg asks for it while click()
    // is still running.
    ui.answer(mrNo);
    remove->click();
    EXPECT_EQ(deleted, 0);
    ui.answer(mrYes);
    remove->click();
    EXPECT_EQ(deleted, 1);

    ASSERT_EQ(ui.messages().size(), 2u);
    // The first message is the one answered with No. Its caption was not passed by the caller; it
    // follows from the message kind.
    const Message& m = ui.messages()[0];
    EXPECT_EQ(m.kind, MsgKind::confirmation);
    EXPECT_EQ(m.caption, "Confirmação");
    EXPECT_EQ(m.text, "Deseja excluir registro?");
    EXPECT_EQ(m.buttons, (MsgButtons{MsgButton::yes, MsgButton::no}));
}

TEST(ScriptedUi, ModalDialogFilledAndConfirmedByAStepReturnsItsValues) {
    forms::testing::ScriptedUi ui;
    CodeDialog dialog(nullptr);
    // The step runs inside showModal() below, and the name ties it to the run of that window. The
    // cast holds because the form that runs is the CodeDialog above.
    ui.onModal("F_Codigo", [](Form& f) {
        auto& d = static_cast<CodeDialog&>(f);
        d.code->setFocus();
        // Typed text goes through the key events and so needs the focus set just before; setText()
        // on the next edit does not.
        forms::testing::typeText(*d.code, "4232");
        d.name->setText("Romaneio");
        d.ok->click();
    });

    EXPECT_EQ(dialog.showModal(), mrOk);
    EXPECT_EQ(dialog.code->text(), "4232");
    EXPECT_EQ(dialog.name->text(), "Romaneio");
    EXPECT_FALSE(dialog.visible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(ui.modalRuns(), std::vector<std::string>{"F_Codigo"});
}

TEST(ScriptedUi, CloseQueryRefusalKeepsTheRunForTheNextStep) {
    forms::testing::ScriptedUi ui;
    CodeDialog dialog(nullptr);
    dialog.onCloseQuery = [&](Component*, bool& canClose) {
        // Only Cancel refuses the close; Yes and No both let it go on.
        canClose = messageDlg("Dados alterados. Deseja gravar o registro?", MsgKind::confirmation,
                              {MsgButton::yes, MsgButton::no, MsgButton::cancel}) != mrCancel;
    };
    int steps = 0;
    auto closeIt = [&](Form& f) {
        ++steps;
        f.close();
    };
    // The first step closes, the query is answered with Cancel and the run goes on, so the second
    // step is taken. That one gets No, the form closes, and showModal() returns mrCancel since no
    // other result was set.
    ui.onModal(closeIt);
    ui.answer(mrCancel);
    ui.onModal(closeIt);
    ui.answer(mrNo);

    EXPECT_EQ(dialog.showModal(), mrCancel);
    EXPECT_EQ(steps, 2);
}

TEST(ScriptedUi, ModalRunOrMessageWithoutScriptFailsNamingIt) {
    // The macro accepts exactly one non-fatal failure, and its text must contain the given string.
    // Each script lives inside its own block so that a failure reported when it is destroyed is
    // caught there as well.
    EXPECT_NONFATAL_FAILURE(
        {
            forms::testing::ScriptedUi ui;
            CodeDialog dialog(nullptr);
            EXPECT_THROW(dialog.showModal(), ScriptError);
            EXPECT_FALSE(dialog.isModal());
        },
        "F_Codigo");
    EXPECT_NONFATAL_FAILURE(
        {
            forms::testing::ScriptedUi ui;
            EXPECT_THROW(showMessage("Romaneio gravado."), ScriptError);
        },
        "Romaneio gravado.");
    // The box offers only OK, so Yes cannot be its answer. As just one failure is allowed, the
    // rejected answer must not be reported again as unused.
    EXPECT_NONFATAL_FAILURE(
        {
            forms::testing::ScriptedUi ui;
            ui.answer(mrYes);
            EXPECT_THROW(messageDlg("Erro no filtro!", MsgKind::error, {MsgButton::ok}), ScriptError);
        },
        "is not a button");
    // Nothing asks for this answer, so the failure comes when the script goes out of scope.
    EXPECT_NONFATAL_FAILURE(
        {
            forms::testing::ScriptedUi ui;
            ui.answer(mrOk);
        },
        "never used");
}

TEST(ScriptedUi, InputBoxesAndWindowsMessageBoxes) {
    forms::testing::ScriptedUi ui;
    ui.answerInput("10");
    EXPECT_EQ(inputBox("Valor igual a", "", ""), "10");
    // A cancelled input box returns the default passed as third argument, here "5".
    ui.cancelInput();
    EXPECT_EQ(inputBox("Maior que", "", "5"), "5");

    ui.answer(mrNo);
    // The flags are split up: yesNo gives the two buttons and iconWarning gives the message kind.
    EXPECT_EQ(application().messageBox("Confirma?", ".:: Advertência ::.", mb::yesNo | mb::iconWarning), mrNo);
    const Message& m = ui.lastMessage();
    EXPECT_EQ(m.kind, MsgKind::warning);
    EXPECT_EQ(m.caption, ".:: Advertência ::.");
    EXPECT_EQ(m.buttons, (MsgButtons{MsgButton::yes, MsgButton::no}));
}

TEST(ScriptedUi, SaveDialogsAreRecordedAndAnsweredFromTheScript) {
    const SaveFileRequest request{"Exportar dados do grid", "Excel XLSX (*.xlsx)|*.XLSX", "Null", ""};
    {
        forms::testing::ScriptedUi ui;
        ui.answerSaveFile("/tmp/pedidos");
        // A cancelled save dialog returns an empty name, and it is still recorded, hence the two
        // entries below.
        ui.cancelSaveFile();
        EXPECT_EQ(saveFileDialog(request), "/tmp/pedidos") << "the scripted name comes back as typed";
        EXPECT_EQ(saveFileDialog(request), "");
        ASSERT_EQ(ui.saveDialogs().size(), 2u);
        EXPECT_EQ(ui.saveDialogs()[0].title, "Exportar dados do grid");
        EXPECT_EQ(ui.saveDialogs()[0].filter, "Excel XLSX (*.xlsx)|*.XLSX");
        EXPECT_EQ(ui.saveDialogs()[0].defaultExtension, "Null");
        // Save dialogs are kept in a list of their own, apart from the messages.
        EXPECT_TRUE(ui.messages().empty());
    }
    EXPECT_NONFATAL_FAILURE(
        {
            forms::testing::ScriptedUi ui;
            EXPECT_THROW(saveFileDialog(request), ScriptError);
        },
        "Exportar dados do grid");
    EXPECT_NONFATAL_FAILURE(
        {
            forms::testing::ScriptedUi ui;
            ui.answerSaveFile("a.xls");
        },
        "never used");
}

TEST(QtSaveDialog, WindowsFiltersBecomeQtNameFiltersMatchingBothCases) {
    // The string alternates label and patterns, separated by '|', with ';' between patterns. Each
    // pattern comes out as written and then in the other case, and a list already in the label's
    // parentheses is replaced rather than repeated.
    const QStringList filters = qtNameFilters("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS|Textos|*.txt;*.csv");
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters[0].toStdString(), "Excel XLSX (*.XLSX *.xlsx)");
    EXPECT_EQ(filters[1].toStdString(), "Excel XLS (*.XLS *.xls)");
    EXPECT_EQ(filters[2].toStdString(), "Textos (*.txt *.TXT *.csv *.CSV)");
    EXPECT_EQ(filterExtension(filters[0]).toStdString(), "xlsx") << "a name typed without extension gets the filter's";
    // With several patterns the first one gives the extension, and it comes in lower case; a bare
    // * gives none.
    EXPECT_EQ(filterExtension(filters[2]).toStdString(), "txt");
    EXPECT_EQ(filterExtension("Todos (*)").toStdString(), "");
    EXPECT_TRUE(qtNameFilters("").isEmpty());
}

class ExceptionRouting : public ::testing::Test {
protected:
    void SetUp() override { forms::testing::ensureQtApplication(); }
    void TearDown() override { application().onException = nullptr; }
};

TEST_F(ExceptionRouting, FailureInAClickReachesTheApplicationHandlerAndAbortIsSilent) {
    std::vector<std::string> handled;
    Component* handledSender = nullptr;
    application().onException = [&](Component* sender, const std::exception& e) {
        handledSender = sender;
        handled.push_back(e.what());
    };
    Form form(nullptr, "F_Teste");
    auto* button = new Button(&form, &form, "B_Grava", "&Grava");
    bool after = false;
    button->onClick = [](Component*) { throw std::runtime_error("ORA-20001: Pedido bloqueado"); };
    // Returns normally: the exception is caught on its way out of onClick and handed to
    // onException with the button, not the form, as sender.
    button->click();
    after = true;
    EXPECT_TRUE(after);
    EXPECT_EQ(handled, std::vector<std::string>{"ORA-20001: Pedido bloqueado"});
    EXPECT_EQ(handledSender, button);

    // db::Abort ends the action without a word to the handler, so the count stays at 1.
    button->onClick = [](Component*) { throw db::Abort(); };
    button->click();
    EXPECT_EQ(handled.size(), 1u);
}

TEST_F(ExceptionRouting, WithoutAHandlerTheFailureIsShownAsAnErrorMessage) {
    forms::testing::ScriptedUi ui;
    Form form(nullptr, "F_Teste");
    form.onShow = [](Component*) { throw std::runtime_error("Tabela inexistente"); };
    // onShow throws while show() is running, so the answer to the error box must already be
    // queued.
    ui.answer(mrOk);
    form.show();
    EXPECT_EQ(ui.lastMessage().kind, MsgKind::error);
    EXPECT_EQ(ui.lastMessage().text, "Tabela inexistente");
}

}  // namespace
