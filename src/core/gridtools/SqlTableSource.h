#pragma once

#include "GridQuery.h"
#include "GridSource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>

namespace zivo::db {
class Database;
}

namespace zivo::gridtools {

// The rows of a query, read from the database a page at a time as the view reaches them. The row
// count and the footer figures come from the database (COUNT, SUM over the same WHERE), sorting is
// an ORDER BY, the custom filter and the find dialog run as SQL, so a result of a hundred thousand
// rows shows as quickly as one of a hundred. The filter row's lists are read with DISTINCT and a
// limit. Read-only.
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

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // ORDER BY the column (nulls first when ascending), ties in the query's own order; the rows
    // are read again. The first column of the query's own order sorts as that order or its
    // reverse, so the key's index serves it (a key holds no nulls to place).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    // " ORDER BY …" as the rows are read now; empty when they have no order.
    QString orderSql() const { return orderClause(); }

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
    QString errorString() const override { return m_error; }

private:
    struct Statement {
        QString sql;
        QVariantList values;
    };
    // The report's own condition, the custom filter and the filter row but for exceptColumn.
    Statement whereClause(int exceptColumn = -1) const;
    // ORDER BY of the title click and the query's own order; reversed, the same rows backwards
    // (empty when the order cannot be turned round).
    QString orderClause(bool reversed = false) const;
    int rowPosition(int row) const; // row of the grid -> row of the query
    int gridRow(int position) const;
    const QVariantList *rowAt(int row) const;
    void loadPage(int page) const;
    void count();
    void computeFigures();

    db::Database &m_db;
    GridQuery m_query;
    FilterConditions m_filter;
    FilterRowValues m_filterRow;
    Fetch m_fetch = Fetch::Window;
    int m_pageSize = 200;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    int m_queryRows = 0;               // rows the query selects
    int m_shown = 0;                   // rows offered so far in incremental mode
    QMap<int, QVariantList> m_removed; // query row -> its values, taken out of the result

    mutable QHash<int, QList<QVariantList>> m_pages;
    mutable QList<int> m_recent; // pages, most recently used last
    mutable int m_pageReads = 0;
    mutable QString m_error;

    bool m_figuresValid = false;
    QList<QVariant> m_sums; // per column; null for columns that are not numbers
    QList<qlonglong> m_counts;
};

} // namespace zivo::gridtools
