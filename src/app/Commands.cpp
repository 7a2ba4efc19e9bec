/*
 * Dispatches the headless sub-commands by name and implements the small ones here: init, check,
 * demo and import. The report, backup, restore and yearend commands are handed to their own files.
 * Commands here open the home database through openOrReport, which prints the open error. Each
 * command returns 0 for success, 1 for a failure of the database or the work, and 2 for a usage
 * error, except where noted. Import runs the longest path: it checks the arguments, the type and
 * the file first, then opens the database, acts as the user, checks rights and columns, and stores
 * the documents one by one.
 */
#include "Commands.h"

#include "AdminCommands.h"
#include "CommandOutput.h"
#include "ReportCommand.h"
#include "YearEndCommand.h"
#include "core/app/DatabaseCheck.h"
#include "core/app/DemoData.h"
#include "core/app/LoginService.h"
#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/HomeDatabase.h"
#include "core/common/Rights.h"
#include "core/common/TableFile.h"
#include "core/documents/DocumentImport.h"

#include <QElapsedTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace zivo::app {

namespace {

// Returns null after printing the error, so a caller only has to return its exit code.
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
    // CreateIfMissing lets init make a database where none exists. An existing database is opened
    // as it is.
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
    // checkDatabase returns one text per problem. Each text goes to standard error, followed by
    // the count, and exit code 1.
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
    // Every argument must be a --scale form. Anything else sets ok to false and stops with the
    // usage line. With no arguments the scale stays 1.
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args.at(i) == u"--scale"_s && i + 1 < args.size())
            scale = args.at(++i).toInt(&ok);
        else if (args.at(i).startsWith(u"--scale="_s))
            scale = args.at(i).mid(8).toInt(&ok);
        else
            ok = false;
        // toInt gives ok false on text such as "x". "--scale 0" or a negative number passes toInt
        // but fails the scale < 1 test.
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
    // Progress lines go to standard error and the per-table counts to standard output, so another
    // program can read the counts alone. Only db::DbError is caught.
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

const char16_t importHelp[] =
    u"用法：zivo import 类型 文件 [--user 用户代码]\n"
    "  类型：jhd thd lld tld jcd jiechu hairu cfd chuku ruku xsd xsthd\n"
    "  文件：UTF-8 编码的 CSV（逗号分隔），或 .xlsx 工作簿（读第一个工作表）。\n"
    "  第一行是列名：\n"
    "    doc              同一个值的各行组成一张单据，明细按行的先后\n"
    "    表头列           按字段名：rq（日期 yyyy-mm-dd）、ck 或 ckid、gy_bh 或 bm_bh、ygid、\n"
    "                     yqdh、bz、bbid、sbid、fkid、shid、cshang_dh、HKPONO、DinJin …\n"
    "    明细列           字段名前加 line.：line.bm、line.shl、line.jj、line.bz、line.shchdanhao\n"
    "  名称（货品名称、规格、单位、往来单位、经办人、仓库、币别和汇率等）按代码查出，如同在窗口中选取。\n"
    "  每张单据按窗口的检查保存、编号并记入操作日志；不合格的单据不保存任何内容。\n"
    "  每张单据输出一行：已保存 单号 明细行数，或 未保存 doc 行号 原因。\n"
    "  全部保存时退出码为 0，有未保存的单据时为 1，用法或文件错误时为 2。\n"
    "  --user 用户代码   以该用户保存（默认管理员 QZ508），需要该单据的增加权限。\n";

int importDocuments(const Home &home, const QStringList &args)
{
    QStringList positional;
    // The default user when no --user is given.
    QString user = u"QZ508"_s;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--help"_s || a == u"-h"_s) {
            out(QString::fromUtf16(importHelp));
            return 0;
        }
        // A "--user" that is the last argument has no value. It falls through to the "--" branch
        // and is reported as unknown.
        if (a == u"--user"_s && i + 1 < args.size())
            user = args.at(++i);
        else if (a.startsWith(u"--user="_s))
            user = a.mid(7);
        else if (a.startsWith(u"--"_s)) {
            err(u"未知的选项：%1\n"_s.arg(a) + QString::fromUtf16(importHelp));
            return 2;
        } else
            positional << a;
    }
    if (positional.size() != 2) {
        err(QString::fromUtf16(importHelp));
        return 2;
    }
    // An unknown type and a known but non-importable type get the same message and exit code 2.
    const documents::DocumentType *type = documents::DocumentTypes::find(positional.at(0));
    if (!type || !documents::DocumentImport::importable(*type)) {
        err(u"不能导入的单据类型：%1\n"_s.arg(positional.at(0)) + QString::fromUtf16(importHelp));
        return 2;
    }
    QString error;
    // The file is read before the database is opened, so an unreadable file exits with 2 without
    // touching the database.
    const std::optional<TableFile> table = TableFile::read(positional.at(1), &error);
    if (!table) {
        err(error);
        return 2;
    }
    auto db = openOrReport(home, CreateMode::OpenExisting);
    // Here a failed open returns 2, matching the help text's code for usage or file errors.
    if (!db)
        return 2;
    // The user is set before the rights checks that follow, which take only the database and the
    // function code.
    if (!app::LoginService::actAs(*db, user, &error)) {
        err(error);
        return 2;
    }
    const int code = type->functionCode.toInt();
    // Both the view right for the type's function code and its add operation must be granted.
    if (!Rights::viewCheck(*db, code).granted ||
        !Rights::notRefused(Rights::operations(*db, type->functionCode).add)) {
        err(QString::fromUtf16(Rights::operationRefusal));
        return 2;
    }
    documents::DocumentImport import(*db, *type);
    // The columns are checked once for the whole file, before any document is stored.
    if (const QString refusal = import.columnRefusal(table->names); !refusal.isEmpty()) {
        err(refusal);
        return 2;
    }
    int stored = 0, refused = 0;
    // Called once per document. A stored document prints its number and line count. A refused one
    // prints its doc value, its row and the reason, all separated by tabs.
    const auto report = [&](const documents::DocumentImport::Outcome &o) {
        if (o.stored) {
            ++stored;
            out(u"已保存\t%1\t%2"_s.arg(o.number).arg(o.lines));
        } else {
            ++refused;
            out(u"未保存\t%1\t第 %2 行\t%3"_s.arg(o.doc).arg(o.line).arg(o.message));
        }
    };
    import.run(*table, {type->windowClass, Clock::nowText(), u"增加 &A"_s}, report);
    // The totals go to standard error, so standard output holds only the per-document lines.
    err(u"已保存 %1 张，未保存 %2 张"_s.arg(stored).arg(refused));
    // Any refused document makes the exit code 1, even when others were stored.
    return refused == 0 ? 0 : 1;
}

} // namespace

// Names are compared exactly. An unknown name prints the general usage and returns 2.
int runCommand(const CommandLine &cl, const Home &home)
{
    if (cl.command == u"init"_s)
        return init(home);
    if (cl.command == u"check"_s)
        return check(home);
    if (cl.command == u"demo"_s)
        return demo(home, cl.args);
    if (cl.command == u"import"_s)
        return importDocuments(home, cl.args);
    if (cl.command == u"report"_s)
        return reportCommand(home, cl.args);
    if (cl.command == u"backup"_s)
        return backupCommand(home, cl.args);
    if (cl.command == u"restore"_s)
        return restoreCommand(home, cl.args);
    if (cl.command == u"yearend"_s)
        return yearEndCommand(home, cl.args);
    err(u"未知命令：%1\n"_s.arg(cl.command) + CommandLine::usage());
    return 2;
}

} // namespace zivo::app
