#include "HomeDatabase.h"

#include "Clock.h"
#include "PasswordHash.h"
#include "database/Schema.h"
#include "database/Seed.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zivo {

void initializeDatabase(db::Database &db, const Home &home)
{
    db::Schema::upgrade(db);
    db::seedNewInstallation(db,
                            {hashPassword(home.initialPassword()), u"ZiVo 示范工厂"_s, Clock::todayText()});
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
        std::unique_ptr<db::Database> db = db::Database::open(url);
        const int version = db::Schema::version(*db);
        if (version < 0) {
            *error =
                u"%1 不是 ZiVo 数据库（其中的数据表不是本程序建立的），程序没有改动它"_s.arg(url.toString());
            return nullptr;
        }
        if (version == 0) {
            if (mode == CreateMode::OpenExisting) {
                *error = u"数据库 %1 是空的，请先运行 zivo init"_s.arg(url.toString());
                return nullptr;
            }
            initializeDatabase(*db, home);
        } else if (version < db::Schema::currentVersion) {
            db::Schema::upgrade(*db);
        } else if (version > db::Schema::currentVersion) {
            *error = u"数据库 %1 的版本 (%2) 比本程序新，请升级程序"_s.arg(url.toString()).arg(version);
            return nullptr;
        }
        return db;
    } catch (const db::DbError &e) {
        *error = u"无法使用数据库 %1：%2"_s.arg(url.toString(), e.message());
        return nullptr;
    }
}

} // namespace zivo
