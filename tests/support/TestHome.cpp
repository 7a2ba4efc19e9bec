#include "TestHome.h"

#include "core/common/HomeDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace zivo::test {

namespace {

db::DatabaseUrl adminUrl()
{
    QString error;
    return db::DatabaseUrl::parse(qEnvironmentVariable("ZIVO_TEST_PG"), &error);
}

} // namespace

QStringList testEngines()
{
    QStringList engines{u"sqlite"_s};
    if (!qEnvironmentVariable("ZIVO_TEST_PG").isEmpty())
        engines.append(u"postgres"_s);
    return engines;
}

void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    for (const QString &engine : testEngines())
        QTest::newRow(engine.toUtf8().constData()) << engine;
}

TestHome::TestHome(const QString &engine) : m_home(m_dir.path())
{
    Home::setCurrent(m_home);
    if (engine == u"postgres"_s) {
        static QAtomicInt counter;
        m_pgDatabase =
            u"zivo_t_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
        auto admin = db::Database::open(adminUrl());
        admin->exec(u"DROP DATABASE IF EXISTS "_s + m_pgDatabase);
        admin->exec(u"CREATE DATABASE "_s + m_pgDatabase + u" ENCODING 'UTF8' TEMPLATE template0"_s);
        db::DatabaseUrl url = adminUrl();
        url.dbname = m_pgDatabase;
        m_home.setDatabaseUrl(url);
    }
    m_home.ensureFolders();
}

TestHome::~TestHome()
{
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
    db();
    return db::Database::open(m_home.databaseUrl());
}

} // namespace zivo::test
