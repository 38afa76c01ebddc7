/*
 * Reduces a column's values to one figure and writes it as footer text.
 */
#include "platform/grid/FooterSummary.h"

#include "platform/grid/DisplayFormat.h"

#include <algorithm>

namespace grid {

std::optional<double> summarize(SummaryKind kind, const std::vector<std::optional<double>>& values) {
    if (kind == SummaryKind::text) return std::nullopt;
    double sum = 0;
    int count = 0;
    std::optional<double> low, high;
    for (const auto& v : values) {
        // Empty values do not count: 4, empty, 8 gives count 2, sum 12 and average 6. With no
        // values at all, sum and count are 0, while average, min and max have no result.
        if (!v) continue;
        sum += *v;
        ++count;
        low = low ? std::min(*low, *v) : *v;
        high = high ? std::max(*high, *v) : *v;
    }
    switch (kind) {
    case SummaryKind::sum: return sum;
    case SummaryKind::count: return count;
    case SummaryKind::average: return count ? std::optional<double>(sum / count) : std::nullopt;
    case SummaryKind::min: return low;
    case SummaryKind::max: return high;
    case SummaryKind::text: break;
    }
    return std::nullopt;
}

std::string summaryText(const FooterItem& item, std::optional<double> value) {
    std::string text;
    if (item.kind == SummaryKind::text) text = item.format;
    else if (value) text = formatNumber(*value, item.format);
    // The handler runs last, even when there is no value and the text is empty, so it can replace
    // or supply the text.
    if (item.onGetText) item.onGetText(item, value, text);
    return text;
}

}  // namespace grid
