#pragma once

#include "core/gridtools/GridColumn.h"

#include <QList>
#include <QString>

namespace zivo::masterdata {

// The goods table and the columns the catalogue's grid shows.
class GoodsColumns
{
public:
    static constexpr char16_t table[] = u"wwl_main";

    // The catalogue's columns in order (field, title). Opening quantity and stock limits take the
    // decimals of the quantity format, the three prices those of the price format ("0.00": two);
    // an empty format shows numbers as they are. The prices count as unit prices, which the grid
    // hides from users without the see-price right.
    static QList<gridtools::GridColumn> catalogue(const QString &priceFormat = {},
                                                  const QString &quantityFormat = {});
    // The catalogue's columns followed by the approval state, when and by whom it was last set.
    static QList<gridtools::GridColumn> withApproval(const QString &priceFormat = {},
                                                     const QString &quantityFormat = {});
    // Columns the user may not change in the grid: created and last changed.
    static bool isReadOnly(const QString &field);

    // Decimals of a display format: "0.00" and "#,##0.00" give 2, "0" gives 0, empty gives -1.
    static int decimalsOf(const QString &format);
};

} // namespace zivo::masterdata
