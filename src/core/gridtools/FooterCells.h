#pragma once

#include "GridLayout.h"
#include "GridSource.h"

#include <QHash>
#include <QString>

namespace zivo::gridtools {

// What the footer row shows under each column, by the model's column.
struct FooterCells {
    QHash<int, QString> texts;
    QHash<int, bool> alignRight; // figures are aligned right, texts left

    // The footer of every column that has one: its text, the current row's value of its field, or
    // the average, count or sum of its field over the whole result (from the database for a query).
    static FooterCells compute(GridSource &source, const GridLayout &layout, int currentRow);
};

} // namespace zivo::gridtools
