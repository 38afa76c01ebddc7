#pragma once
// Database users of the ERP.
#include "platform/db/SqlSession.h"

#include <string>

namespace erp {

// Creates a database user that can log in with the password (stored as a
// salted hash). Only the owner's trusted session may do it.
void createUser(db::SqlSession& ownerSession, const std::string& name, const std::string& password);

}  // namespace erp
