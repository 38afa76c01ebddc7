#pragma once
// The command line of orvex-host.
#include <optional>
#include <string>

namespace hostapp {

struct HostOptions {
    std::string databasePath;  // empty: the demo database in the user's data folder
    int language = 1;  // 1 Portuguese, 2 Spanish, 3 English
    int company = 1;
    std::string pngDir;  // empty: windows are shown to the user
    bool modal = false;
    bool freightBills = false;  // the freight-bill list window instead of the load workbench
    bool orderList = false;  // the sales order list instead of the load workbench
};

// Parses the arguments (after the program name). On a bad argument or
// --help, returns nothing and fills `message` with the reason or the usage.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& message);

// True when no window system can show windows (offscreen platform or no display).
bool withoutDisplay();

}  // namespace hostapp
