#include "SqlTableSource.h"

#include "RowBatches.h"
#include "core/common/BackgroundQuery.h"
#include "database/Database.h"

#include <QSet>
#include <QSqlQuery>
#include <QThreadPool>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zivo::gridtools {

namespace {
// Pages kept in memory; the oldest one read goes first.
constexpr int pagesKept = 32;
// Keys per statement when many rows are read by their keys (an export, a copy).
constexpr int keysPerRead = 1000;
const char16_t findWaitText[] = u"正在查找数据，请等候...";

QString waitText()
{
    return QString::fromUtf16(findWaitText);
}

// One text per key, for matching the rows read back with the keys asked for.
QString keyText(const QVariantList &values, qsizetype at, int width)
{
    QString text;
    for (int i = 0; i < width; ++i) {
        const QVariant &v = values.at(at + i);
        text += v.isNull() ? QStringLiteral("\x01") : v.toString();
        text += u'\x1f';
    }
    return text;
}

struct OrderTerm {
    QString expression;
    bool descending = false;
    QString nulls; // "NULLS FIRST", "NULLS LAST" or empty
};

// The terms of an order written as "a, b DESC"; false when a term is more than a column and a
// direction, as it cannot then be turned round safely.
bool parseOrder(const QString &order, QList<OrderTerm> *terms)
{
    for (const QString &piece : order.split(u',', Qt::SkipEmptyParts)) {
        QStringList words = piece.simplified().split(u' ');
        if (words.isEmpty() || words.first().isEmpty() || piece.contains(u'('))
            return false;
        OrderTerm term;
        if (words.size() >= 3 && words.at(words.size() - 2).toUpper() == u"NULLS"_s) {
            term.nulls = u"NULLS "_s + words.last().toUpper();
            words.resize(words.size() - 2);
        }
        if (words.size() == 2 &&
            (words.last().toUpper() == u"ASC"_s || words.last().toUpper() == u"DESC"_s)) {
            term.descending = words.last().toUpper() == u"DESC"_s;
            words.removeLast();
        }
        if (words.size() != 1)
            return false;
        term.expression = words.first();
        terms->append(term);
    }
    return true;
}

// Whether the engine, unless told otherwise, orders nulls before every value ascending and after
// them descending: SQLite does, PostgreSQL the other way round. An order written without a NULLS
// clause is the one the engine's indexes hold, so it can be read along an index unsorted.
bool nullsSortFirst(db::Engine engine)
{
    return engine == db::Engine::Sqlite;
}

QString termText(const OrderTerm &term, bool reversed)
{
    const bool descending = term.descending != reversed;
    QString nulls = term.nulls;
    if (reversed && !nulls.isEmpty())
        nulls = nulls == u"NULLS FIRST"_s ? u"NULLS LAST"_s : u"NULLS FIRST"_s;
    return term.expression + (descending ? u" DESC"_s : u" ASC"_s) +
           (nulls.isEmpty() ? QString() : u" "_s + nulls);
}

// Reads the keys a statement selects, in its order, into keys.
void readKeys(db::Database &db, const QString &sql, const QVariantList &values, SqlTableSource::Keys *keys)
{
    QSqlQuery q = db.query(sql, values);
    const int width = keys->width;
    while (q.next())
        for (int i = 0; i < width; ++i)
            keys->values.append(q.value(i));
}

// The expressions of an order's terms; empty when the order cannot be read term by term.
QStringList orderExpressions(const QString &order)
{
    QList<OrderTerm> terms;
    QStringList expressions;
    if (!parseOrder(order, &terms))
        return {};
    for (const OrderTerm &t : terms)
        expressions << t.expression;
    return expressions;
}

// Frees a long key list on a pool thread: a million keys take tens of milliseconds to free, which
// the window's thread would otherwise spend not painting.
void releaseElsewhere(std::shared_ptr<const SqlTableSource::Keys> keys)
{
    constexpr int longList = 10000;
    if (!keys || keys.use_count() > 1 || keys->size() < longList)
        return;
    QThreadPool::globalInstance()->start([held = std::move(keys)]() mutable { held.reset(); });
}

} // namespace

