#pragma once
// A printer system for tests: a list of printer names and a default, and
// every print kept as a PDF with the printer and job it went to. Installed
// for its lifetime.
#include "platform/report/Printers.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace report::testing {

struct CapturedPrint {
    std::string printer;
    std::string jobName;
    int pageCount = 0;
    QByteArray pdf;
};

class CapturingPrinters : public PrinterSystem {
public:
    explicit CapturingPrinters(std::vector<std::string> names = {"Laser Expedição", "PDF"},
                               std::string defaultName = "Laser Expedição");
    ~CapturingPrinters() override;
    CapturingPrinters(const CapturingPrinters&) = delete;
    CapturingPrinters& operator=(const CapturingPrinters&) = delete;

    std::vector<std::string> printerNames() const override { return names_; }
    std::string defaultPrinter() const override { return default_; }
    void print(const PreparedReport& report, const std::string& printer) override;

    const std::vector<CapturedPrint>& prints() const { return prints_; }

private:
    std::vector<std::string> names_;
    std::string default_;
    std::vector<CapturedPrint> prints_;
    PrinterSystem* previous_;
};

}  // namespace report::testing
