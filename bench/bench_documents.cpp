// Documents at a factory's sizes: saving a 50-line purchase receipt (p50, p99, maximum), alone and
// while four `zivo import` programs write receipts into the same database, and opening the newest
// receipt and the browse list of a type that holds many documents.
//
//   cmake -S . -B build -DZIVO_BENCH=ON && cmake --build build --target bench_documents zivo
//   build/bench/bench_documents [documents] [postgresql://…/maintenance-db]

#include "BenchHome.h"
#include "BenchSupport.h"
#include "core/app/DemoData.h"
#include "core/common/BatchInsert.h"
#include "core/common/Home.h"
#include "core/common/HomeDatabase.h"
#include "core/common/LoginContext.h"
#include "core/documents/DocumentStore.h"
#include "database/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zivo;
using namespace zivo::documents;

namespace {

// Each measured receipt has 50 lines. Each measuring run saves 60 receipts, and 4 importer
// processes write alongside.
constexpr int linesPerSave = 50;
constexpr int saves = 60;
constexpr int importers = 4;

// The index is p × size, truncated and capped at the last element. For example, with 60 saves, p
// 0.5 gives index 30, p 0.99 gives 59.4, truncated to 59, which is the maximum, and an empty list
// gives 0.
double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, qsizetype(p * double(values.size()))));
}

// Prints p50, p99, maximum and count, and flushes so each line appears at once.
void print(const char *what, const QList<double> &ms)
{
    std::printf("%-44s p50 %8.1f ms   p99 %8.1f ms   max %8.1f ms   (%lld)\n", what, percentile(ms, 0.5),
                percentile(ms, 0.99), percentile(ms, 1.0), qlonglong(ms.size()));
    std::fflush(stdout);
}

// Many stored receipts with three lines each, written straight into the tables.
void fillReceipts(db::Database &db, int documents, const QStringList &goods)
{
    // A single transaction covers both batch inserts. Headers are flushed before lines and
    // committed together, and afterBulkChanges runs only after the commit.
    db::Transaction t(db);
    BatchInsert headers(db, u"wwl_jhd_top"_s,
                        {u"jhbh"_s, u"rq"_s, u"ck"_s, u"ckid"_s, u"GysName"_s, u"gy_bh"_s, u"Jbr"_s,
                         u"ygid"_s, u"bbid"_s, u"bbcnname"_s, u"bbru"_s, u"Zdr"_s, u"user_name_bh"_s, u"zt"_s,
                         u"zf"_s});
    BatchInsert lines(db, u"wwl_jhd_main"_s,
                      {u"jhbh"_s, u"bm"_s, u"mcxh"_s, u"shl"_s, u"jj"_s, u"Jshlh"_s, u"DNo"_s});
    for (int i = 0; i < documents; ++i) {
        // Twelve months of numbers before the bench's own month.
        const QString number =
            u"JH19%1%2"_s.arg(i % 12 + 1, 2, 10, QChar(u'0')).arg(i / 12 + 1, 4, 10, QChar(u'0'));
        // The day is 1 + i % 28, which is always a valid day in any month.
        headers.add({number, QDate(2025, i % 12 + 1, 1 + i % 28), u"原料仓"_s, 1000, u"厂商"_s, u"GG1"_s,
                     u"张三"_s, 1000, 1000, u"人民币"_s, 1, u"sysop"_s, u"QZ508"_s, u"Y"_s, u"N"_s});
        // Three lines per receipt pick goods in turn, offset by i. `goods` must not be empty,
        // since its size is the divisor.
        for (int l = 0; l < 3; ++l)
            lines.add({number, goods.at((i + l) % goods.size()), u"货品"_s, 1 + l, 2.5, 1, l + 1});
    }
    headers.flush();
    lines.flush();
    t.commit();
    db.afterBulkChanges();
}

// newDocument supplies the number that each line's jhbh refers to. The 50 lines cycle through
// `goods`, reading code, name, specification and unit by position, with quantities 1 to 50.
Document receipt(DocumentStore &store, const QList<QVariantList> &goods)
{
    Document d = store.newDocument();
    d.header.set(u"ck"_s, u"原料仓"_s);
    d.header.set(u"ckid"_s, 1000);
    d.header.set(u"GysName"_s, u"厂商"_s);
    d.header.set(u"gy_bh"_s, u"GG1"_s);
    d.header.set(u"Jbr"_s, u"张三"_s);
    d.header.set(u"ygid"_s, 1000);
    d.header.set(u"bbid"_s, 1000);
    d.header.set(u"bbcnname"_s, u"人民币"_s);
    d.header.set(u"bbru"_s, 1);
    for (int l = 0; l < linesPerSave; ++l) {
        const QVariantList &g = goods.at(l % goods.size());
        DocumentLine line;
        line.set(u"jhbh"_s, d.number());
        line.set(u"bm"_s, g.at(0));
        line.set(u"mcxh"_s, g.at(1));
        line.set(u"gg"_s, g.at(2));
        line.set(u"dw"_s, g.at(3));
        line.set(u"shl"_s, l + 1);
        line.set(u"jj"_s, u"3.25"_s);
        d.lines << line;
    }
    return d;
}

QList<double> measureSaves(db::Database &db, const QList<QVariantList> &goods)
{
    // DocumentTypes::find is dereferenced without a check, so the "jhd" type must exist.
    DocumentStore store(db, *DocumentTypes::find(u"jhd"));
    QList<double> ms;
    for (int i = 0; i < saves; ++i) {
        // The receipt is built before the timer starts, so only store.save is measured. A failed
        // save is printed but its time is still recorded.
        Document d = receipt(store, goods);
        QElapsedTimer timer;
        timer.start();
        const DocumentStore::Result r =
            store.save(d, {u"Twdj_jhd"_s, u"2026-12-01 08:00:00"_s, u"增加 &A"_s});
        ms << bench::ms(timer);
        if (!r.ok())
            std::printf("save failed: %s\n", qPrintable(r.message));
    }
    return ms;
}

