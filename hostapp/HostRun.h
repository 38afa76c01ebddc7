#pragma once
// One run of the host stand-in: its database session, the library loaded,
// synchronised, the load workbench opened and the library released.
#include "hostapp/HostOptions.h"

namespace hostapp {

// The load list's program number, selected on the host's session for its rights.
inline constexpr int kLoadListProgram = 4232;
// The sales order entry's program number, selected when the host opens the order list.
inline constexpr int kOrderEntryProgram = 270;

// Returns the process exit code: 0, or 1 after showing what failed.
int runHost(const HostOptions& options);

}  // namespace hostapp
