#pragma once

#include "GridSource.h"

#include <QPersistentModelIndex>
#include <QSet>
#include <QSortFilterProxyModel>

namespace zivo::gridtools {

// A model held in memory (the lines of a document, a small list) shown by a DataGrid: sorting,
// the custom filter, the filter row, find and the footer figures work on the model's own rows. The grid shows
// this proxy; edits pass through to the model, whose rows are never removed by the grid.
class ModelSource : public QSortFilterProxyModel, public GridSource
{
    Q_OBJECT

public:
    // columns describe the model's columns in order; those not given are read from the model's
    // horizontal header (field from the user role, else the title) and count as text.
    explicit ModelSource(QAbstractItemModel *source, const QList<GridColumn> &columns = {},
                         QObject *parent = nullptr);

    // The row of the model a grid row shows, -1 for none.
    int sourceRow(int row) const;

    // QAbstractItemModel
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // GridSource
    QAbstractItemModel *model() override { return this; }
    const QList<GridColumn> &columns() const override { return m_columns; }
    void setColumnTitle(int column, const QString &title) override;
    int totalRows() override { return rowCount(); }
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
    QString errorString() const override { return {}; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void readColumns(const QList<GridColumn> &given);
    // Whether a row of the model shows: not taken out, and passed by the custom filter and the
    // filter row but for exceptColumn.
    bool acceptsSourceRow(int sourceRow, const QModelIndex &sourceParent, int exceptColumn) const;
    // The order of two values of a column: empty values first, numbers as numbers.
    bool valueLess(int column, const QVariant &a, const QVariant &b) const;

    QList<GridColumn> m_columns;
    FilterConditions m_filter;
    FilterRowValues m_filterRow;
    QSet<QPersistentModelIndex> m_removed;
};

} // namespace zivo::gridtools
