/*
 * Reads and writes the three decimal counts of the w_system table, bringing each of them into 0 to
 * maxDecimals on the way in and on the way out.
 */
#include "SystemSettings.h"

#include "database/Database.h"

#include <QVariant>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zivo::admin {

namespace {

// Worked values: "12" gives 4, " 2 " gives 2, "-3" gives 0, and an empty or non-numeric value
// gives 0.
int decimalsOf(const QVariant &value)
{
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? SystemSettings::clamp(n) : 0;
}

} // namespace

int SystemSettings::clamp(int decimals)
{
    return std::clamp(decimals, 0, maxDecimals);
}

Decimals SystemSettings::read() const
{
    const QList<QVariantList> rows = m_db.rows(u"SELECT S_SHL, S_JJ, S_JE FROM w_system"_s);
    if (rows.isEmpty())
        return {};
    const QVariantList &row = rows.first();
    return {decimalsOf(row.value(0)), decimalsOf(row.value(1)), decimalsOf(row.value(2))};
}

void SystemSettings::save(const Decimals &decimals)
{
    const QVariantList values{clamp(decimals.quantity), clamp(decimals.price), clamp(decimals.amount)};
    db::Transaction transaction(m_db);
    // The UPDATE touches every row. When it changes none, the table is empty, so one row is
    // inserted in the same transaction.
    if (m_db.exec(u"UPDATE w_system SET S_SHL = ?, S_JJ = ?, S_JE = ?"_s, values) == 0)
        m_db.exec(u"INSERT INTO w_system (S_SHL, S_JJ, S_JE) VALUES (?, ?, ?)"_s, values);
    transaction.commit();
}

} // namespace zivo::admin
