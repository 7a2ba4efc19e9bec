#pragma once

#include "core/common/Home.h"
#include "database/Database.h"

#include <QTemporaryDir>
#include <memory>

namespace zivo::test {

// The engines every database test runs over: "sqlite" always, "postgres" when ZIVO_TEST_PG names a
// server (postgresql://user@host:port/maintenance-db).
QStringList testEngines();
// Adds the column "engine" and one row per engine, for a test's _data() function.
void addEngineRows();

// A fresh, throw-away home for one test, made the current home. On PostgreSQL it points at a new
// database of its own, dropped again at the end.
class TestHome
{
public:
    explicit TestHome(const QString &engine = QStringLiteral("sqlite"));
    ~TestHome();

    const Home &home() const { return m_home; }
    QString path(const QString &relative) const { return m_home.root() + QStringLiteral("/") + relative; }
    // The home's database, created and seeded on first use.
    db::Database &db();
    // A new connection to the same database.
    std::unique_ptr<db::Database> openAnother();

private:
    QTemporaryDir m_dir;
    Home m_home;
    QString m_pgDatabase;
    std::unique_ptr<db::Database> m_db;
};

} // namespace zivo::test
