// The Oracle-to-SQLite translation of one statement text. A form that cannot
// run is refused with db::DatabaseError; anything else escaping is a finding.
#include "platform/db/SqlSession.h"
#include "platform/oracle/internal/Translation.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        oracle::Translation t = oracle::translate(text);
        for (const std::string& sql : t.sql) (void)sql.size();
    } catch (const db::DatabaseError&) {}
    return 0;
}
