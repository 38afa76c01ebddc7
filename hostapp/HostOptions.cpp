/*
 * Turns the argument list into a HostOptions and tells whether windows can be shown.
 * parseHostOptions reads from left to right and stops at the first bad argument or --help. The
 * check that involves two options and the default picture folder wait until the loop has ended, so
 * the order of the options does not matter to them. A repeated option keeps its last value.
 */
#include "hostapp/HostOptions.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace hostapp {
namespace {

const char* kUsage =
    "Usage: orvex-host [--db PATH] [--language 1|2|3] [--company N] [--png-dir DIR] [--modal] [--fretes | --pedidos]\n"
    "  --db PATH       embedded database file (default: the demo database in the user's data folder,\n"
    "                  created with demo data on first use; a given PATH must exist)\n"
    "  --language N    user-interface language: 1 Portuguese, 2 Spanish, 3 English (default 1)\n"
    "  --company N     company of the session (default 1)\n"
    "  --png-dir DIR   draw each window shown to DIR/<ClassName>.png and close it\n"
    "                  (without a display this is the default, into ./screens)\n"
    "  --modal         open the load workbench modally\n"
    "  --fretes        open the host's freight-bill list window instead of the load workbench;\n"
    "                  with --png-dir, it is drawn with three bills selected and both layouts' previews\n"
    "  --pedidos       open the sales order list as the host's menu does, instead of the load workbench;\n"
    "                  with --png-dir, it is drawn with today's orders\n";

// Accepts the text only if strtol used all of it and the value lies within low to high; otherwise
// out is left untouched. With 1 to 3, "2" passes while "2x", "" and "4" fail. A number too big for
// long is clamped by strtol and so fails the range test.
bool wholeNumber(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    out = int(value);
    return true;
}

}  // namespace

bool withoutDisplay() {
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform) {
        // Plugin arguments may follow a colon: "minimal:enable_fonts" is compared as "minimal". A
        // platform set here decides alone, and the display variables are not consulted.
        const std::string plugin = std::string(platform).substr(0, std::strcspn(platform, ":"));
        return plugin == "offscreen" || plugin == "minimal";
    }
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    return !(x && *x) && !(wayland && *wayland);
}

std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& message) {
    HostOptions options;
    for (int i = 0; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that needs a value but comes last falls through to the error branch. The next
        // argument is taken as it stands: "--db --modal" makes "--modal" the path.
        const bool hasValue = i + 1 < argc;
        if (option == "--help" || option == "-h") {
            message = kUsage;
            return std::nullopt;
        }
        if (option == "--modal") {
            options.modal = true;
        } else if (option == "--fretes") {
            options.freightBills = true;
        } else if (option == "--pedidos") {
            options.orderList = true;
        } else if (option == "--db" && hasValue) {
            options.databasePath = argv[++i];
        } else if (option == "--png-dir" && hasValue) {
            options.pngDir = argv[++i];
        } else if (option == "--language" && hasValue) {
            if (!wholeNumber(argv[++i], 1, 3, options.language)) {
                message = "--language takes 1, 2 or 3\n" + std::string(kUsage);
                return std::nullopt;
            }
        } else if (option == "--company" && hasValue) {
            if (!wholeNumber(argv[++i], 1, 99999, options.company)) {
                message = "--company takes a company number\n" + std::string(kUsage);
                return std::nullopt;
            }
        } else {
            message = "Unknown or incomplete option: " + option + "\n" + kUsage;
            return std::nullopt;
        }
    }
    if (options.freightBills && options.orderList) {
        message = "--fretes and --pedidos open different windows: give one of them\n" + std::string(kUsage);
        return std::nullopt;
    }
    // Done last so that a given --png-dir wins. A non-empty pngDir makes the run draw its windows
    // instead of waiting for the user.
    if (options.pngDir.empty() && withoutDisplay()) options.pngDir = "screens";
    return options;
}

}  // namespace hostapp
