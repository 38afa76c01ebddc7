#pragma once
// Fixture: the demo database in shared memory, with the library connection
// "Data_Base" logged on through the driver "ORACLE" as a demo user, as the
// host leaves it. The driver keeps the parameters of every log-on it is asked
// for, so that tests see what a window sent. Failures that reach the
// application are kept instead of shown; dialogs and modal runs are scripted.
#include "erp/Packages.h"
#include "erp/demo/DemoData.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "platform/oracle/Embedded.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace framework::test {

inline std::vector<std::map<std::string, std::string>>& logOns() {
    static std::vector<std::map<std::string, std::string>> list;
    return list;
}

// The driver "ORACLE" of the embedded backend, keeping each log-on's parameters.
inline void registerRecordingDriver() {
    db::registerDriver("ORACLE", [](const std::map<std::string, std::string>& p) {
        logOns().push_back(p);
        auto get = [&](const char* k) {
            auto it = p.find(k);
            return it == p.end() ? std::string() : it->second;
        };
        return oracle::openEmbedded({get("SERVER NAME"), get("USER NAME"), get("PASSWORD"), false});
    });
}

class DemoConnection : public testing::Test {
protected:
    static constexpr const char* kUserPassword = "Senha-Mista9";  // mixed case, as the demo's are

    void SetUp() override {
        erp::registerPackages();
        registerRecordingDriver();
        static std::atomic<int> counter{0};
        uri = "file:framework_demo_" + std::to_string(counter++) + "?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::demo::createDemoDatabase(*owner, "Papel-Secreto1", kUserPassword);
        database.setDriverName("ORACLE");
        database.setParams(
            {"SERVER NAME=" + uri, "USER NAME=BRUNO", std::string("PASSWORD=") + kUserPassword, "DEFAULT COMPANY=1"});
        database.open();
        run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;");
        demoLoads = std::get<std::int64_t>(value("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO"));
        companyLoads =
            std::get<std::int64_t>(value("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1"));
        logOns().clear();
        forms::application().onException = [this](forms::Component*, const std::exception& e) {
            errors.push_back(e.what());
        };
    }
    void TearDown() override {
        forms::application().onException = nullptr;
        database.close();
    }

    // Runs a statement on the library connection.
    void run(const std::string& sql) {
        db::Query q;
        q.setDatabaseName("Data_Base");
        q.sql().add(sql);
        q.execSQL();
    }
    // One value read on the owner's session.
    db::Value value(const std::string& sql) {
        std::vector<db::BoundParam> none;
        auto rs = owner->execute(sql, none);
        if (rs.rows.size() != 1 || rs.rows[0].size() != 1) throw std::logic_error("expected one value from: " + sql);
        return rs.rows[0][0];
    }
    void ownerRun(const std::string& sql) {
        std::vector<db::BoundParam> none;
        owner->execute(sql, none);
    }

    forms::testing::ScriptedUi ui;
    // The demo's loads, all and company 1's, as the database was created.
    std::int64_t demoLoads = 0;
    std::int64_t companyLoads = 0;
    std::string uri;
    std::unique_ptr<db::SqlSession> owner;
    db::Database database{"Data_Base"};
    std::vector<std::string> errors;  // failures that reached the application
};

}  // namespace framework::test
