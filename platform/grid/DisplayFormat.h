#pragma once
// The grid writes its cells and footers with the display formats of the
// forms layer (platform/forms/DisplayFormat.h), under the grid's own names.
#include "platform/forms/DisplayFormat.h"

namespace grid {

using forms::brazilianSeparators;
using forms::formatDateTime;
using forms::formatNumber;
using forms::formatValue;
using forms::isNumericType;
using forms::NumberPattern;
using forms::NumberSeparators;
using forms::parseNumberPattern;
using forms::scanDateFormat;
using forms::splitSections;

}  // namespace grid
