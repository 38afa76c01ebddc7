#pragma once
// The driver "ORACLE" of the connections the library opens itself (the
// shared connection when the host handed none, re-login tests, the REST
// engine): the embedded backend with this library's copy of the ERP's packages.

// Registers the driver and the packages; idempotent.
void registerConnectionDriver();
