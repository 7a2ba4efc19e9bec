#include "SqlTableSource.h"

#include "core/common/BackgroundQuery.h"
#include "database/Database.h"

#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zivo::gridtools {

namespace {
// Pages kept in memory; the oldest one read goes first.
constexpr int pagesKept = 32;
const char16_t findWaitText[] = u"正在查找数据，请等候...";
} // namespace

SqlTableSource::SqlTableSource(db::Database &db, const GridQuery &query, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_query(query)
{
    count();
    m_shown = std::min(m_pageSize, m_queryRows);
}

SqlTableSource::~SqlTableSource() = default;

void SqlTableSource::refresh()
{
    beginResetModel();
    m_pages.clear();
    m_recent.clear();
    m_removed.clear();
    m_pageReads = 0;
    m_figuresValid = false;
    count();
    m_shown = std::min(m_pageSize, m_queryRows);
    endResetModel();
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

SqlTableSource::Statement SqlTableSource::whereClause(int exceptColumn) const
{
    Statement where;
    where.values = m_query.values;
    QStringList parts;
    if (!m_query.where.trimmed().isEmpty())
        parts << u"("_s + m_query.where + u")"_s;
    // The custom filter comes after the report's own condition, which is still asked first.
    const SqlCondition filter = FilterCondition::toSql(m_filter, m_query.columns, m_db.engine());
    if (!filter.isEmpty()) {
        parts << u"("_s + filter.sql + u")"_s;
        where.values += filter.values;
    }
    const SqlCondition row = filterRowSql(m_filterRow, m_query.columns, m_db.engine(), exceptColumn);
    if (!row.isEmpty()) {
        parts << u"("_s + row.sql + u")"_s;
        where.values += row.values;
    }
    if (!parts.isEmpty())
        where.sql = u" WHERE "_s + parts.join(u" AND "_s);
    return where;
}

namespace {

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

} // namespace

QString SqlTableSource::orderClause(bool reversed) const
{
    QList<OrderTerm> own;
    const bool ownParsed = parseOrder(m_query.orderBy, &own);
    QStringList keys;
    QString clicked;
    if (m_sortColumn >= 0 && m_sortColumn < m_query.columns.size()) {
        clicked = m_query.columns.at(m_sortColumn).sqlReference();
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        if (ownParsed && !own.isEmpty() &&
            own.first().expression.compare(clicked, Qt::CaseInsensitive) == 0) {
            // The title of the query's own first key: its own order or that order backwards, which
            // the key's index serves either way without sorting.
            const bool backwards = reversed != (descending != own.first().descending);
            for (const OrderTerm &t : own)
                keys << termText(t, backwards);
            return u" ORDER BY "_s + keys.join(u", "_s);
        }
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
            for (const OrderTerm &t : own)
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

void SqlTableSource::count()
{
    const Statement where = whereClause();
    try {
        m_queryRows =
            m_db.scalar(u"SELECT COUNT(*) FROM "_s + m_query.from + where.sql, where.values).toInt();
        m_error.clear();
    } catch (const db::DbError &e) {
        m_queryRows = 0;
        m_error = e.message();
    }
}

void SqlTableSource::loadPage(int page) const
{
    QStringList items;
    for (const GridColumn &c : m_query.columns)
        items << c.selectItem();
    const Statement where = whereClause();
    QList<QVariantList> rows;
    // An OFFSET costs the rows it skips: the second half of the result is read backwards from
    // its end, so the last page comes as quickly as the first.
    const qlonglong offset = qlonglong(page) * m_pageSize;
    const qlonglong wanted = std::min<qlonglong>(m_pageSize, m_queryRows - offset);
    const QString backwards = offset > m_queryRows / 2 && wanted > 0 ? orderClause(true) : QString();
    try {
        QSqlQuery q = backwards.isEmpty()
                          ? m_db.query(u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + m_query.from +
                                           where.sql + orderClause() + u" LIMIT ? OFFSET ?"_s,
                                       where.values + QVariantList{m_pageSize, offset})
                          : m_db.query(u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + m_query.from +
                                           where.sql + backwards + u" LIMIT ? OFFSET ?"_s,
                                       where.values + QVariantList{wanted, m_queryRows - offset - wanted});
        const int n = int(m_query.columns.size());
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int c = 0; c < n; ++c)
                row << q.value(c);
            rows << row;
        }
        if (!backwards.isEmpty())
            std::reverse(rows.begin(), rows.end());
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
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    m_pages.clear();
    m_recent.clear();
    // Positions of removed rows mean nothing in the new order: the result is read anew.
    m_removed.clear();
    m_shown = std::min(m_pageSize, m_queryRows);
    endResetModel();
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

void SqlTableSource::computeFigures()
{
    const int n = int(m_query.columns.size());
    m_sums = QList<QVariant>(n);
    m_counts = QList<qlonglong>(n, 0);
    m_figuresValid = true;
    if (n == 0)
        return;
    QStringList items;
    for (const GridColumn &c : m_query.columns) {
        items << u"COUNT("_s + c.sqlReference() + u")"_s;
        if (c.isNumeric())
            items << u"SUM("_s + c.sqlReference() + u")"_s;
    }
    const Statement where = whereClause();
    try {
        QSqlQuery q = m_db.query(u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + m_query.from + where.sql,
                                 where.values);
        if (!q.next())
            return;
        int i = 0;
        for (int c = 0; c < n; ++c) {
            m_counts[c] = q.value(i++).toLongLong();
            if (m_query.columns.at(c).isNumeric()) {
                const QVariant sum = q.value(i++);
                if (m_query.columns.at(c).kind == ColumnKind::Integer)
                    m_sums[c] = sum.isNull() ? qlonglong(0) : sum.toLongLong();
                else
                    m_sums[c] = sum.isNull() ? 0.0 : sum.toDouble();
            }
        }
    } catch (const db::DbError &e) {
        m_error = e.message();
    }
}

QVariant SqlTableSource::aggregate(int column, Aggregate aggregate)
{
    if (column < 0 || column >= m_query.columns.size())
        return {};
    if (!m_figuresValid)
        computeFigures();
    const GridColumn &c = m_query.columns.at(column);
    qlonglong count = m_counts.value(column);
    QVariant sum = m_sums.value(column);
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
    m_filter = conditions;
    refresh();
}

void SqlTableSource::setFilterRow(const FilterRowValues &values)
{
    m_filterRow = values;
    refresh();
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
    QString match;
    if (options.wholeField)
        match = u"t = ?"_s;
    else
        match = m_db.dialect().containsBound(u"t"_s);
    const QString order = orderClause();
    const Statement where = whereClause();
    const QString sql = u"SELECT rn FROM (SELECT ROW_NUMBER() OVER ("_s + order.trimmed() + u") AS rn, "_s +
                        text + u" AS t FROM "_s + m_query.from + where.sql + u") f WHERE rn > ? AND "_s +
                        match + u" ORDER BY rn LIMIT 1"_s;
    int position = rowPosition(fromRow);
    try {
        for (;;) {
            const QVariant rn = m_db.scalar(sql, where.values + QVariantList{position, needle});
            if (rn.isNull())
                return -1;
            position = rn.toInt() - 1;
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
        // Many rows: one forward query from the first of them to the last, in the grid's order,
        // handing on the chosen ones. Reading them page by page would skip the rows before each
        // page again, which grows with the square of the selection.
        const int from = rowPosition(first);
        const int to = rowPosition(last);
        int next = 0; // index in rows of the next row to hand on
        try {
            QSqlQuery q = m_db.query(u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + m_query.from +
                                         where.sql + orderClause() + u" LIMIT ? OFFSET ?"_s,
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

    // The whole result in one pass over a forward-only query, without filling the page cache.
    try {
        QSqlQuery q = m_db.query(u"SELECT "_s + items.join(u", "_s) + u" FROM "_s + m_query.from + where.sql +
                                     orderClause(),
                                 where.values);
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

} // namespace zivo::gridtools
