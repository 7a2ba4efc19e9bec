/*
 * Splits the program's arguments into global options, a command name and that command's own
 * arguments. Argument 0 is skipped. The first argument that is not an option becomes the command.
 * Every argument after it goes into args unread, so a command's own --help or --home reaches the
 * command and not this parser. Parsing stops at the first error, which leaves error set and the
 * remaining arguments unread.
 */
#include "CommandLine.h"

using namespace Qt::StringLiterals;

namespace zivo::app {

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine cl;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (!cl.command.isEmpty()) {
            cl.args.append(a);
        } else if (a == u"--version"_s) {
            cl.version = true;
        } else if (a == u"--help"_s || a == u"-h"_s) {
            cl.help = true;
        } else if (a == u"--home"_s || a == u"--database"_s) {
            if (i + 1 >= arguments.size()) {
                cl.error = a + u" 后面缺少参数"_s;
                return cl;
            }
            (a == u"--home"_s ? cl.home : cl.database) = arguments.at(++i);
        } else if (a.startsWith(u"--home="_s)) {
            // 7 and 11 are the lengths of "--home=" and "--database=".
            cl.home = a.mid(7);
        } else if (a.startsWith(u"--database="_s)) {
            cl.database = a.mid(11);
        } else if (a.startsWith(u"-"_s)) {
            // A single "-" also lands here and is reported as an unknown option.
            cl.error = u"未知选项：%1"_s.arg(a);
            return cl;
        } else {
            cl.command = a;
        }
    }
    return cl;
}

QString CommandLine::usage()
{
    return u"用法：zivo [--home 文件夹] [--database 地址] [命令 参数…]\n"
           "  不带命令时启动桌面程序。\n"
           "  --database  sqlite:路径 或 postgresql://[用户@]主机[:端口]/数据库名，记在 ServerConfig.ini 中\n"
           "命令：\n"
           "  init              建立并初始化数据库\n"
           "  check             检查数据库的版本与完整性\n"
           "  demo --scale N    填入演示数据（N 决定数据量）\n"
           "  import 类型 文件  从 CSV 或 .xlsx 导入单据（zivo import --help 说明格式）\n"
           "  report 代码 [选项]  运行报表，写出 csv/xlsx/html/pdf（zivo report --help 说明选项）\n"
           "  backup [--output 文件]  写出并检查数据库的备份（默认在 BACKUP 文件夹中）\n"
           "  restore 文件 --yes  用备份替换当前数据（先备份当前数据）\n"
           "  yearend --date 日期 --yes  备份后做年终转结（zivo yearend --help 说明）\n"
           "  --version         显示版本\n"_s;
}

} // namespace zivo::app
