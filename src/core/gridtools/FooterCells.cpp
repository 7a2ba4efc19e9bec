/*
 * Builds the footer row's texts and alignments from the layout's column list and the grid source's
 * values and aggregates. Each footer cell is keyed by the model column of its layout field, while
 * its value may come from a different column named by footerField.
 */
#include "FooterCells.h"

namespace zivo::gridtools {

FooterCells FooterCells::compute(GridSource &source, const GridLayout &layout, int currentRow)
{
    FooterCells cells;
    // A layout without footer rows yields no cells at all.
    if (layout.footerRows <= 0)
        return cells;
    const QList<GridColumn> &columns = source.columns();
    for (const ColumnLayout &c : layout.columns) {
        if (c.footer == FooterType::None)
            continue;
        // A layout column whose field is not among the source's columns gets no footer cell.
        const int logical = columnIndex(columns, c.field);
        if (logical < 0)
            continue;
        // footerField redirects the value to another column; an empty or unknown footerField uses
        // the column itself.
        int from = c.footerField.isEmpty() ? logical : columnIndex(columns, c.footerField);
        if (from < 0)
            from = logical;
        const GridColumn &column = columns.at(from);
        QString text;
        switch (c.footer) {
        case FooterType::Text:
            text = c.footerText;
            break;
        case FooterType::FieldValue:
            text = currentRow >= 0 ? source.text(currentRow, from) : QString();
            break;
        case FooterType::Average: {
            // Shown as a number so an Integer column's average keeps its fraction instead of being
            // cut to a whole number.
            GridColumn number = column;
            number.kind = ColumnKind::Number;
            text = fieldText(number, source.aggregate(from, Aggregate::Average));
            break;
        }
        case FooterType::Count:
            text = QString::number(source.aggregate(from, Aggregate::Count).toLongLong());
            break;
        case FooterType::Sum:
            text = fieldText(column, source.aggregate(from, Aggregate::Sum));
            break;
        case FooterType::None:
            break;
        }
        cells.texts.insert(logical, text);
        // Only fixed text and the current row's value align left; averages, counts and sums align
        // right.
        cells.alignRight.insert(logical, c.footer != FooterType::Text && c.footer != FooterType::FieldValue);
    }
    return cells;
}

} // namespace zivo::gridtools
