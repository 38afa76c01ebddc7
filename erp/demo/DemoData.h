#pragma once
// The demo database of the host stand-in: the ERP's schemas with two
// companies (the first with its logo), users with rights, customers, order categories, parameters and
// a few days of loads around the day it is made.
#include "platform/db/SqlSession.h"

#include <string>
#include <vector>

namespace erp::demo {

// The database users the demo creates, the supervisor first.
const std::vector<std::string>& demoUsers();

// On the owner's trusted session of an empty database, in one transaction:
// the schemas, the role ORVEX_USER with `rolePassword`, the demo users with
// `userPassword`, and the demo rows.
void createDemoDatabase(db::SqlSession& owner, const std::string& rolePassword, const std::string& userPassword);

}  // namespace erp::demo