SqlTableSource::SqlTableSource(db::Database &db, const GridQuery &query, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_query(query)
{
    const QStringList names = m_query.key.trimmed().isEmpty() ? orderExpressions(m_query.orderBy)
                                                              : m_query.key.split(u',', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        const QString column = name.trimmed();
        m_keyColumns << keyExpression(column);
        // Selected under its own name, so that an order naming it still finds it.
        m_keySelect << (m_keyColumns.last() == column ? column : m_keyColumns.last() + u" AS "_s + column);
    }
    m_figuresWanted = m_query.withFigures;
    try {
        const Loaded loaded = load(m_filter, m_filterRow, m_sortColumn, m_sortOrder, m_figuresWanted);
        m_queryRows = loaded.rows;
        m_keys = loaded.keys;
        keepFigures(loaded);
    } catch (const db::DbError &e) {
        m_error = e.message();
    }
    m_shown = std::min(m_pageSize, m_queryRows);
}

SqlTableSource::~SqlTableSource()
{
    releaseElsewhere(std::move(m_keys));
}

bool SqlTableSource::wantsKeys(const FilterConditions &filter, const FilterRowValues &row, int sortColumn,
                               Qt::SortOrder order) const
{
    if (m_keyColumns.isEmpty())
        return false;
    if (!filter.isEmpty() || !row.isEmpty())
        return true;
    bool own = true;
    orderClause(sortColumn, order, false, &own);
    return !own;
}

SqlTableSource::Loaded SqlTableSource::load(const FilterConditions &filter, const FilterRowValues &row,
                                            int sortColumn, Qt::SortOrder order, bool withFigures) const
{
    Loaded loaded;
    const Statement where = whereClause(filter, row);
    const QStringList figures = withFigures ? figureItems() : QStringList();
    if (!wantsKeys(filter, row, sortColumn, order)) {
        // The figures come with the count, from the same pass over the result.
        const QueryRows counted = BackgroundQuery::select(
            m_db, waitText(), selectFrom(QStringList{u"COUNT(*)"_s} + figures, where), where.values);
        const QVariantList first = counted.rows.value(0);
        loaded.rows = first.value(0).toInt();
        if (withFigures)
            loaded.figures = figuresOf(first, 1);
        return loaded;
    }
    // The one sort of the result, done once: the keys in order, a few bytes a row.
    auto keys = std::make_shared<Keys>();
    keys->width = int(m_keyColumns.size());
    const QString sql = selectFrom(m_keySelect, where) + orderClause(sortColumn, order);
    const QString figuresSql = figures.isEmpty() ? QString() : selectFrom(figures, where);
    auto figureRow = std::make_shared<QVariantList>();
    BackgroundQuery::perform(m_db, waitText(),
                             [sql, figuresSql, values = where.values, keys, figureRow](db::Database &db) {
                                 readKeys(db, sql, values, keys.get());
                                 if (!figuresSql.isEmpty())
                                     *figureRow = db.rows(figuresSql, values).value(0);
                             });
    loaded.rows = keys->size();
    loaded.keys = keys;
    if (withFigures)
        loaded.figures = figuresOf(*figureRow, 0);
    return loaded;
}

void SqlTableSource::adopt(const FilterConditions &filter, const FilterRowValues &row, int sortColumn,
                           Qt::SortOrder order, const Loaded &loaded, const QString &error)
{
    beginResetModel();
    std::shared_ptr<const Keys> previous = std::move(m_keys);
    m_filter = filter;
    m_filterRow = row;
    m_sortColumn = sortColumn;
    m_sortOrder = order;
    m_queryRows = loaded.rows;
    m_keys = loaded.keys;
    m_error = error;
    m_pages.clear();
    m_recent.clear();
    // Positions of removed rows mean nothing in another result or order: it is read anew.
    m_removed.clear();
    m_shown = std::min(m_pageSize, m_queryRows);
    endResetModel();
    releaseElsewhere(std::move(previous));
}

void SqlTableSource::reload(const FilterConditions &filter, const FilterRowValues &row)
{
    Loaded loaded;
    QString error;
    // Read before the model resets: until the new result is there the view shows the old one.
    try {
        loaded = load(filter, row, m_sortColumn, m_sortOrder, m_figuresWanted);
    } catch (const db::DbError &e) {
        error = e.message();
    }
    m_pageReads = 0;
    keepFigures(loaded);
    adopt(filter, row, m_sortColumn, m_sortOrder, loaded, error);
}

void SqlTableSource::refresh()
{
    reload(m_filter, m_filterRow);
}

void SqlTableSource::setFetchMode(Fetch mode)
{
    if (mode == m_fetch)
        return;
    beginResetModel();
    m_fetch = mode;
    m_shown = std::min(m_pageSize, m_queryRows);
    endResetModel();
}

void SqlTableSource::setPageSize(int rows)
{
    beginResetModel();
    m_pageSize = std::max(1, rows);
    m_pages.clear();
    m_recent.clear();
    m_shown = std::min(m_pageSize, m_queryRows);
    endResetModel();
}

QString SqlTableSource::selectFrom(const QStringList &items, const Statement &where) const
{
    return u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + m_query.from + where.sql;
}

SqlTableSource::Statement SqlTableSource::whereClause(const FilterConditions &filter,
                                                      const FilterRowValues &row, int exceptColumn) const
{
    Statement where;
    where.values = m_query.values;
    QStringList parts;
    if (!m_query.where.trimmed().isEmpty())
        parts << u"("_s + m_query.where + u")"_s;
    // The custom filter comes after the report's own condition, which is still asked first.
    const SqlCondition custom = FilterCondition::toSql(filter, m_query.columns, m_db.engine());
    if (!custom.isEmpty()) {
        parts << u"("_s + custom.sql + u")"_s;
        where.values += custom.values;
    }
    const SqlCondition chosen = filterRowSql(row, m_query.columns, m_db.engine(), exceptColumn);
    if (!chosen.isEmpty()) {
        parts << u"("_s + chosen.sql + u")"_s;
        where.values += chosen.values;
    }
    if (!parts.isEmpty())
        where.sql = u" WHERE "_s + parts.join(u" AND "_s);
    return where;
}

QString SqlTableSource::orderClause(int sortColumn, Qt::SortOrder sortOrder, bool reversed, bool *own) const
{
    if (own)
        *own = true;
    QList<OrderTerm> terms;
    const bool ownParsed = parseOrder(m_query.orderBy, &terms);
    QStringList keys;
    QString clicked;
    if (sortColumn >= 0 && sortColumn < m_query.columns.size()) {
        clicked = m_query.columns.at(sortColumn).sqlReference();
        const bool descending = sortOrder == Qt::DescendingOrder;
        if (ownParsed && !terms.isEmpty() &&
            terms.first().expression.compare(clicked, Qt::CaseInsensitive) == 0) {
            // The title of the query's own first key: its own order or that order backwards, which
            // the key's index serves either way without sorting.
            const bool backwards = reversed != (descending != terms.first().descending);
            for (const OrderTerm &t : terms)
                keys << termText(t, backwards);
            return u" ORDER BY "_s + keys.join(u", "_s);
        }
        if (own)
            *own = false;
        // Empty values first in ascending order, as in the grids held in memory. The clause is
        // written only where the engine would place them otherwise, so an index on the column
        // can still be read in order.
        const QString nulls = nullsSortFirst(m_db.engine()) ? QString()
                              : descending                  ? u"NULLS LAST"_s
                                                            : u"NULLS FIRST"_s;
        keys << termText(OrderTerm{clicked, descending, nulls}, reversed);
    }
    if (!m_query.orderBy.trimmed().isEmpty()) {
        if (ownParsed) {
            // The query's own order breaks ties; a term already ordered by adds nothing.
            for (const OrderTerm &t : terms)
                if (t.expression.compare(clicked, Qt::CaseInsensitive) != 0)
                    keys << termText(t, reversed);
        } else if (reversed) {
            return {};
        } else {
            keys << m_query.orderBy;
        }
    } else if (reversed) {
        // Without an order of its own the rows have no backwards to speak of.
        return {};
    }
    return keys.isEmpty() ? QString() : u" ORDER BY "_s + keys.join(u", "_s);
}

int SqlTableSource::rowPosition(int row) const
{
    int position = row;
    for (auto it = m_removed.keyBegin(); it != m_removed.keyEnd(); ++it) {
        if (*it <= position)
            ++position;
        else
            break;
    }
    return position;
}

int SqlTableSource::gridRow(int position) const
{
    int before = 0;
    for (auto it = m_removed.keyBegin(); it != m_removed.keyEnd() && *it < position; ++it)
        ++before;
    return position - before;
}

SqlTableSource::Statement SqlTableSource::keysStatement(const Keys &keys, int from, int to) const
{
    QStringList items;
    for (const GridColumn &c : m_query.columns)
        items << c.selectItem();
    items += m_keyColumns;
    Statement read = whereClause();
    const int width = keys.width;
    QStringList alternatives;
    QVariantList bound;
    if (width == 1) {
        // One key column: an IN list, which the key's index answers row by row.
        QStringList marks;
        bool nullKey = false;
        for (int p = from; p < to; ++p) {
            const QVariant &v = keys.values.at(p);
            if (v.isNull()) {
                nullKey = true;
                continue;
            }
            marks << u"?"_s;
            bound << v;
        }
        if (!marks.isEmpty())
            alternatives << m_keyColumns.first() + u" IN ("_s + marks.join(u", "_s) + u")"_s;
        if (nullKey)
            alternatives << m_keyColumns.first() + u" IS NULL"_s;
    } else {
        for (int p = from; p < to; ++p) {
            QStringList terms;
            for (int i = 0; i < width; ++i) {
                const QVariant &v = keys.values.at(qsizetype(p) * width + i);
                if (v.isNull()) {
                    terms << m_keyColumns.at(i) + u" IS NULL"_s;
                } else {
                    terms << m_keyColumns.at(i) + u" = ?"_s;
                    bound << v;
                }
            }
            alternatives << u"("_s + terms.join(u" AND "_s) + u")"_s;
        }
    }
    if (alternatives.isEmpty())
        alternatives << u"1 = 0"_s;
    read.sql = u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + m_query.from +
               (read.sql.isEmpty() ? u" WHERE "_s : read.sql + u" AND "_s) + u"("_s +
               alternatives.join(u" OR "_s) + u")"_s;
    read.values += bound;
    return read;
}

QList<QVariantList> SqlTableSource::rowsOfKeys(const Keys &keys, int from, int to) const
{
    const Statement read = keysStatement(keys, from, to);
    QSqlQuery q = m_db.query(read.sql, read.values);
    const int n = int(m_query.columns.size());
    const int width = keys.width;
    QHash<QString, QVariantList> found;
    found.reserve(to - from);
    QVariantList key(width);
    while (q.next()) {
        QVariantList row(n);
        for (int c = 0; c < n; ++c)
            row[c] = q.value(c);
        for (int i = 0; i < width; ++i)
            key[i] = q.value(n + i);
        found.insert(keyText(key, 0, width), row);
    }
    QList<QVariantList> rows;
    rows.reserve(to - from);
    for (int p = from; p < to; ++p)
        rows << found.value(keyText(keys.values, qsizetype(p) * width, width), QVariantList(n));
    return rows;
}

QString SqlTableSource::pageStatement(int page, QVariantList *values) const
{
    const qlonglong offset = qlonglong(page) * m_pageSize;
    if (m_keys) {
        const Statement read = keysStatement(*m_keys, int(std::min<qlonglong>(offset, m_keys->size())),
                                             int(std::min<qlonglong>(offset + m_pageSize, m_keys->size())));
        if (values)
            *values = read.values;
        return read.sql;
    }
    QStringList items;
    for (const GridColumn &c : m_query.columns)
        items << c.selectItem();
    const Statement where = whereClause();
    // An OFFSET costs the rows it skips: the second half of the result is read backwards from
    // its end, so the last page comes as quickly as the first.
    const qlonglong wanted = std::min<qlonglong>(m_pageSize, m_queryRows - offset);
    const QString backwards =
        offset > m_queryRows / 2 && wanted > 0 ? orderClause(m_sortColumn, m_sortOrder, true) : QString();
    if (values)
        *values = where.values + (backwards.isEmpty() ? QVariantList{m_pageSize, offset}
                                                      : QVariantList{wanted, m_queryRows - offset - wanted});
    return selectFrom(items, where) + (backwards.isEmpty() ? orderSql() : backwards) + u" LIMIT ? OFFSET ?"_s;
}

void SqlTableSource::loadPage(int page) const
{
    QList<QVariantList> rows;
    try {
        if (m_keys) {
            const qlonglong from = std::min<qlonglong>(qlonglong(page) * m_pageSize, m_keys->size());
            const qlonglong to = std::min<qlonglong>(from + m_pageSize, m_keys->size());
            rows = rowsOfKeys(*m_keys, int(from), int(to));
        } else {
            const qlonglong offset = qlonglong(page) * m_pageSize;
            const bool backwards = offset > m_queryRows / 2 && m_queryRows - offset > 0 &&
                                   !orderClause(m_sortColumn, m_sortOrder, true).isEmpty();
            QVariantList values;
            const QString sql = pageStatement(page, &values);
            QSqlQuery q = m_db.query(sql, values);
            const int n = int(m_query.columns.size());
            while (q.next()) {
                QVariantList row;
                row.reserve(n);
                for (int c = 0; c < n; ++c)
                    row << q.value(c);
                rows << row;
            }
            if (backwards)
                std::reverse(rows.begin(), rows.end());
        }
    } catch (const db::DbError &e) {
        // The page stays empty rather than asking again on every paint.
        m_error = e.message();
    }
    ++m_pageReads;
    m_pages.insert(page, rows);
    m_recent << page;
    while (m_recent.size() > pagesKept)
        m_pages.remove(m_recent.takeFirst());
}

const QVariantList *SqlTableSource::rowAt(int row) const
{
    if (row < 0 || row >= m_queryRows - int(m_removed.size()))
        return nullptr;
    const int position = rowPosition(row);
    const int page = position / m_pageSize;
    auto it = m_pages.constFind(page);
    if (it == m_pages.constEnd()) {
        loadPage(page);
        it = m_pages.constFind(page);
    } else if (m_recent.last() != page) {
        m_recent.removeOne(page);
        m_recent << page;
    }
    const int offset = position % m_pageSize;
    if (offset >= it->size())
        return nullptr;
    return &it->at(offset);
}

int SqlTableSource::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const int rows = m_queryRows - int(m_removed.size());
    return m_fetch == Fetch::Window ? rows : std::min(m_shown, rows);
}

int SqlTableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_query.columns.size());
}

QVariant SqlTableSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_query.columns.size())
        return {};
    const GridColumn &column = m_query.columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::UserRole: {
        const QVariantList *row = rowAt(index.row());
        if (!row)
            return {};
        const QVariant &v = row->at(index.column());
        return role == Qt::DisplayRole ? QVariant(fieldText(column, v)) : v;
    }
    case Qt::TextAlignmentRole:
        return column.isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                  : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant SqlTableSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_query.columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_query.columns.at(section).title;
    if (role == Qt::UserRole)
        return m_query.columns.at(section).field;
    return {};
}

bool SqlTableSource::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_fetch == Fetch::Incremental &&
           m_shown < m_queryRows - int(m_removed.size());
}

void SqlTableSource::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const int rows = m_queryRows - int(m_removed.size());
    const int next = std::min(m_shown + m_pageSize, rows);
    beginInsertRows({}, m_shown, next - 1);
    m_shown = next;
    endInsertRows();
}

void SqlTableSource::sort(int column, Qt::SortOrder order)
{
    Loaded loaded;
    if (wantsKeys(m_filter, m_filterRow, column, order)) {
        try {
            loaded = load(m_filter, m_filterRow, column, order);
        } catch (const db::DbError &e) {
            m_error = e.message();
            return;
        }
    } else {
        // Along the key's index: no sort to do; the rows are counted as they are. Rows taken out
        // of the result come back, as in any new order.
        loaded.rows = m_queryRows;
    }
    adopt(m_filter, m_filterRow, column, order, loaded, m_error);
}

