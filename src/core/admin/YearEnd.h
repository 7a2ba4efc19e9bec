#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zivo::db {
class Database;
}

namespace zivo::admin {

// The year-end carry-over: every item's stock at the cut-off day becomes its opening quantity
// (wwl_main.startnu), and the documents of the stock-moving types dated up to that day go, so the
// stock of every day from the cut-off on reads as it did before with far fewer lines behind it.
// Defective-goods returns and stocktaking sheets stay; documents dated after the cut-off stay with
// their lines.
class YearEnd
{
public:
    static constexpr auto caption = u"年终转结";
    static constexpr int functionCode = 1007;
    static constexpr auto doneMessage = u"转结完毕!";
    static constexpr auto failedMessage = u"转结不成功!";
    static constexpr auto messageTitle = u"提示";

    // What a finished carry-over did.
    struct Outcome {
        int items = 0; // catalogue rows whose opening quantity was written
        struct Removed {
            QString typeKey; // "jhd"
            int documents = 0;
            int lines = 0;
        };
        QList<Removed> removed; // in the order they were removed
    };

    // Told after each step, while the transaction is still open: the stock carried, then each
    // type's documents removed.
    using Progress = std::function<void(const QString &step)>;

    // How the operation log names the action; an empty window name writes no row.
    struct LogEntry {
        QString windowName;
        QString shownAt;
        QString action;
    };

    // The stock-moving types in the order their documents are removed.
    static QStringList typeOrder();

    // Carries the stock over at cutOff and removes the documents up to it, all in one transaction:
    // any failure (or the process ending before the commit) leaves the database as it was. Throws
    // db::DbError. Called outside any transaction.
    static Outcome run(db::Database &db, const QDate &cutOff, const Progress &progress = {},
                       const LogEntry &log = {});
};

} // namespace zivo::admin
