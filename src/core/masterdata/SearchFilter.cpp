/*
 * Builds parameterised WHERE conditions for the conditional search. A fixed table links each
 * condition to its caption, both ways. build() looks the field up among the grid's columns and
 * checks the text's length. It then produces either a plain comparison (numeric when the column
 * and text allow it, otherwise on the shown text) or a case-insensitive like-test with an escaped
 * pattern. Conditions are joined with operator&&, which keeps each side's values in placeholder
 * order.
 */
#include "SearchFilter.h"

#include "core/common/DecimalInput.h"
#include "database/Dialect.h"

using namespace Qt::StringLiterals;

namespace zivo::masterdata {

namespace {

struct ConditionEntry {
    SearchCondition condition;
    const char16_t *caption;
};

// The order of this table is the order of conditionCaptions(). captionOf and conditionOf scan it
// in turn, so an entry added here works in all three.
const ConditionEntry conditionEntries[] = {
    {SearchCondition::Equal, u"等于"},      {SearchCondition::NotEqual, u"不等于"},
    {SearchCondition::Greater, u"大于"},    {SearchCondition::GreaterOrEqual, u"大于或等于"},
    {SearchCondition::Less, u"小于"},       {SearchCondition::LessOrEqual, u"小于或等于"},
    {SearchCondition::StartsWith, u"始于"}, {SearchCondition::NotStartsWith, u"并非起始于"},
    {SearchCondition::EndsWith, u"止于"},   {SearchCondition::NotEndsWith, u"并非结束于"},
    {SearchCondition::Contains, u"包含"},   {SearchCondition::NotContains, u"不包含"},
};

// The fixed operator of a comparison; empty for the like-tests.
QString comparison(SearchCondition condition)
{
    switch (condition) {
    case SearchCondition::Equal:
        return u"="_s;
    case SearchCondition::NotEqual:
        return u"<>"_s;
    case SearchCondition::Greater:
        return u">"_s;
    case SearchCondition::GreaterOrEqual:
        return u">="_s;
    case SearchCondition::Less:
        return u"<"_s;
    case SearchCondition::LessOrEqual:
        return u"<="_s;
    default:
        return {};
    }
}

} // namespace

SqlFilter SqlFilter::operator&&(const SqlFilter &other) const
{
    // An empty side is dropped, so no "() AND ()" appears. For example, empty && {"a = ?", [1]}
    // returns the right side unchanged.
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    // The parentheses stop an OR inside either side from binding across the AND. Values follow the
    // left side first, then the right, matching the order of the "?".
    return {u"("_s + sql + u") AND ("_s + other.sql + u")"_s, values + other.values};
}

QStringList SearchFilter::conditionCaptions()
{
    QStringList captions;
    for (const ConditionEntry &entry : conditionEntries)
        captions << QString::fromUtf16(entry.caption);
    return captions;
}

QString SearchFilter::captionOf(SearchCondition condition)
{
    for (const ConditionEntry &entry : conditionEntries)
        if (entry.condition == condition)
            return QString::fromUtf16(entry.caption);
    return {};
}

std::optional<SearchCondition> SearchFilter::conditionOf(const QString &caption)
{
    for (const ConditionEntry &entry : conditionEntries)
        if (caption == QStringView(entry.caption))
            return entry.condition;
    return std::nullopt;
}

QString SearchFilter::textRefusal(const QString &text)
{
    // The length is measured on the text as searchText turns it, which is the text a comparison
    // binds, not the text as typed.
    if (db::searchText(text).size() <= maxTextLength)
        return {};
    return u"查询内容太长：最多 %1 个字符，请缩短后再查询。"_s.arg(maxTextLength);
}

// For example, "ab" becomes "ab%" from likeStartsWith, loses its last character to become "ab",
// and then gains a leading "%" to give "%ab".
QString SearchFilter::likeEndsWith(const QString &text)
{
    // likeStartsWith gives the escaped text followed by one "%".
    return u"%"_s + db::likeStartsWith(text).chopped(1);
}

std::optional<SqlFilter> SearchFilter::build(const QList<gridtools::GridColumn> &columns,
                                             const QString &field, SearchCondition condition,
                                             const QString &text, db::Engine engine)
{
    const int index = gridtools::columnIndex(columns, field);
    // A refused text gives nullopt just like an unknown field. A caller that needs the message has
    // to call textRefusal itself.
    if (index < 0 || field.isEmpty() || !textRefusal(text).isEmpty())
        return std::nullopt;
    const gridtools::GridColumn &column = columns.at(index);
    const QString shown = gridtools::sqlFieldText(column, engine);

    const QString op = comparison(condition);
    if (!op.isEmpty()) {
        // The numeric test uses the raw column and a bound number. Text that is not a number falls
        // through to the text comparison below, so "abc" with ">" on a number column compares
        // texts.
        if (column.isNumeric()) {
            // Read as every number of the program is read, so "１２" finds 12 and "NaN" is text.
            const DecimalInput::Reading number = DecimalInput::read(text);
            if (number.isNumber())
                return SqlFilter{column.sqlReference() + u" "_s + op + u" ?"_s, {number.value}};
        }
        // For example, Greater on a name with "M" gives "<shown text> > ?" bound to "M", which is
        // an ordering of texts.
        return SqlFilter{shown + u" "_s + op + u" ?"_s, {db::searchText(text)}};
    }

    const auto dialect = db::Dialect::create(engine);
    const QString like = dialect->likeInsensitive(shown);
    switch (condition) {
    case SearchCondition::StartsWith:
        return SqlFilter{like, {db::likeStartsWith(text)}};
    case SearchCondition::NotStartsWith:
        return SqlFilter{u"NOT ("_s + like + u")"_s, {db::likeStartsWith(text)}};
    case SearchCondition::EndsWith:
        return SqlFilter{like, {likeEndsWith(text)}};
    case SearchCondition::NotEndsWith:
        return SqlFilter{u"NOT ("_s + like + u")"_s, {likeEndsWith(text)}};
    case SearchCondition::Contains:
        return SqlFilter{like, {db::likeContains(text)}};
    case SearchCondition::NotContains:
        return SqlFilter{u"NOT ("_s + like + u")"_s, {db::likeContains(text)}};
    // Every comparison operator has already returned above, so only a value outside the enum
    // reaches this point.
    default:
        return std::nullopt;
    }
}

} // namespace zivo::masterdata
