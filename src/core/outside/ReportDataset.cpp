/*
 * Reads an item model as a flat table for the report engine, one column per field and one row per
 * record. Field names come from the UserRole header, falling back to the display header, which
 * also gives the titles. Lookups by name try field names before titles, and findDataset picks a
 * handed-over dataset by name.
 */
#include "ReportDataset.h"

#include <QAbstractItemModel>

namespace zivo::outside {

int ReportDataset::columnCount() const
{
    return model ? model->columnCount() : 0;
}

int ReportDataset::rowCount() const
{
    if (!model)
        return 0;
    // Fetches everything first, so a lazy model reports all its rows.
    while (model->canFetchMore({}))
        model->fetchMore({});
    return model->rowCount();
}

QStringList ReportDataset::fields() const
{
    QStringList result;
    for (int c = 0; c < columnCount(); ++c) {
        const QString field = model->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        result << (field.isEmpty() ? model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()
                                   : field);
    }
    return result;
}

QStringList ReportDataset::titles() const
{
    QStringList result;
    for (int c = 0; c < columnCount(); ++c)
        result << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return result;
}

int ReportDataset::column(const QString &field) const
{
    if (field.isEmpty())
        return -1;
    // Field names win over titles, so a name matching one column's field is not taken by another
    // column's title.
    const QStringList names = fields();
    for (int c = 0; c < names.size(); ++c)
        if (names.at(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    const QStringList heads = titles();
    for (int c = 0; c < heads.size(); ++c)
        if (heads.at(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant ReportDataset::value(int row, int column) const
{
    if (!model || row < 0 || column < 0)
        return {};
    return model->data(model->index(row, column), Qt::DisplayRole);
}

QVariant ReportDataset::value(int row, const QString &field) const
{
    const int c = column(field);
    // Each call fetches any unfetched rows; a negative row is turned away by value().
    if (c < 0 || row >= rowCount())
        return {};
    return value(row, c);
}

const ReportDataset *findDataset(const ReportDatasets &datasets, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (const auto &d : datasets)
        if (d.model && d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

} // namespace zivo::outside
