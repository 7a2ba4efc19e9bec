/*
 * Serves an in-memory model as a GridSource through QSortFilterProxyModel, so its row numbers are
 * proxy rows after sorting, filtering and removal. Column descriptions come from the given list
 * where they name a field, and otherwise from the source's header data; they are re-read whenever
 * the source's headers or columns change. Filtering combines the removed rows, the filter row and
 * the custom filter in acceptsSourceRow. Sorting and the distinctTexts list both order values
 * through valueLess.
 */
#include "ModelSource.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zivo::gridtools {

ModelSource::ModelSource(QAbstractItemModel *source, const QList<GridColumn> &columns, QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSourceModel(source);
    // Sorting reads the edit role, so numbers and dates compare as values rather than as displayed
    // text.
    setSortRole(Qt::EditRole);
    readColumns(columns);
    // Passes the current m_columns back as the given list, so descriptions already taken over, and
    // titles already set, survive the re-read.
    connect(source, &QAbstractItemModel::headerDataChanged, this, [this] { readColumns(m_columns); });
    connect(source, &QAbstractItemModel::columnsInserted, this, [this] { readColumns(m_columns); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { readColumns(m_columns); });
}

void ModelSource::readColumns(const QList<GridColumn> &given)
{
    QAbstractItemModel *source = sourceModel();
    const int n = source ? source->columnCount() : 0;
    QList<GridColumn> columns;
    for (int c = 0; c < n; ++c) {
        // A given entry is used only when it names a field; otherwise the column is described from
        // the source's header.
        if (c < given.size() && !given.at(c).field.isEmpty()) {
            columns << given.at(c);
            continue;
        }
        GridColumn column;
        column.title = source->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        column.field = source->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        // Without a user-role field, the title doubles as the field name.
        if (column.field.isEmpty())
            column.field = column.title;
        columns << column;
    }
    m_columns = columns;
}

int ModelSource::sourceRow(int row) const
{
    const QModelIndex source = mapToSource(index(row, 0));
    // Returns -1 when the row is outside the proxy, because the mapped index is then invalid.
    return source.isValid() ? source.row() : -1;
}

QVariant ModelSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles and fields come from m_columns, so setColumnTitle renames a column without touching
    // the source model.
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns.at(section).title;
        if (role == Qt::UserRole)
            return m_columns.at(section).field;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

void ModelSource::setColumnTitle(int column, const QString &title)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QVariant ModelSource::value(int row, int column)
{
    return data(index(row, column), Qt::EditRole);
}

QString ModelSource::text(int row, int column)
{
    return data(index(row, column), Qt::DisplayRole).toString();
}

QVariant ModelSource::aggregate(int column, Aggregate aggregate)
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const bool numeric = m_columns.at(column).isNumeric();
    qlonglong count = 0;
    double sum = 0;
    // Walks the proxy rows only, so rows that are filtered out or removed are not counted.
    for (int r = 0; r < rowCount(); ++r) {
        const QVariant v = value(r, column);
        // Null, invalid and empty-string values are skipped. Example: an Integer column holding 3,
        // "" and 4 gives count 2, sum 7 and average 3.5.
        if (v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            continue;
        ++count;
        if (numeric)
            sum += v.toDouble();
    }
    switch (aggregate) {
    case Aggregate::Count:
        return count;
    case Aggregate::Sum:
        if (!numeric)
            return {};
        // Integer columns return the sum truncated to qlonglong; other numeric columns return a
        // double.
        return m_columns.at(column).kind == ColumnKind::Integer ? QVariant(qlonglong(sum)) : QVariant(sum);
    case Aggregate::Average:
        return numeric && count > 0 ? QVariant(sum / double(count)) : QVariant();
    }
    return {};
}

void ModelSource::setFilter(const FilterConditions &conditions)
{
    m_filter = conditions;
    invalidateFilter();
}

int ModelSource::find(int column, const FindOptions &options, int fromRow)
{
    if (column < 0 || column >= m_columns.size())
        return -1;
    // A negative fromRow starts the search at row 0.
    for (int r = std::max(0, fromRow); r < rowCount(); ++r)
        if (options.matches(text(r, column)))
            return r;
    return -1;
}

void ModelSource::removeFromResult(const QList<int> &rows)
{
    for (int r : rows) {
        const QModelIndex source = mapToSource(index(r, 0));
        if (source.isValid())
            m_removed.insert(QPersistentModelIndex(source));
    }
    invalidateFilter();
}

bool ModelSource::forEachRow(const QList<int> &columns, const QList<int> &rows, const RowVisitor &visit)
{
    QVariantList values;
    QStringList texts;
    const int n = rows.isEmpty() ? rowCount() : int(rows.size());
    for (int i = 0; i < n; ++i) {
        const int r = rows.isEmpty() ? i : rows.at(i);
        // The first out-of-range row returns false; the rows before it have already been visited.
        if (r < 0 || r >= rowCount())
            return false;
        values.clear();
        texts.clear();
        for (int c : columns) {
            values << value(r, c);
            texts << text(r, c);
        }
        if (!visit(values, texts))
            break;
    }
    return true;
}

QList<QStringList> ModelSource::longestTexts(const QList<int> &columns, int count)
{
    QList<QStringList> longest;
    for (int c : columns) {
        QStringList texts;
        for (int r = 0; r < rowCount(); ++r)
            texts << text(r, c);
        // The stable sort keeps rows of equal length in row order. A count of 0 or less gives an
        // empty list for the column.
        std::stable_sort(texts.begin(), texts.end(),
                         [](const QString &a, const QString &b) { return a.size() > b.size(); });
        texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
        longest << texts.mid(0, std::max(0, count));
    }
    return longest;
}

// exceptColumn makes the filter row ignore its entry for that column, which distinctTexts needs to
// list the alternatives to the current choice. Removed rows are rejected before any cell is read.
bool ModelSource::acceptsSourceRow(int sourceRow, const QModelIndex &sourceParent, int exceptColumn) const
{
    QAbstractItemModel *source = sourceModel();
    if (!m_removed.isEmpty() &&
        m_removed.contains(QPersistentModelIndex(source->index(sourceRow, 0, sourceParent))))
        return false;
    const auto text = [&](int c) {
        return source->data(source->index(sourceRow, c, sourceParent), Qt::DisplayRole).toString();
    };
    if (!filterRowAccepts(m_filterRow, text, exceptColumn))
        return false;
    // Without a custom filter, the filter row alone decides.
    if (m_filter.isEmpty())
        return true;
    return FilterCondition::acceptsRow(
        m_filter, m_columns,
        [&](int c) { return source->data(source->index(sourceRow, c, sourceParent), Qt::EditRole); }, text);
}

bool ModelSource::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return acceptsSourceRow(sourceRow, sourceParent, -1);
}

