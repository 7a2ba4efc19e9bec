#pragma once

#include <QStandardItemModel>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace zivo::test {

// A dataset as a window hands it to the report engine: the column names in the header's
// Qt::UserRole, the Chinese titles in Qt::DisplayRole, the values as the database gives them.
inline std::unique_ptr<QStandardItemModel> makeTable(const QStringList &fields, const QStringList &titles,
                                                     const QList<QVariantList> &rows)
{
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(fields.size()));
    for (int c = 0; c < fields.size(); ++c) {
        model->setHeaderData(c, Qt::Horizontal, titles.value(c, fields.at(c)), Qt::DisplayRole);
        model->setHeaderData(c, Qt::Horizontal, fields.at(c), Qt::UserRole);
    }
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c)
            model->setData(model->index(r, c), rows.at(r).value(c), Qt::DisplayRole);
    return model;
}

} // namespace zivo::test
