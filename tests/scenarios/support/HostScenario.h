#pragma once
// The fixture of the scenario tests: the system started as orvex-host starts
// it, over a fresh copy of the host's demo database, with every message, input
// box and modal run going to a scripted dialog service.
//
// The program carries the library's code and exports its five functions
// itself; the host's start-up finds them there (not in libromaneio.so), so
// that the test shares the library's windows and dialog service. The
// library starts once per program (its start is one-way, as in the host) and
// each test synchronises it on the test's own session.
//
//   forms::Form& openLoadWorkbench(company);  // as executa_romaneio
//   forms::Form& openFreightBills(company);   // as orvex-host --fretes
//   forms::Form& openOrderList(company);      // as orvex-host --pedidos
// The company (--company) counts at the first open of a test.
//   forms::testing::ScriptedUi& ui();
//   rows(sql) / value(sql)                        // read-only look at the database
//   printFolder()                                 // the test's own print and PDF folder
#include "platform/forms/Form.h"
#include "platform/forms/testing/ScriptedUi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace db {
class SqlSession;
}
namespace hostapp {
class RomaneioLibrary;
class HostConnection;
class OrderListLookups;
}  // namespace hostapp

namespace scenarios {

class HostScenario : public ::testing::Test {
protected:
    HostScenario();
    ~HostScenario() override;
    void SetUp() override;
    void TearDown() override;

    // The load workbench, shown as the host shows it (not modal).
    forms::Form& openLoadWorkbench(int company = 1);
    // The host's freight-bill list, listed and shown.
    forms::Form& openFreightBills(int company = 1);
    // The sales order list as the host's menu opens it.
    forms::Form& openOrderList(int company = 1);

    forms::testing::ScriptedUi& ui() { return *ui_; }

    // Rows of a query on the test's database, as text (null as "").
    std::vector<std::vector<std::string>> rows(const std::string& sql);
    // The first column of the first row ("" when there is none).
    std::string value(const std::string& sql);

    // The folder where the test's print jobs and PDFs go.
    std::string printFolder() const;

private:
    void start(int company, bool orderList);
    forms::Form& shown(forms::Form* form);
    QTemporaryDir folder_;
    std::unique_ptr<forms::testing::ScriptedUi> ui_;
    std::unique_ptr<db::SqlSession> session_;
    std::unique_ptr<hostapp::RomaneioLibrary> library_;
    std::unique_ptr<hostapp::HostConnection> connection_;
    std::unique_ptr<hostapp::OrderListLookups> lookups_;
    std::vector<forms::Form*> opened_;  // the host's own windows
    std::vector<const void*> libraryWindowsBefore_;
};

}  // namespace scenarios