void SqlTableSource::setColumnTitle(int column, const QString &title)
{
    if (column < 0 || column >= m_query.columns.size())
        return;
    m_query.columns[column].title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int SqlTableSource::totalRows()
{
    return m_queryRows - int(m_removed.size());
}

QVariant SqlTableSource::value(int row, int column)
{
    const QVariantList *r = rowAt(row);
    return r && column >= 0 && column < r->size() ? r->at(column) : QVariant();
}

QString SqlTableSource::text(int row, int column)
{
    if (column < 0 || column >= m_query.columns.size())
        return {};
    return fieldText(m_query.columns.at(column), value(row, column));
}

QStringList SqlTableSource::figureItems() const
{
    QStringList items;
    for (const GridColumn &c : m_query.columns) {
        items << u"COUNT("_s + c.sqlReference() + u")"_s;
        if (c.isNumeric())
            items << u"SUM("_s + c.sqlReference() + u")"_s;
    }
    return items;
}

void SqlTableSource::keepFigures(const Loaded &loaded)
{
    m_figuresValid = loaded.figures.has_value();
    if (loaded.figures)
        m_figures = *loaded.figures;
}

SqlTableSource::Figures SqlTableSource::figuresOf(const QVariantList &row, int first) const
{
    const int n = int(m_query.columns.size());
    Figures figures{QList<QVariant>(n), QList<qlonglong>(n, 0)};
    int i = first;
    for (int c = 0; c < n; ++c) {
        figures.counts[c] = row.value(i++).toLongLong();
        if (m_query.columns.at(c).isNumeric()) {
            const QVariant sum = row.value(i++);
            if (m_query.columns.at(c).kind == ColumnKind::Integer)
                figures.sums[c] = sum.isNull() ? qlonglong(0) : sum.toLongLong();
            else
                figures.sums[c] = sum.isNull() ? 0.0 : sum.toDouble();
        }
    }
    return figures;
}

void SqlTableSource::computeFigures()
{
    // Asked again while the figures are read (the window paints meanwhile): the figures read
    // now will answer it.
    if (m_computingFigures)
        return;
    m_figuresWanted = true;
    Figures figures{QList<QVariant>(m_query.columns.size()), QList<qlonglong>(m_query.columns.size(), 0)};
    if (!m_query.columns.isEmpty()) {
        const Statement where = whereClause();
        m_computingFigures = true;
        try {
            const QueryRows read =
                BackgroundQuery::select(m_db, waitText(), selectFrom(figureItems(), where), where.values);
            m_computingFigures = false;
            if (read.rows.isEmpty())
                return;
            figures = figuresOf(read.rows.first(), 0);
        } catch (const db::DbError &e) {
            m_computingFigures = false;
            m_error = e.message();
        }
    }
    m_figures = figures;
    m_figuresValid = true;
}

QVariant SqlTableSource::aggregate(int column, Aggregate aggregate)
{
    if (column < 0 || column >= m_query.columns.size())
        return {};
    if (!m_figuresValid)
        computeFigures();
    const GridColumn &c = m_query.columns.at(column);
    qlonglong count = m_figures.counts.value(column);
    QVariant sum = m_figures.sums.value(column);
    // Rows taken out of the result no longer count.
    for (const QVariantList &row : m_removed) {
        const QVariant &v = row.at(column);
        if (v.isNull())
            continue;
        --count;
        if (c.kind == ColumnKind::Integer)
            sum = sum.toLongLong() - v.toLongLong();
        else if (c.kind == ColumnKind::Number)
            sum = sum.toDouble() - v.toDouble();
    }
    switch (aggregate) {
    case Aggregate::Count:
        return count;
    case Aggregate::Sum:
        return c.isNumeric() ? sum : QVariant();
    case Aggregate::Average:
        if (!c.isNumeric() || count == 0)
            return {};
        return sum.toDouble() / double(count);
    }
    return {};
}

void SqlTableSource::setFilter(const FilterConditions &conditions)
{
    reload(conditions, m_filterRow);
}

void SqlTableSource::setFilterRow(const FilterRowValues &values)
{
    reload(m_filter, values);
}

QStringList SqlTableSource::distinctTexts(int column, int limit)
{
    if (column < 0 || column >= m_query.columns.size() || limit <= 0)
        return {};
    const GridColumn &c = m_query.columns.at(column);
    const Statement where = whereClause(column);
    QStringList texts;
    try {
        // DISTINCT reads the whole result in the database, which takes a while on a large one:
        // off the window's thread.
        const QueryRows found =
            BackgroundQuery::select(m_db, QString::fromUtf16(findWaitText),
                                    u"SELECT DISTINCT "_s + c.sqlReference() + u" FROM "_s + m_query.from +
                                        where.sql + u" ORDER BY 1 NULLS FIRST LIMIT ?"_s,
                                    where.values + QVariantList{limit});
        for (const QVariantList &row : found.rows) {
            // Values that differ may show alike (a null and an empty text, "Y" and "T").
            QString text = fieldText(c, row.value(0));
            if (text.isNull())
                text = u""_s;
            if (!texts.contains(text))
                texts << text;
        }
    } catch (const db::DbError &e) {
        m_error = e.message();
    }
    return texts;
}

int SqlTableSource::find(int column, const FindOptions &options, int fromRow)
{
    if (column < 0 || column >= m_query.columns.size() || fromRow < 0 || fromRow >= totalRows())
        return -1;
    QString text = sqlFieldText(m_query.columns.at(column), m_db.engine());
    QString needle = db::searchText(options.text);
    if (!options.caseSensitive) {
        text = u"UPPER("_s + text + u")"_s;
        needle = needle.toUpper();
    }
    const QString match = options.wholeField ? text + u" = ?"_s : m_db.dialect().containsBound(text);
    const int position = rowPosition(fromRow);
    if (m_keyColumns.isEmpty())
        return findByRowNumber(match, needle, position);

    // The database finds the keys of the matching rows; where they stand comes from the keys of
    // the result in order, read once (the result's own list when it has one).
    struct Work {
        std::shared_ptr<const Keys> keys;
        int found = -1;
    };
    auto work = std::make_shared<Work>();
    work->keys = m_keys;
    const Statement where = whereClause();
    const QString keysSql = selectFrom(m_keySelect, where) + orderSql();
    const QString matchSql = u"SELECT "_s + m_keySelect.join(u", "_s) + u" FROM "_s + m_query.from +
                             (where.sql.isEmpty() ? u" WHERE "_s : where.sql + u" AND "_s) + match;
    const QVariantList values = where.values;
    const QSet<int> removed(m_removed.keyBegin(), m_removed.keyEnd());
    const int width = int(m_keyColumns.size());
    try {
        BackgroundQuery::perform(m_db, waitText(), [=](db::Database &db) {
            if (!work->keys) {
                auto keys = std::make_shared<Keys>();
                keys->width = width;
                readKeys(db, keysSql, values, keys.get());
                work->keys = keys;
            }
            QSet<QString> matching;
            QSqlQuery q = db.query(matchSql, values + QVariantList{needle});
            QVariantList key(width);
            while (q.next()) {
                for (int i = 0; i < width; ++i)
                    key[i] = q.value(i);
                matching.insert(keyText(key, 0, width));
            }
            if (matching.isEmpty())
                return;
            const Keys &keys = *work->keys;
            for (int p = position; p < keys.size(); ++p) {
                if (!removed.contains(p) &&
                    matching.contains(keyText(keys.values, qsizetype(p) * width, width))) {
                    work->found = p;
                    return;
                }
            }
        });
    } catch (const db::DbError &e) {
        m_error = e.message();
        return -1;
    }
    if (!m_keys)
        keep(work->keys);
    return work->found < 0 ? -1 : gridRow(work->found);
}

int SqlTableSource::findByRowNumber(const QString &match, const QString &needle, int position)
{
    // Rows without a key: numbered in the database on every find.
    const Statement where = whereClause();
    const QString sql = u"SELECT rn FROM (SELECT ROW_NUMBER() OVER ("_s + orderSql().trimmed() +
                        u") AS rn, "_s + u"CASE WHEN "_s + match + u" THEN 1 ELSE 0 END AS hit FROM "_s +
                        m_query.from + where.sql + u") f WHERE rn > ? AND hit = 1 ORDER BY rn LIMIT 1"_s;
    try {
        for (;;) {
            const QueryRows found = BackgroundQuery::select(
                m_db, waitText(), sql, QVariantList{needle} + where.values + QVariantList{position});
            if (found.rows.isEmpty())
                return -1;
            position = found.rows.first().value(0).toInt() - 1;
            if (!m_removed.contains(position))
                return gridRow(position);
            ++position;
        }
    } catch (const db::DbError &e) {
        m_error = e.message();
    }
    return -1;
}

void SqlTableSource::removeFromResult(const QList<int> &rows)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int row : sorted) {
        if (row < 0 || row >= rowCount())
            continue;
        const QVariantList *values = rowAt(row);
        const QVariantList kept = values ? *values : QVariantList(m_query.columns.size());
        const int position = rowPosition(row);
        beginRemoveRows({}, row, row);
        m_removed.insert(position, kept);
        if (m_fetch == Fetch::Incremental)
            --m_shown;
        endRemoveRows();
    }
}

