#include "Commands.h"

#include "core/app/DatabaseCheck.h"
#include "core/app/DemoData.h"
#include "core/common/Home.h"
#include "core/common/HomeDatabase.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace zivo::app {

namespace {

void out(const QString &text)
{
    std::fprintf(stdout, "%s\n", qPrintable(text));
}
void err(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

std::unique_ptr<db::Database> openOrReport(const Home &home, CreateMode mode)
{
    QString error;
    auto db = openHomeDatabase(home, mode, &error);
    if (!db)
        err(error);
    return db;
}

int init(const Home &home)
{
    auto db = openOrReport(home, CreateMode::CreateIfMissing);
    if (!db)
        return 1;
    out(u"数据库已就绪：%1"_s.arg(home.databaseUrl().toString()));
    return 0;
}

int check(const Home &home)
{
    auto db = openOrReport(home, CreateMode::OpenExisting);
    if (!db)
        return 1;
    const QStringList problems = checkDatabase(*db);
    if (problems.isEmpty()) {
        out(u"数据库完好：%1"_s.arg(home.databaseUrl().toString()));
        return 0;
    }
    for (const QString &p : problems)
        err(p);
    err(u"发现 %1 个问题"_s.arg(problems.size()));
    return 1;
}

int demo(const Home &home, const QStringList &args)
{
    int scale = 1;
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args.at(i) == u"--scale"_s && i + 1 < args.size())
            scale = args.at(++i).toInt(&ok);
        else if (args.at(i).startsWith(u"--scale="_s))
            scale = args.at(i).mid(8).toInt(&ok);
        else
            ok = false;
        if (!ok || scale < 1) {
            err(u"用法：zivo demo --scale N（N 为正整数）"_s);
            return 2;
        }
    }
    auto db = openOrReport(home, CreateMode::CreateIfMissing);
    if (!db)
        return 1;
    QElapsedTimer timer;
    timer.start();
    try {
        const DemoSummary summary = DemoData::fill(
            *db, scale, [](int percent, const QString &step) { err(u"%1% %2"_s.arg(percent, 3).arg(step)); });
        for (const DemoSummary::TableRows &t : summary.tables)
            out(u"%1\t%2"_s.arg(t.table).arg(t.rows));
        out(u"单据明细共 %1 行"_s.arg(summary.documentLines()));
    } catch (const db::DbError &e) {
        err(u"演示数据写入失败：%1"_s.arg(e.message()));
        return 1;
    }
    out(u"用时 %1 秒"_s.arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}

} // namespace

int runCommand(const CommandLine &cl, const Home &home)
{
    if (cl.command == u"init"_s)
        return init(home);
    if (cl.command == u"check"_s)
        return check(home);
    if (cl.command == u"demo"_s)
        return demo(home, cl.args);
    err(u"未知命令：%1\n"_s.arg(cl.command) + CommandLine::usage());
    return 2;
}

} // namespace zivo::app
