#pragma once

#include "core/common/Home.h"
#include "database/Database.h"

#include <QTemporaryDir>
#include <memory>

namespace zivo::test {

// The engines every database test runs over: "sqlite" always, "postgres" when ZIVO_TEST_PG names a
// server (postgresql://user@host:port/maintenance-db). A named server that cannot be reached, or
// ZIVO_TEST_REQUIRE_PG=1 without one, stops the test program: a run that was meant to cover
// PostgreSQL never passes on SQLite alone.
QStringList testEngines();
// Adds the column "engine" and one row per engine, for a test's _data() function.
void addEngineRows();

// A fresh, throw-away home for one test, made the current home. On PostgreSQL it points at a new
// database of its own, dropped again at the end.
class TestHome
{
public:
    enum class Start {
        // The database holds what a new installation holds (default password and company). On
        // PostgreSQL it is copied from the run's seeded template (ZIVO_TEST_PG_TEMPLATE) when there
        // is one, so it costs no schema and seed work.
        Seeded,
        // The database starts empty and is created and seeded on first use by the home's own
        // settings (its ServerConfig.ini, the installed clock); for tests of that step.
        Empty,
    };

    explicit TestHome(const QString &engine = QStringLiteral("sqlite"), Start start = Start::Seeded);
    ~TestHome();

    const Home &home() const { return m_home; }
    QString path(const QString &relative) const { return m_home.root() + QStringLiteral("/") + relative; }
    // The home's database, opened on first use (and created and seeded when it is still empty).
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
