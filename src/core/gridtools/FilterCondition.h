#pragma once

#include "GridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zivo::gridtools {

// A condition in SQL: a fragment for a WHERE clause and the values bound to its "?" in order.
struct SqlCondition {
    QString sql;
    QVariantList values;
    bool isEmpty() const { return sql.isEmpty(); }
};

// One condition of the custom filter ("自定义筛选").
struct FilterCondition {
    // The link to the conditions before it; the first condition's link is not read.
    enum Link { And = 0, Or = 1 };
    // The operator, as its index in operatorNames().
    enum Operator {
        Equal,
        NotEqual,
        Greater,
        GreaterOrEqual,
        Less,
        LessOrEqual,
        StartsWith,
        NotStartsWith,
        EndsWith,
        NotEndsWith,
        Contains,
        NotContains,
    };

    Link link = And;
    QString field;
    Operator op = Equal;
    QString value;

    bool operator==(const FilterCondition &) const = default;

    // "并且", "或者"
    static QStringList linkWords();
    // "等于" … "不包含", in operator order.
    static QStringList operatorNames();

    // Whether the condition holds for a row whose field has this value, shown as this text.
    //  - Equal … LessOrEqual by the column's kind: integers and numbers as numbers (an empty field
    //    reads as 0), flags as true ("是") or false, dates and stamps after converting the
    //    condition's value, texts trimmed against the value as text;
    //  - the others on the text, letter case counting.
    // A value that does not convert (a number column against "abc") never holds.
    bool holds(const GridColumn &column, const QVariant &fieldValue, const QString &text) const;

    // A comparison on an integer or number column whose value is no number: it would hold for no
    // row, so the filter dialog refuses it.
    bool lacksNumber(const GridColumn &column) const;

    // The line of the condition list: link word (not for the first line), field label, operator
    // and value, followed by " ;".
    QString displayLine(bool first, const QString &fieldLabel) const;

    // Reads the conditions from the first: a "并且" met while the result so far is false rejects
    // the row, an "或者" met while it is true accepts it, otherwise the result so far becomes the
    // next condition's. holds(i) is asked only for the conditions read. No conditions accept.
    static bool accepts(const QList<FilterCondition> &conditions,
                        const std::function<bool(int index)> &holds);

    // The in-memory test of a row: value(column) and text(column) give the row's cells.
    static bool acceptsRow(const QList<FilterCondition> &conditions, const QList<GridColumn> &columns,
                           const std::function<QVariant(int column)> &value,
                           const std::function<QString(int column)> &text);

    // The same test as a WHERE fragment over the columns' SQL references. The conditions nest to
    // the right, A and (B or (C)), which reads them exactly as accepts() does. A condition on a
    // field that is not among the columns never holds. Empty for no conditions.
    static SqlCondition toSql(const QList<FilterCondition> &conditions, const QList<GridColumn> &columns,
                              db::Engine engine);

    // The stored form: one line per condition, "link;field;operator;value;".
    static QString toText(const QList<FilterCondition> &conditions);
    // Lines that do not read as a condition are passed over.
    static QList<FilterCondition> fromText(const QString &text);
};

using FilterConditions = QList<FilterCondition>;

} // namespace zivo::gridtools
