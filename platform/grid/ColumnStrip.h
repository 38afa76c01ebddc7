#pragma once
// The strips drawn above and below a table view's rows, one cell per column
// (or per group of columns) lined up with the column titles: the footer with
// the summaries, and the band titles of a banded view.
#include <QWidget>

#include <functional>

#include <string>
#include <vector>

namespace grid {

class GridTable;

// One cell of a strip: the columns it spans (model sections) and its text.
struct StripCell {
    int firstSection = 0;
    int lastSection = 0;
    std::string text;
    Qt::Alignment alignment = Qt::AlignLeft;
};

class ColumnStrip : public QWidget {
public:
    using CellSource = std::function<std::vector<StripCell>()>;
    ColumnStrip(GridTable& table, CellSource cells, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GridTable& table_;
    CellSource cells_;
};

}  // namespace grid
