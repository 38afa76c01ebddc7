/*
 * Forwards user creation to the embedded Oracle layer with the arguments unchanged.
 */
#include "erp/Users.h"

#include "platform/oracle/Embedded.h"

namespace erp {

void createUser(db::SqlSession& ownerSession, const std::string& name, const std::string& password) {
    oracle::createUser(ownerSession, name, password);
}

}  // namespace erp
