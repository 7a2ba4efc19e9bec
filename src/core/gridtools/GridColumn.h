#pragma once

#include "core/common/Rights.h"
#include "database/DatabaseUrl.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zivo::gridtools {

// What a column holds; decides its text, its alignment, how the filter compares it and whether the
// footer can add it up.
enum class ColumnKind { Text, Integer, Number, Date, Stamp, Bool };

// Unit prices and amounts are hidden from users without the see-price or see-amount right.
enum class MoneyKind { None, Price, Amount };

// One column of a grid: the field it shows and how.
struct GridColumn {
    QString field = {}; // name in the result (an identifier from the program's code)
    QString title = {}; // column title; "|" in a multi-line title starts the next line
    ColumnKind kind = ColumnKind::Text;
    MoneyKind money = MoneyKind::None;
    int decimals = -1;       // fixed decimals for numbers; -1 shows the number as it is
    QString expression = {}; // SQL the field is computed by (a code constant); empty: the field itself

    bool isNumeric() const { return kind == ColumnKind::Integer || kind == ColumnKind::Number; }
    // How statements refer to the column's value.
    QString sqlReference() const;
    // The column in a select list.
    QString selectItem() const;
};

// The column of that field (letter case ignored), -1 when there is none.
int columnIndex(const QList<GridColumn> &columns, const QString &field);

// The text a grid shows for a value: dates "yyyy-MM-dd", stamps "yyyy-MM-dd HH:mm:ss", numbers
// without trailing zeros (or with the column's decimals), flags "是"/"否", null as empty.
QString fieldText(const GridColumn &column, const QVariant &value);
// Whether a flag value counts as true ("Y", "T", "1", "true", "是" or a non-zero number).
bool flagValue(const QVariant &value);

// The same text computed by the database, for filters and find that run in SQL. Never null.
QString sqlFieldText(const GridColumn &column, db::Engine engine);
// Whether the flag column is true, as 1 or 0.
QString sqlFlagValue(const GridColumn &column);

// Whether the column shows a unit price or an amount: by its flag, or by the program's price fields
// (jj, JJ, price, inprice, outprice, Price, InPrice, OutPrice, zk, ZK) and amount fields (je, JE,
// aje, bje, hje, qjjine, bqshr_jine, bqfch_jine, qmjc_jine, jejs).
MoneyKind moneyKindOf(const GridColumn &column);
// True when the window's rights hide the column (see-price or see-amount right exactly "N").
bool hiddenByRights(const GridColumn &column, const WindowRights &rights);

} // namespace zivo::gridtools
