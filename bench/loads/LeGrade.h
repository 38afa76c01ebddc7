#pragma once
// Reads every cell a grid shows, as drawing it would; gives its row count.
#include "platform/grid/TableView.h"

#include <benchmark/benchmark.h>
#include <QAbstractItemModel>
#include <QTableView>

namespace bench_loads {

inline int leGrade(grid::TableView& grade) {
    QAbstractItemModel* model = grade.tableWidget()->model();
    const int rows = model->rowCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model->columnCount(); ++c) benchmark::DoNotOptimize(model->data(model->index(r, c)));
    return rows;
}

}  // namespace bench_loads
