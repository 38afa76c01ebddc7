#pragma once
#ifndef ORVEX_EXPORT_INTERNAL
#error "Internal to the export layer: link orvex_export_private to use it"
#endif
// UTF-8 texts made fit for a cell: invalid bytes become U+FFFD and the text is
// cut at a number of characters (UTF-16 code units, as spreadsheets count).
#include <cstddef>
#include <string>
#include <string_view>

namespace exporting {

// The text as valid UTF-8 of at most `maxUnits` UTF-16 code units (a
// character outside the basic plane is never cut in two).
std::string validUtf8(std::string_view text, std::size_t maxUnits);
// The text as UTF-16 code units, at most `maxUnits` of them, with the same rules.
std::u16string toUtf16(std::string_view text, std::size_t maxUnits);

}  // namespace exporting
