#pragma once
#ifndef ORVEX_EXPORT_INTERNAL
#error "Internal to the export layer: link orvex_export_private to use it"
#endif
// A compound file (version 3, 512-byte sectors) holding one stream under the
// root storage, as the older Office formats keep their documents: header,
// FAT (with DIFAT sectors once it needs more than 109 sectors), one directory
// sector, and the stream either in regular sectors or, below the 4096-byte
// cutoff, in the mini stream with its mini FAT.
#include <cstdio>
#include <string>
#include <string_view>

namespace exporting {

// Writes the file; false when writing failed (errno tells why).
bool writeCompoundFile(std::FILE* out, std::u16string_view streamName, std::string_view stream);

}  // namespace exporting
