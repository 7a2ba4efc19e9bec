/*
 * Checks the year-end carry-over in two places: the core YearEnd::run on a database filled by
 * fill(), and the window that starts it. run takes a cut-off date and a callback that it calls
 * once per finished step: one step for stock, then one for each type in typeOrder. After a run,
 * each item's opening quantity (startnu) holds its stock at the cut-off. Stock-moving documents
 * dated on or before the cut-off are gone, and all other documents stay. A step that throws must
 * leave the database as snapshot() saw it, and the window must ask, write a backup and only then
 * carry over.
 */
#include "admin/TableTraps.h"
#include "admin/YearEndFixture.h"
#include "core/admin/YearEnd.h"
#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/admin/YearEndWindow.h"
#include "ui/app/FunctionRegistry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using namespace zivo::test::yearend;
using admin::YearEnd;
using test::ScriptedPrompter;
using test::TestHome;

namespace {

// A null value fails even when 0 is expected, so an item missing from a query result, whose QMap
// lookup gives a null QVariant, is caught instead of passing as zero stock.
bool near(const QVariant &actual, double expected)
{
    return !actual.isNull() && std::abs(actual.toDouble() - expected) < 1e-6;
}

// Table and column names are joined into the SQL text, so they are taken from the document types;
// only the document number is bound as a parameter.
qint64 count(db::Database &db, const QString &table, const QString &keyColumn, const QString &number)
{
    return db.scalar(u"SELECT COUNT(*) FROM "_s + table + u" WHERE "_s + keyColumn + u" = ?"_s, {number})
        .toLongLong();
}

// Only plain files count, and a backup folder that does not exist gives an empty list.
QStringList backups(const TestHome &home)
{
    return QDir(home.home().backupDir()).entryList(QDir::Files);
}

// A user who may open the year-end window, with the given add and edit rights of it.
void logInWithRights(db::Database &db, const QString &add, const QString &edit)
{
    // The first flag is fixed at "Y" so the window may open; logInAs then makes U1 the current
    // user, whose rights the window reads.
    test::grant(db, u"U1"_s, QString::number(YearEnd::functionCode), {u"Y"_s, add, edit});
    test::logInAs(u"U1"_s, u"张三"_s);
}

} // namespace

