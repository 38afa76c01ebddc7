#pragma once
// The ERP's PL/SQL packages, implemented in C++ and dispatched by the
// embedded backend.

namespace erp {

// Registers every package routine of the ERP with the backend's routine
// registry. Call once at start-up, before the first session runs a block.
void registerPackages();

}  // namespace erp
