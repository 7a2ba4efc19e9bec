/*
 * Gives each test its own home folder and database, on SQLite always and also on PostgreSQL when
 * ZIVO_TEST_PG names a server. testEngines settles the engine list once per process, and
 * addEngineRows turns it into QTest data rows. A TestHome becomes the current Home. On PostgreSQL
 * it creates a uniquely named database copied from a template and points the home's URL at it. The
 * destructor closes the connection, drops that database and resets Home, while db() opens the
 * database lazily on first use.
 */
#include "TestHome.h"

#include "core/common/HomeDatabase.h"
#include "core/common/SqlIdentifier.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace zivo::test {

namespace {

db::DatabaseUrl adminUrl()
{
    QString error;
    const db::DatabaseUrl url = db::DatabaseUrl::parse(qEnvironmentVariable("ZIVO_TEST_PG"), &error);
    // A SQLite address is refused as well, because this connection must create and drop databases
    // on a server.
    if (!error.isEmpty() || url.isSqlite())
        qFatal("ZIVO_TEST_PG is no PostgreSQL address (%s): %s",
               qPrintable(qEnvironmentVariable("ZIVO_TEST_PG")), qPrintable(error));
    return url;
}

// The seeded database each test database on PostgreSQL is copied from, or template0 (empty) when
// the run made none. Nobody may stay connected to it, or the copy fails.
QString pgTemplate(TestHome::Start start)
{
    const QString name = qEnvironmentVariable("ZIVO_TEST_PG_TEMPLATE");
    if (start == TestHome::Start::Empty || name.isEmpty())
        return u"template0"_s;
    if (!isSqlIdentifier(name))
        qFatal("ZIVO_TEST_PG_TEMPLATE is no plain database name: %s", qPrintable(name));
    return name;
}

} // namespace

QStringList testEngines()
{
    // The lambda fills a function-local static, so the environment and server checks run at most
    // once per process.
    static const QStringList engines = [] {
        QStringList list{u"sqlite"_s};
        if (qEnvironmentVariable("ZIVO_TEST_PG").isEmpty()) {
            if (qEnvironmentVariableIntValue("ZIVO_TEST_REQUIRE_PG") != 0)
                qFatal("ZIVO_TEST_REQUIRE_PG is set, but ZIVO_TEST_PG names no PostgreSQL server: the "
                       "tests would run on SQLite alone");
            return list;
        }
        try {
            // Opening only proves the server is reachable; the returned connection is dropped at
            // once.
            db::Database::open(adminUrl());
        } catch (const db::DbError &e) {
            qFatal("PostgreSQL for the tests (ZIVO_TEST_PG=%s) cannot be used: %s",
                   qPrintable(qEnvironmentVariable("ZIVO_TEST_PG")), qPrintable(e.message()));
        }
        list.append(u"postgres"_s);
        return list;
    }();
    return engines;
}

void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    for (const QString &engine : testEngines())
        QTest::newRow(engine.toUtf8().constData()) << engine;
}

TestHome::TestHome(const QString &engine, Start start) : m_home(m_dir.path())
{
    Home::setCurrent(m_home);
    if (engine == u"postgres"_s) {
        static QAtomicInt counter;
        // Process id plus an atomic counter keeps names apart across parallel test processes and
        // across homes in one process, e.g. zivo_t_4242_0 then zivo_t_4242_1.
        m_pgDatabase =
            u"zivo_t_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
        const QString from = pgTemplate(start);
        try {
            auto admin = db::Database::open(adminUrl());
            // Dropping first removes any database already holding this name, so the CREATE cannot
            // fail on it.
            admin->exec(u"DROP DATABASE IF EXISTS "_s + m_pgDatabase);
            admin->exec(u"CREATE DATABASE "_s + m_pgDatabase + u" ENCODING 'UTF8' TEMPLATE "_s + from);
        } catch (const db::DbError &e) {
            qFatal("test database %s from %s: %s", qPrintable(m_pgDatabase), qPrintable(from),
                   qPrintable(e.message()));
        }
        db::DatabaseUrl url = adminUrl();
        url.dbname = m_pgDatabase;
        m_home.setDatabaseUrl(url);
    }
    m_home.ensureFolders();
}

TestHome::~TestHome()
{
    // Our own connection closes before the drop. WITH (FORCE) also ends others, such as those from
    // openAnother, and any drop error is swallowed.
    m_db.reset();
    if (!m_pgDatabase.isEmpty()) {
        try {
            auto admin = db::Database::open(adminUrl());
            admin->exec(u"DROP DATABASE IF EXISTS "_s + m_pgDatabase + u" WITH (FORCE)"_s);
        } catch (const db::DbError &) {
        }
    }
    Home::setCurrent(Home());
}

db::Database &TestHome::db()
{
    if (!m_db) {
        QString error;
        m_db = openHomeDatabase(m_home, CreateMode::CreateIfMissing, &error);
        if (!m_db)
            qFatal("test database: %s", qPrintable(error));
    }
    return *m_db;
}

std::unique_ptr<db::Database> TestHome::openAnother()
{
    // Calling db() first makes sure the database exists before a second connection opens on the
    // same URL.
    db();
    return db::Database::open(m_home.databaseUrl());
}

} // namespace zivo::test
