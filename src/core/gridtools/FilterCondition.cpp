/*
 * Evaluates the grid's filter conditions in two matching ways: holds tests one field value in
 * memory, and conditionSql builds the same test as a parameterized SQL condition for the chosen
 * engine. comparand converts the typed value once into what the column kind compares against,
 * shared by both paths; a value that does not convert matches nothing. Reading::Search and the
 * filter differ on empty numeric fields (no match against 0) and on letter case (A to Z folded
 * against exact). accepts and toSql chain conditions by the link each carries to the one before,
 * and toText and fromText store a list as semicolon-separated lines.
 */
#include "FilterCondition.h"

#include "core/common/DecimalInput.h"
#include "database/Dialect.h"

#include <QDateTime>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace zivo::gridtools {

namespace {

// The blanks a trimmed text loses, the same in memory and in SQL.
bool isBlank(QChar c)
{
    // Narrower than QString::trimmed, which also drops other whitespace such as form feeds.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Tries every stamp format before the date-only ones, and the first valid reading wins; text in
// yyyy/M/d form fails every stamp format and becomes that day at 00:00.
std::optional<QDateTime> parseMoment(const QString &value)
{
    const QString text = value.trimmed();
    static const QStringList stampFormats{
        u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-dd H:mm:ss"_s, u"yyyy-MM-dd HH:mm"_s, u"yyyy-MM-ddTHH:mm:ss"_s,
        u"yyyy/M/d H:mm:ss"_s,    u"yyyy-M-d H:mm:ss"_s,   u"yyyy/M/d H:mm"_s};
    for (const QString &format : stampFormats) {
        const QDateTime at = QDateTime::fromString(text, format);
        if (at.isValid())
            return at;
    }
    static const QStringList dateFormats{u"yyyy-MM-dd"_s, u"yyyy-M-d"_s, u"yyyy/M/d"_s, u"yyyy.M.d"_s,
                                         u"yyyyMMdd"_s};
    for (const QString &format : dateFormats) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
    }
    return std::nullopt;
}

// A number typed as a value, read as every typed number of the program is.
std::optional<double> numberOf(const QString &value)
{
    const DecimalInput::Reading reading = DecimalInput::read(value);
    if (!reading.isNumber())
        return std::nullopt;
    return reading.value;
}

// The value a comparison operator compares against, as the column's kind wants it; none when the
// value does not convert. An integer column takes a whole number as an integer and any other
// number as a double.
std::optional<QVariant> comparand(ColumnKind kind, const QString &value)
{
    switch (kind) {
    case ColumnKind::Integer: {
        const DecimalInput::Reading reading = DecimalInput::read(value);
        if (!reading.isNumber())
            return std::nullopt;
        // The reading's text is a plain decimal: without a point it is a whole number.
        if (!reading.text.contains(u'.'))
            return QVariant(reading.text.toLongLong());
        // A number with a point, such as 2.5, stays a double, so a whole-number column can still
        // be compared against it.
        return QVariant(reading.value);
    }
    case ColumnKind::Number: {
        const auto number = numberOf(value);
        if (!number)
            return std::nullopt;
        return QVariant(*number);
    }
    case ColumnKind::Bool:
        // Only the trimmed text 是 counts as 1; any other text, the empty one included, compares as
        // 0.
        return QVariant(qlonglong(value.trimmed() == u"是"_s ? 1 : 0));
    case ColumnKind::Date:
    case ColumnKind::Stamp: {
        const auto at = parseMoment(value);
        if (!at)
            return std::nullopt;
        // Dates and stamps become text in one fixed form and are compared as strings; a date
        // column drops any time typed with it.
        return QVariant(kind == ColumnKind::Date ? at->date().toString(u"yyyy-MM-dd")
                                                 : at->toString(u"yyyy-MM-dd HH:mm:ss"));
    }
    case ColumnKind::Text:
        break;
    }
    // Text columns compare against the value as typed, untrimmed.
    return QVariant(value);
}

bool isComparison(FilterCondition::Operator op)
{
    // Depends on the six comparison operators coming first in the enum, Equal through LessOrEqual;
    // every later operator is a text match.
    return op <= FilterCondition::LessOrEqual;
}

// order is negative, zero or positive as the field sorts before, with or after the comparand.
bool outcome(FilterCondition::Operator op, int order)
{
    switch (op) {
    case FilterCondition::Equal:
        return order == 0;
    case FilterCondition::NotEqual:
        return order != 0;
    case FilterCondition::Greater:
        return order > 0;
    case FilterCondition::GreaterOrEqual:
        return order >= 0;
    case FilterCondition::Less:
        return order < 0;
    case FilterCondition::LessOrEqual:
        return order <= 0;
    default:
        return false;
    }
}

QString sqlOperator(FilterCondition::Operator op)
{
    static const QStringList ops{u"="_s, u"<>"_s, u">"_s, u">="_s, u"<"_s, u"<="_s};
    // Indexed by the operator's value, so the list must keep the enum's order; an index past the
    // six gives an empty string.
    return ops.value(int(op));
}

qlonglong integerOf(const QVariant &value, const QString &text)
{
    // Tries the value's own conversion first, then the displayed text; text that reads as no
    // integer also gives 0.
    if (value.isNull() || !value.isValid())
        return 0; // an empty integer field reads as 0
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (ok)
        return n;
    const qlonglong fromText = text.trimmed().toLongLong(&ok);
    return ok ? fromText : 0;
}

// A number field's value; an empty field reads as 0, as an empty integer field does.
double numberFieldOf(const QVariant &value, const QString &text)
{
    if (value.isNull() || !value.isValid())
        return 0;
    bool ok = false;
    const double n = value.toDouble(&ok);
    if (ok)
        return n;
    return numberOf(text).value_or(0);
}

// Letter case as a search's "like" ignores it: A to Z only, as on SQLite.
QString foldLetters(const QString &text)
{
    // Accented and non-Latin letters keep their case.
    QString folded = text;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

bool isEmptyField(const QVariant &value)
{
    return value.isNull() || !value.isValid();
}

template <class T> int order(T a, T b)
{
    // A NaN on either side is neither less nor greater, so it orders as equal.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// False for every row; used when the field is unknown or the typed value does not convert.
const QString never = u"1 = 0"_s;

SqlCondition conditionSql(const FilterCondition &condition, const QList<GridColumn> &columns,
                          db::Engine engine, FilterCondition::Reading reading)
{
    // An unknown field makes the condition match nothing instead of dropping it.
    const int index = columnIndex(columns, condition.field);
    if (index < 0)
        return {never, {}};
    const GridColumn &column = columns.at(index);
    const auto dialect = db::Dialect::create(engine);
    const QString text = sqlFieldText(column, engine);
    const QString value = db::searchText(condition.value);
    const bool search = reading == FilterCondition::Reading::Search;

    if (isComparison(condition.op)) {
        const auto against = comparand(column.kind, value);
        if (!against)
            return {never, {}};
        const QString op = sqlOperator(condition.op);
        // A search leaves an empty field empty, so that it meets no comparison; the filter reads it as 0.
        const auto orZero = [&](const QString &expr) {
            return search ? expr : u"COALESCE("_s + expr + u", 0)"_s;
        };
        switch (column.kind) {
        case ColumnKind::Integer: {
            // A double comparand passes through the dialect's numberValue, the same wrapping that
            // Number columns use, while a whole comparand binds as it is against the BIGINT cast.
            const QString field = orZero(u"CAST("_s + column.sqlReference() + u" AS BIGINT)"_s) + u" "_s + op;
            if (against->typeId() == QMetaType::Double)
                return {field + u" "_s + dialect->numberValue(u"?"_s), {*against}};
            return {field + u" ?"_s, {*against}};
        }
        case ColumnKind::Number:
            return {orZero(dialect->numberValue(column.sqlReference())) + u" "_s + op + u" "_s +
                        dialect->numberValue(u"?"_s),
                    {*against}};
        case ColumnKind::Bool:
            // Flags compare through sqlFlagValue against the 1 or 0 that comparand made.
            return {sqlFlagValue(column) + u" "_s + op + u" ?"_s, {*against}};
        case ColumnKind::Date:
        case ColumnKind::Stamp:
            // Binary text keeps the comparison case-sensitive, as QString::compare is in holds,
            // over the fixed yyyy-MM-dd form.
            return {dialect->binaryText(text) + u" "_s + op + u" ?"_s, {*against}};
        case ColumnKind::Text:
            break;
        }
        // Text compares trimmed of the same four blanks and as binary text, matching trimBlanks
        // and the case-sensitive compare in holds.
        return {dialect->binaryText(dialect->trimBlanks(text)) + u" "_s + op + u" ?"_s, {*against}};
    }

    // Every non-comparison operator is a text match; each Not form is the positive match wrapped
    // in NOT.
    const bool negated = condition.op == FilterCondition::NotStartsWith ||
                         condition.op == FilterCondition::NotEndsWith ||
                         condition.op == FilterCondition::NotContains;
    using Match = db::Dialect::TextMatch;
    Match match = Match::Contains;
    if (condition.op == FilterCondition::StartsWith || condition.op == FilterCondition::NotStartsWith)
        match = Match::StartsWith;
    else if (condition.op == FilterCondition::EndsWith || condition.op == FilterCondition::NotEndsWith)
        match = Match::EndsWith;
    QString test;
    QString pattern;
    // A search matches through LIKE with letter case ignored; the filter uses the dialect's
    // case-sensitive match and pattern instead.
    if (search) {
        test = dialect->likeInsensitive(text);
        if (match == Match::StartsWith)
            pattern = db::likeStartsWith(value);
        else if (match == Match::EndsWith)
            pattern = db::likeContains(value).chopped(1); // "%" and the escaped text
        else
            pattern = db::likeContains(value);
    } else {
        test = dialect->caseSensitiveMatch(text);
        pattern = dialect->caseSensitivePattern(value, match);
    }
    // Only the pattern binds as a value; the field expression is written into the SQL.
    return {negated ? u"NOT ("_s + test + u")"_s : test, {pattern}};
}

} // namespace

SqlCondition SqlCondition::operator&&(const SqlCondition &other) const
{
    // An empty side is dropped, so conditions can be built up from an empty one without a stray
    // AND.
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return {u"("_s + sql + u") AND ("_s + other.sql + u")"_s, values + other.values};
}

QString FilterCondition::textRefusal(const QString &text)
{
    // The length is measured on the search text, not on the raw input.
    if (db::searchText(text).size() <= maxTextLength)
        return {};
    return u"查询内容太长：最多 %1 个字符，请缩短后再查询。"_s.arg(maxTextLength);
}

std::optional<SqlCondition> FilterCondition::searchSql(const QList<GridColumn> &columns, const QString &field,
                                                       Operator op, const QString &text, db::Engine engine)
{
    // No field, an unknown field or an over-long text gives no condition at all, unlike the
    // always-false one that conditionSql returns.
    if (field.isEmpty() || columnIndex(columns, field) < 0 || !textRefusal(text).isEmpty())
        return std::nullopt;
    return toSql({FilterCondition{And, field, op, text}}, columns, engine, Reading::Search);
}

QStringList FilterCondition::linkWords()
{
    return {u"并且"_s, u"或者"_s};
}

QStringList FilterCondition::operatorNames()
{
    return {u"等于"_s, u"不等于"_s,     u"大于"_s, u"大于或等于"_s, u"小于"_s, u"小于或等于"_s,
            u"始于"_s, u"并非起始于"_s, u"止于"_s, u"并非结束于"_s, u"包含"_s, u"不包含"_s};
}

bool FilterCondition::holds(const GridColumn &column, const QVariant &fieldValue, const QString &text,
                            Reading reading) const
{
    const QString typed = db::searchText(value);
    const bool search = reading == Reading::Search;
    if (isComparison(op)) {
        const auto against = comparand(column.kind, typed);
        if (!against)
            return false;
        // In a search an empty numeric field meets no comparison, as the bare SQL column does; the
        // filter reads it as 0, as COALESCE does.
        if (search && column.isNumeric() && isEmptyField(fieldValue))
            return false;
        switch (column.kind) {
        case ColumnKind::Integer: {
            const qlonglong field = integerOf(fieldValue, text);
            if (against->typeId() == QMetaType::Double)
                return outcome(op, order(double(field), against->toDouble()));
            return outcome(op, order(field, against->toLongLong()));
        }
        case ColumnKind::Number:
            return outcome(op, order(numberFieldOf(fieldValue, text), against->toDouble()));
        case ColumnKind::Bool: {
            const qlonglong field = flagValue(fieldValue) ? 1 : 0;
            return outcome(op, order(field, against->toLongLong()));
        }
        case ColumnKind::Date:
        case ColumnKind::Stamp:
            // The string order is a date order only while the field text uses the same yyyy-MM-dd
            // form as the comparand.
            return outcome(op, QString::compare(text, against->toString(), Qt::CaseSensitive));
        case ColumnKind::Text:
            break;
        }
        return outcome(op, QString::compare(trimBlanks(text), against->toString(), Qt::CaseSensitive));
    }
    const QString field = search ? foldLetters(text) : text;
    const QString part = search ? foldLetters(typed) : typed;
    // An empty value is found in every text, an empty field's included.
    const bool empty = part.isEmpty();
    switch (op) {
    case StartsWith:
        return empty || field.startsWith(part);
    case NotStartsWith:
        return !(empty || field.startsWith(part));
    case EndsWith:
        return empty || field.endsWith(part);
    case NotEndsWith:
        return !(empty || field.endsWith(part));
    case Contains:
        return empty || field.contains(part);
    case NotContains:
        return !(empty || field.contains(part));
    default:
        return false;
    }
}

bool FilterCondition::lacksNumber(const GridColumn &column) const
{
    // True exactly in the case where a numeric comparison matches nothing because its value does
    // not read as a number.
    return isComparison(op) && column.isNumeric() && !numberOf(db::searchText(value));
}

QString FilterCondition::displayLine(bool first, const QString &fieldLabel) const
{
    QString line;
    if (!first)
        line = linkWords().value(int(link)) + u" "_s;
    return line + fieldLabel + u" "_s + operatorNames().value(int(op)) + u" "_s + value + u" ;"_s;
}

bool FilterCondition::accepts(const QList<FilterCondition> &conditions, const std::function<bool(int)> &holds)
{
    // An empty list accepts every row.
    if (conditions.isEmpty())
        return true;
    bool result = holds(0);
    for (int i = 1; i < conditions.size(); ++i) {
        // Conditions group from the right, as in toSql: a And b Or c means a and (b or c), so a
        // false a ends here, and a true a ends an Or chain at the next step.
        if (conditions.at(i).link == And && !result)
            return false;
        if (conditions.at(i).link == Or && result)
            return true;
        result = holds(i);
    }
    return result;
}

bool FilterCondition::acceptsRow(const QList<FilterCondition> &conditions, const QList<GridColumn> &columns,
                                 const std::function<QVariant(int)> &value,
                                 const std::function<QString(int)> &text, Reading reading)
{
    return accepts(conditions, [&](int i) {
        const FilterCondition &c = conditions.at(i);
        const int column = columnIndex(columns, c.field);
        // A condition on a field the columns lack is false.
        if (column < 0)
            return false;
        return c.holds(columns.at(column), value(column), text(column), reading);
    });
}

SqlCondition FilterCondition::toSql(const QList<FilterCondition> &conditions,
                                    const QList<GridColumn> &columns, db::Engine engine, Reading reading)
{
    if (conditions.isEmpty())
        return {};
    // From the last condition back: each one joins the rest by the link of the one after it.
    SqlCondition rest = conditionSql(conditions.last(), columns, engine, reading);
    for (qsizetype i = conditions.size() - 2; i >= 0; --i) {
        const SqlCondition own = conditionSql(conditions.at(i), columns, engine, reading);
        const QString link = conditions.at(i + 1).link == And ? u" AND "_s : u" OR "_s;
        rest.sql = u"("_s + own.sql + u")"_s + link + u"("_s + rest.sql + u")"_s;
        // Values are prepended so that their order follows the placeholders from left to right.
        rest.values = own.values + rest.values;
    }
    return rest;
}

QString FilterCondition::toText(const QList<FilterCondition> &conditions)
{
    QStringList lines;
    for (const FilterCondition &c : conditions)
        lines << QString::number(int(c.link)) + u";"_s + c.field + u";"_s + QString::number(int(c.op)) +
                     u";"_s + c.value + u";"_s;
    return lines.join(u"\n"_s);
}

QList<FilterCondition> FilterCondition::fromText(const QString &text)
{
    QList<FilterCondition> result;
    for (QString line : text.split(u'\n')) {
        // Lines ending in a carriage return and a newline lose the carriage return.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype a = line.indexOf(u';');
        const qsizetype b = a < 0 ? -1 : line.indexOf(u';', a + 1);
        const qsizetype c = b < 0 ? -1 : line.indexOf(u';', b + 1);
        // A line with fewer than three semicolons or no semicolon at its end is skipped, as is any
        // link or operator number out of range.
        if (c < 0 || !line.endsWith(u';'))
            continue;
        bool linkOk = false;
        bool opOk = false;
        const int link = line.left(a).toInt(&linkOk);
        const int op = line.mid(b + 1, c - b - 1).toInt(&opOk);
        if (!linkOk || !opOk || link < 0 || link > 1 || op < 0 || op > NotContains)
            continue;
        FilterCondition condition;
        condition.link = Link(link);
        condition.field = line.mid(a + 1, b - a - 1);
        condition.op = Operator(op);
        // The trailing semicolon is dropped: for "0;bm;6;A1;" c is 6 and size 10, so the value is
        // mid(7, 2), "A1".
        condition.value = line.mid(c + 1, line.size() - c - 2);
        result << condition;
    }
    return result;
}

} // namespace zivo::gridtools
