#pragma once

#include "core/gridtools/FilterCondition.h"
#include "core/gridtools/GridQuery.h"

#include <optional>

namespace zivo::masterdata {

// A small look-up list opened by name: the rows of one table that a picker offers, searchable by a
// few of its columns, of which one value is handed over.
struct PickList {
    QString table;
    gridtools::SqlCondition base; // the rows offered
    // The rows a search looks through, when they are others than those offered at first.
    std::optional<gridtools::SqlCondition> searchBase;
    QString orderBy;
    QList<gridtools::GridColumn> columns;      // the grid
    QList<gridtools::GridColumn> searchFields; // the search field list, in its order
    QString handedField;                       // the value handed over

    // The rows offered whose search field contains the text; all of them while the text is empty.
    // A field that is not in the search list is ignored. A search (a field given) looks through
    // searchBase when the list has one.
    gridtools::GridQuery query(const QString &field, const QString &text, db::Engine engine) const;

    // Substitute picker Tw_main_tdp: approved goods, newest first; hands over the goods code.
    static PickList substitutes();
    // Stocktaking list Tw_prtlist1: audited stocktaking sheets, newest number first; a search looks
    // through the sheets of every audit state. Hands over the sheet number.
    static PickList stocktakingSheets();
};

} // namespace zivo::masterdata
