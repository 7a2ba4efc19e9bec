#include "core/admin/Backup.h"
#include "core/admin/Restore.h"
#include "core/app/DatabaseCheck.h"
#include "core/common/Clock.h"
#include "core/documents/DocumentTypes.h"
#include "core/reports/ReportDefinitions.h"
#include "database/Database.h"
#include "database/Schema.h"
#include "support/TestHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <map>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

// The master rows the imported documents name.
void seedMasters(db::Database &db)
{
    db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (9001, '成品仓')"_s);
    db.exec(u"INSERT INTO wwl_yuangong (ygid, name) VALUES (9101, '李四')"_s);
    db.exec(u"INSERT INTO wabibiehehuilv (bbid, bbcnname, bbru, bbchu) VALUES (9201, '人民币', 1, 1)"_s);
    db.exec(u"INSERT INTO wwl_gys_main (bm, mc, lb) VALUES ('S1', '利达纸品', '客户/厂商')"_s);
    db.exec(u"INSERT INTO wwl_main (bm, mcxh, dw, Hdw, ck, startnu) VALUES "
            "('G1', '螺丝', 'PCS', 1, '成品仓', 100), ('G2', '胶袋', 'PCS', 1, '成品仓', 40), "
            "('G3', '纸箱', 'PCS', 1, '成品仓', 0)"_s);
}

const QStringList items{u"G1"_s, u"G2"_s, u"G3"_s};

// An import file of `documents` documents of one type. Document d has 1 + d % 4 lines, a date
// between the 1st and the 28th of November 2026, and tells its own line count in its remark, so a
// restored document can be checked against what it should hold.
QString importFile(const QString &folder, const QString &type, int documents)
{
    QString text = u"doc,rq,ck,gy_bh,ygid,bbid,bz,line.bm,line.shl\n"_s;
    for (int d = 0; d < documents; ++d) {
        const int lines = 1 + d % 4;
        const QString day = QDate(2026, 11, 1 + d % 28).toString(Qt::ISODate);
        for (int l = 0; l < lines; ++l) {
            const QString quantity = QString::number(1 + (d * 7 + l * 3) % 11);
            text += l == 0 ? u"%1%2,%3,成品仓,S1,9101,9201,%4,"_s.arg(type).arg(d).arg(day).arg(lines)
                           : u"%1%2,,,,,,,"_s.arg(type).arg(d);
            text += items.at((d + l) % items.size()) + u","_s + quantity + u"\n"_s;
        }
    }
    const QString path = QDir(folder).filePath(type + u".csv"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text.toUtf8());
    return path;
}

QProcess *startImport(const test::TestHome &home, const QString &type, const QString &file, QObject *parent)
{
    auto *process = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process->setProcessEnvironment(env);
    process->start(QString::fromUtf8(ZIVO_EXECUTABLE),
                   {u"--home"_s, home.home().root(), u"--database"_s, home.home().databaseUrl().toString(),
                    u"import"_s, type, file});
    return process;
}

const documents::DocumentType &typeOf(const QString &key)
{
    return *documents::DocumentTypes::find(key);
}

// The stock of each item at the end of the day, summed here from the stored lines: the opening
// quantity, plus every receipt, minus every sale, of documents not voided and dated up to the day.
std::map<QString, double> summedStock(db::Database &db, const QDate &day)
{
    std::map<QString, double> stock;
    for (const QVariantList &row : db.rows(u"SELECT bm, startnu FROM wwl_main"_s))
        stock[row[0].toString()] = row[1].toDouble();
    for (const auto &[key, sign] : {std::pair{u"jhd"_s, 1.0}, std::pair{u"xsd"_s, -1.0}}) {
        const documents::DocumentType &t = typeOf(key);
        const QString sql = u"SELECT l.bm, h.rq, h.zf, l.shl FROM "_s + t.lineTable + u" l JOIN "_s +
                            t.headerTable + u" h ON h."_s + t.keyColumn + u" = l."_s + t.keyColumn;
        for (const QVariantList &row : db.rows(sql)) {
            const QDate rq = QDate::fromString(row[1].toString().left(10), Qt::ISODate);
            if (row[2].toString() == u"N"_s && rq <= day)
                stock[row[0].toString()] += sign * row[3].toDouble();
        }
    }
    return stock;
}

