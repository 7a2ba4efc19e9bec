/*
 * Turns a database engine's error text into a Chinese reason for the user. It does this by
 * matching known English phrases, ignoring case, in a fixed order: busy or locked, connection
 * lost, missing table or column, file trouble, and then a general fallback. show() logs the raw
 * text and passes the finished message to the prompter.
 */
#include "QueryFailure.h"

#include "Prompter.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {

// True when any piece occurs in text, ignoring case. An empty list of pieces gives false.
bool mentions(const QString &text, std::initializer_list<const char16_t *> pieces)
{
    for (const char16_t *piece : pieces)
        if (text.contains(QStringView(piece), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// The checks run in this order and the first match wins, so a text holding both "deadlock
// detected" and "does not exist" gets the busy reason. For example, "FATAL: terminating connection
// due to administrator command" gives the connection reason.
QString QueryFailure::reason(const QString &engineText)
{
    // The texts of SQLite and PostgreSQL (through Qt's drivers) that say why.
    if (mentions(engineText,
                 {u"database is locked", u"table is locked", u"database is busy", u"could not obtain lock",
                  u"lock timeout", u"deadlock detected", u"statement timeout"}))
        return u"数据库正忙，请稍候再试。"_s;
    if (mentions(engineText, {u"server closed the connection", u"no connection to the server",
                              u"could not connect", u"terminating connection", u"connection to server",
                              u"driver not loaded", u"database not open", u"connection not open"}))
        return u"与数据库的连接已中断，请重新启动程序后再试。"_s;
    if (mentions(engineText, {u"no such table", u"no such column", u"does not exist"}))
        return u"数据库中缺少要查询的表或栏位，请联系管理员检查数据库。"_s;
    if (mentions(engineText,
                 {u"disk i/o error", u"malformed", u"not a database", u"disk is full", u"no space left",
                  u"could not extend", u"readonly database", u"unable to open database"}))
        return u"数据库文件读写出错，请联系管理员检查数据库。"_s;
    return u"数据库未能完成这次查询，请稍后再试；如果一再出现，请联系管理员。"_s;
}

QString QueryFailure::message(const QString &engineText)
{
    return u"查询失败："_s + reason(engineText);
}

void QueryFailure::show(const QString &engineText)
{
    // The raw text may hold the statement, so it goes only to the log and the user sees message().
    qWarning("query failed: %s", qUtf8Printable(engineText));
    Prompter::refuse(message(engineText));
}

} // namespace zivo
