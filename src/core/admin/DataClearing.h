#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zivo::db {
class Database;
}

namespace zivo::admin {

// One table a clearing group empties: wholly, or the rows its condition picks.
struct ClearedTable {
    QString table;
    QString condition;   // " WHERE ..." that picks the rows that go; empty: every row
    QVariantList values; // bound to the condition
};

// One check box of the data clearing: its text and the tables it empties, in order. A hidden box
// is ticked only through "全部选择"; a box without tables deletes nothing.
struct ClearingGroup {
    QString caption;
    bool hidden = false;
    QList<ClearedTable> tables;
    QString documentType; // the key of the document type whose tables these are ("jhd"); empty for others
};

// Empties the master and document tables group by group, before the factory enters its own data.
class DataClearing
{
public:
    static constexpr auto caption = u"数据清空";
    static constexpr int functionCode = 1006;
    static constexpr auto question = u"确定要清空数据吗？";
    static constexpr auto doneMessage = u"清空完毕，请重新录入数据，谢谢！";
    static constexpr auto failedMessage = u"数据库连接出错";
    static constexpr auto messageTitle = u"提示";

    // Every check box in the order the window shows it and the clearing runs.
    static const QList<ClearingGroup> &groups();

    // Empties the groups of the given captions (in the order of groups(), whatever the order
    // given) in one transaction: a failure leaves every table as it was. Throws db::DbError; an
    // unknown caption throws as well, before anything is deleted. Called outside any transaction.
    static void run(db::Database &db, const QStringList &ticked);
};

} // namespace zivo::admin
