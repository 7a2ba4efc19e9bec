#pragma once

#include <QHeaderView>

namespace zivo::ui {

// Width of the first `frozen` shown columns, in display order: where the scrolling part of a grid,
// its footer and its filter row begin.
inline int frozenColumnsWidth(const QHeaderView *header, int frozen)
{
    int x = 0;
    int shown = 0;
    for (int v = 0; v < header->count() && shown < frozen; ++v) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical))
            continue;
        x += header->sectionSize(logical);
        ++shown;
    }
    return x;
}

} // namespace zivo::ui
