// The year-end carry-over on a large demo database, against one stock query (7800) of the same
// database: the carry-over reads the same grouped movements once and then removes the documents.
// The backup written before it is timed apart.
//
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DZIVO_BENCH=ON
//   cmake --build build-rel --target bench_yearend
//   build-rel/bench/bench_yearend [lines] [goods] [postgresql://…/maintenance-db]

#include "BenchHome.h"
#include "core/admin/Backup.h"
#include "core/admin/YearEnd.h"
#include "core/app/DemoData.h"
#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/HomeDatabase.h"
#include "core/common/LoginContext.h"
#include "core/documents/DocumentTypes.h"
#include "core/reports/ReportDefinitions.h"
#include "database/Database.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

qint64 movingLines(db::Database &db)
{
    qint64 lines = 0;
    for (const documents::DocumentType &type : documents::DocumentTypes::all())
        if (type.stockEffect != 0)
            lines += db.scalar(u"SELECT COUNT(*) FROM "_s + type.lineTable).toLongLong();
    return lines;
}

void run(const Home &home, int lines, int goods)
{
    const std::unique_ptr<db::Database> db = bench::openAsAdministrator(home);
    if (!db)
        return;
    const char *engine = db->url().isSqlite() ? "SQLite" : "PostgreSQL";

    QElapsedTimer timer;
    timer.start();
    app::DemoData::fill(*db, std::max(1, lines / 5000), {}, goods);
    const qint64 before = movingLines(*db);
    std::printf("%s: %lld stock-moving lines written in %.0f s\n", engine, qlonglong(before),
                double(timer.elapsed()) / 1000.0);
    std::fflush(stdout);

    // The stock query at the cut-off, best of three.
    const QDate today = Clock::today();
    const QDate cutOff = QDate(today.year(), today.month(), 1).addDays(-1);
    const reports::ReportDefinition *report = reports::ReportDefinitions::findByCode(u"7800");
    reports::ReportValues values = report->defaults(today);
    values.cutOff = cutOff;
    double queryMs = 0;
    for (int i = 0; i < 3; ++i) {
        timer.restart();
        reports::ReportRun::rows(*db, *report, values);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        queryMs = i == 0 ? ms : std::min(queryMs, ms);
    }
    std::printf("%-40s %9.1f ms\n", "7800 stock query", queryMs);

    QTemporaryDir folder;
    timer.restart();
    const admin::BackupResult backup = admin::Backup::writeInto(*db, folder.path());
    std::printf("%-40s %9.1f ms  %s\n", "backup (apart)", double(timer.nsecsElapsed()) / 1e6,
                backup.ok ? "ok" : qPrintable(backup.error));
    std::fflush(stdout);

    timer.restart();
    qint64 last = 0;
    admin::YearEnd::run(*db, cutOff, [&](const QString &step) {
        const qint64 now = timer.nsecsElapsed();
        std::printf("   %8.1f ms  %s\n", double(now - last) / 1e6, qPrintable(step));
        last = now;
    });
    const double yearEndMs = double(timer.nsecsElapsed()) / 1e6;
    const qint64 after = movingLines(*db);
    std::printf("%-40s %9.1f ms  %lld lines removed, %lld stay  %5.2f x 7800\n",
                qPrintable(u"year-end at "_s + cutOff.toString(Qt::ISODate)), yearEndMs,
                qlonglong(before - after), qlonglong(after), yearEndMs / queryMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return bench::runOverDemoData(argc, argv, u"zivo_bench_yearend"_s, run);
}