bool SqlTableSource::forEachRow(const QList<int> &columns, const QList<int> &rows, const RowVisitor &visit)
{
    QVariantList values;
    QStringList texts;
    const auto hand = [&](const QVariantList &row) {
        values.clear();
        texts.clear();
        for (int c : columns) {
            const QVariant v = row.value(c);
            values << v;
            texts << fieldText(m_query.columns.value(c), v);
        }
        return visit(values, texts);
    };

    const int n = int(m_query.columns.size());
    QStringList items;
    for (const GridColumn &c : m_query.columns)
        items << c.selectItem();
    const Statement where = whereClause();

    if (!rows.isEmpty()) {
        const bool ascending = std::is_sorted(rows.begin(), rows.end()) &&
                               std::adjacent_find(rows.begin(), rows.end()) == rows.end();
        const int first = rows.first();
        const int last = rows.last();
        if (!ascending || first < 0 || last >= totalRows() || last - first < m_pageSize) {
            // A few rows, or rows in an order of their own: from the pages the grid holds.
            for (int r : rows) {
                const QVariantList *row = rowAt(r);
                if (!row)
                    return false;
                if (!hand(*row))
                    break;
            }
            return true;
        }
        if (streamsAlongKey()) {
            // Many rows in the order of the key: batches along its index, from the first row on.
            int next = 0; // index in rows of the next row to hand on
            int shown = first;
            bool stopped = false;
            const bool read = streamAlongKey(rowPosition(first), rowPosition(last),
                                             [&](int position, const QVariantList &row) {
                                                 if (m_removed.contains(position) || shown++ != rows.at(next))
                                                     return true;
                                                 ++next;
                                                 stopped = !hand(row);
                                                 return !stopped && next < rows.size();
                                             });
            // Fewer rows than counted: the data changed under the grid.
            return read && (stopped || next == rows.size());
        }
        // Many rows in another order: read by their keys, a batch at a time, in order. A query on
        // the whole result would have to sort it before its first row came.
        std::shared_ptr<const Keys> keys;
        try {
            keys = orderedKeys();
        } catch (const db::DbError &e) {
            m_error = e.message();
            return false;
        }
        if (keys) {
            QList<int> positions;
            positions.reserve(rows.size());
            for (int r : rows)
                positions << rowPosition(r);
            return forEachKeyed(*keys, positions, hand);
        }
        // Rows without a key: one forward query from the first of them to the last, in the grid's order,
        // handing on the chosen ones. Reading them page by page would skip the rows before each
        // page again, which grows with the square of the selection.
        const int from = rowPosition(first);
        const int to = rowPosition(last);
        int next = 0; // index in rows of the next row to hand on
        try {
            QSqlQuery q = m_db.query(selectFrom(items, where) + orderSql() + u" LIMIT ? OFFSET ?"_s,
                                     where.values + QVariantList{to - from + 1, from});
            int position = from;
            int shown = first;
            QVariantList row(n);
            while (next < rows.size() && q.next()) {
                if (m_removed.contains(position++))
                    continue;
                if (shown++ != rows.at(next))
                    continue;
                ++next;
                for (int c = 0; c < n; ++c)
                    row[c] = q.value(c);
                if (!hand(row))
                    return true;
            }
        } catch (const db::DbError &e) {
            m_error = e.message();
            return false;
        }
        // Fewer rows than counted: the data changed under the grid.
        return next == rows.size();
    }

    if (streamsAlongKey())
        return streamAlongKey(0, -1, [&](int position, const QVariantList &row) {
            return (!m_removed.isEmpty() && m_removed.contains(position)) || hand(row);
        });
    // Read by the keys in order: the result is not sorted again, and the rows come in batches
    // from the first on.
    std::shared_ptr<const Keys> keys;
    try {
        keys = orderedKeys();
    } catch (const db::DbError &e) {
        m_error = e.message();
        return false;
    }
    if (keys) {
        QList<int> positions;
        positions.reserve(keys->size());
        for (int p = 0; p < keys->size(); ++p)
            if (m_removed.isEmpty() || !m_removed.contains(p))
                positions << p;
        return forEachKeyed(*keys, positions, hand);
    }
    // Rows without a key: the whole result in one pass over a forward-only query.
    try {
        QSqlQuery q = m_db.query(selectFrom(items, where) + orderSql(), where.values);
        int position = 0;
        QVariantList row(n);
        while (q.next()) {
            if (m_removed.contains(position++))
                continue;
            for (int c = 0; c < n; ++c)
                row[c] = q.value(c);
            if (!hand(row))
                break;
        }
    } catch (const db::DbError &e) {
        m_error = e.message();
        return false;
    }
    return true;
}

