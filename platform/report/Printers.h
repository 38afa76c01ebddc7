#pragma once
// The printers a report can go to. The real system asks Qt for the installed
// printers and prints through QPrinter; tests install their own (see
// testing/CapturingPrinters.h) so that nothing reaches a real printer.
#include <string>
#include <vector>

namespace report {

class PreparedReport;

class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;
    virtual std::vector<std::string> printerNames() const = 0;
    // The default printer, empty when none is installed.
    virtual std::string defaultPrinter() const = 0;
    // Prints every page on the named printer; the print job is named after the
    // report's title. std::runtime_error when the printer is unknown or fails.
    virtual void print(const PreparedReport& report, const std::string& printer) = 0;
};

// The installed printer system (Qt's unless a test installed another).
PrinterSystem& printerSystem();
// Installs a printer system (nullptr: back to Qt's); returns the previous one.
PrinterSystem* setPrinterSystem(PrinterSystem* system);

// Prints on `printer`, or on the default printer when it is empty;
// std::runtime_error "Nenhuma impressora instalada." when there is none.
void printReport(const PreparedReport& report, const std::string& printer = {});

}  // namespace report
