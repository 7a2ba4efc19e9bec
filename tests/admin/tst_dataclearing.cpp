/*
 * Checks that DataClearing empties exactly the tables of the groups it is given, and keeps the
 * administrator account QZ508 with its rights. fill puts rows into every table a group names, and
 * counts snapshots each table's row count. expected works out the counts the clearing should
 * leave, and the test compares the two snapshots. Each data-driven test runs once per engine from
 * test::testEngines. The tests cover the core run, a failure halfway through that must roll back,
 * the window's tick, confirm and report flow, a No answer, and how the function's rights enable
 * the OK button.
 */
#include "admin/TableTraps.h"
#include "core/admin/DataClearing.h"
#include "core/documents/DocumentTypes.h"
#include "database/SchemaDef.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/admin/DataClearingWindow.h"
#include "ui/app/FunctionRegistry.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using admin::DataClearing;
using test::ScriptedPrompter;
using test::TestHome;

namespace {

// Every table some group clears, and the company record, which none does.
QStringList clearedTables()
{
    // A table named by several groups is listed once per group. Callers that insert into a QMap
    // collapse such repeats.
    QStringList tables;
    for (const admin::ClearingGroup &g : DataClearing::groups())
        for (const admin::ClearedTable &t : g.tables)
            tables << t.table;
    // wwl_comp is added after the groups' tables, so it is counted but never zeroed by expected.
    return tables << u"wwl_comp"_s;
}

// Rows in every table a clearing may touch, a user beside the administrator with rights of his own,
// and the administrator's account and rights as a new installation has them.
void fill(db::Database &db)
{
    // All the inserts share one transaction, so a half-filled home is never left behind if an
    // insert throws.
    db::Transaction t(db);
    db.exec(u"INSERT INTO wwl_gys_main (bm, mc) VALUES ('G1', '供应商甲')"_s);
    // Each of these tables gets one row with 1 in its first declared column. The other columns
    // must accept their defaults.
    for (const QString &table :
         {u"wwl_ck"_s, u"wahuokuanfk"_s, u"wasonghuo"_s, u"wabibiehehuilv"_s, u"waShuiBie"_s, u"wwl_bm"_s,
          u"wwl_yuangong"_s, u"wwl_leibie"_s, u"wwl_dw"_s}) {
        // def is dereferenced without a check; tablesAreDeclared is the test that would catch a
        // table missing from the schema.
        const db::TableDef *def = db::findTable(table);
        db.exec(u"INSERT INTO "_s + table + u" ("_s + QString::fromLatin1(def->columns.front().name) +
                u") VALUES (1)"_s);
    }
    db.exec(u"INSERT INTO wwl_main (bm, mcxh, startnu) VALUES ('A', 'A', 1)"_s);
    db.exec(u"INSERT INTO wwl_user (bm, name) VALUES ('U1', '张三')"_s);
    // U1's grant gives the rights table a row that is not the administrator's, so clearing users
    // has more than QZ508's rows to remove.
    test::grant(db, u"U1"_s, u"4003"_s, {u"Y"_s});
    db.exec(u"INSERT INTO wwl_xtrj_log (user_bh, caidan) VALUES ('U1', '货品资料')"_s);
    // Each document type gets one header and one line keyed 'D1', dated 2024-01-02 and with zf
    // 'N'.
    for (const documents::DocumentType &type : documents::DocumentTypes::all()) {
        db.exec(u"INSERT INTO "_s + type.headerTable + u" ("_s + type.keyColumn +
                    u", rq, zf) VALUES ('D1', ?, 'N')"_s,
                {QDate(2024, 1, 2)});
        db.exec(u"INSERT INTO "_s + type.lineTable + u" ("_s + type.keyColumn +
                u", bm) VALUES ('D1', 'A')"_s);
    }
    t.commit();
}

// Keys are table names plus two labels containing a space, so the labels cannot clash with a table
// name.
QMap<QString, qint64> counts(db::Database &db)
{
    QMap<QString, qint64> result;
    for (const QString &table : clearedTables())
        result.insert(table, db.scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong());
    // The administrator's own rows, counted apart: they always stay.
    result.insert(u"QZ508 user"_s,
                  db.scalar(u"SELECT COUNT(*) FROM wwl_user WHERE bm = 'QZ508'"_s).toLongLong());
    result.insert(u"QZ508 rights"_s,
                  db.scalar(u"SELECT COUNT(*) FROM wwl_user1 WHERE bm = 'QZ508'"_s).toLongLong());
    return result;
}

// What the counts are to be after clearing the groups: their tables empty but for the
// administrator's rows, everything else as it was.
QMap<QString, qint64> expected(const QMap<QString, qint64> &before, const QStringList &ticked)
{
    // Starts from the snapshot, so any table outside the ticked groups is expected unchanged.
    QMap<QString, qint64> result = before;
    for (const admin::ClearingGroup &g : DataClearing::groups()) {
        if (!ticked.contains(g.caption))
            continue;
        for (const admin::ClearedTable &t : g.tables)
            result[t.table] = 0;
    }
    // Example: before holds wwl_user 2 (U1 and QZ508) and "QZ508 user" 1. Ticking the users group
    // first zeroes wwl_user, and this branch sets it back to 1.
    if (ticked.contains(u"操作用户"_s)) {
        result[u"wwl_user"_s] = before.value(u"QZ508 user"_s);
        result[u"wwl_user1"_s] = before.value(u"QZ508 rights"_s);
    }
    return result;
}

// Captions in the order DataClearing::groups gives them; used for the "everything" rows and the
// failure test.
QStringList everyGroup()
{
    QStringList captions;
    for (const admin::ClearingGroup &g : DataClearing::groups())
        captions << g.caption;
    return captions;
}

} // namespace

