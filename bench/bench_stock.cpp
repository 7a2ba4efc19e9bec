// The stock reports on a large demo database: the stock query, the summary of one month, the
// monthly report with the balance brought forward recomputed and the alarm, each against the bare
// sum of every stock-moving line per item (the floor: no catalogue, no dates, no amounts).
//
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DZIVO_BENCH=ON
//   cmake --build build-rel --target bench_stock
//   build-rel/bench/bench_stock [lines] [goods] [postgresql://…/maintenance-db]

#include "BenchHome.h"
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
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

constexpr int rounds = 5;

// One measured statement: how it runs, and its best time and row count.
struct Step {
    QString name;
    std::function<qsizetype()> run;
    double best = 0;
    qsizetype rows = 0;
};

// Runs every step once per round, in turn, and keeps each one's best time in milliseconds. Taking
// turns lets a slow spell of a shared machine fall on every step alike, so the ratios hold.
void measure(QList<Step> &steps)
{
    for (int round = 0; round < rounds; ++round) {
        for (Step &step : steps) {
            QElapsedTimer timer;
            timer.start();
            step.rows = step.run();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            step.best = round == 0 ? ms : std::min(step.best, ms);
        }
    }
}

QString floorStatement()
{
    QStringList branches;
    for (const documents::DocumentType &type : documents::DocumentTypes::all())
        if (type.stockEffect != 0)
            branches << u"SELECT l.bm, SUM(l.shl) AS shl FROM "_s + type.lineTable + u" l JOIN "_s +
                            type.headerTable + u" h ON h."_s + type.keyColumn + u" = l."_s + type.keyColumn +
                            u" WHERE h.zf <> 'Y' GROUP BY l.bm"_s;
    return branches.join(u" UNION ALL "_s);
}

void explain(db::Database &db, const QString &what, const reports::ReportStatement &statement)
{
    const QString prefix = db.url().isSqlite() ? u"EXPLAIN QUERY PLAN "_s : u"EXPLAIN "_s;
    std::printf("-- plan of %s\n", qPrintable(what));
    // PostgreSQL prepares no EXPLAIN: the bench's own values go in as literals.
    QString sql = statement.sql();
    for (const QVariant &value : statement.values) {
        const QString text =
            value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
        sql.replace(sql.indexOf(u'?'), 1, u"'"_s + QString(text).replace(u"'"_s, u"''"_s) + u"'"_s);
    }
    // ZIVO_BENCH_SQL=1 prints the statement itself, to be tried by hand.
    if (qEnvironmentVariableIntValue("ZIVO_BENCH_SQL") != 0)
        std::printf("%s;\n", qPrintable(sql));
    QSqlQuery q = db.query(prefix + sql);
    while (q.next())
        std::printf("   %s\n", qPrintable(q.value(db.url().isSqlite() ? 3 : 0).toString()));
}

void run(const Home &home, int lines, int goods)
{
    const std::unique_ptr<db::Database> db = bench::openAsAdministrator(home);
    if (!db)
        return;
    const char *engine = db->url().isSqlite() ? "SQLite" : "PostgreSQL";

    QElapsedTimer timer;
    timer.start();
    const int scale = std::max(1, lines / 5000);
    const app::DemoSummary summary = app::DemoData::fill(*db, scale, {}, goods);
    qint64 moving = 0;
    for (const documents::DocumentType &type : documents::DocumentTypes::all())
        if (type.stockEffect != 0)
            moving += summary.rows(type.lineTable);
    std::printf("%s: demo data at scale %d, %lld goods, %lld stock-moving lines, written in %.0f s\n", engine,
                scale, qlonglong(summary.rows(u"wwl_main"_s)), qlonglong(moving),
                double(timer.elapsed()) / 1000.0);
    std::fflush(stdout);

    const QDate today = Clock::today();
    const QDate monthStart = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate monthEnd = monthStart.addDays(monthStart.daysInMonth() - 1);
    const auto report = [&](const QString &code, const QStringList &options = {}) {
        const reports::ReportDefinition *r = reports::ReportDefinitions::findByCode(code);
        reports::ReportValues values = r->defaults(today);
        values.from = monthStart;
        values.to = monthEnd;
        values.options = options;
        return std::pair{r, values};
    };

    const QString floor = floorStatement();
    QList<Step> steps{{u"floor: grouped sums of every line"_s, [&] { return db->rows(floor).size(); }}};
    const QString carry = QString::fromUtf16(reports::options::carryForward);
    const QList<std::pair<QString, QStringList>> runs{{u"7800"_s, {}}, {u"7801"_s, {}},      {u"7802"_s, {}},
                                                      {u"7803"_s, {}}, {u"7803"_s, {carry}}, {u"7804"_s, {}}};
    for (const auto &[code, options] : runs) {
        const auto [r, values] = report(code, options);
        steps << Step{code + u" "_s + r->caption + (options.isEmpty() ? QString() : u" (上月结存)"_s),
                      [&db, r, values] { return reports::ReportRun::rows(*db, *r, values).size(); }};
    }
    measure(steps);
    const double floorMs = steps.at(0).best;
    const double queryMs = steps.at(1).best; // 7800
    for (const Step &step : steps)
        std::printf("%-44s %9.1f ms  %7lld rows  %5.2f x floor  %5.2f x 7800\n", qPrintable(step.name),
                    step.best, qlonglong(step.rows), step.best / floorMs, step.best / queryMs);
    std::fflush(stdout);
    for (const auto &[code, options] :
         {std::pair{u"7800"_s, QStringList{}}, std::pair{u"7802"_s, QStringList{}},
          std::pair{u"7803"_s, QStringList{carry}}}) {
        const auto [r, values] = report(code, options);
        explain(*db, code, r->statement(values, db->engine()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return bench::runOverDemoData(argc, argv, u"zivo_bench_stock"_s, run);
}
