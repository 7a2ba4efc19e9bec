#include "HomeDatabase.h"

#include "Clock.h"
#include "PasswordHash.h"
#include "database/Schema.h"
#include "database/Seed.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {

db::SeedValues seedValues(const Home &home)
{
    return {hashPassword(home.initialPassword()), u"ZiVo 示范工厂"_s, Clock::todayText()};
}

// Why a database of the given version cannot be used in this mode; empty when it can.
QString refusal(const db::DatabaseUrl &url, int version, CreateMode mode)
{
    if (version < 0)
        return u"%1 不是 ZiVo 数据库（其中的数据表不是本程序建立的），程序没有改动它"_s.arg(url.toString());
    if (version == 0 && mode == CreateMode::OpenExisting)
        return u"数据库 %1 是空的，请先运行 zivo init"_s.arg(url.toString());
    if (version > db::Schema::currentVersion)
        return u"数据库 %1 的版本 (%2) 比本程序新，请升级程序"_s.arg(url.toString()).arg(version);
    return {};
}

} // namespace

void initializeDatabase(db::Database &db, const Home &home)
{
    // Hashing takes a noticeable moment: done before the write transaction, not inside it.
    const db::SeedValues values = seedValues(home);
    // Schema and seed rows in one transaction: a set-up that is interrupted leaves nothing behind.
    db::Transaction t(db);
    db::Schema::upgrade(db);
    db::seedNewInstallation(db, values);
    t.commit();
}

std::unique_ptr<db::Database> openHomeDatabase(const Home &home, CreateMode mode, QString *error)
{
    const db::DatabaseUrl url = home.databaseUrl();
    const bool missingFile = url.isSqlite() && !QFileInfo::exists(url.path);
    if (missingFile && mode == CreateMode::OpenExisting) {
        *error = u"数据库文件不存在：%1"_s.arg(url.path);
        return nullptr;
    }
    try {
        // An existing SQLite file is looked at read-only first: opening it for writing switches it
        // to write-ahead mode, which would change a file that is not ours.
        if (url.isSqlite() && !missingFile) {
            auto probe = db::Database::open(url, {}, db::Database::Access::ReadOnly);
            *error = refusal(url, db::Schema::version(*probe), mode);
            if (!error->isEmpty())
                return nullptr;
        }
        std::unique_ptr<db::Database> db = db::Database::open(url);
        const int version = db::Schema::version(*db);
        *error = refusal(url, version, mode);
        if (!error->isEmpty())
            return nullptr;
        if (version < db::Schema::currentVersion) {
            if (version == 0)
                initializeDatabase(*db, home);
            else
                db::Schema::upgrade(*db);
        }
        // A set-up interrupted by an earlier version of the program may have left the schema
        // without the rows of a new installation; they are completed here.
        if (mode == CreateMode::CreateIfMissing && !db::isSeeded(*db)) {
            const db::SeedValues values = seedValues(home);
            db::seedNewInstallation(*db, values);
        }
        home.rememberDatabaseUrl();
        return db;
    } catch (const db::DbError &e) {
        *error = u"无法使用数据库 %1：%2"_s.arg(url.toString(), e.message());
        return nullptr;
    }
}

} // namespace zivo