class tst_DataClearing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Guards fill and counts, which query each of these tables by name.
    void tablesAreDeclared()
    {
        for (const QString &table : clearedTables())
            QVERIFY2(db::findTable(table), qPrintable(table));
    }

    void clearsTickedGroups_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("ticked");
        // Three tick sets per engine: users with one document type, the master groups, and every
        // group.
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "users and one document type"))
                << engine << QStringList{u"操作用户"_s, u"采购进货单"_s};
            QTest::newRow(test::rowName(engine, "master tables"))
                << engine << QStringList{u"仓库信息"_s, u"货品资料"_s, u"公司信息"_s, u"供应商\\客户信息"_s};
            QTest::newRow(test::rowName(engine, "everything")) << engine << everyGroup();
        }
    }
    void clearsTickedGroups()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, ticked);
        TestHome home(engine);
        db::Database &db = home.db();
        fill(db);
        const QMap<QString, qint64> before = counts(db);
        // Preconditions: the administrator's user row exists and has rights, and every table is
        // non-empty. Otherwise a zero after clearing would prove nothing.
        QVERIFY(before.value(u"QZ508 user"_s) == 1 && before.value(u"QZ508 rights"_s) > 0);
        for (const QString &table : clearedTables())
            QVERIFY2(before.value(table) > 0, qPrintable(table));
        // Run directly, with no window, rights or prompt involved.
        DataClearing::run(db, ticked);
        QCOMPARE(counts(db), expected(before, ticked));
    }

    // A table that cannot be emptied halfway through leaves every table as it was.
    void failureClearsNothing_data() { test::addEngineRows(); }
    void failureClearsNothing()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        fill(db);
        // Deletes on the sales lines table are refused, so a run over every group fails partway.
        test::refuseDeletes(db, documents::DocumentTypes::find(u"xsd")->lineTable);
        const QMap<QString, qint64> before = counts(db);
        // The failure must surface as a DbError, not be swallowed.
        QVERIFY_THROWS_EXCEPTION(db::DbError, DataClearing::run(db, everyGroup()));
        // A depth of 0 shows no transaction was left open after the throw.
        QCOMPARE(db.transactionDepth(), 0);
        // Equal counts show the tables emptied before the failure were rolled back too.
        QCOMPARE(counts(db), before);
    }

    // "全部选择" ticks the hidden log box as well; the window clears after the user's yes and says
    // so; a failure is told as a database error.
    void window_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("fails");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "clears")) << engine << false;
            QTest::newRow(test::rowName(engine, "fails")) << engine << true;
        }
    }
    void window()
    {
        QFETCH(QString, engine);
        QFETCH(bool, fails);
        TestHome home(engine);
        db::Database &db = home.db();
        fill(db);
        // When the run fails at wwl_main, the window's error path is tested.
        if (fails)
            test::refuseDeletes(db, u"wwl_main"_s);
        // U2 gets the clearing function with three flags before counts is taken, so U2's rights
        // rows are part of before.
        test::grant(db, u"U2"_s, QString::number(DataClearing::functionCode), {u"Y"_s, u"N"_s, u"Y"_s});
        test::logInAs(u"U2"_s);
        const QMap<QString, qint64> before = counts(db);
        test::TestContext context(db);
        ui::DataClearingWindow window(context.context);
        window.show();
        QCOMPARE(window.objectName(), u"Tw_data_cl"_s);
        QCOMPARE(window.windowTitle(), u"数据清空(ID.1006)"_s);
        // The log box exists but is hidden, yet "全部选择" still ticks it.
        QCheckBox *log = window.box(u"系统日记"_s);
        QVERIFY(log && !log->isVisible());
        QVERIFY(window.box(u"货品资料"_s)->isVisible());
        window.selectAllBox()->click();
        QVERIFY(log->isChecked());
        QVERIFY(window.box(u"样板通知单"_s)->isChecked());
        // Unticking one group after select-all: expected is later built without that caption.
        window.box(u"员工资料"_s)->click(); // unticked again: stays

        // One Yes answer is queued. The prompter records both the confirmation and the result
        // message.
        ScriptedPrompter prompter;
        prompter.answers.enqueue(PromptAnswer::Yes);
        QVERIFY(window.okButton()->isEnabled());
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
        // Exactly two messages: the question, then success or the database error.
        QCOMPARE(prompter.messages.size(), 2);
        QCOMPARE(prompter.messages.at(0).text, u"确定要清空数据吗？"_s);
        QCOMPARE(prompter.messages.at(0).title, u"提示"_s);
        if (fails) {
            QCOMPARE(prompter.messages.at(1).text, u"数据库连接出错"_s);
            QCOMPARE(counts(db), before);
            return;
        }
        // Expected tick set: every group except the one unticked at 191.
        QCOMPARE(prompter.messages.at(1).text, u"清空完毕，请重新录入数据，谢谢！"_s);
        QStringList ticked = everyGroup();
        ticked.removeAll(u"员工资料"_s);
        QCOMPARE(counts(db), expected(before, ticked));
        // Shows the unticked group's table kept its row, not just that it matched before.
        QVERIFY(counts(db).value(u"wwl_yuangong"_s) > 0);
        // The hidden log box's table is emptied like the visible ones.
        QCOMPARE(counts(db).value(u"wwl_xtrj_log"_s), 0);
    }

    // Runs on the default engine only, and calls clearTicked directly instead of clicking OK.
    void answeredNoClearsNothing()
    {
        TestHome home;
        fill(home.db());
        const QMap<QString, qint64> before = counts(home.db());
        test::logInAs(u"QZ508"_s);
        test::TestContext context(home.db());
        ui::DataClearingWindow window(context.context);
        window.selectAllBox()->click();
        ScriptedPrompter prompter;
        prompter.answers.enqueue(PromptAnswer::No);
        window.clearTicked();
        // A No answer leaves the question as the only message; no clearing or result message
        // follows.
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(counts(home.db()), before);
    }

    // The flags granted are {Y, add, edit}. OK is enabled when either the add or the edit flag is
    // Y.
    void rights_data()
    {
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("add") << u"Y"_s << u"N"_s << true;
        QTest::newRow("edit") << u"N"_s << u"Y"_s << true;
        QTest::newRow("neither") << u"N"_s << u"N"_s << false;
    }
    void rights()
    {
        QFETCH(QString, add);
        QFETCH(QString, edit);
        QFETCH(bool, enabled);
        TestHome home;
        test::grant(home.db(), u"U2"_s, QString::number(DataClearing::functionCode), {u"Y"_s, add, edit});
        test::logInAs(u"U2"_s);
        test::TestContext context(home.db());
        // Made as the menu entry makes it.
        const std::unique_ptr<QWidget> made(
            ui::FunctionRegistry::factory(u"Tw_data_cl"_s)(context.context, nullptr));
        // The cast fails, and the test stops, if the factory made another widget type.
        auto *window = qobject_cast<ui::DataClearingWindow *>(made.get());
        QVERIFY(window);
        QCOMPARE(window->okButton()->isEnabled(), enabled);
    }
};

QTEST_MAIN(tst_DataClearing)
#include "tst_dataclearing.moc"