std::map<QString, double> queriedStock(db::Database &db, const QDate &day)
{
    const reports::ReportDefinition &report = *reports::ReportDefinitions::findByCode(u"7800");
    reports::ReportValues values = report.defaults(day);
    values.cutOff = day;
    const auto columns = report.columnsFor(values.choice);
    int bm = -1, kushl = -1;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field == u"bm"_s)
            bm = i;
        if (columns.at(i).field == u"kushl"_s)
            kushl = i;
    }
    std::map<QString, double> stock;
    for (const QVariantList &row : reports::ReportRun::rows(db, report, values))
        stock[row.value(bm).toString()] = row.value(kushl).toDouble();
    return stock;
}

// Headers whose remark (the line count their import file gave them) differs from the lines stored.
QStringList incompleteDocuments(db::Database &db, const QString &key)
{
    const documents::DocumentType &t = typeOf(key);
    QStringList wrong;
    const QString sql = u"SELECT h."_s + t.keyColumn + u", h.bz, (SELECT COUNT(*) FROM "_s + t.lineTable +
                        u" l WHERE l."_s + t.keyColumn + u" = h."_s + t.keyColumn + u") FROM "_s +
                        t.headerTable + u" h"_s;
    for (const QVariantList &row : db.rows(sql)) {
        if (row[1].toInt() != row[2].toInt())
            wrong << u"%1: %2 of %3 lines"_s.arg(row[0].toString()).arg(row[2].toInt()).arg(row[1].toInt());
    }
    return wrong;
}

qint64 count(db::Database &db, const QString &table)
{
    return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong();
}

