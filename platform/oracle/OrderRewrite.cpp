#include "platform/oracle/internal/Rewrites.h"

#include <iterator>

namespace oracle {
namespace {

// Words that may follow an ORDER BY on its level: FOR UPDATE, a row limit,
// the frame of a window, or the next part of a compound select.
bool endsOrderBy(const Node& n) {
    return n.is("FOR") || n.is("LIMIT") || n.is("OFFSET") || n.is("FETCH") || n.is("ROWS") || n.is("RANGE") ||
           n.is("UNION") || n.is("MINUS") || n.is("INTERSECT") || n.is("EXCEPT");
}

bool startsOrderBy(const Nodes& level, size_t k) {
    return k + 1 < level.size() && level[k].is("ORDER") && level[k + 1].is("BY");
}

// Oracle sorts a null as the largest value: after every other one in
// ascending order, before them in descending order. SQLite does the opposite,
// so a sort key that names no NULLS FIRST / LAST gets Oracle's.
void completeKey(Nodes& out, size_t keyStart) {
    if (keyStart >= out.size()) return;  // empty key: SQLite reports it
    for (size_t k = keyStart; k < out.size(); ++k)
        if (out[k].is("NULLS")) return;
    const bool descending = out.back().is("DESC");
    out.push_back(Node::word("NULLS"));
    out.push_back(Node::word(descending ? "FIRST" : "LAST"));
}

}  // namespace

void rewriteNullOrdering(Nodes& level) {
    size_t k = 0;
    while (k < level.size() && !startsOrderBy(level, k)) ++k;
    if (k == level.size()) return;
    Nodes out;  // the nodes move: the keys' subtrees are never copied
    out.reserve(level.size() + 8);
    out.insert(out.end(), std::make_move_iterator(level.begin()), std::make_move_iterator(level.begin() + long(k)));
    bool inKeys = false;
    size_t keyStart = 0;  // in `out`
    for (; k < level.size(); ++k) {
        Node& n = level[k];
        // A clause word ends the keys only after a key: a first key may be a column of that name.
        if (inKeys && keyStart < out.size() && (n.is(",") || endsOrderBy(n))) {
            completeKey(out, keyStart);
            if (n.is(",")) {
                out.push_back(std::move(n));
                keyStart = out.size();
                continue;
            }
            inKeys = false;
        }
        if (!inKeys && startsOrderBy(level, k)) {
            out.push_back(std::move(n));
            out.push_back(std::move(level[++k]));
            inKeys = true;
            keyStart = out.size();
            continue;
        }
        out.push_back(std::move(n));
    }
    if (inKeys) completeKey(out, keyStart);
    level = std::move(out);
}

}  // namespace oracle
