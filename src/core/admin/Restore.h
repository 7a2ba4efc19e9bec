#pragma once

#include <QString>

namespace zivo::db {
class Database;
}

namespace zivo::admin {

struct RestoreResult {
    bool ok = false;
    QString error;        // why nothing was restored, in plain words; empty on success
    QString replacedData; // the backup of the data the restore replaced
};

// Puts the data of a backup back in place of the database's current data.
class Restore
{
public:
    static constexpr auto successText = u"数据文件恢复成功！软件需要重新登陆。按《确定》按扭，软件将退出。";
    static constexpr auto failureText = u"数据文件恢复不成功！";

    // Why file cannot be restored into db; empty when it can: it must be a sound backup of db's
    // engine holding this program's tables, of a schema version this program can open.
    static QString refusal(db::Database &db, const QString &file);
    // How many other sessions are connected to db's database (PostgreSQL); 0 on SQLite, where
    // other programs' readers and writers take their turns through the engine's locks.
    static int otherConnections(db::Database &db);
    // Checks file, backs the current data up into backupFolder, then replaces the data by the
    // file's and brings an older schema forward. Anything refused or failing before the
    // replacement leaves the current data untouched.
    static RestoreResult run(db::Database &db, const QString &file, const QString &backupFolder);
};

} // namespace zivo::admin