// What a refused restore must leave as it was: a row only the current data holds, and the counts.
QString fingerprint(db::Database &db)
{
    return u"%1/%2/%3/%4"_s.arg(count(db, u"wwl_ck"_s))
        .arg(count(db, u"wwl_user"_s))
        .arg(db.scalar(u"SELECT ck FROM wwl_ck WHERE ckid = 8888"_s).toString())
        .arg(db::Schema::version(db));
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class tst_Restore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Backups taken while two other programs import documents: restored each into a fresh home,
    // every backup is a sound database of whole documents whose stock query agrees with its lines.
    void backupsDuringImports_data() { test::addEngineRows(); }
    void backupsDuringImports()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        seedMasters(db);
        constexpr int documents = 60;
        QTemporaryDir files;
        QList<QProcess *> imports{
            startImport(home, u"jhd"_s, importFile(files.path(), u"jhd"_s, documents), this),
            startImport(home, u"xsd"_s, importFile(files.path(), u"xsd"_s, documents), this)};
        const auto running = [&] {
            return std::any_of(imports.begin(), imports.end(),
                               [](QProcess *p) { return p->state() != QProcess::NotRunning; });
        };
        QStringList backups;
        while (running() && backups.size() < 8) {
            const admin::BackupResult r = admin::Backup::write(
                db, home.path(u"b%1%2"_s.arg(backups.size()).arg(admin::Backup::extension(db.engine()))));
            QVERIFY2(r.ok, qPrintable(r.error));
            backups << r.file;
            QTest::qWait(150);
        }
        for (QProcess *p : imports) {
            // Finished already, or within three minutes.
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(180000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        const admin::BackupResult last =
            admin::Backup::write(db, home.path(u"last"_s + admin::Backup::extension(db.engine())));
        QVERIFY2(last.ok, qPrintable(last.error));
        backups << last.file;

        const QDate day(2026, 11, 15);
        QList<qint64> restoredDocuments;
        for (const QString &backup : backups) {
            test::TestHome fresh(engine);
            db::Database &target = fresh.db();
            const admin::RestoreResult r = admin::Restore::run(target, backup, fresh.home().backupDir());
            QVERIFY2(r.ok, qPrintable(backup + u": "_s + r.error));
            QCOMPARE(app::checkDatabase(target), QStringList());
            QCOMPARE(incompleteDocuments(target, u"jhd"_s), QStringList());
            QCOMPARE(incompleteDocuments(target, u"xsd"_s), QStringList());
            const std::map<QString, double> expected = summedStock(target, day);
            QCOMPARE(expected.size(), size_t(items.size()));
            QCOMPARE(queriedStock(target, day), expected);
            restoredDocuments << count(target, typeOf(u"jhd"_s).headerTable) +
                                     count(target, typeOf(u"xsd"_s).headerTable);
        }
        // The last backup, taken after both imports, holds every document; at least one taken
        // meanwhile holds part of them, and no later backup holds fewer than an earlier one.
        QCOMPARE(restoredDocuments.last(), qint64(2 * documents));
        QVERIFY(std::any_of(restoredDocuments.begin(), restoredDocuments.end(),
                            [](qint64 n) { return n > 0 && n < 2 * documents; }));
        QVERIFY(std::is_sorted(restoredDocuments.begin(), restoredDocuments.end()));
    }

    // A file that is not a sound backup of this program's data, of a version it can open, is
    // refused before anything is written: the current data and the backup folder stay as they were.
    void refusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("kind");
        for (const QString &engine : test::testEngines()) {
            for (const char *kind :
                 {"not a database", "newer version", "foreign", "missing table", "missing file"})
                QTest::addRow("%s %s", qPrintable(engine), kind) << engine << QString::fromLatin1(kind);
        }
    }
    void refusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, kind);
        test::TestHome source(engine);
        const QString file = source.path(u"chosen"_s + admin::Backup::extension(source.db().engine()));
        if (kind == u"not a database"_s) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("SQLite format 3").append(4096, 'x'));
        } else if (kind == u"newer version"_s) {
            source.db().exec(u"INSERT INTO zivo_schema_version (version, applied) VALUES (?, '')"_s,
                             {db::Schema::currentVersion + 1});
            QVERIFY(admin::Backup::write(source.db(), file).ok);
        } else if (kind == u"foreign"_s) {
            // Someone else's database: tables of its own, none of ours.
            for (const QString &table : source.db().tableNames())
                source.db().exec(u"DROP TABLE "_s + table);
            source.db().exec(u"CREATE TABLE orders (id INTEGER, item TEXT)"_s);
            source.db().exec(u"INSERT INTO orders VALUES (1, 'x')"_s);
            QVERIFY(admin::Backup::write(source.db(), file).ok);
        } else if (kind == u"missing table"_s) {
            source.db().exec(u"DROP TABLE wwl_user1"_s);
            QVERIFY(admin::Backup::write(source.db(), file).ok);
        }

        test::TestHome current(engine);
        db::Database &db = current.db();
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (8888, '当前仓')"_s);
        const QString before = fingerprint(db);
        const admin::RestoreResult r = admin::Restore::run(db, file, current.home().backupDir());
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(r.replacedData.isEmpty());
        QCOMPARE(fingerprint(db), before);
        QCOMPARE(filesIn(current.home().backupDir()), QStringList());
    }

    // The data a restore replaces is kept in the backup folder, beside the backup restored even when
    // both are made within one second, and can itself be restored.
    void replacedDataIsKept_data() { test::addEngineRows(); }
    void replacedDataIsKept()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
        Clock::install(&clock);
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (8001, '旧仓')"_s);
        const admin::BackupResult old = admin::Backup::writeInto(db, home.home().backupDir());
        QVERIFY2(old.ok, qPrintable(old.error));
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (8002, '新仓')"_s);

        const admin::RestoreResult r = admin::Restore::run(db, old.file, home.home().backupDir());
        Clock::install(nullptr);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_ck WHERE ckid IN (8001, 8002)"_s).toInt(), 1);
        QCOMPARE(db.scalar(u"SELECT ck FROM wwl_ck WHERE ckid = 8001"_s).toString(), u"旧仓"_s);
        QCOMPARE(QFileInfo(r.replacedData).absolutePath(), QDir(home.home().backupDir()).absolutePath());
        QCOMPARE(filesIn(home.home().backupDir()).size(), 2);

        const admin::RestoreResult back = admin::Restore::run(db, r.replacedData, home.path(u"again"_s));
        QVERIFY2(back.ok, qPrintable(back.error));
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_ck WHERE ckid IN (8001, 8002)"_s).toInt(), 2);
        QCOMPARE(app::checkDatabase(db), QStringList());
    }

    // On the server a restore waits for everyone else to leave the database.
    void refusedWhileOthersConnected()
    {
        if (!test::testEngines().contains(u"postgres"_s))
            QSKIP("needs PostgreSQL");
        test::TestHome home(u"postgres"_s);
        db::Database &db = home.db();
        const admin::BackupResult old = admin::Backup::write(db, home.path(u"old.dump"_s));
        QVERIFY2(old.ok, qPrintable(old.error));
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (8888, '当前仓')"_s);
        const QString before = fingerprint(db);
        {
            auto other = home.openAnother();
            QCOMPARE(admin::Restore::otherConnections(db), 1);
            const admin::RestoreResult r = admin::Restore::run(db, old.file, home.home().backupDir());
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains(u"连接"_s), qPrintable(r.error));
            QCOMPARE(fingerprint(db), before);
        }
        // The server ends the closed session a moment after the client has let go.
        QTRY_COMPARE(admin::Restore::otherConnections(db), 0);
        QVERIFY(admin::Restore::run(db, old.file, home.home().backupDir()).ok);
        QVERIFY(fingerprint(db) != before);
    }
};

QTEST_MAIN(tst_Restore)
#include "tst_restore.moc"
