/*
 * Runs one report from the command line and writes all its rows to a file or, for CSV, to standard
 * output. The arguments are parsed into a Request. fillValues then checks it against the chosen
 * ReportDefinition on top of the window's defaults. Only after that is the database opened. The
 * user is set with actAs, the view right is checked, an optional party is looked up, and
 * ReportRun::write produces the output. Price and amount columns follow that user's rights. A CSV
 * without --output is written into a temporary folder and then copied to standard output.
 */
#include "ReportCommand.h"

#include "CommandOutput.h"
#include "core/app/LoginService.h"
#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/HomeDatabase.h"
#include "core/common/Rights.h"
#include "core/outside/ReportSettings.h"
#include "core/reports/ReportDefinitions.h"
#include "database/DbError.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace zivo::app {

namespace {

using reports::ReportDefinition;
using reports::ReportDefinitions;
using reports::ReportRun;

const char16_t reportHelp[] =
    u"用法：zivo report 代码 [选项]      运行一张报表（如 7000、7800），写出它的全部行\n"
    "      zivo report --list           列出报表的代码和名称\n"
    "  --date 日期                截止日期（库存查询、库存明细等）\n"
    "  --from 日期 --to 日期      起止日期（缺省同窗口：本月初至今天或本月底）\n"
    "  --warehouse 仓库名称       选择仓库\n"
    "  --category 中分类          中分类（须同时指定仓库）\n"
    "  --item 货品编码            只看这个货品\n"
    "  --party 代码               客户或供应商代码、部门名称或编号\n"
    "  --choice 键                报表的单选项（调整单明细：dzd 或 djd）\n"
    "  --include-void             包含已作废数据（即不勾选“清除已作废数据”）\n"
    "  --carry-forward            计算上月结存（月结报表）\n"
    "  --moved-only               只要本月收入\\发出数据（月结报表等）\n"
    "  --format csv|xlsx|html|pdf 缺省 csv\n"
    "  --output 文件              缺省时 csv 写到标准输出，其他格式必须指定文件\n"
    "  --user 用户代码            以该用户运行，按其权限隐藏单价和金额列（缺省管理员 QZ508）\n"
    "  日期格式为 yyyy-mm-dd。csv 的第一行是字段名，数字用小数点、不分组，没有合计行。\n"
    "  退出码：0 成功，1 数据库或文件出错，2 命令行有误。\n";

// What the command line asked for, before it is checked against the report.
struct Request {
    // Filled by the first argument that is not an option. A second such argument is refused.
    QString code;
    // Every valued option is trimmed, and a repeated option keeps its last value.
    QString date, from, to, warehouse, category, item, party, choice, format = u"csv"_s, output;
    QString user = u"QZ508"_s;
    bool includeVoid = false, carryForward = false, movedOnly = false, list = false, help = false;
};

// Fills the request; false with *error for an unknown option or one without its value.
bool parse(const QStringList &args, Request &r, QString *error)
{
    // Maps each option that takes a value to the field it fills. The inline "--x=v" form and the
    // spaced "--x v" form reach the same field.
    const QHash<QString, QString *> valued = {
        {u"--date"_s, &r.date},           {u"--from"_s, &r.from},         {u"--to"_s, &r.to},
        {u"--warehouse"_s, &r.warehouse}, {u"--category"_s, &r.category}, {u"--item"_s, &r.item},
        {u"--party"_s, &r.party},         {u"--choice"_s, &r.choice},     {u"--format"_s, &r.format},
        {u"--output"_s, &r.output},       {u"--user"_s, &r.user},
    };
    const QHash<QString, bool *> flags = {
        {u"--include-void"_s, &r.includeVoid},
        {u"--carry-forward"_s, &r.carryForward},
        {u"--moved-only"_s, &r.movedOnly},
        {u"--list"_s, &r.list},
        {u"--help"_s, &r.help},
        {u"-h"_s, &r.help},
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString a = args.at(i);
        QString value;
        const qsizetype eq = a.indexOf(u'=');
        // An argument is split only when it starts with "--" and holds "=" after its first
        // character. So "-h=x" is not split and ends up rejected as unknown.
        const bool inline_ = a.startsWith(u"--"_s) && eq > 0;
        if (inline_) {
            value = a.mid(eq + 1);
            a = a.left(eq);
        }
        // A flag given with "=", such as "--list=1", does not match here. It is not among the
        // valued options either, so it is reported as unknown.
        if (const auto f = flags.constFind(a); f != flags.constEnd() && !inline_) {
            **f = true;
        } else if (const auto v = valued.constFind(a); v != valued.constEnd()) {
            if (!inline_) {
                // The spaced form takes the next argument whatever it is, so "--to --from" sets to
                // to "--from".
                if (i + 1 >= args.size()) {
                    *error = a + u" 后面缺少参数"_s;
                    return false;
                }
                value = args.at(++i);
            }
            **v = value.trimmed();
        } else if (!a.startsWith(u'-') && r.code.isEmpty()) {
            // Only an argument without a leading "-" can become the code.
            r.code = a;
        } else {
            *error = u"未知的选项：%1"_s.arg(args.at(i));
            return false;
        }
    }
    return true;
}

// A date as yyyy-mm-dd; false with *error otherwise.
bool readDate(const QString &option, const QString &text, QDate &date, QString *error)
{
    // The format is strict: a date without leading zeros in month or day is not valid.
    date = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (date.isValid())
        return true;
    *error = u"%1 的日期不对：%2（格式为 yyyy-mm-dd）"_s.arg(option, text);
    return false;
}

// The values of the run: the window's defaults, then what the command line set. False with *error
// when it sets a filter the report lacks, a bad date, or leaves out one the report needs.
bool fillValues(const ReportDefinition &report, const Request &r, reports::ReportValues &values,
                QString *error)
{
    // Starts from the window's defaults for today, so anything not given on the command line keeps
    // what the window would show.
    values = report.defaults(Clock::today());
    const auto lacks = [&](const QString &option) {
        *error = u"报表 %1（%2）没有 %3 这个条件"_s.arg(report.code, report.caption, option);
        return false;
    };
    // A cut-off that follows the period cannot be set.
    const bool typedCutOff = report.hasCutOff && !report.cutOffFollowsPeriod;
    // If the report has no typed cut-off, --date is refused as a missing condition. If it has one
    // but the date is bad, readDate has already set *error and false is returned as it is. The
    // ternary chooses between these two failures.
    if (!r.date.isEmpty() && (!typedCutOff || !readDate(u"--date"_s, r.date, values.cutOff, error)))
        return typedCutOff ? false : lacks(u"--date"_s);
    // --from and --to are checked separately, so giving only one keeps the default for the other.
    if (!r.from.isEmpty() && (!report.hasPeriod || !readDate(u"--from"_s, r.from, values.from, error)))
        return report.hasPeriod ? false : lacks(u"--from"_s);
    if (!r.to.isEmpty() && (!report.hasPeriod || !readDate(u"--to"_s, r.to, values.to, error)))
        return report.hasPeriod ? false : lacks(u"--to"_s);
    // Warehouse and category are accepted only when the report shows its item filters. When both
    // are given, the message names --warehouse.
    if ((!r.warehouse.isEmpty() || !r.category.isEmpty()) && !report.items.shown)
        return lacks(!r.warehouse.isEmpty() ? u"--warehouse"_s : u"--category"_s);
    // --item also needs the item code box.
    if (!r.item.isEmpty() && !(report.items.shown && report.items.codeBox))
        return lacks(u"--item"_s);
    // A category needs a warehouse, unless an item is given: --category together with --item
    // passes without --warehouse.
    if (!r.category.isEmpty() && r.warehouse.isEmpty() && r.item.isEmpty()) {
        *error = u"指定中分类时必须同时指定仓库（--warehouse）"_s;
        return false;
    }
    // These three are assigned even when empty, which replaces whatever the defaults held.
    values.warehouse = r.warehouse;
    values.category = r.category;
    values.itemCode = r.item;
    // --include-void is the unticked void box, so it sets clearVoided to false.
    if (r.includeVoid) {
        if (!report.voidToggle)
            return lacks(u"--include-void"_s);
        values.clearVoided = false;
    }
    const std::pair<bool, QString> options[] = {
        {r.carryForward, QString::fromUtf16(reports::options::carryForward)},
        {r.movedOnly, QString::fromUtf16(reports::options::movedOnly)}};
    // Each asked option must be among the report's options, matched by key. It is then appended
    // after any default options.
    for (const auto &[asked, key] : options) {
        if (!asked)
            continue;
        const bool has = std::any_of(report.options.cbegin(), report.options.cend(),
                                     [&](const reports::ReportOption &o) { return o.key == key; });
        if (!has)
            return lacks(key == reports::options::carryForward ? u"--carry-forward"_s : u"--moved-only"_s);
        values.options << key;
    }
    if (!r.choice.isEmpty()) {
        // The choice is matched by its key. If no key matches, the choice stays -1 and is refused.
        values.choice = -1;
        for (int i = 0; i < report.choices.size(); ++i)
            if (report.choices.at(i).key == r.choice)
                values.choice = i;
        if (values.choice < 0)
            return lacks(u"--choice "_s + r.choice);
    }
    return true;
}

// Copies a written CSV to the standard output, without the byte-order mark a spreadsheet program
// wants but a pipe does not.
bool copyToStdout(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    // The three bytes are the UTF-8 byte-order mark.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // This succeeds only when every byte is written and the flush succeeds.
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

} // namespace

int reportCommand(const Home &home, const QStringList &args)
{
    Request r;
    QString error;
    // Parsing runs before help is looked at, so "--help --bogus" exits with 2.
    if (!parse(args, r, &error)) {
        err(error + u"\n"_s + QString::fromUtf16(reportHelp));
        return 2;
    }
    if (r.help) {
        // Help goes to standard output with exit code 0, unlike the usage errors, which go to
        // standard error.
        std::fprintf(stdout, "%s", qPrintable(QString::fromUtf16(reportHelp)));
        return 0;
    }
    // --list wins over a code, so "7800 --list" only lists.
    if (r.list) {
        for (const ReportDefinition &report : ReportDefinitions::all())
            std::fprintf(stdout, "%s\t%s\n", qPrintable(report.code), qPrintable(report.caption));
        return 0;
    }
    if (r.code.isEmpty()) {
        err(QString::fromUtf16(reportHelp));
        return 2;
    }
    const ReportDefinition *report = ReportDefinitions::findByCode(r.code);
    if (!report) {
        err(u"没有代码为 %1 的报表（zivo report --list 列出全部）"_s.arg(r.code));
        return 2;
    }
    const std::optional<reports::ReportFormat> format = ReportRun::formatOfName(r.format);
    if (!format) {
        err(u"不认识的格式：%1（可用 csv、xlsx、html、pdf）"_s.arg(r.format));
        return 2;
    }
    // Only CSV can go to standard output. Every other format needs a file.
    if (r.output.isEmpty() && *format != reports::ReportFormat::Csv) {
        err(u"%1 格式须用 --output 指定文件"_s.arg(r.format));
        return 2;
    }
    reports::ReportValues values;
    // The values are checked before the database is opened, so a usage error exits with 2 without
    // touching it.
    if (!fillValues(*report, r, values, &error)) {
        err(error);
        return 2;
    }

    QString openError;
    auto db = openHomeDatabase(home, CreateMode::OpenExisting, &openError);
    if (!db) {
        err(openError);
        return 1;
    }
    if (!LoginService::actAs(*db, r.user, &error)) {
        err(error);
        return 2;
    }
    // The check uses the report code as an integer. Its rights also decide below whether prices
    // and amounts are shown.
    const Rights::ViewCheck check = Rights::viewCheck(*db, report->code.toInt());
    if (!check.granted) {
        err(QString::fromUtf16(Rights::viewRefusal).trimmed());
        return 2;
    }
    try {
        // The party lookup reads the database. A party that is not found exits with 2, while a
        // database error exits with 1.
        if (!r.party.isEmpty() && !ReportRun::pickParty(*db, *report, r.party, values, &error)) {
            err(error);
            return 2;
        }
    } catch (const db::DbError &e) {
        err(e.message());
        return 1;
    }

    reports::ReportOutput output;
    output.format = *format;
    output.seesPrices = check.rights.seesPrices();
    output.seesAmounts = check.rights.seesAmounts();
    output.reportDir = outside::ReportSettings::fromHome(home).reportDir;
    // scratch lives until the function returns, so the CSV written into it can still be copied to
    // standard output below.
    QTemporaryDir scratch;
    output.path = r.output.isEmpty() ? scratch.filePath(u"report.csv"_s) : r.output;
    if (!ReportRun::write(*db, *report, values, output, &error)) {
        err(error);
        return 1;
    }
    // Runs only when no --output was given; earlier checks make that a CSV.
    if (r.output.isEmpty() && !copyToStdout(output.path, &error)) {
        err(error);
        return 1;
    }
    return 0;
}

} // namespace zivo::app
