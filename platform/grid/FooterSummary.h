#pragma once
// Footer summaries of a table view: the sum, count, average, minimum or
// maximum of a field over the view's rows, written with a display format
// under a column ("Total: 0", ",0.00"), or a fixed text.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace grid {

class GridColumn;

enum class SummaryKind { text, sum, count, average, min, max };

struct FooterItem {
    SummaryKind kind = SummaryKind::sum;
    // Where the item shows; nullptr: under the first visible column.
    GridColumn* column = nullptr;
    // The field summed; the column's field when empty. A count without any
    // field counts the rows; with a field, the rows where it is not null.
    std::string fieldName;
    // Number format of the result, or the text itself for SummaryKind::text.
    std::string format;
    // May rewrite the text shown (value is null for a text item, or for an
    // average, minimum or maximum over no values).
    std::function<void(const FooterItem& item, std::optional<double> value, std::string& text)> onGetText;
};

// Folds the numbers of one field over the rows: `values` holds the numeric
// value of each row, null where the field is null.
std::optional<double> summarize(SummaryKind kind, const std::vector<std::optional<double>>& values);

// The text an item shows for its value.
std::string summaryText(const FooterItem& item, std::optional<double> value);

}  // namespace grid