// A table of receipts for the importers: enough to keep them writing while the saver measures.
QString importFile(const QString &folder, const QList<QVariantList> &goods)
{
    // The file holds 400 documents of 50 lines each. Only the first line of each document carries
    // the header fields; later lines repeat just the document id. For example, the first line
    // reads "D0,1000,GG1,1000,1000,<first code>,1,1.5". Because arg fills the lowest placeholder
    // first, %2 takes the goods code and %3 takes GG1.
    QString text = u"doc,ckid,gy_bh,ygid,bbid,line.bm,line.shl,line.jj\n"_s;
    const QString code = goods.first().at(0).toString();
    for (int d = 0; d < 400; ++d)
        for (int l = 0; l < linesPerSave; ++l)
            text += l == 0 ? u"D%1,1000,%3,1000,1000,%2,%4,1.5\n"_s.arg(d)
                                 .arg(goods.at(l % goods.size()).at(0).toString())
                                 .arg(u"GG1"_s)
                                 .arg(l + 1)
                           : u"D%1,,,,,%2,%3,1.5\n"_s.arg(d)
                                 .arg(goods.at(l % goods.size()).at(0).toString())
                                 .arg(l + 1);
    Q_UNUSED(code)
    const QString path = folder + u"/import.csv"_s;
    QFile file(path);
    // The path is returned whether or not the file could be written.
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

void run(const Home &home, int documents)
{
    // The login date matches the save time passed to every measured save.
    const std::unique_ptr<db::Database> db = bench::openAsAdministrator(home, u"2026-12-01"_s);
    if (!db)
        return;
    app::DemoData::fill(*db, 1, {});
    // The importers name these by code.
    db->exec(u"INSERT INTO wwl_gys_main (bm, mc) VALUES ('GG1', '厂商')"_s);
    // The goods rows come in the order code, name, specification, unit, which is the order receipt
    // reads them by index.
    const QList<QVariantList> goods =
        db->rows(u"SELECT bm, mcxh, gg, dw FROM wwl_main WHERE ck <> '易耗品仓' ORDER BY bm"_s);
    QStringList codes;
    for (const QVariantList &g : goods)
        codes << g.at(0).toString();

    QElapsedTimer timer;
    timer.start();
    fillReceipts(*db, documents, codes);
    std::printf("%s: %d receipts of 3 lines written in %.0f ms\n",
                db->url().isSqlite() ? "SQLite" : "PostgreSQL", documents, bench::ms(timer));

    DocumentStore store(*db, *DocumentTypes::find(u"jhd"));
    QList<double> newest, browse;
    // Thirty rounds, each timing newest and browseList separately. An empty result is printed but
    // still timed.
    for (int i = 0; i < 30; ++i) {
        timer.restart();
        const std::optional<Document> d = store.newest();
        newest << bench::ms(timer);
        timer.restart();
        const QList<Row> list = store.browseList();
        browse << bench::ms(timer);
        if (!d || list.isEmpty())
            std::printf("no newest document\n");
    }
    print("open the newest receipt", newest);
    print("the browse list (30 newest)", browse);
    print("save a 50-line receipt, one saver", measureSaves(*db, goods));

    QTemporaryDir folder;
    const QString file = importFile(folder.path(), goods);
    // The zivo program is looked for at ../src/zivo, relative to the bench program's folder.
    const QString zivo = QCoreApplication::applicationDirPath() + u"/../src/zivo"_s;
    QList<QProcess *> running;
    // Every importer uses the same home and database URL as the saver, with the offscreen
    // platform, so that they all write into one database.
    for (int i = 0; i < importers; ++i) {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p->setProcessEnvironment(env);
        p->start(zivo, {u"--home"_s, home.root(), u"--database"_s, home.databaseUrl().toString(), u"import"_s,
                        u"jhd"_s, file});
        running << p;
    }
    // Let the importers get going before measuring.
    QThread::msleep(1500);
    // Counting headers before and after the measured saves gives the importers' rate. The saver's
    // own 60 receipts are subtracted from the difference. For example, 100,400 before and 100,700
    // after over 6 s gives (300 − 60) / 6 = 40 receipts/s.
    const qint64 before = db->scalar(u"SELECT COUNT(*) FROM wwl_jhd_top"_s).toLongLong();
    timer.restart();
    const QList<double> busy = measureSaves(*db, goods);
    const double seconds = bench::ms(timer) / 1000.0;
    const qint64 after = db->scalar(u"SELECT COUNT(*) FROM wwl_jhd_top"_s).toLongLong();
    print("save a 50-line receipt, 4 importers writing", busy);
    std::printf("%-44s %.1f receipts/s besides the saver's\n", "the importers stored",
                double(after - before - saves) / seconds);
    // An importer that has already stopped has its error output printed. Every importer is then
    // killed, waited for and deleted.
    for (QProcess *p : running) {
        if (p->state() == QProcess::NotRunning)
            std::printf("an importer had already ended: %s\n", p->readAllStandardError().constData());
        p->kill();
        p->waitForFinished();
        delete p;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Defaults to 100,000 documents; any count below 1 becomes 1. SQLite is always measured, and
    // the server too when an address is given.
    const int documents = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    return bench::runOnEngines(argc > 2 ? argv[2] : nullptr, u"zivo_bench_documents"_s, true,
                               [&](const Home &home) { run(home, documents); });
}
