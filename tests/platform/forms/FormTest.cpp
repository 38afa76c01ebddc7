/*
 * Exercises the life of a form on a live Qt application: showing, closing, being freed, placing
 * itself, and moving the focus between its edits. Tests that end with the form freed make it with
 * Form::create, while the focus tests keep theirs on the stack. They share one application object,
 * which lists the existing forms and holds the onException handler, so state left there by one
 * test would reach the next.
 */
#include "platform/forms/Application.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Form.h"
#include "platform/forms/testing/QtTestApp.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace forms;

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { forms::testing::ensureQtApplication(); }
    // The handler may capture locals of the test body by reference, and those are gone by now;
    // left set, it would run on dead references at the next failure.
    void TearDown() override { application().onException = nullptr; }
};

TEST_F(FormTest, CloseActionDecidesWhatCloseDoes) {
    std::vector<std::string> events;
    auto* form = Form::create<Form>(nullptr, "F_Legenda");
    form->onShow = [&](Component*) { events.push_back("show"); };
    form->onActivate = [&](Component*) { events.push_back("activate"); };
    form->onHide = [&](Component*) { events.push_back("hide"); };
    form->onDestroy = [&](Component*) { events.push_back("destroy"); };
    // Captured by reference in onClose, so one handler gives a different answer to each of the
    // three closes below.
    CloseAction action = CloseAction::none;
    form->onClose = [&](Component*, CloseAction& a) { a = action; };

    form->show();
    form->close();
    EXPECT_TRUE(form->visible());
    action = CloseAction::hide;
    form->close();
    EXPECT_FALSE(form->visible());

    form->show();
    action = CloseAction::free;
    form->close();
    // CloseAction::free takes effect later: close() returns with the form still listed, and
    // processMessages() then destroys it. From there on the pointer serves only as an address to
    // compare.
    EXPECT_EQ(std::count(application().forms().begin(), application().forms().end(), form), 1);
    application().processMessages();
    EXPECT_EQ(std::count(application().forms().begin(), application().forms().end(), form), 0);
    // The close answered with none leaves no event, so the first show and activate are followed
    // directly by the hide of the second close.
    EXPECT_EQ(events, (std::vector<std::string>{"show", "activate", "hide", "show", "activate", "hide", "destroy"}));
}

TEST_F(FormTest, CreateRunsTheCreationEventAndOwnerFreesTheForm) {
    Component owner(nullptr, "Owner");
    struct Created : Form {
        explicit Created(Component* o) : Form(o, "F_Criado") {
            onCreate = [this](Component*) { setCaption("criado"); };
        }
    };
    auto* form = Form::create<Created>(&owner);
    // The constructor only assigns onCreate, so this caption proves that Form::create ran the
    // event once construction was over.
    EXPECT_EQ(form->caption(), "criado");
    owner.destroyComponents();
    EXPECT_TRUE(std::find(application().forms().begin(), application().forms().end(), form) ==
                application().forms().end());
}

// A dialog set to centre on its owner shows in the middle of the shown form
// that owns it, and in the middle of the screen when no owning form shows.
TEST_F(FormTest, OwnerCentredDialogShowsOverItsOwner) {
    auto* dono = Form::create<Form>(nullptr, "F_Dono");
    dono->setBounds(100, 80, 600, 400);
    dono->show();
    auto* dialogo = Form::create<Form>(dono, "F_Dialogo");
    dialogo->setBounds(0, 0, 200, 100);
    // The owner's centre lies near (400, 280), from 100 + 600 / 2 and 80 + 400 / 2; the dialog's
    // own 0, 0 must give way to it.
    dialogo->setPosition(FormPosition::ownerFormCenter);
    dialogo->show();
    // Centres of even-sized frames round apart by a pixel each way.
    EXPECT_LE(
        (dialogo->widget()->frameGeometry().center() - dono->widget()->frameGeometry().center()).manhattanLength(), 4);
    dialogo->hide();
    // With its owner hidden, the dialog falls back to the screen's centre on the next show. The
    // check below needs that centre to be more than a few pixels away from (400, 280).
    dono->hide();
    dialogo->show();
    EXPECT_GT(
        (dialogo->widget()->frameGeometry().center() - dono->widget()->frameGeometry().center()).manhattanLength(), 4);
    dialogo->hide();
    Component::destroy(dono);
}

// A library releases the application object when it is unloaded: the
// windows it still owns go with it, and a later use starts afresh.
TEST_F(FormTest, ReleasingTheApplicationFreesTheWindowsItOwns) {
    bool destroyed = false;
    auto* form = Form::create<Form>(&application(), "F_DaAplicacao");
    form->onDestroy = [&](Component*) { destroyed = true; };
    // From here on form dangles, and the application() calls below reach a newly made object.
    Application::release();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(application().forms().empty());
    EXPECT_EQ(application().componentCount(), 0);
}

TEST_F(FormTest, FailingExitKeepsTheFocusAndReachesTheHandler) {
    std::vector<std::string> errors;
    application().onException = [&](Component*, const std::exception& e) { errors.push_back(e.what()); };
    Form form(nullptr, "F_Pedido");
    auto* client = new Edit(&form, &form, "E_Cliente");
    auto* item = new Edit(&form, &form, "E_Item");
    std::vector<std::string> entered;
    item->onEnter = [&](Component* s) { entered.push_back(static_cast<Control*>(s)->name()); };
    client->onExit = [](Component*) { throw std::runtime_error("Atenção! Cliente inexistente."); };
    form.show();
    ASSERT_EQ(form.activeControl(), client);

    // The exception from onExit does not come out of setFocus(): it goes to onException, client
    // stays active, and onEnter of item is not run.
    item->setFocus();
    EXPECT_EQ(form.activeControl(), client);
    EXPECT_EQ(errors, std::vector<std::string>{"Atenção! Cliente inexistente."});
    EXPECT_TRUE(entered.empty());

    client->onExit = nullptr;
    item->setFocus();
    EXPECT_EQ(form.activeControl(), item);
    EXPECT_EQ(entered, std::vector<std::string>{"E_Item"});
}

// These refusals reach the caller as std::logic_error, unlike a failure inside onExit.
TEST_F(FormTest, HiddenOrDisabledControlCannotTakeTheFocus) {
    Form form(nullptr, "F_Teste");
    auto* edit = new Edit(&form, &form, "E_Codigo");
    EXPECT_THROW(edit->setFocus(), std::logic_error);  // the form is not shown
    form.show();
    edit->setEnabled(false);
    EXPECT_THROW(edit->setFocus(), std::logic_error);
    EXPECT_THROW(form.showModal(), std::logic_error);  // already visible
}

TEST_F(FormTest, WindowStateGivesTheStateTheWindowShowsIn) {
    auto* form = Form::create<Form>(nullptr, "F_Preview");
    form->setBounds(0, 0, 300, 200);
    EXPECT_EQ(form->widget()->frameGeometry().topLeft(), QPoint(0, 0));  // the title bar stays on the screen
    // Setting the state of a hidden window must not show it; the state waits for show().
    form->setWindowState(WindowState::maximized);
    EXPECT_FALSE(form->widget()->isVisible());
    form->show();
    // Qt keeps the state as a set of flags that can hold others too, such as WindowActive, so the
    // bit is tested and not the whole value.
    EXPECT_TRUE(form->widget()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form->windowState(), WindowState::maximized);
    form->setWindowState(WindowState::normal);
    EXPECT_FALSE(form->widget()->windowState() & Qt::WindowMaximized);
    Component::destroy(form);
}

}  // namespace