QString SqlTableSource::keyExpression(const QString &name) const
{
    // An order may name a column the query computes: the key reads the computation, since a
    // statement that selects the key alone has no such column.
    const int column = columnIndex(m_query.columns, name);
    return column >= 0 ? m_query.columns.at(column).sqlReference() : name;
}

bool SqlTableSource::streamsAlongKey() const
{
    QList<OrderTerm> own;
    if (m_keyColumns.size() != 1 || !parseOrder(m_query.orderBy, &own) || own.size() != 1 ||
        keyExpression(own.first().expression).compare(m_keyColumns.first(), Qt::CaseInsensitive) != 0)
        return false;
    bool ownOrder = true;
    orderClause(m_sortColumn, m_sortOrder, false, &ownOrder);
    return ownOrder;
}

bool SqlTableSource::streamAlongKey(int from, int to,
                                    const std::function<bool(int position, const QVariantList &row)> &take)
{
    QList<OrderTerm> own;
    parseOrder(m_query.orderBy, &own);
    // The direction the rows are read in now: the query's own, or the title click on its key.
    const bool descending = m_sortColumn >= 0 ? m_sortOrder == Qt::DescendingOrder : own.first().descending;
    const QString key = m_keyColumns.first();
    QStringList items;
    for (const GridColumn &c : m_query.columns)
        items << c.selectItem();
    items << key;
    const int n = int(m_query.columns.size());
    const Statement where = whereClause();
    const QString select = u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + m_query.from;
    const QString first = select + where.sql + orderSql() + u" LIMIT ? OFFSET ?"_s;
    const QString next = select + (where.sql.isEmpty() ? u" WHERE "_s : where.sql + u" AND "_s) + key +
                         (descending ? u" < ?"_s : u" > ?"_s) + orderSql() + u" LIMIT ?"_s;
    // Rows per statement: many pages' worth, so a statement costs little beside its rows.
    const int batch = m_pageSize * 25;
    // The statements run on a worker's connection, a batch or two ahead of the rows handed on:
    // the window's thread never waits on the server for a statement to come back.
    const auto read = [=](db::Database &db, const RowBatches::Push &push) {
        QVariant last; // the key of the last row read; null before the first batch
        int position = from;
        for (;;) {
            const int wanted = to < 0 ? batch : std::min(batch, to - position + 1);
            if (wanted <= 0)
                return;
            // Each batch starts where the last one ended, along the key's index: no rows skipped
            // again, and no sort of the whole result before the first row.
            QSqlQuery q = last.isNull() ? db.query(first, where.values + QVariantList{wanted, position})
                                        : db.query(next, where.values + QVariantList{last, wanted});
            QList<QVariantList> rows;
            rows.reserve(wanted);
            while (q.next()) {
                QVariantList row(n);
                for (int c = 0; c < n; ++c)
                    row[c] = q.value(c);
                last = q.value(n);
                rows.append(std::move(row));
            }
            const qsizetype got = rows.size();
            position += int(got);
            if (!push(std::move(rows)) || got < wanted)
                return; // stopped by the reader, or the end of the result
        }
    };
    int position = from;
    bool stopped = false;
    const bool ok = RowBatches::stream(
        m_db, read,
        [&](const QVariantList &row) {
            stopped = !take(position++, row);
            return !stopped;
        },
        &m_error);
    if (!ok)
        return false;
    // Short of `to`: fewer rows than counted.
    return stopped || to < 0 || position > to;
}

