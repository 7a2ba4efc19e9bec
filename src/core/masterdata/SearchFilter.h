#pragma once

#include "core/gridtools/GridColumn.h"
#include "database/DatabaseUrl.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace zivo::masterdata {

// A condition of a WHERE clause and the values bound to its "?", in order. The text is always the
// program's own SQL; whatever a user typed travels only in the values.
struct SqlFilter {
    QString sql;
    QVariantList values;

    bool isEmpty() const { return sql.isEmpty(); }
    // Both conditions; an empty side adds nothing.
    SqlFilter operator&&(const SqlFilter &other) const;
};

// The comparisons of the conditional search ("选择条件").
enum class SearchCondition {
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

// Turns a search box into SQL: the field must be one of the grid's own columns and the condition one
// of the fixed comparisons, so neither a column name nor an operator ever comes from what was typed.
// The text is bound; like-tests escape "%" and "_" and ignore letter case, so a quote, "%" or "_"
// typed into a search box is searched for as it stands. A NUL character is left out (it would cut
// the pattern short). A text longer than maxTextLength is refused: no name, code or remark the
// program searches comes near it, and the engines' patterns have limits of their own (SQLite refuses
// long LIKE patterns) that a pasted page of text would otherwise run into.
//
// Number columns compare as numbers when the text is a number. Otherwise, and for every other
// column, the comparison is made on the text the grid shows for the cell (an empty cell as an empty
// text), so a search never fails on a value of the wrong type and "不包含" also finds empty cells.
class SearchFilter
{
public:
    // The captions of the conditions, in the order the condition list shows them.
    static QStringList conditionCaptions();
    static QString captionOf(SearchCondition condition);
    static std::optional<SearchCondition> conditionOf(const QString &caption);
    // "包含"
    static constexpr SearchCondition defaultCondition = SearchCondition::Contains;

    // The longest text a search takes, in characters.
    static constexpr int maxTextLength = 200;
    // The message a search text too long for a search shows; empty when it may be searched for.
    static QString textRefusal(const QString &text);

    // The column of `columns` named field compared with text; nullopt when field is not one of them
    // or the text is refused (textRefusal).
    static std::optional<SqlFilter> build(const QList<gridtools::GridColumn> &columns, const QString &field,
                                          SearchCondition condition, const QString &text, db::Engine engine);

    // A like pattern matching text at the end ("%" and "_" in text taken literally).
    static QString likeEndsWith(const QString &text);
};

} // namespace zivo::masterdata
