// orvex-host: the stand-in for the host ERP program. It opens the embedded
// database, leaves its connection parameters for the library, loads
// libromaneio.so and opens the load workbench.
#include "hostapp/HostOptions.h"
#include "hostapp/HostRun.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    std::string message;
    const auto options = hostapp::parseHostOptions(argc - 1, argv + 1, message);
    if (!options) {
        std::fputs(message.c_str(), stderr);
        return message.rfind("Usage", 0) == 0 ? 0 : 2;
    }
    // Without a display the windows are drawn on a platform that still runs
    // modal windows, so that a modal workbench is drawn too.
    if (hostapp::withoutDisplay() && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "minimal:enable_fonts", 1);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return hostapp::runHost(*options);
}
