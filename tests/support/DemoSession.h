#pragma once
// Fixture: the demo database in shared memory, with the demo user BRUNO logged
// on for a company, as the shared connection "Data_Base".
#include "erp/Packages.h"
#include "erp/demo/DemoData.h"
#include "platform/db/Database.h"
#include "platform/oracle/Embedded.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class DemoSession {
public:
    // `nome` names the shared in-memory database, so that each test has its own.
    explicit DemoSession(const std::string& nome, int empresa = 1) {
        erp::registerPackages();
        const std::string uri = "file:" + nome + "?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::demo::createDemoDatabase(*owner, "Papel-Secreto1", "Senha-Mista9");
        session = oracle::openEmbedded({uri, "BRUNO", "Senha-Mista9"});
        run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(" + std::to_string(empresa) + "); END;");
        database.setHandle(session.get());
    }
    ~DemoSession() { database.setHandle(nullptr); }
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    db::ResultSet run(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return session->execute(sql, none);
    }

    std::unique_ptr<db::SqlSession> owner;  // keeps the shared database alive
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
};

}  // namespace testsupport
