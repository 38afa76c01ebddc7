#include "hostapp/HostRun.h"

#include "erp/Packages.h"
#include "host/InstallationSettings.h"
#include "hostapp/F_Fretes_CTRC.h"
#include "hostapp/HostDatabase.h"
#include "hostapp/HostWindows.h"
#include "hostapp/RomaneioLibrary.h"
#include "hostapp/SessionRows.h"
#include "hostapp/WindowPictures.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/core/ScopeGuard.h"
#include "platform/forms/Render.h"
#include "platform/grid/DataGrid.h"
#include "platform/textprint/RawQueue.h"
#include "platform/textprint/TextPreview.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <utility>

namespace hostapp {
namespace {

bool anyWindowVisible() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) return true;
    return false;
}

// The host's message loop, until the user has closed every window.
void runUntilWindowsClosed() {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (!anyWindowVisible()) QApplication::quit();
    });
    poll.start(250);
    QApplication::exec();
}

void report(const std::string& what, const HostOptions& options) {
    std::fprintf(stderr, "orvex-host: %s\n", what.c_str());
    if (options.pngDir.empty()) QMessageBox::critical(nullptr, "orvex-host", QString::fromStdString(what));
}

void openWorkbench(RomaneioLibrary& library, const HostOptions& options) {
    if (options.pngDir.empty()) {
        library.executa_romaneio(nullptr, options.modal);
        if (!options.modal) runUntilWindowsClosed();
        return;
    }
    // A modal run draws its windows from inside the library's loop, once that
    // loop first waits for events: the window's show has run to its end then,
    // even when it let pending events through on the way.
    QMetaObject::Connection waiting;
    if (options.modal)
        waiting = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
            QObject::disconnect(waiting);
            QTimer::singleShot(0, [&] { drawAndCloseWindows(options.pngDir); });
        });
    library.executa_romaneio(nullptr, options.modal);
    QObject::disconnect(waiting);
    for (const std::string& file : drawAndCloseWindows(options.pngDir)) std::printf("%s\n", file.c_str());
}

// A picture-taking run prints nothing: its jobs are only drawn.
class NoPrinting : public textprint::RawQueue {
public:
    textprint::QueueAnswer send(const std::string& destination, const std::string&, const std::string&) override {
        return {textprint::QueueAnswer::Outcome::sent, destination, {}};
    }
};

// Draws the print component's last job in the preview window.
std::string drawJob(const textprint::TextJob& job, const QString& path) {
    auto* preview = forms::Form::create<textprint::TextPreview>(nullptr);
    auto free = core::onScopeExit([preview] { forms::Component::destroy(preview); });
    preview->setJob(job);
    forms::renderToPng(*preview, path.toStdString());
    return path.toStdString();
}

// The host's freight-bill list window on the host's own connection; its buttons call the print exports.
void openFreightBills(RomaneioLibrary& library, db::SqlSession& session, const HostOptions& options) {
    HostConnection connection(session);
    auto* window = createFreightBillList(library);
    if (options.pngDir.empty()) {
        window->show();
        runUntilWindowsClosed();
    } else {
        const QString dir = QString::fromStdString(options.pngDir);
        if (!QDir().mkpath(dir)) throw std::runtime_error("Cannot create the folder " + options.pngDir);
        auto selectFirstBills = [window] {
            for (int row = 0; row < std::min(3, window->DBGrid1->rowCount()); ++row) window->DBGrid1->selectRow(row);
        };
        selectFirstBills();
        std::vector<std::string> written{(dir + "/TF_Fretes_CTRC.png").toStdString()};
        forms::renderToPng(*window, written.front());
        NoPrinting noPrinting;
        textprint::RawQueue* previous = textprint::setRawQueue(&noPrinting);
        auto restore = core::onScopeExit([previous] { textprint::setRawQueue(previous); });
        window->RDprint.setPreview(false);
        window->ImprimeTessoral();
        written.push_back(drawJob(window->RDprint.job(), dir + "/TextPreview_Tessoral.png"));
        selectFirstBills();  // the print refreshed the list
        window->ImprimeColvane();
        written.push_back(drawJob(window->RDprint.job(), dir + "/TextPreview_Colvane.png"));
        for (const std::string& file : written) std::printf("%s\n", file.c_str());
    }
    forms::Component::destroy(window);
}

// The sales order list, opened by the host's menu on the host's own
// connection: no export of the library opens it. Its customer, team and region
// look-ups use the shared look-up window, made here as the library's start does.
void openOrderList(db::SqlSession& session, const HostOptions& options) {
    HostConnection connection(session);
    OrderListLookups lookups;
    auto* window = openOrderListWindow();
    auto freeWindow = core::onScopeExit([window] { forms::Component::destroy(window); });
    if (options.pngDir.empty()) {
        runUntilWindowsClosed();
        return;
    }
    const QString dir = QString::fromStdString(options.pngDir);
    if (!QDir().mkpath(dir)) throw std::runtime_error("Cannot create the folder " + options.pngDir);
    window->B_LocalizaClick(window);  // today's orders
    const std::string file = (dir + "/" + QString::fromStdString(window->className()) + ".png").toStdString();
    forms::renderToPng(*window, file);
    std::printf("%s\n", file.c_str());
}

}  // namespace

void startHost(const HostOptions& options, const std::string& libraryPath, std::unique_ptr<db::SqlSession>& session,
               std::unique_ptr<RomaneioLibrary>& library) {
    // The host's own copy of the database's packages runs the calls on its session.
    erp::registerPackages();
    const HostLogin login = ensureInstallation();
    const bool isDefault = options.databasePath.empty();
    const std::string path = isDefault ? defaultDatabasePath() : options.databasePath;
    session = openHostDatabase(path, isDefault, login);
    prepareHostSession(*session, settings::rolePassword(), options.company,
                       options.orderList ? kOrderEntryProgram : kLoadListProgram);
    writeSessionRows(*session, parameterRows({options.language, options.company, path, login.user, login.password}));
    library = std::make_unique<RomaneioLibrary>(libraryPath);
    library->DBSync(nullptr, session.get(), nullptr);
}

int runHost(const HostOptions& options) {
    // The session outlives the library: the library is released and unloaded
    // first, also after a failure, while the handle it adopted is still open.
    std::unique_ptr<db::SqlSession> session;
    std::unique_ptr<RomaneioLibrary> library;
    try {
        startHost(options, romaneioLibraryPath(), session, library);
        if (options.freightBills) openFreightBills(*library, *session, options);
        else if (options.orderList) openOrderList(*session, options);
        else openWorkbench(*library, options);
        library->LibExit();
        library.reset();
        return 0;
    } catch (const std::exception& e) {
        report(e.what(), options);
    }
    if (library) {
        try {
            library->LibExit();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvex-host: %s\n", e.what());
        }
    }
    return 1;
}

}  // namespace hostapp
