/*
 * Records print jobs in memory as PDF bytes while standing in as the installed printer system.
 */
#include "platform/report/testing/CapturingPrinters.h"

#include "platform/report/PreparedReport.h"

#include <algorithm>
#include <stdexcept>

namespace report::testing {

CapturingPrinters::CapturingPrinters(std::vector<std::string> names, std::string defaultName)
    : names_(std::move(names)),
      default_(std::move(defaultName)),
      previous_(setPrinterSystem(this)) {}

// Nested instances must be destroyed in reverse order, so that each restores a system still alive.
CapturingPrinters::~CapturingPrinters() { setPrinterSystem(previous_); }

// An empty name is not replaced by the default; it must be listed too.
void CapturingPrinters::print(const PreparedReport& report, const std::string& printer) {
    if (std::find(names_.begin(), names_.end(), printer) == names_.end())
        throw std::runtime_error("Impressora não encontrada: " + printer);
    prints_.push_back({printer, report.title(), report.pageCount(), report.pdf()});
}

}  // namespace report::testing