std::shared_ptr<const SqlTableSource::Keys> SqlTableSource::orderedKeys()
{
    if (m_keys || m_keyColumns.isEmpty())
        return m_keys;
    auto keys = std::make_shared<Keys>();
    keys->width = int(m_keyColumns.size());
    const Statement where = whereClause();
    const QString sql = selectFrom(m_keySelect, where) + orderSql();
    BackgroundQuery::perform(m_db, waitText(), [sql, values = where.values, keys](db::Database &db) {
        readKeys(db, sql, values, keys.get());
    });
    keep(keys);
    return keys;
}

void SqlTableSource::keep(const std::shared_ptr<const Keys> &keys)
{
    // The same rows in the same order as the pages read so far: pages come by the keys from now on.
    if (keys->size() == m_queryRows)
        m_keys = keys;
}

bool SqlTableSource::forEachKeyed(const Keys &keys, const QList<int> &positions,
                                  const std::function<bool(const QVariantList &)> &hand)
{
    const int width = keys.width;
    Keys batch;
    batch.width = width;
    try {
        for (qsizetype i = 0; i < positions.size(); i += keysPerRead) {
            const qsizetype end = std::min<qsizetype>(i + keysPerRead, positions.size());
            batch.values.clear();
            for (qsizetype j = i; j < end; ++j)
                for (int k = 0; k < width; ++k)
                    batch.values << keys.values.at(qsizetype(positions.at(j)) * width + k);
            for (const QVariantList &row : rowsOfKeys(batch, 0, batch.size()))
                if (!hand(row))
                    return true;
        }
    } catch (const db::DbError &e) {
        m_error = e.message();
        return false;
    }
    return true;
}

