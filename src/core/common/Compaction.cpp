/*
 * Turns any DbError from the database's compact() into a logged warning and a false result.
 */
#include "Compaction.h"

#include "database/Database.h"

#include <QDebug>

namespace zivo {

bool Compaction::compact(db::Database &db)
{
    try {
        db.compact();
        return true;
    } catch (const db::DbError &e) {
        qWarning("Compaction: %s", qUtf8Printable(e.message()));
        return false;
    }
}

} // namespace zivo
