#pragma once

#include <QHeaderView>
#include <QList>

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

// Where a shown column lies across the viewport, for the rows drawn under the titles (footer,
// filter row): the frozen columns stay at the left, the others scroll and are cut where they pass
// under the frozen ones.
struct ColumnCell {
    int logical;
    int x;           // the column's left edge
    int width;       // its full width
    int visibleLeft; // x, or the frozen columns' right edge for a column partly scrolled under them
    bool frozen;
    int visibleWidth() const { return x + width - visibleLeft; }
};

// Every shown column in display order, skipping those scrolled wholly under the frozen columns.
inline QList<ColumnCell> shownColumnCells(const QHeaderView *header, int frozen)
{
    const int frozenRight = frozenColumnsWidth(header, frozen);
    QList<ColumnCell> cells;
    int frozenX = 0;
    int shown = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical))
            continue;
        const int width = header->sectionSize(logical);
        const bool isFrozen = shown < frozen;
        ++shown;
        const int x = isFrozen ? frozenX : header->sectionViewportPosition(logical);
        if (isFrozen)
            frozenX += width;
        const ColumnCell cell{logical, x, width, isFrozen || x >= frozenRight ? x : frozenRight, isFrozen};
        if (cell.visibleWidth() > 0)
            cells.append(cell);
    }
    return cells;
}

} // namespace zivo::ui
