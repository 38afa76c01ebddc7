/*
 * Runs the library's life inside the host's process as a small state machine: ensureStarted leads
 * from unloaded to started, LibExit ends in released, and no later call starts it again. Start-up
 * fills global pointers to the windows and the data module, all owned by the application object.
 * DBSync then puts the data module's connection on the host's session, and the load window is
 * opened separately. There are two ways down: LibExit frees the library-wide instances one by one,
 * while releaseAtUnload drops the application object with whatever it still owns.
 */
#include "host/Biblioteca.h"

#include "dbutil/U_Global_Library.h"
#include "framework/U_Erro.h"
#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal2.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/U_PesquisaGlobal5Report.h"
#include "freightprint/U_ImpressaoFrete.h"
#include "host/ConnectionDriver.h"
#include "host/ConnectionParameters.h"
#include "host/LocalClock.h"
#include "host/U_DataModule_Library.h"
#include "loads/U_Romaneio.h"
#include "platform/core/ScopeGuard.h"
#include "platform/forms/Application.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/KeyDispatcher.h"

#include <QApplication>

#include <stdexcept>
#include <utility>

namespace biblioteca {
namespace {

// Released is final for the host; only the rollback of a failed start-up turns it back into
// unloaded.
enum class Stage { unloaded, started, released };
Stage stage = Stage::unloaded;

// The host tells the library's windows apart by their class.
template <class T>
T* createWindow() {
    T* form = forms::Form::create<T>(&forms::application());
    form->widget()->setObjectName(QString::fromStdString(form->className()));
    return form;
}

// The global is cleared before the object is destroyed, so code running during the destruction
// cannot reach a half-destroyed instance through it.
template <class T>
void freeInstance(T*& reference) {
    forms::Component::destroy(std::exchange(reference, nullptr));
}

// The parameter "LANGUAGE" as one of the dispatcher's languages; Portuguese
// when it is missing, not a whole number or no language of ours.
int languageOf(const db::Database& database) {
    const double language = numericParameter(database, "LANGUAGE", 0);
    for (int known : {int(i18n::portuguese), int(i18n::spanish), int(i18n::english)})
        if (language == known) return known;
    return i18n::portuguese;
}

constexpr double kMaxClockDifference = 0.125;  // days: 3 hours

}  // namespace

void ensureStarted() {
    if (stage == Stage::released) throw std::runtime_error("The library was released by LibExit");
    if (stage == Stage::started) return;
    // The cast of a null instance is null too, so a missing application and a plain
    // QCoreApplication are both refused here.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("The host must create its QApplication before calling the library");
    // Not covered by the rollback below: the registration is idempotent, so a second attempt may
    // simply repeat it.
    registerConnectionDriver();
    // Nothing half made stays behind: the next call starts afresh.
    auto undo = core::onScopeExit([] {
        try {
            LibExit();
        } catch (...) {
            // the start-up's own failure is the one to report
        }
        // Must follow LibExit, which has just set the stage to released; left so, every later call
        // would be refused.
        stage = Stage::unloaded;
    });
    InicializaBiblioteca();
    undo.dismiss();
    stage = Stage::started;
}

void InicializaBiblioteca() {
    F_PesquisaGlobal = createWindow<TF_PesquisaGlobal>();
    F_PesquisaGlobal2 = createWindow<TF_PesquisaGlobal2>();
    F_PesquisaGlobal5 = createWindow<TF_PesquisaGlobal5>();
    F_PesquisaGlobal5Report = createWindow<TF_PesquisaGlobal5Report>();
    F_Erro = createWindow<TF_Erro>();
    DataModule_Library = new TDataModule_Library(&forms::application());
}

void DBSync(db::SqlSession* hostHandle) {
    // The handler looks F_Erro up when a failure arrives, so it may only stay installed while that
    // window exists; LibExit removes it before freeing the window.
    forms::application().onException = [](forms::Component* sender, const std::exception& error) {
        F_Erro->Translate(sender, error);
    };
    db::Database& database = DataModule_Library->Database1;
    database.closeDatasets();
    database.close();
    // The handle goes on twice: first so that the host's session table can be read, then again
    // once the parameter list has been replaced with no handle attached. The language comes last
    // because it is looked up in that new list.
    database.setHandle(hostHandle);
    const std::string parameters = LeParametrosSessaoBDE();
    database.setHandle(nullptr);
    database.setParamsText(parameters);
    database.setHandle(hostHandle);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(languageOf(database));
}

void executa_romaneio(bool modal) {
    F_Romaneio = createWindow<TF_Romaneio>();
    ExibeRomaneio(F_Romaneio, modal);
}

void ExibeRomaneio(TF_Romaneio* form, bool modal) {
    const double server = RetornaDataServidor().days;
    const double local = Now().days;
    if (!modal) {
        form->show();
        return;
    }
    // Runs after the dialog, after the warning and on an exception alike. The global is cleared
    // only if it still names this window, since another call may have put a newer one there.
    auto freeAfterwards = core::onScopeExit([form] {
        if (F_Romaneio == form) F_Romaneio = nullptr;
        forms::Component::destroy(form);
    });
    // With the server at 100.5, a local clock of 100.4 passes, as 100.375 is not above it and
    // 100.625 not below. At 100.3 the first test holds, so only the warning appears. A difference
    // of exactly 0.125 still passes.
    if (server - kMaxClockDifference > local || server + kMaxClockDifference < local)
        forms::messageDlg("Data/hora do servidor é muito diferente do computador local.", forms::MsgKind::warning,
                          {forms::MsgButton::ok});
    else form->showModal();
}

namespace {

// The host passes the address of its variable, not the window, hence the double indirection. A
// null address and a null variable are both refused, but the type behind the void pointer cannot
// be checked.
freightprint::TF_Fretes_CTRC& freightBillWindow(void* reference) {
    auto* const* window = static_cast<freightprint::TF_Fretes_CTRC* const*>(reference);
    if (!window || !*window) throw std::runtime_error("Nenhuma janela de conhecimentos de frete foi informada.");
    return **window;
}

}  // namespace

void ImprimeFreteCTRCTessoral(void* freightBillWindowRef) {
    freightprint::ImprimeFreteCTRCTessoral(freightBillWindow(freightBillWindowRef));
}

void ImprimeFreteCTRCColvane(void* freightBillWindowRef) {
    freightprint::ImprimeFreteCTRCColvane(freightBillWindow(freightBillWindowRef));
}

void LibExit() {
    // The error window goes: failures are no longer routed to it.
    forms::application().onException = nullptr;
    freeInstance(F_PesquisaGlobal);
    freeInstance(F_PesquisaGlobal2);
    freeInstance(F_PesquisaGlobal5);
    freeInstance(F_PesquisaGlobal5Report);
    freeInstance(F_Erro);
    freeInstance(DataModule_Library);
    stage = Stage::released;
}

void releaseAtUnload() {
    // Also after a failed start-up: its windows installed the keyboard routing.
    if (!QCoreApplication::instance()) return;
    forms::application().onException = nullptr;
    forms::Application::release();  // and with it whatever it still owns
    // A load window still open was owned by the application object and went with it, so the
    // pointer must not outlive it.
    F_Romaneio = nullptr;
    forms::KeyDispatcher::uninstall();
}

}  // namespace biblioteca