void ModelSource::setFilterRow(const FilterRowValues &values)
{
    m_filterRow = values;
    invalidateFilter();
}

QStringList ModelSource::distinctTexts(int column, int limit)
{
    QAbstractItemModel *source = sourceModel();
    if (!source || column < 0 || column >= m_columns.size() || limit <= 0)
        return {};
    // Each text once, with the first value that shows it.
    QHash<QString, QVariant> valueOf;
    QStringList texts;
    for (int r = 0; r < source->rowCount(); ++r) {
        if (!acceptsSourceRow(r, {}, column))
            continue;
        const QModelIndex index = source->index(r, column);
        QString text = source->data(index, Qt::DisplayRole).toString();
        // A null text becomes empty, so null and empty cells share a single blank entry.
        if (text.isNull())
            text = u""_s;
        if (valueOf.contains(text))
            continue;
        valueOf.insert(text, source->data(index, Qt::EditRole));
        texts << text;
    }
    // Ordered by value through valueLess, blank first. The limit is applied after sorting, so the
    // first limit texts in value order are kept.
    std::stable_sort(texts.begin(), texts.end(), [&](const QString &a, const QString &b) {
        return valueLess(column, valueOf.value(a), valueOf.value(b));
    });
    return texts.mid(0, limit);
}

bool ModelSource::valueLess(int column, const QVariant &a, const QVariant &b) const
{
    // Empty values first, as the database sorts nulls first in ascending order.
    const bool aEmpty = a.isNull() || !a.isValid();
    const bool bEmpty = b.isNull() || !b.isValid();
    if (aEmpty || bEmpty)
        return aEmpty && !bEmpty;
    if (m_columns.value(column).isNumeric())
        return a.toDouble() < b.toDouble();
    // Non-numeric columns compare their text case-sensitively, by UTF-16 code unit.
    return QString::compare(a.toString(), b.toString()) < 0;
}

bool ModelSource::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Both sides use the left index's column, which the proxy always shares between the two
    // indexes when sorting.
    return valueLess(left.column(), left.data(Qt::EditRole), right.data(Qt::EditRole));
}

} // namespace zivo::gridtools
