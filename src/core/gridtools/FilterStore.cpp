/*
 * Keeps each dataset's custom filter conditions in one process-wide hash for the program's run,
 * under keys made by key(). Absent keys read as no conditions.
 */
#include "FilterStore.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace zivo::gridtools {

namespace {
// Function-local static, built on first use and shared by every FilterStore call.
QHash<QString, FilterConditions> &store()
{
    static QHash<QString, FilterConditions> conditions;
    return conditions;
}
} // namespace

QString FilterStore::key(const QString &windowName, const QString &datasetName)
{
    // For example "Main" and "orders" give "Main.orders".
    return windowName + u"."_s + datasetName;
}

FilterConditions FilterStore::conditions(const QString &key)
{
    return store().value(key);
}

void FilterStore::setConditions(const QString &key, const FilterConditions &conditions)
{
    // An empty list removes the key, so the hash only holds datasets that have conditions.
    if (conditions.isEmpty())
        store().remove(key);
    else
        store().insert(key, conditions);
}

void FilterStore::clear()
{
    store().clear();
}

} // namespace zivo::gridtools
