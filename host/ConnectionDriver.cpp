/*
 * Makes the embedded backend ready for use, the ERP's packages first and the driver after them.
 */
#include "host/ConnectionDriver.h"

#include "erp/Packages.h"
#include "platform/oracle/Embedded.h"

void registerConnectionDriver() {
    erp::registerPackages();
    oracle::registerDriver();
}
