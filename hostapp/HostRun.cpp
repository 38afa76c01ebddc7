#include "hostapp/HostRun.h"

#include "erp/Packages.h"
#include "host/InstallationSettings.h"
#include "hostapp/HostDatabase.h"
#include "hostapp/RomaneioLibrary.h"
#include "hostapp/SessionRows.h"
#include "hostapp/WindowPictures.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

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
    // A modal run draws its windows from inside the library's loop.
    QTimer draw;
    draw.setSingleShot(true);
    QObject::connect(&draw, &QTimer::timeout, [&] { drawAndCloseWindows(options.pngDir); });
    if (options.modal) draw.start(0);
    library.executa_romaneio(nullptr, options.modal);
    for (const std::string& file : drawAndCloseWindows(options.pngDir)) std::printf("%s\n", file.c_str());
}

}  // namespace

int runHost(const HostOptions& options) {
    // The session outlives the library: the library is released and unloaded
    // first, also after a failure, while the handle it adopted is still open.
    std::unique_ptr<db::SqlSession> session;
    std::unique_ptr<RomaneioLibrary> library;
    try {
        // The host's own copy of the database's packages runs the calls on its session.
        erp::registerPackages();
        const HostLogin login = ensureInstallation();
        const bool isDefault = options.databasePath.empty();
        const std::string path = isDefault ? defaultDatabasePath() : options.databasePath;
        session = openHostDatabase(path, isDefault, login);
        prepareHostSession(*session, settings::rolePassword(), options.company, kLoadListProgram);
        writeSessionRows(*session,
                         parameterRows({options.language, options.company, path, login.user, login.password}));
        library = std::make_unique<RomaneioLibrary>(romaneioLibraryPath());
        library->DBSync(nullptr, session.get(), nullptr);
        openWorkbench(*library, options);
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
