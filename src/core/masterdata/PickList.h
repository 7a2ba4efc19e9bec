#pragma once

#include "core/gridtools/FilterCondition.h"
#include "core/gridtools/GridQuery.h"

namespace zivo::masterdata {

// A small look-up list opened by name: the rows of one table that a picker offers, searchable by a
// few of its columns, of which one value is handed over.
struct PickList {
    QString table;
    gridtools::SqlCondition base; // the rows offered
    QString orderBy;
    QList<gridtools::GridColumn> columns;      // the grid
    QList<gridtools::GridColumn> searchFields; // the search field list, in its order
    QString handedField;                       // the value handed over

    // The rows offered whose search field contains the text; all of them while the text is empty.
    // A field that is not in the search list is ignored.
    gridtools::GridQuery query(const QString &field, const QString &text, db::Engine engine) const;

    // Substitute picker Tw_main_tdp: approved goods, newest first; hands over the goods code.
    static PickList substitutes();
    // Stocktaking list Tw_prtlist1: audited stocktaking sheets, newest number first; hands over the
    // sheet number.
    static PickList stocktakingSheets();
};

} // namespace zivo::masterdata
