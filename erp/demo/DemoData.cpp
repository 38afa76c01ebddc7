#include "erp/demo/DemoData.h"

#include "erp/Schema.h"
#include "erp/SqlScript.h"
#include "platform/db/Transaction.h"
#include "platform/oracle/Embedded.h"

#include <string_view>

namespace erp::demo {

extern const std::string_view kDemoRows;  // DemoRows.sql

const std::vector<std::string>& demoUsers() {
    static const std::vector<std::string> users{"BRUNO", "ANA"};
    return users;
}

void createDemoDatabase(db::SqlSession& owner, const std::string& rolePassword, const std::string& userPassword) {
    db::Transaction::run(owner, [&] {
        createSchema(owner);
        oracle::createRole(owner, "ORVEX_USER", rolePassword);
        for (const std::string& user : demoUsers()) oracle::createUser(owner, user, userPassword);
        std::vector<db::BoundParam> none;
        for (const std::string& statement : splitSqlScript(kDemoRows)) owner.execute(statement, none);
    });
}

}  // namespace erp::demo
