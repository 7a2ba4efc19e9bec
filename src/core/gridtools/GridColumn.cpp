/*
 * Turns a column's values into the text a grid shows, both in memory (fieldText, flagValue) and as
 * SQL expressions the database computes (sqlFieldText, sqlFlagValue), so filters run either way
 * compare the same text. Also gives each column's SQL reference and select item, finds columns by
 * field name, and decides whether a column is a price or amount that the window's rights hide.
 */
#include "GridColumn.h"

#include "database/Database.h"
#include "database/Dialect.h"

#include <QDate>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace zivo::gridtools {

namespace {

// Only real numeric variant types count; a string such as "12" is not a number type.
bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

const QStringList &trueTexts()
{
    // Matched exactly after trimming, so "Y" and "y" count but "TRUE" or "yes" do not.
    static const QStringList texts{u"Y"_s, u"y"_s, u"T"_s, u"t"_s, u"1"_s, u"true"_s, u"是"_s};
    return texts;
}

} // namespace

QString GridColumn::sqlReference() const
{
    // Parentheses keep a computed expression whole inside a larger comparison, e.g. "(a*b) > ?".
    return expression.isEmpty() ? field : u"("_s + expression + u")"_s;
}

QString GridColumn::selectItem() const
{
    // For example expression "a*b" and field "total" give "(a*b) AS total", so the result still
    // carries the field's name.
    return expression.isEmpty() ? field : u"("_s + expression + u") AS "_s + field;
}

int columnIndex(const QList<GridColumn> &columns, const QString &field)
{
    // The first match wins when two fields differ only in letter case.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool flagValue(const QVariant &value)
{
    // Null or invalid values are false.
    if (value.isNull() || !value.isValid())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Any non-zero number is true, 0.5 included.
    if (isNumberType(value))
        return value.toDouble() != 0;
    return trueTexts().contains(value.toString().trimmed());
}

QString fieldText(const GridColumn &column, const QVariant &value)
{
    // Null shows as empty for every kind, so a null flag is empty rather than "否", as in
    // sqlFieldText.
    if (value.isNull() || !value.isValid())
        return {};
    switch (column.kind) {
    case ColumnKind::Integer:
        if (isNumberType(value))
            return QString::number(value.toLongLong());
        return value.toString();
    case ColumnKind::Number: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A value that is not a number is shown as its own text.
        if (!ok)
            return value.toString();
        // With decimals 2, 3.14159 shows as "3.14".
        if (column.decimals >= 0)
            return QString::number(number, 'f', column.decimals);
        return db::valueText(QVariant(number));
    }
    case ColumnKind::Date:
        // A QDateTime loses its time here; any other type, such as a string, is shown unchanged.
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            return value.toDate().toString(u"yyyy-MM-dd");
        return value.toString();
    case ColumnKind::Stamp:
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
        return value.toString();
    case ColumnKind::Bool:
        return flagValue(value) ? u"是"_s : u"否"_s;
    case ColumnKind::Text:
        break;
    }
    return db::valueText(value);
}

QString sqlFlagValue(const GridColumn &column)
{
    QStringList quoted;
    for (const QString &t : trueTexts())
        quoted << u"'"_s + t + u"'"_s;
    // CAST(NULL AS TEXT) IN (…) is not true, so a null flag gives 0.
    return u"(CASE WHEN CAST("_s + column.sqlReference() + u" AS TEXT) IN ("_s + quoted.join(u", "_s) +
           u") THEN 1 ELSE 0 END)"_s;
}

QString sqlFieldText(const GridColumn &column, db::Engine engine)
{
    const QString e = column.sqlReference();
    // The dialect gives the engine's own forms of number formatting.
    const auto dialect = db::Dialect::create(engine);
    switch (column.kind) {
    case ColumnKind::Integer:
        // The double cast drops any fraction before the value becomes text; NULL becomes ''.
        return u"COALESCE(CAST(CAST("_s + e + u" AS BIGINT) AS TEXT), '')"_s;
    case ColumnKind::Number:
        // As the grid shows it: fixed decimals, or no trailing zeros and whole numbers without a point.
        return column.decimals >= 0 ? dialect->fixedDecimalsText(e, column.decimals)
                                    : dialect->plainNumberText(e);
    case ColumnKind::Bool:
        // NULL is tested first so a blank flag reads '' and not '否', matching fieldText.
        return u"(CASE WHEN "_s + e + u" IS NULL THEN '' WHEN "_s + sqlFlagValue(column) +
               u" = 1 THEN '是' ELSE '否' END)"_s;
    case ColumnKind::Date:
    case ColumnKind::Stamp:
    case ColumnKind::Text:
        break;
    }
    // Dates, stamps and texts are compared as the database's own text of the value.
    return u"COALESCE(CAST("_s + e + u" AS TEXT), '')"_s;
}

MoneyKind moneyKindOf(const GridColumn &column)
{
    static const QStringList priceFields{u"jj"_s,    u"JJ"_s,      u"price"_s,    u"inprice"_s, u"outprice"_s,
                                         u"Price"_s, u"InPrice"_s, u"OutPrice"_s, u"zk"_s,      u"ZK"_s};
    static const QStringList amountFields{u"je"_s,        u"JE"_s,     u"aje"_s,        u"bje"_s,
                                          u"hje"_s,       u"qjjine"_s, u"bqshr_jine"_s, u"bqfch_jine"_s,
                                          u"qmjc_jine"_s, u"jejs"_s};
    // An explicit money flag wins over the field-name lists.
    if (column.money != MoneyKind::None)
        return column.money;
    // Field names are matched with letter case counting, so "Je" is neither list's field.
    if (priceFields.contains(column.field))
        return MoneyKind::Price;
    if (amountFields.contains(column.field))
        return MoneyKind::Amount;
    return MoneyKind::None;
}

bool hiddenByRights(const GridColumn &column, const WindowRights &rights)
{
    switch (moneyKindOf(column)) {
    case MoneyKind::Price:
        return !rights.seesPrices();
    case MoneyKind::Amount:
        return !rights.seesAmounts();
    case MoneyKind::None:
        break;
    }
    // Columns that are neither price nor amount are never hidden.
    return false;
}

} // namespace zivo::gridtools
