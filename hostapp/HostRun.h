#pragma once
// One run of the host stand-in: its database session, the library loaded,
// synchronised, the load workbench opened and the library released.
#include "hostapp/HostOptions.h"
#include "hostapp/RomaneioLibrary.h"
#include "platform/db/SqlSession.h"

#include <memory>
#include <string>

namespace hostapp {

// The load list's program number, selected on the host's session for its rights.
inline constexpr int kLoadListProgram = 4232;
// The sales order entry's program number, selected when the host opens the order list.
inline constexpr int kOrderEntryProgram = 270;

// The host's start: its database session opened and prepared, the
// connection parameters left on it, the library at `libraryPath` loaded and
// synchronised on the session. What was made before a failure stays in
// `session` and `library` for the caller to release (the library first).
void startHost(const HostOptions& options, const std::string& libraryPath, std::unique_ptr<db::SqlSession>& session,
               std::unique_ptr<RomaneioLibrary>& library);

// Returns the process exit code: 0, or 1 after showing what failed.
int runHost(const HostOptions& options);

}  // namespace hostapp
