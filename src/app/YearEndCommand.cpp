/*
 * Runs the year-end carry-over from the command line. It parses the arguments and refuses the run,
 * with exit 2, unless the cut-off date parses and --yes is given. Only then does it open the
 * existing database, take on the named account and write a backup into the home's backup folder.
 * It calls YearEnd::run only after that backup succeeds. Each step's text goes to standard error,
 * and a db::DbError from the run becomes exit status 1.
 */
#include "YearEndCommand.h"

#include "CommandOutput.h"
#include "core/admin/Backup.h"
#include "core/admin/YearEnd.h"
#include "core/app/LoginService.h"
#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/HomeDatabase.h"
#include "database/DbError.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace zivo::app {

namespace {

// Shown on standard output for --help, and appended on standard error after an unknown argument.
const char16_t yearEndHelp[] =
    u"用法：zivo yearend [--date 日期] --yes\n"
    "  年终转结：先把数据库备份到 BACKUP 文件夹，再把每个货品截至该日的库存记为期初数量，\n"
    "  删除该日（含）以前的进货、退货、销售、领料、退料、交仓、调整、委外、借出和还入单据。\n"
    "  次品(废品)单和盘点单保留；该日以后的单据保留。\n"
    "  --date 日期   截止日期 yyyy-mm-dd，缺省为今天\n"
    "  --yes         确认执行；没有它时什么也不改\n"
    "  每完成一步在标准错误输出一行。全部在一个事务中完成：中途失败或被终止时数据库不变。\n"
    "  退出码：0 转结完毕，1 备份或转结不成功，2 命令行有误或未确认。\n";

} // namespace

int yearEndCommand(const Home &home, const QStringList &args)
{
    QString dateText;
    bool confirmed = false;
    // Arguments are read left to right, so a --help before an unknown argument still exits 0, and
    // a later --date replaces an earlier one. A trailing --date with no value fails the first date
    // test and is refused as unknown.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--help"_s || a == u"-h"_s) {
            out(QString::fromUtf16(yearEndHelp));
            return 0;
        }
        if (a == u"--yes"_s) {
            confirmed = true;
        } else if (a == u"--date"_s && i + 1 < args.size()) {
            dateText = args.at(++i);
        } else if (a.startsWith(u"--date="_s)) {
            // "--date=" is 7 characters long, so mid(7) keeps only the value that follows it.
            dateText = a.mid(7);
        } else {
            err(u"未知的参数：%1\n"_s.arg(a) + QString::fromUtf16(yearEndHelp));
            return 2;
        }
    }
    QDate cutOff = Clock::today();
    // A null text means no --date was given, and today's date stands; any given text must parse
    // strictly as yyyy-MM-dd.
    if (!dateText.isNull()) {
        cutOff = QDate::fromString(dateText, u"yyyy-MM-dd");
        if (!cutOff.isValid()) {
            err(u"日期无效：%1（格式为 yyyy-mm-dd）"_s.arg(dateText));
            return 2;
        }
    }
    // The confirmation is checked after the date, so a bad date is reported first and the refusal
    // names the actual cut-off; no database has been opened yet.
    if (!confirmed) {
        err(u"年终转结将删除 %1（含）以前的单据。确认执行请加 --yes；数据库没有改动。"_s.arg(
            cutOff.toString(u"yyyy-MM-dd")));
        return 2;
    }

    QString error;
    auto db = openHomeDatabase(home, CreateMode::OpenExisting, &error);
    if (!db) {
        err(error);
        return 1;
    }
    // The operation log names the administrator, as if the carry-over were done in its window.
    if (!LoginService::actAs(*db, u"QZ508"_s, &error)) {
        err(error);
        return 1;
    }
    // The backup comes before the carry-over, so a failed backup returns 1 with nothing changed.
    const admin::BackupResult backup = admin::Backup::writeInto(*db, home.backupDir());
    if (!backup.ok) {
        err(u"备份不成功，没有转结：%1"_s.arg(backup.error));
        return 1;
    }
    out(u"备份文件：%1"_s.arg(backup.file));
    try {
        // The lambda forwards each step's text to standard error as run reports it.
        admin::YearEnd::run(
            *db, cutOff, [](const QString &step) { err(step); },
            {QString::fromUtf16(admin::YearEnd::caption), Clock::nowText(), u"zivo yearend"_s});
    } catch (const db::DbError &e) {
        err(QString::fromUtf16(admin::YearEnd::failedMessage) + u" "_s + e.message());
        return 1;
    }
    out(QString::fromUtf16(admin::YearEnd::doneMessage));
    return 0;
}

} // namespace zivo::app
