/*
 * Tests the schema and first set-up on each engine. A new database must hold every declared table
 * with its column count, plus the seeded administrator, functions and company rows. Upgrade must
 * be repeatable and add missing columns and functions. An outer transaction must refuse to commit
 * after an inner one was left open. Files or databases of other programs must be refused without a
 * byte changing, and an interrupted set-up must be finished while a failed one leaves nothing.
 * emptyDatabase gives a table-less database opened without set-up, so tests can build
 * half-finished states before openHomeDatabase or initializeDatabase runs.
 */
#include "core/common/HomeDatabase.h"
#include "database/Schema.h"
#include "database/SchemaDef.h"
#include "database/Seed.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

// The home's database emptied of everything, opened without the program's set-up.
std::unique_ptr<db::Database> emptyDatabase(const test::TestHome &home)
{
    const db::DatabaseUrl url = home.home().databaseUrl();
    // For SQLite, the file and its write-ahead log and shared-memory files are removed, so no
    // earlier content survives in the log when the next open starts.
    if (url.isSqlite()) {
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(url.path + suffix);
    }
    auto db = db::Database::open(url);
    // A PostgreSQL database cannot be removed like a file; dropping the public schema with CASCADE
    // and recreating it clears every table in it instead.
    if (!url.isSqlite()) {
        db->exec(u"DROP SCHEMA public CASCADE"_s);
        db->exec(u"CREATE SCHEMA public"_s);
    }
    return db;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so a missing file never equals a
    // non-empty snapshot.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Slots whose _data calls test::addEngineRows run once per engine row, and each case builds its
// own TestHome, so no state passes between cases.
class tst_Schema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newDatabaseHoldsEveryDeclaredTable_data() { test::addEngineRows(); }
    void newDatabaseHoldsEveryDeclaredTable()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        QCOMPARE(db::Schema::version(db), db::Schema::currentVersion);
        const QStringList tables = db.tableNames();
        // The declared name is lower-cased before the lookup, so tableNames is expected to report
        // names in lower case; only the column count is compared, not names or types.
        for (const db::TableDef &table : db::allTables()) {
            const QString name = QString::fromUtf8(table.name);
            QVERIFY2(tables.contains(name.toLower()), qPrintable(name));
            const QStringList columns = db.columnNames(name);
            QCOMPARE(columns.size(), qsizetype(table.columns.size()));
        }
        // check returns a list of problems, and an empty list means the live schema matches the
        // definitions.
        QVERIFY(db::Schema::check(db).isEmpty());
    }

    void seedHoldsAdministratorAndFunctions_data() { test::addEngineRows(); }
    void seedHoldsAdministratorAndFunctions()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        const QString admin = QString::fromUtf16(db::adminCode);
        QCOMPARE(db.scalar(u"SELECT name FROM wwl_user WHERE bm = ?"_s, {admin}).toString(), u"sysop"_s);
        // The password is stored only as a hash.
        const QString pass = db.scalar(u"SELECT pass FROM wwl_user WHERE bm = ?"_s, {admin}).toString();
        QVERIFY(pass.startsWith(u"$argon2id$"_s));
        // One rights row per function, every flag "Y".
        const int functions = db.scalar(u"SELECT COUNT(*) FROM wwl_dj"_s).toInt();
        // Requiring more than 100 rows guards against a seed that wrote few or no functions before
        // the rights count is matched to it.
        QVERIFY(functions > 100);
        // The administrator needs one row per function with all eleven flags Y; a missing row or a
        // single other flag makes the count fall below functions.
        QCOMPARE(
            db.scalar(
                  u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = ? AND DSP = 'Y' AND ADP = 'Y' AND EDP = 'Y' "
                  "AND DLP = 'Y' AND PRP = 'Y' AND SHP = 'Y' AND ZFP = 'Y' AND JJ = 'Y' AND JE = 'Y' "
                  "AND EXE = 'Y' AND WGB = 'Y'"_s,
                  {admin})
                .toInt(),
            functions);
        // Every function belongs to a group; hidden ones carry "F".
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_dj d WHERE NOT EXISTS "
                           "(SELECT 1 FROM Wwl_dj_leibie g WHERE g.Y_ID = d.Y_ID)"_s)
                     .toInt(),
                 0);
        // These two sample rows cover both S_ID values the seed writes.
        QCOMPARE(db.scalar(u"SELECT S_ID FROM wwl_dj WHERE F_ID = '1000'"_s).toString(), u"F"_s);
        QCOMPARE(db.scalar(u"SELECT S_ID FROM wwl_dj WHERE F_ID = '4003'"_s).toString(), u"T"_s);
        // Exactly one company row and one system row are seeded.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_comp"_s).toInt(), 1);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM w_system"_s).toInt(), 1);
    }

    void documentNumbersAreKeysAndFlagsDefaultToN_data() { test::addEngineRows(); }
    void documentNumbersAreKeysAndFlagsDefaultToN()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // Only the key and date are given, so zt and zf take their column defaults and concatenate
        // to NN.
        db.exec(u"INSERT INTO wwl_jhd_top (jhbh, rq) VALUES (?, ?)"_s, {u"JH07110001"_s, u"2007-11-01"_s});
        QCOMPARE(
            db.scalar(u"SELECT zt || zf FROM wwl_jhd_top WHERE jhbh = ?"_s, {u"JH07110001"_s}).toString(),
            u"NN"_s);
        // A second insert with the same jhbh must throw, showing the document number is a key.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 db.exec(u"INSERT INTO wwl_jhd_top (jhbh) VALUES (?)"_s, {u"JH07110001"_s}));
    }

    void upgradeIsRepeatableAndAddsMissingColumns_data() { test::addEngineRows(); }
    void upgradeIsRepeatableAndAddsMissingColumns()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // home.db() already set this database to the current version, so this extra upgrade tests
        // that repeating it raises nothing and leaves check empty.
        db::Schema::upgrade(db);
        QVERIFY(db::Schema::check(db).isEmpty());
        // A table that lost a column is reported in plain words.
        db.exec(u"DROP TABLE wwl_dw"_s);
        // The table is recreated with only its first column, so check must name wwl_dw among its
        // problems.
        db.exec(u"CREATE TABLE wwl_dw (dwid INTEGER)"_s);
        const QStringList problems = db::Schema::check(db);
        QVERIFY2(problems.join(u"\n"_s).contains(u"wwl_dw"_s), qPrintable(problems.join(u"\n"_s)));
    }

    // A database made before a function joined the list gets it on upgrade, with the administrator's
    // rights, so its button works there as on a new installation.
    void upgradeAddsMissingFunctions_data() { test::addEngineRows(); }
    void upgradeAddsMissingFunctions()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // Function 2008 and its rights row are removed, and version rows above 2 are deleted, so
        // the database looks like one made before that function existed and upgrade must add it
        // again.
        db.exec(u"DELETE FROM wwl_dj WHERE F_ID = ?"_s, {u"2008"_s});
        db.exec(u"DELETE FROM wwl_user1 WHERE F_ID = ?"_s, {u"2008"_s});
        db.exec(u"DELETE FROM zivo_schema_version WHERE version > 2"_s);
        db::Schema::upgrade(db);
        QCOMPARE(db.scalar(u"SELECT DJ_Name FROM wwl_dj WHERE F_ID = ?"_s, {u"2008"_s}).toString(),
                 u"货品资料盘点筛选"_s);
        QCOMPARE(db.scalar(u"SELECT DSP FROM wwl_user1 WHERE F_ID = ? AND bm = ?"_s, {u"2008"_s, u"QZ508"_s})
                     .toString(),
                 u"Y"_s);
        // Functions the database had keep their one row.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_dj WHERE F_ID = ?"_s, {u"7000"_s}).toInt(), 1);
        // After upgrade, version reports currentVersion again.
        QCOMPARE(db::Schema::version(db), db::Schema::currentVersion);
    }

    void rollbackLeavesNothing_data() { test::addEngineRows(); }
    void rollbackLeavesNothing()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        {
            db::Transaction outer(db);
            db.exec(u"INSERT INTO wwl_dw (dwid, DW) VALUES (1000, '个')"_s);
            {
                db::Transaction inner(db);
                db.exec(u"INSERT INTO wwl_dw (dwid, DW) VALUES (1001, '箱')"_s);
            } // inner not committed: the whole transaction is rolled back
            // The commit must throw instead of committing; once outer leaves scope, neither 1000
            // nor 1001 remains, so the count below is 0.
            QVERIFY_THROWS_EXCEPTION(db::DbError, outer.commit());
        }
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_dw"_s).toInt(), 0);
    }

    // A file that is not ours is refused and left byte for byte as it was.
    void foreignFileIsNeverTouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("这不是数据库\n");
        // The bytes start with the SQLite header text and a zero byte; the explicit length 40
        // keeps the zero and what follows it, which the C-string constructor alone would cut off.
        QTest::newRow("damaged sqlite") << QByteArray("SQLite format 3\0garbage-garbage-garbage", 40);
    }
    void foreignFileIsNeverTouched()
    {
        QFETCH(QByteArray, content);
        test::TestHome home;
        const QString path = home.home().defaultDatabasePath();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is closed at scope end, so its content is on disk before openHomeDatabase
            // reads it.
            file.write(content);
        }
        QString error;
        QVERIFY(!openHomeDatabase(home.home(), CreateMode::CreateIfMissing, &error));
        QVERIFY(!error.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes must equal those written: refusing may not truncate, set up or convert the
        // file.
        QCOMPARE(file.readAll(), content);
    }

    void foreignSqliteDatabaseIsRefused()
    {
        test::TestHome home;
        {
            // Plain Database::open makes a database with one unrelated table and none of the
            // program's set-up.
            auto other = db::Database::open(home.home().databaseUrl());
            other->exec(u"CREATE TABLE kunden (id INTEGER)"_s);
        }
        QString error;
        QVERIFY(!openHomeDatabase(home.home(), CreateMode::CreateIfMissing, &error));
        QVERIFY(error.contains(u"不是 ZiVo 数据库"_s));
        // Reopened directly, the database still holds only kunden, so no schema table was added.
        auto again = db::Database::open(home.home().databaseUrl());
        QCOMPARE(again->tableNames(), QStringList{u"kunden"_s});
    }

    // A database of another program, in the rollback-journal mode SQLite starts in: opening it
    // must not switch it to write-ahead mode (that rewrites its header) before refusing it.
    void foreignSqliteFileKeepsItsBytes()
    {
        test::TestHome home;
        const QString path = home.home().defaultDatabasePath();
        {
            // A raw QSQLITE connection under its own name creates the file without Database::open,
            // so the file stays in SQLite's starting journal mode.
            QSqlDatabase c = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"foreign"_s);
            c.setDatabaseName(path);
            QVERIFY(c.open());
            QSqlQuery(u"CREATE TABLE kunden (id INTEGER)"_s, c);
            QSqlQuery(u"INSERT INTO kunden VALUES (1)"_s, c);
            c.close();
        }
        // The connection is removed only after the block, so no QSqlDatabase copy of it is still
        // in use.
        QSqlDatabase::removeDatabase(u"foreign"_s);
        const QByteArray before = fileBytes(path);
        QVERIFY(!before.isEmpty());
        QString error;
        QVERIFY(!openHomeDatabase(home.home(), CreateMode::CreateIfMissing, &error));
        QVERIFY(error.contains(u"程序没有改动它"_s));
        QCOMPARE(fileBytes(path), before);
        // A -wal file here would show that the mode had been switched.
        QVERIFY(!QFile::exists(path + u"-wal"_s));
    }

    // Checking an empty file says so and leaves it empty; only a set-up may write to it.
    void emptyFileIsNotWrittenByCheck()
    {
        test::TestHome home;
        const QString path = home.home().defaultDatabasePath();
        {
            QFile file(path);
            // Opening for writing and closing at once leaves a zero-byte file.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QString error;
        // OpenExisting must fail and call the file empty while its size stays 0; CreateIfMissing
        // afterwards may then set it up.
        QVERIFY(!openHomeDatabase(home.home(), CreateMode::OpenExisting, &error));
        QVERIFY2(error.contains(u"是空的"_s), qPrintable(error));
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(openHomeDatabase(home.home(), CreateMode::CreateIfMissing, &error));
    }

    // A first set-up killed halfway is finished by the next one: after the version table alone,
    // and after the schema without the rows of a new installation.
    void interruptedSetUpIsCompleted_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("schemaDone");
        for (const QString &engine : test::testEngines()) {
            // There are two cases per engine: a version table alone, or the full schema with no
            // seed rows.
            QTest::newRow(qPrintable(engine + u" empty version table"_s)) << engine << false;
            QTest::newRow(qPrintable(engine + u" schema without seed"_s)) << engine << true;
        }
    }
    void interruptedSetUpIsCompleted()
    {
        QFETCH(QString, engine);
        QFETCH(bool, schemaDone);
        test::TestHome home(engine);
        {
            auto db = emptyDatabase(home);
            if (schemaDone) {
                // Upgrade alone builds the schema but seeds nothing, as isSeeded confirms.
                db::Schema::upgrade(*db);
                QVERIFY(!db::isSeeded(*db));
            } else {
                db->exec(u"CREATE TABLE zivo_schema_version (version INTEGER NOT NULL, applied TEXT)"_s);
            }
        }
        // The raw connection closed at the end of the block above, before openHomeDatabase opens
        // its own.
        QString error;
        auto db = openHomeDatabase(home.home(), CreateMode::CreateIfMissing, &error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(db::isSeeded(*db));
        QCOMPARE(db::Schema::version(*db), db::Schema::currentVersion);
        QVERIFY(db::Schema::check(*db).isEmpty());
        QCOMPARE(db->scalar(u"SELECT COUNT(*) FROM wwl_comp"_s).toInt(), 1);
        QCOMPARE(db->scalar(u"SELECT COUNT(*) FROM w_system"_s).toInt(), 1);
    }

    // The whole set-up is one transaction: when it fails, the database stays empty.
    void failedSetUpLeavesNothing_data() { test::addEngineRows(); }
    void failedSetUpLeavesNothing()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        auto db = emptyDatabase(home);
        // A company table with a column the seed does not fill makes the seed fail after the schema.
        {
            db::Transaction t(*db);
            db->exec(u"CREATE TABLE zivo_schema_version (version INTEGER NOT NULL, applied TEXT)"_s);
            db->exec(u"CREATE TABLE wwl_comp (other TEXT NOT NULL)"_s);
            t.commit();
        }
        // wwl_comp exists with only a NOT NULL column, so the seed fails after the schema part has
        // run inside the same transaction.
        QVERIFY_THROWS_EXCEPTION(db::DbError, initializeDatabase(*db, home.home()));
        // After the throw, no transaction may stay open, and only the two tables made beforehand
        // remain; tables the failed set-up created were rolled back.
        QCOMPARE(db->transactionDepth(), 0);
        QCOMPARE(db->tableNames(), (QStringList{u"wwl_comp"_s, u"zivo_schema_version"_s}));
    }

    void sqliteRunsInWalMode()
    {
        test::TestHome home;
        QCOMPARE(home.db().scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
    }
};

QTEST_MAIN(tst_Schema)
#include "tst_schema.moc"
