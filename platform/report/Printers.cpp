/*
 * Sends prepared reports to a printer through a replaceable printer system. printReport() takes
 * the system from printerSystem(), falls back to its default printer when no name is given, and
 * leaves the printing to it. The Qt system looks the printer up by name and lets the report paint
 * itself on the device.
 */
#include "platform/report/Printers.h"

#include "platform/report/PreparedReport.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace report {

namespace {

class QtPrinters : public PrinterSystem {
public:
    std::vector<std::string> printerNames() const override {
        std::vector<std::string> names;
        for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
        return names;
    }
    std::string defaultPrinter() const override { return QPrinterInfo::defaultPrinterName().toStdString(); }
    void print(const PreparedReport& report, const std::string& printer) override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
        if (info.isNull()) throw std::runtime_error("Impressora não encontrada: " + printer);
        QPrinter device(info, QPrinter::HighResolution);
        device.setDocName(QString::fromStdString(report.title()));
        // The page positions already include the margins, so the origin must be the sheet's corner
        // and not that of the printer's printable area.
        device.setFullPage(true);
        report.paint(device);
    }
};

QtPrinters& qtPrinters() {
    static QtPrinters printers;
    return printers;
}

// Not owned: whoever installs a system keeps it alive until another one, or nullptr, takes its
// place.
PrinterSystem* installed = nullptr;

}  // namespace

PrinterSystem& printerSystem() { return installed ? *installed : qtPrinters(); }

PrinterSystem* setPrinterSystem(PrinterSystem* system) {
    PrinterSystem* previous = installed;
    installed = system;
    return previous;
}

void printReport(const PreparedReport& report, const std::string& printer) {
    PrinterSystem& system = printerSystem();
    const std::string target = printer.empty() ? system.defaultPrinter() : printer;
    if (target.empty()) throw std::runtime_error("Nenhuma impressora instalada.");
    system.print(report, target);
}

}  // namespace report
