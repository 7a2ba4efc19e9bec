#pragma once

#include "GridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace zivo::gridtools {

// A condition in SQL: a fragment for a WHERE clause and the values bound to its "?" in order.
struct SqlCondition {
    QString sql;
    QVariantList values;
    bool isEmpty() const { return sql.isEmpty(); }
    // Both conditions; an empty side adds nothing.
    SqlCondition operator&&(const SqlCondition &other) const;
};

// One condition of the custom filter ("自定义筛选") or of a search box ("选择条件"): the one place
// where the twelve comparisons are read, in memory and as SQL.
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

    // How a condition reads a field, as the user of each expects it:
    //  - Filter: the grid's custom filter tests the rows as the grid holds them: the text tests
    //    count letter case, and an empty integer or number field reads as 0;
    //  - Search: a search box asks the database with a "like": the text tests ignore the letter
    //    case of A to Z, and an empty integer or number field meets no comparison.
    // Everything else reads the same both ways.
    enum class Reading { Filter, Search };

    // The longest value a search takes, in characters.
    static constexpr int maxTextLength = 200;
    // The message a search value too long to search for shows; empty when it may be searched for.
    // No name, code or remark the program searches comes near the limit, and the engines' patterns
    // have limits of their own (SQLite refuses long LIKE patterns) that a pasted page of text would
    // otherwise run into. A NUL character does not count: it is left out of every value.
    static QString textRefusal(const QString &text);

    // "并且", "或者"
    static QStringList linkWords();
    // "等于" … "不包含", in operator order.
    static QStringList operatorNames();

    // Whether the condition holds for a row whose field has this value, shown as this text.
    //  - Equal … LessOrEqual by the column's kind: integers and numbers as numbers (an empty field
    //    reads as 0), flags as true ("是") or false, dates and stamps after converting the
    //    condition's value, texts trimmed against the value as text;
    //  - the others on the text, letter case counting (unless the reading is Search).
    // A value that does not convert (a number column against "abc") never holds. Numbers are read
    // as every typed number of the program is (DecimalInput), so "１２" is 12 and "1e3" no number.
    // A NUL character in the value is left out.
    bool holds(const GridColumn &column, const QVariant &fieldValue, const QString &text,
               Reading reading = Reading::Filter) const;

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
                           const std::function<QString(int column)> &text, Reading reading = Reading::Filter);

    // The same test as a WHERE fragment over the columns' SQL references. The conditions nest to
    // the right, A and (B or (C)), which reads them exactly as accepts() does. A condition on a
    // field that is not among the columns never holds. Empty for no conditions.
    static SqlCondition toSql(const QList<FilterCondition> &conditions, const QList<GridColumn> &columns,
                              db::Engine engine, Reading reading = Reading::Filter);

    // A search box's condition as SQL: the column of `columns` named field compared with text, read
    // as a search. Nullopt when field is not one of the columns or the text is refused
    // (textRefusal), so neither a column name nor an operator ever comes from what was typed.
    static std::optional<SqlCondition> searchSql(const QList<GridColumn> &columns, const QString &field,
                                                 Operator op, const QString &text, db::Engine engine);

    // The stored form: one line per condition, "link;field;operator;value;".
    static QString toText(const QList<FilterCondition> &conditions);
    // Lines that do not read as a condition are passed over.
    static QList<FilterCondition> fromText(const QString &text);
};

using FilterConditions = QList<FilterCondition>;

} // namespace zivo::gridtools