class tst_YearEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every type that moves stock has its documents removed, or its lines would count twice once
    // their stock sits in the opening quantity.
    void removesEveryStockMovingType()
    {
        QSet<QString> moving;
        for (const documents::DocumentType &type : documents::DocumentTypes::all())
            if (type.stockEffect != 0)
                moving.insert(type.key);
        const QStringList order = YearEnd::typeOrder();
        // The set comparison ignores order; the size comparison also catches a type listed twice
        // in typeOrder, which the set would fold into one.
        QCOMPARE(QSet<QString>(order.begin(), order.end()), moving);
        QCOMPARE(order.size(), moving.size());
    }

    void carriesStockOver_data() { test::addEngineRows(); }
    void carriesStockOver()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        fill(db);
        // Stock per read day, taken before the run, so items that already have an opening quantity
        // can be shown to keep the same figures.
        QList<QMap<QString, QVariant>> before;
        for (const QDate &day : readDays)
            before << stockQuery(db, day);

        QStringList steps;
        // The callback receives each step's text; with, say, four stock-moving types that makes
        // five steps, stock first.
        YearEnd::run(db, cutOff, [&](const QString &step) { steps << step; });
        QCOMPARE(steps.size(), 1 + YearEnd::typeOrder().size());

        for (int d = 0; d < readDays.size(); ++d) {
            const auto after = stockQuery(db, readDays.at(d));
            for (const Item &item : items) {
                const QString what = item.code + u" at "_s + readDays.at(d).toString(Qt::ISODate);
                // What the stock query showed before stays; an item without an opening quantity
                // now shows its movements, carried from 0.
                if (!item.startnu.isNull())
                    QVERIFY2(near(after.value(item.code), before.at(d).value(item.code).toDouble()),
                             qPrintable(what));
                // Every item must also match the stock expected from the filled documents for that
                // day.
                QVERIFY2(near(after.value(item.code), expectedStock(item.code, readDays.at(d))),
                         qPrintable(what + u": "_s + after.value(item.code).toString()));
            }
        }
        // After the run, item A's opening quantity equals its stock on the cut-off day.
        QVERIFY(
            near(db.scalar(u"SELECT startnu FROM wwl_main WHERE bm = 'A'"_s), expectedStock(u"A"_s, cutOff)));

        for (const Doc &doc : docs) {
            const documents::DocumentType &type = typeOf(doc.type);
            // A document dated on the cut-off day itself is removed; only a later date, or a type
            // that moves no stock, keeps it.
            const bool stays = type.stockEffect == 0 || doc.date > cutOff;
            QCOMPARE(count(db, type.headerTable, type.keyColumn, doc.number), stays ? 1 : 0);
            // Lines go with their header: either all of them stay or none do.
            QCOMPARE(count(db, type.lineTable, type.keyColumn, doc.number), stays ? doc.lines.size() : 0);
        }
    }

    // A step that fails halfway (the last type's documents cannot be removed) leaves the opening
    // quantities and every document as they were.
    void failureChangesNothing_data() { test::addEngineRows(); }
    void failureChangesNothing()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        fill(db);
        // Deletes on the header table of the last type in typeOrder are made to fail, so run
        // throws in its final step after every earlier step has succeeded.
        test::refuseDeletes(db, typeOf(YearEnd::typeOrder().constLast()).headerTable);
        const Snapshot before = snapshot(db);
        int steps = 0;
        QVERIFY_THROWS_EXCEPTION(db::DbError, YearEnd::run(db, cutOff, [&](const QString &) { ++steps; }));
        QCOMPARE(steps, YearEnd::typeOrder().size()); // the stock and all but the last type were done
        // Depth 0 means run rolled back its transaction before throwing, leaving the connection
        // usable.
        QCOMPARE(db.transactionDepth(), 0);
        const Snapshot after = snapshot(db);
        QVERIFY2(after == before, qPrintable(describe(before, after)));
    }

    // Three rows per engine: confirmed, declined, and confirmed while the backup cannot be
    // written.
    void window_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("backupFails");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "yes")) << engine << true << false;
            QTest::newRow(test::rowName(engine, "no")) << engine << false << false;
            QTest::newRow(test::rowName(engine, "backup fails")) << engine << true << true;
        }
    }
    // The window asks first; on yes it writes a backup and names it, then carries over at today.
    // Without a backup nothing is carried over.
    void window()
    {
        QFETCH(QString, engine);
        QFETCH(bool, yes);
        QFETCH(bool, backupFails);
        TestHome home(engine);
        db::Database &db = home.db();
        fill(db);
        // The window takes today from Clock, so fixing the clock on the cut-off day makes today's
        // documents fall on the cut-off.
        FixedClock clock(QDateTime(cutOff, QTime(17, 30)));
        Clock::install(&clock);
        // The custom deleter uninstalls the clock however the test leaves, including a failed
        // check that returns early.
        const std::unique_ptr<void, void (*)(void *)> restoreClock(&clock,
                                                                   [](void *) { Clock::install(nullptr); });
        // The add right without the edit right is enough to enable the carry button.
        logInWithRights(db, u"Y"_s, u"N"_s);
        if (backupFails) {
            // A file where the backup folder should be.
            QDir(home.home().backupDir()).removeRecursively();
            QFile blocker(home.home().backupDir());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const Snapshot before = snapshot(db);
        ScriptedPrompter prompter;
        // One scripted answer, for the confirmation; every message shown is recorded.
        prompter.answers.enqueue(yes ? PromptAnswer::Yes : PromptAnswer::No);
        test::TestContext context(db);
        ui::YearEndWindow window(context.context);
        QCOMPARE(window.objectName(), u"Tw_n_zhj"_s);
        QCOMPARE(window.windowTitle(), u"年终转结(ID.1007)"_s);
        QVERIFY(window.carryButton()->isEnabled());
        QTest::mouseClick(window.carryButton(), Qt::LeftButton);

        QCOMPARE(prompter.messages.value(0).text, u"请先做好备份,此操作可能要几分钟时间，是否要执行？"_s);
        QCOMPARE(prompter.messages.value(0).title, u"提示"_s);
        const Snapshot after = snapshot(db);
        if (!yes || backupFails) {
            QVERIFY2(after == before, qPrintable(describe(before, after)));
            // A declined prompt shows only the confirmation; a confirmed one whose backup failed
            // adds the failure message.
            QCOMPARE(prompter.messages.size(), yes ? 2 : 1);
            if (yes)
                QCOMPARE(prompter.messages.at(1).text, u"转结不成功!"_s);
            if (!backupFails)
                QVERIFY(backups(home).isEmpty());
            return;
        }
        QCOMPARE(prompter.messages.size(), 2);
        QCOMPARE(prompter.messages.at(1).text, u"转结完毕!"_s);
        QCOMPARE(prompter.messages.at(1).title, u"提示"_s);
        const QStringList files = backups(home);
        QCOMPARE(files.size(), 1);
        QVERIFY2(window.backupLabel()->text().contains(files.first()),
                 qPrintable(window.backupLabel()->text()));
        // X1 falls on the cut-off day, so it is removed; J2 stays.
        QCOMPARE(count(db, u"wwl_xsd_top"_s, u"jhbh"_s, u"X1"_s), 0); // dated today
        QCOMPARE(count(db, u"wwl_jhd_top"_s, u"jhbh"_s, u"J2"_s), 1);
        QVERIFY(near(stockQuery(db, cutOff).value(u"B"_s), expectedStock(u"B"_s, cutOff)));
        // Exactly one log row records the carry-over under this menu entry and user.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log WHERE caidan = ? AND jl = ? AND user_bh = ?"_s,
                           {u"年终转结"_s, u"转  接"_s, u"U1"_s})
                     .toInt(),
                 1);
    }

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
        logInWithRights(home.db(), add, edit);
        test::TestContext context(home.db());
        // Made as the menu entry makes it.
        const std::unique_ptr<QWidget> made(
            ui::FunctionRegistry::factory(u"Tw_n_zhj"_s)(context.context, nullptr));
        // qobject_cast gives null if the factory made some other class, which fails the check.
        auto *window = qobject_cast<ui::YearEndWindow *>(made.get());
        QVERIFY(window);
        QCOMPARE(window->carryButton()->isEnabled(), enabled);
    }
};

QTEST_MAIN(tst_YearEnd)
#include "tst_yearend.moc"
