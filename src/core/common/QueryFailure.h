#pragma once

#include <QString>

namespace zivo {

// What the user is told when the database did not answer a search or a listing: "查询失败：" and a
// plain reason in the program's own words, so that a failed search never looks like a search that
// found nothing. The engine's text (English, with the statement in it) goes to the log only.
class QueryFailure
{
public:
    // The plain reason for an engine's error text: the database busy, the connection gone, a table or
    // column missing, the file unreadable, or, for anything else, that the query was not completed.
    static QString reason(const QString &engineText);
    // "查询失败：" + reason(engineText).
    static QString message(const QString &engineText);
    // Logs the engine's text and shows message() through the prompter (title "系统提示", error icon).
    static void show(const QString &engineText);
};

} // namespace zivo
