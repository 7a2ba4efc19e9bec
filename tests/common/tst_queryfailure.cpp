/*
 * Tests QueryFailure, which turns the error text of a Qt SQLite or PostgreSQL driver into one of
 * five fixed Chinese reasons. The rows tie each kind of engine text to its reason. message
 * prefixes the reason with 查询失败：, and show logs the raw text as a warning while the user sees only
 * the message.
 */
#include "core/common/QueryFailure.h"
#include "support/ScriptedPrompter.h"

#include <QTest>

using namespace Qt::StringLiterals;
using zivo::QueryFailure;

class tst_QueryFailure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The texts of both engines, as Qt's drivers hand them over, become plain reasons.
    void reason_data()
    {
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("reason");
        const QString busy = u"数据库正忙，请稍候再试。"_s;
        const QString gone = u"与数据库的连接已中断，请重新启动程序后再试。"_s;
        const QString missing = u"数据库中缺少要查询的表或栏位，请联系管理员检查数据库。"_s;
        const QString file = u"数据库文件读写出错，请联系管理员检查数据库。"_s;
        const QString other = u"数据库未能完成这次查询，请稍后再试；如果一再出现，请联系管理员。"_s;
        QTest::newRow("sqlite locked") << u"database is locked Unable to fetch row"_s << busy;
        QTest::newRow("postgres lock") << u"ERROR:  canceling statement due to lock timeout(55P03)"_s << busy;
        QTest::newRow("postgres gone")
            << u"server closed the connection unexpectedly\n\tThis probably means the server terminated "
               "abnormally QPSQL: Unable to create query"_s
            << gone;
        QTest::newRow("sqlite no table")
            << u"no such table: wwl_main Unable to execute statement"_s << missing;
        QTest::newRow("postgres no table") << u"ERROR:  relation \"wwl_main\" does not exist\nLINE 1: SELECT "
                                              u"COUNT(*) FROM wwl_main\n(42P01) "
                                              "QPSQL: Unable to prepare statement"_s
                                           << missing;
        QTest::newRow("sqlite damaged") << u"database disk image is malformed"_s << file;
        QTest::newRow("anything else") << u"ERROR:  syntax error at or near \"x\""_s << other;
        QTest::newRow("no text") << QString() << other;
    }
    // An empty or unrecognised text gets the general reason, so message always carries a reason
    // after its prefix.
    void reason()
    {
        QFETCH(QString, engineText);
        QFETCH(QString, reason);
        QCOMPARE(QueryFailure::reason(engineText), reason);
        QCOMPARE(QueryFailure::message(engineText), u"查询失败："_s + reason);
    }

    // Shown as a refusal of the program's own, without the engine's text.
    void show()
    {
        // The ScriptedPrompter records each prompt in messages. Exactly one error prompt titled
        // 系统提示 is expected, and the engine text reaches only the warning.
        zivo::test::ScriptedPrompter prompter;
        QTest::ignoreMessage(QtWarningMsg, "query failed: no such table: wwl_main");
        QueryFailure::show(u"no such table: wwl_main"_s);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.first().title, u"系统提示"_s);
        QCOMPARE(prompter.messages.first().icon, zivo::PromptIcon::Error);
        QCOMPARE(prompter.messages.first().text,
                 u"查询失败：数据库中缺少要查询的表或栏位，请联系管理员检查数据库。"_s);
    }
};

QTEST_MAIN(tst_QueryFailure)
#include "tst_queryfailure.moc"
