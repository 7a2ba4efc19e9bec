#pragma once

#include "FilterCondition.h"
#include "FilterRow.h"
#include "GridColumn.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>

class QAbstractItemModel;

namespace zivo::gridtools {

// What the find dialog looks for.
struct FindOptions {
    QString text;
    bool wholeField = false;    // "全字匹配": the text equals the field's text
    bool caseSensitive = false; // "区分大小写"; otherwise both sides compare in upper case

    // Whether a field's text matches.
    bool matches(const QString &fieldText) const;
};

// Footer figures over every row of the result (not only the rows loaded).
enum class Aggregate { Sum, Average, Count };

// How far a long pass over the rows (an export, a copy) has come, and a way to stop it.
struct RowProgress {
    // Rows handed on between two reports.
    static constexpr qint64 step = 256;
    // Called every step rows and once at the end: rows handed on so far, rows to hand on.
    std::function<void(qint64 done, qint64 total)> report;
    // Set (by the caller's cancel button, say): the pass stops at the next row.
    const std::atomic<bool> *cancel = nullptr;
    bool cancelled() const { return cancel && cancel->load(); }
};

// The rows a DataGrid shows: the result of a query paged from the database (SqlTableSource) or a
// model held in memory (ModelSource). Rows are numbered as the grid shows them, after sorting,
// filtering and the rows removed from the result.
class GridSource
{
public:
    virtual ~GridSource() = default;

    // The model the view shows; its column c is columns()[c]. Horizontal header data gives the
    // column's title (display role) and field (user role).
    virtual QAbstractItemModel *model() = 0;
    virtual const QList<GridColumn> &columns() const = 0;
    virtual void setColumnTitle(int column, const QString &title) = 0;

    // Every row of the result.
    virtual int totalRows() = 0;
    // The value of a cell and its text as the grid shows it.
    virtual QVariant value(int row, int column) = 0;
    virtual QString text(int row, int column) = 0;

    // Sum, average or count (of non-empty values) of a column over the whole result; null when the
    // column has no such figure.
    virtual QVariant aggregate(int column, Aggregate aggregate) = 0;

    // The custom filter, added to the rows the source already selects.
    virtual void setFilter(const FilterConditions &conditions) = 0;
    virtual FilterConditions filter() const = 0;

    // The filter row, added with AND to the custom filter and to the rows the source selects.
    virtual void setFilterRow(const FilterRowValues &values) = 0;
    virtual FilterRowValues filterRow() const = 0;
    // The list of a column in the filter row: the texts the column shows in the result as the
    // custom filter and the filter row's other columns leave it, each once, in the order of the
    // values (the blank first), at most limit of them.
    virtual QStringList distinctTexts(int column, int limit = filterRowValueLimit) = 0;

    // The first row from fromRow on whose column matches, -1 when none does.
    virtual int find(int column, const FindOptions &options, int fromRow) = 0;

    // Takes rows out of the result shown; the stored data is never touched.
    virtual void removeFromResult(const QList<int> &rows) = 0;

    // Hands the cells of the chosen columns to visit(values, texts) row after row: every row of the
    // result in order when rows is empty, else those rows. visit returns false to stop. Large
    // results stream from the database without being held. False when the rows cannot be read.
    using RowVisitor = std::function<bool(const QVariantList &values, const QStringList &texts)>;
    virtual bool forEachRow(const QList<int> &columns, const QList<int> &rows, const RowVisitor &visit) = 0;
    // forEachRow, telling progress how far it has come; false also when progress cancelled it.
    bool streamRows(const QList<int> &columns, const QList<int> &rows, const RowVisitor &visit,
                    const RowProgress &progress);

    // The texts of each column that are longest (in characters) over the whole result, at most
    // count of them per column, longest first: what a column must be wide enough to show.
    virtual QList<QStringList> longestTexts(const QList<int> &columns, int count) = 0;

    // The last error in reading, empty when none.
    virtual QString errorString() const = 0;
};

} // namespace zivo::gridtools
