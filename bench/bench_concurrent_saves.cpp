// Several writers saving numbered rows into one database at the same moment, as several copies of
// the program (on one computer with SQLite, on several with PostgreSQL) do: every save's time and
// the longest a writer waited, as p50, p99 and maximum.
//
//   cmake -S . -B build -DZIVO_BENCH=ON && cmake --build build --target bench_concurrent_saves
//   build/bench/bench_concurrent_saves [writers] [saves-each] [postgresql://…/maintenance-db]

#include "BenchSupport.h"
#include "core/common/Home.h"
#include "core/common/HomeDatabase.h"
#include "core/common/LoginContext.h"
#include "core/masterdata/GoodsStore.h"
#include "core/masterdata/PartnerStore.h"
#include "database/Seed.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace zivo;
using namespace zivo::masterdata;

namespace {

// Holds one writer's figures, and then every writer's merged together. A save counts as failed
// when its save function returns false. Its time is still appended to `saves`, so the percentiles
// cover failed saves too.
struct Figures {
    QList<double> saves; // ms each
    int failed = 0;
};

// Takes `values` by value, so the sort leaves the caller's list unchanged. An empty list gives 0.
double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // The index is p × size, truncated and capped at the last element. For example, with 200
    // saves, p 0.99 gives index 198 and p 1.0 gives 200, capped to 199, the maximum.
    const qsizetype i = std::min(values.size() - 1, qsizetype(p * double(values.size())));
    return values.at(i);
}

// The name is built from writer `w` and save number `n`, so no two writers add the same partner
// name.
bool savePartner(db::Database &db, int w, int n)
{
    PartnerStore store(db);
    Partner partner = store.newPartner();
    partner.set(u"mc"_s, u"厂商 %1-%2"_s.arg(w).arg(n));
    partner.set(u"lb"_s, u"供应商"_s);
    return store.add(partner, {u"增加厂商\\客户"_s, u"2024-05-06 08:00:00"_s, u"保 存 &S"_s}).ok();
}

// The goods name is "螺丝 w-n", so it differs for each writer and each save. A db::DbError thrown by
// the store is caught here and counted as a failed save.
bool saveGoods(db::Database &db, int w, int n)
{
    Goods g = GoodsStore::fresh();
    g.mcxh = u"螺丝 %1-%2"_s.arg(w).arg(n);
    g.gg = u"M3"_s;
    g.ck = u"原料仓"_s;
    g.leibie = u"螺丝"_s;
    g.lb = u"A"_s;
    g.dw = u"K"_s;
    g.hdw = u"1000"_s;
    g.cdw = u"PCS"_s;
    try {
        return GoodsStore(db).add(g, GoodsRules::Catalogue, {u"Twlmain"_s, {}, u"保 存 &S"_s}) ==
               GoodsCheck::Ok;
    } catch (const db::DbError &) {
        return false;
    }
}

// Each writer thread opens its own connection to `url`, then waits for all the others to open
// theirs. This way the saves start together, and the time spent connecting is never measured. The
// threads are waited on and deleted before returning, so the returned figures hold every writer's
// saves.
Figures run(const db::DatabaseUrl &url, int writers, int savesEach, bool (*save)(db::Database &, int, int))
{
    Figures figures;
    std::mutex lock;
    std::atomic<int> ready{0};
    QList<QThread *> threads;
    for (int w = 0; w < writers; ++w) {
        threads.append(QThread::create([&, w] {
            auto db = db::Database::open(url);
            Figures mine;
            // `ready` works as a barrier: each thread spins here until all `writers` threads have
            // connected.
            ++ready;
            while (ready.load() < writers)
                QThread::yieldCurrentThread();
            for (int n = 0; n < savesEach; ++n) {
                QElapsedTimer timer;
                timer.start();
                if (!save(*db, w, n))
                    ++mine.failed;
                // A save is timed whether it succeeded or failed.
                mine.saves.append(bench::ms(timer));
            }
            // Each thread merges its own figures once, under the lock, after its last save. The
            // lock is therefore never taken while a save is being timed.
            std::lock_guard guard(lock);
            figures.saves += mine.saves;
            figures.failed += mine.failed;
        }));
        threads.last()->start();
    }
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    return figures;
}

// Prints the p50, p99 and maximum over all writers' saves together; the maximum is percentile 1.0.
// Flushing makes each line appear as soon as it is measured.
void report(const char *engine, const char *what, int writers, const Figures &f)
{
    std::printf("%-10s %-8s %2d writers  %5lld saves  failed %d  p50 %7.1f ms  p99 %7.1f ms  max %7.1f ms\n",
                engine, what, writers, static_cast<long long>(f.saves.size()), f.failed,
                percentile(f.saves, 0.5), percentile(f.saves, 0.99), percentile(f.saves, 1.0));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // The home draws its default pictures, which needs a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Unreadable text converts to 0. Zero writers or zero saves prints a line of zeros, because
    // percentile returns 0 on an empty list.
    const int writers = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 4;
    const int savesEach = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;
    const QString pg = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    // The login is set once for the whole process, before any thread makes a store.
    LoginContext context;
    context.userCode = QString::fromUtf16(db::adminCode);
    context.userName = QString::fromUtf16(db::adminName);
    context.loginDate = u"2024-05-06"_s;
    LoginContext::set(context);

    // SQLite is always measured; PostgreSQL is added only when an address is given.
    QList<std::pair<const char *, db::DatabaseUrl>> engines;
    QTemporaryDir dir;
    Home sqliteHome(dir.path() + u"/sqlite"_s);
    sqliteHome.ensureFolders();
    engines.append({"sqlite", sqliteHome.databaseUrl()});
    std::unique_ptr<db::Database> admin;
    // The server database is dropped and made afresh. The admin connection is kept open so that it
    // can drop the database again at the end.
    if (!pg.isEmpty()) {
        QString error;
        db::DatabaseUrl url = db::DatabaseUrl::parse(pg, &error);
        admin = db::Database::open(url);
        admin->exec(u"DROP DATABASE IF EXISTS zivo_bench_saves"_s);
        admin->exec(u"CREATE DATABASE zivo_bench_saves ENCODING 'UTF8' TEMPLATE template0"_s);
        url.dbname = u"zivo_bench_saves"_s;
        engines.append({"postgres", url});
    }
    for (const auto &[engine, url] : engines) {
        // Each engine gets its own home folder under the temporary directory. Opening the home's
        // database with CreateIfMissing builds it before any writer connects; the opened handle is
        // then discarded. If it cannot be opened, the program exits with status 1.
        Home home(dir.path() + u"/"_s + QString::fromUtf8(engine));
        home.ensureFolders();
        if (!url.isSqlite())
            home.setDatabaseUrl(url);
        QString error;
        if (!openHomeDatabase(home, CreateMode::CreateIfMissing, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // Partners run first, then goods, on the same database, so the goods run finds the
        // partners already saved.
        report(engine, "partners", writers, run(url, writers, savesEach, savePartner));
        report(engine, "goods", writers, run(url, writers, savesEach, saveGoods));
    }
    // WITH (FORCE) drops the database even while other connections to it remain.
    if (admin)
        admin->exec(u"DROP DATABASE IF EXISTS zivo_bench_saves WITH (FORCE)"_s);
    return 0;
}
