#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

namespace zivo::outside {

// One dataset handed to the report engine under a fixed name ("TOP", "Main", "OtherDanJuName",
// "OtherDanJuNameComp", "明细表信息", "公司信息", "供应商资料"); layouts bind to datasets by
// that name, compared without regard to letter case.
//
// The model is read as a table: each column is a field, each row a record. A column's field name
// is its horizontal header data in Qt::UserRole when there is any, else its Qt::DisplayRole header
// text, which is also the column's title. A QSqlQueryModel thus gives the column names of its
// query; a window whose grid shows Chinese titles puts the column names into Qt::UserRole.
// The engine fetches every row (fetchMore while canFetchMore) before printing. It does not own the
// model, which must live while the engine reads it.
struct ReportDataset {
    QString name;
    QAbstractItemModel *model = nullptr;

    int columnCount() const;
    // Every row, after fetching the rows a lazy model has not fetched yet.
    int rowCount() const;
    QStringList fields() const;
    QStringList titles() const;
    // Column of a field name (letter case ignored), else of a title; -1 when there is neither.
    int column(const QString &field) const;
    QVariant value(int row, int column) const;
    // The value of a field in a row; invalid when either is missing.
    QVariant value(int row, const QString &field) const;
};

using ReportDatasets = QList<ReportDataset>;

// The dataset of that name (letter case ignored), nullptr when none was handed over.
const ReportDataset *findDataset(const ReportDatasets &datasets, const QString &name);

} // namespace zivo::outside
