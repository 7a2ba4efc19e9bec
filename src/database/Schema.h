#pragma once

#include "Database.h"

#include <QStringList>

namespace zivo::db {

struct TableDef;

// The versioned schema: the declared tables, and the ordered upgrade steps that bring any older
// ZiVo database to the current version, each step in its own transaction.
class Schema
{
public:
    static constexpr int currentVersion = 3;

    // The version recorded in the database; 0 for an empty database, -1 for a database that holds
    // tables but no ZiVo version (a foreign database, never touched).
    static int version(Database &db);
    // Creates the schema in an empty database or upgrades an older one. Throws DbError; refuses a
    // foreign database and one newer than this program.
    static void upgrade(Database &db);
    // Problems in plain words: version, missing tables or columns, engine integrity. Empty when sound.
    static QStringList check(Database &db);

    static QString createTableSql(const Dialect &dialect, const TableDef &table);
    static QStringList createIndexSql(const TableDef &table);
};

} // namespace zivo::db
