#pragma once

#include "GridQuery.h"
#include "GridSource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <memory>
#include <optional>

namespace zivo::db {
class Database;
}

namespace zivo::gridtools {

// The rows of a query, read from the database a page at a time as the view reaches them. The row
// count and the footer figures come from the database (COUNT, SUM over the same WHERE), sorting is
// an ORDER BY, the custom filter and the find dialog run as SQL, so a result of a hundred thousand
// rows shows as quickly as one of a hundred. The filter row's lists are read with DISTINCT and a
// limit. Read-only.
//
// Whatever reads the whole result (counting, sorting, filtering, finding, the footer figures, the
// longest texts) runs on a worker's connection while the wait popup shows, so the window keeps
// painting. A result in the query's own order is paged by OFFSET along the key's index; a result
// sorted by another column or filtered is read once, off the window's thread, as the ordered list
// of its rows' keys (GridQuery::key), and each page is then the rows of its keys: scrolling
// anywhere costs one small read, never a sort.
class SqlTableSource : public QAbstractTableModel, public GridSource
{
    Q_OBJECT

public:
    // Window: every row counts from the start and pages load as they are looked at, so the
    // scroll bar spans the whole result. Incremental: the row count grows a page at a time as the
    // view asks for more (canFetchMore / fetchMore).
    enum class Fetch { Window, Incremental };

    SqlTableSource(db::Database &db, const GridQuery &query, QObject *parent = nullptr);
    ~SqlTableSource() override;

    const GridQuery &query() const { return m_query; }
    // Runs the query again: counts, drops the loaded pages and the rows taken out of the result.
    void refresh();

    void setFetchMode(Fetch mode);
    Fetch fetchMode() const { return m_fetch; }
    void setPageSize(int rows);
    int pageSize() const { return m_pageSize; }
    // Pages read from the database since the last refresh, and pages held now.
    int pageReads() const { return m_pageReads; }
    int pagesHeld() const { return int(m_pages.size()); }
    // Whether the rows are held as the ordered list of their keys: sorted by a column other than
    // the key, or filtered, or in the query's own order once a find or an export has read them.
    bool holdsKeys() const { return m_keys != nullptr; }
    // The statement that reads a page of the rows as they are shown now, with its values.
    QString pageStatement(int page, QVariantList *values) const;

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // ORDER BY the column (nulls first when ascending), ties in the query's own order; the rows
    // are read again. The first column of the query's own order sorts as that order or its
    // reverse, so the key's index serves it (a key holds no nulls to place). A sort that fails
    // leaves the rows as they were, with errorString() set.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    // " ORDER BY …" as the rows are read now; empty when they have no order.
    QString orderSql() const { return orderClause(m_sortColumn, m_sortOrder); }

    // GridSource
    QAbstractItemModel *model() override { return this; }
    const QList<GridColumn> &columns() const override { return m_query.columns; }
    void setColumnTitle(int column, const QString &title) override;
    int totalRows() override;
    QVariant value(int row, int column) override;
    QString text(int row, int column) override;
    QVariant aggregate(int column, Aggregate aggregate) override;
    void setFilter(const FilterConditions &conditions) override;
    FilterConditions filter() const override { return m_filter; }
    void setFilterRow(const FilterRowValues &values) override;
    FilterRowValues filterRow() const override { return m_filterRow; }
    QStringList distinctTexts(int column, int limit = filterRowValueLimit) override;
    int find(int column, const FindOptions &options, int fromRow) override;
    void removeFromResult(const QList<int> &rows) override;
    bool forEachRow(const QList<int> &columns, const QList<int> &rows, const RowVisitor &visit) override;
    QList<QStringList> longestTexts(const QList<int> &columns, int count) override;
    QString errorString() const override { return m_error; }

