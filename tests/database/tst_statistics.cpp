#include "database/Database.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

// Partners, with an index on their names.
void addPartners(db::Database &db, int count)
{
    db::Transaction t(db);
    for (int i = 0; i < count; ++i)
        db.exec(u"INSERT INTO wwl_gys_main (bm, mc, lx) VALUES (?, ?, ?)"_s,
                {u"P%1"_s.arg(i, 5, 10, QChar(u'0')), u"厂商%1"_s.arg(i), i % 2 ? u"客户"_s : u"厂商"_s});
    t.commit();
}

// Rows of planner statistics the engine holds for the table.
int statisticsRows(db::Database &db, const QString &table)
{
    if (db.engine() == db::Engine::Sqlite) {
        if (db.scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"_s).toInt() == 0)
            return 0;
        return db.scalar(u"SELECT COUNT(*) FROM sqlite_stat1 WHERE lower(tbl) = ?"_s, {table}).toInt();
    }
    return db
        .scalar(u"SELECT COUNT(*) FROM pg_stats WHERE schemaname = current_schema() AND tablename = ?"_s,
                {table})
        .toInt();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_Statistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // After many rows are written the planner knows how they are spread.
    void bulkChangesGatherStatistics_data() { test::addEngineRows(); }
    void bulkChangesGatherStatistics()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        addPartners(db, 500);
        if (engine == u"sqlite"_s) // on PostgreSQL the server may analyse new rows by itself at any time
            QCOMPARE(statisticsRows(db, u"wwl_gys_main"_s), 0);
        db.afterBulkChanges();
        QVERIFY(statisticsRows(db, u"wwl_gys_main"_s) > 0);
    }

    // Closing an SQLite connection that wrote lets the engine analyse what its queries used; a
    // read-only connection closes without writing a byte.
    void closingSqliteConnectionOptimizes()
    {
        test::TestHome home;
        db::Database &db = home.db();
        // Many rows for each value of an index, the case where the planner looks at statistics.
        db.exec(u"CREATE TABLE probe (a INTEGER, b TEXT)"_s);
        db.exec(u"CREATE INDEX probe_b ON probe (b)"_s);
        {
            db::Transaction t(db);
            for (int i = 0; i < 2000; ++i)
                db.exec(u"INSERT INTO probe (a, b) VALUES (?, ?)"_s, {i, u"b%1"_s.arg(i % 20)});
            t.commit();
        }
        const QString path = home.home().defaultDatabasePath();
        const QString byB = u"SELECT a FROM probe WHERE b = ?"_s;
        {
            auto reader = db::Database::open(home.home().databaseUrl(), {}, db::Database::Access::ReadOnly);
            const QByteArray before = fileBytes(path), walBefore = fileBytes(path + u"-wal"_s);
            QCOMPARE(reader->rows(byB, {u"b7"_s}).size(), 100);
            reader.reset();
            QCOMPARE(fileBytes(path), before);
            QCOMPARE(fileBytes(path + u"-wal"_s), walBefore);
        }
        QCOMPARE(statisticsRows(db, u"probe"_s), 0);
        {
            auto writer = home.openAnother();
            QCOMPARE(writer->rows(byB, {u"b7"_s}).size(), 100);
        }
        QVERIFY(statisticsRows(db, u"probe"_s) > 0);
    }

    // A server connection, the window's and a worker's alike, compiles no query just in time: for
    // reports of a second or less the compiling cost more than it saved.
    void serverConnectionsCompileNothing()
    {
        if (!test::testEngines().contains(u"postgres"_s))
            QSKIP("ZIVO_TEST_PG names no PostgreSQL server");
        test::TestHome home(u"postgres"_s);
        QCOMPARE(home.db().scalar(u"SHOW jit"_s).toString(), u"off"_s);
        QCOMPARE(home.openAnother()->scalar(u"SHOW jit"_s).toString(), u"off"_s);
    }
};

QTEST_MAIN(tst_Statistics)
#include "tst_statistics.moc"
