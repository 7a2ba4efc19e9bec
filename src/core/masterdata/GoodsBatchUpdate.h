#pragma once

#include "core/gridtools/GridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zivo::db {
class Database;
}

namespace zivo::masterdata {

enum class BatchResult { Updated, Empty, NotAllowed, NotANumber, FeatureCodeTaken, NotAdministrator };

// The batch update of the catalogue (Twlmainupdate, administrator only): one value set on every
// goods row the user marked. The column comes only from the catalogue's own columns and the value is
// always bound, so neither can change anything but that column of those rows. All rows change in one
// transaction or none does.
class GoodsBatchUpdate
{
public:
    // "温馨提示：数据更新成功,请刷新数据即可显示.", "温馨提示：以上内容不能为空,无发更新数据." and the
    // notes of the refusals.
    static QString note(BatchResult result);
    // The columns a value may be set in: the catalogue's, less the code (the key of each row) and the
    // creation and change times, which the program keeps.
    static QList<gridtools::GridColumn> updatableColumns();

    GoodsBatchUpdate(db::Database &db, const QStringList &codes);

    // Warehouse, category and ABC class of every marked row; all three must be given.
    BatchResult setPlace(const QString &warehouse, const QString &category, const QString &abcClass);
    // One column of every marked row. Numbers must read as DecimalInput reads them (refusal() then
    // says why); a feature code stays unique, so it is set on one row at a time and only when no
    // other goods has it. A new receipt or outgoing price also renews the average price of the rows
    // that have both.
    BatchResult setColumn(const QString &field, const QString &value);

    // Rows changed by the last call.
    int rowsChanged() const { return m_changed; }
    // Why the last setColumn() refused its value (NotANumber), naming the column by its title
    // ("库存上限 必须是数字。"); empty otherwise.
    QString refusal() const { return m_refusal; }

private:
    db::Database &m_db;
    QStringList m_codes;
    int m_changed = 0;
    QString m_refusal;
};

} // namespace zivo::masterdata