QList<QStringList> SqlTableSource::longestTexts(const QList<int> &columns, int count)
{
    QList<QStringList> longest;
    QStringList statements;
    for (int c : columns) {
        if (c < 0 || c >= m_query.columns.size()) {
            statements << QString();
            continue;
        }
        const GridColumn &column = m_query.columns.at(c);
        statements << u"SELECT "_s + column.selectItem() + u" FROM "_s + m_query.from + whereClause().sql +
                          u" ORDER BY LENGTH("_s + sqlFieldText(column, m_db.engine()) + u") DESC LIMIT ?"_s;
    }
    const QVariantList values = whereClause().values + QVariantList{std::max(0, count)};
    auto read = std::make_shared<QList<QVariantList>>();
    try {
        // Each column is read over the whole result: off the window's thread.
        BackgroundQuery::perform(m_db, waitText(), [statements, values, read](db::Database &db) {
            for (const QString &sql : statements) {
                QVariantList column;
                if (!sql.isEmpty()) {
                    QSqlQuery q = db.query(sql, values);
                    while (q.next())
                        column << q.value(0);
                }
                read->append(column);
            }
        });
    } catch (const db::DbError &e) {
        m_error = e.message();
        read->clear();
    }
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QStringList texts;
        for (const QVariant &v : read->value(i))
            texts << fieldText(m_query.columns.value(columns.at(i)), v);
        longest << texts;
    }
    return longest;
}

} // namespace zivo::gridtools