    // The ordered keys of a result: width values per row, one row after the other.
    struct Keys {
        int width = 1;
        QVariantList values;
        int size() const { return width > 0 ? int(values.size() / width) : 0; }
    };

private:
    struct Statement {
        QString sql;
        QVariantList values;
    };
    // What the rows are read by: the report's own condition, the custom filter and the filter
    // row but for exceptColumn.
    Statement whereClause(const FilterConditions &filter, const FilterRowValues &row,
                          int exceptColumn = -1) const;
    Statement whereClause(int exceptColumn = -1) const
    {
        return whereClause(m_filter, m_filterRow, exceptColumn);
    }
    // "SELECT items FROM" the query's source, under the condition.
    QString selectFrom(const QStringList &items, const Statement &where) const;
    // ORDER BY of the title click and the query's own order; reversed, the same rows backwards
    // (empty when the order cannot be turned round). *own tells whether it is the query's own
    // order or that order backwards, which the key's index serves.
    QString orderClause(int sortColumn, Qt::SortOrder order, bool reversed = false,
                        bool *own = nullptr) const;
    // Whether rows in this order and with these filters are held as their keys.
    bool wantsKeys(const FilterConditions &filter, const FilterRowValues &row, int sortColumn,
                   Qt::SortOrder order) const;
    // Every column's count of values and each number column's sum, over the whole result.
    struct Figures {
        QList<QVariant> sums; // per column; null for columns that are not numbers
        QList<qlonglong> counts;
    };
    // The select items that read the figures, and the figures read back from them at `first`.
    QStringList figureItems() const;
    Figures figuresOf(const QVariantList &row, int first) const;
    // Counts, or reads the keys, of the result the settings select, off the window's thread; with
    // figures, reads those in the same step.
    struct Loaded {
        int rows = 0;
        std::shared_ptr<const Keys> keys;
        std::optional<Figures> figures;
    };
    // Reads the result again under that filter and filter row, in the order shown, and shows it.
    void reload(const FilterConditions &filter, const FilterRowValues &row);
    Loaded load(const FilterConditions &filter, const FilterRowValues &row, int sortColumn,
                Qt::SortOrder order, bool withFigures = false) const;
    // Keeps the figures read with the result; without them the figures are read when next asked.
    void keepFigures(const Loaded &loaded);
    // Takes the settings and what was loaded for them, dropping the pages and removed rows.
    void adopt(const FilterConditions &filter, const FilterRowValues &row, int sortColumn,
               Qt::SortOrder order, const Loaded &loaded, const QString &error);
    // The rows of a run of keys, in that order (a row of nulls where a key is no longer found).
    QList<QVariantList> rowsOfKeys(const Keys &keys, int from, int to) const;
    Statement keysStatement(const Keys &keys, int from, int to) const;
    // The keys of the result in the order shown: those held, else read now off the window's
    // thread and held from then on. Null when the query has no key; DbError when they cannot be read.
    std::shared_ptr<const Keys> orderedKeys();
    // Holds keys read for the rows shown now, if they still count them.
    void keep(const std::shared_ptr<const Keys> &keys);
    // What a column of the key is read by: the column's own expression when the query computes it.
    QString keyExpression(const QString &name) const;
    // Whether the rows are in the order of a one-column key that the query orders by:
    // then they are read in batches along the key, each from where the last ended.
    bool streamsAlongKey() const;
    // Hands the rows at positions from to `to` (-1: the end) in order to take(position, row) until
    // it returns false; false when they cannot be read, or fewer than asked for are there.
    bool streamAlongKey(int from, int to,
                        const std::function<bool(int position, const QVariantList &row)> &take);
    // Hands on the rows at these positions of the keys, reading them in batches.
    bool forEachKeyed(const Keys &keys, const QList<int> &positions,
                      const std::function<bool(const QVariantList &)> &hand);

    int rowPosition(int row) const; // row of the grid -> row of the query
    int gridRow(int position) const;
    const QVariantList *rowAt(int row) const;
    void loadPage(int page) const;
    void computeFigures();
    int findByRowNumber(const QString &match, const QString &needle, int position);

    db::Database &m_db;
    GridQuery m_query;
    QStringList m_keyColumns; // the key's expressions; empty when the query has none
    QStringList m_keySelect;  // the key's columns as a statement selects them
    FilterConditions m_filter;
    FilterRowValues m_filterRow;
    Fetch m_fetch = Fetch::Window;
    int m_pageSize = 200;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    int m_queryRows = 0;               // rows the query selects
    int m_shown = 0;                   // rows offered so far in incremental mode
    QMap<int, QVariantList> m_removed; // query row -> its values, taken out of the result
    // The result's keys in order; null: paged by OFFSET in the query's own order, until a find
    // or an export reads them.
    std::shared_ptr<const Keys> m_keys;

    mutable QHash<int, QList<QVariantList>> m_pages;
    mutable QList<int> m_recent; // pages, most recently used last
    mutable int m_pageReads = 0;
    mutable QString m_error;

    bool m_figuresValid = false;
    bool m_computingFigures = false;
    // Asked for once (a footer shows them): a new filter reads them with its count, so the
    // window waits once, and the result is read once, for both.
    bool m_figuresWanted = false;
    Figures m_figures;
};

} // namespace zivo::gridtools
