/*
 * Tests the operation log: OperationLogList::query lists a date period's rows for the logged-in
 * user, clear deletes those same rows, and markOf classifies an action's text. OperationLogWindow
 * shows, colours, clears, exports and follows rights. writeRows replaces wwl_xtrj_log with
 * fixtureRows, tagging each row's jhbh with its name. shownNames reads those tags back from a grid
 * source, and storedNames reads them from the table. init clears the login and cleanup uninstalls
 * the clock after every test, so each test logs in and installs its FixedClock itself.
 */
#include "core/admin/OperationLogList.h"
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/Rights.h"
#include "core/gridtools/SqlTableSource.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/admin/OperationLogWindow.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"

#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using admin::OperationLogList;

namespace {

// Administrator account; its rows are shown only to itself.
const QString adminCode = u"QZ508"_s;
// The whole of December 2026. The window tests' clock, on 2026-12-13, should make the date boxes
// default to these two dates.
const QDate periodFrom(2026, 12, 1);
const QDate periodTo(2026, 12, 31);

// One log row; jhbh names it in the checks.
struct LogRow {
    // Label used by every check to pick out a row.
    QString name;
    // Null for "nobody"; writeRows stores it as SQL NULL.
    QString user;
    QString in;
    QString out;
    // The text markOf classifies and the window colours.
    QString action;
};

// In the order they are written (so the last is the newest): the period's edges on both sides,
// the last day's afternoon, the administrator's rows and a row without a user.
const QList<LogRow> fixtureRows{
    {u"before"_s, u"U01"_s, u"2026-11-30 23:59:59"_s, u"2026-12-01 00:10:00"_s, u"修改"_s},
    {u"first-day"_s, u"U01"_s, u"2026-12-01 00:00:00"_s, u"2026-12-01 00:05:00"_s, u"删 除 &D"_s},
    {u"admin-mid"_s, adminCode, u"2026-12-15 08:00:00"_s, u"2026-12-15 08:30:00"_s, u"增 加 &A"_s},
    {u"last-day-afternoon"_s, u"U02"_s, u"2026-12-31 09:00:00"_s, u"2026-12-31 15:00:00"_s, u"修改"_s},
    {u"admin-last-second"_s, adminCode, u"2026-12-31 23:00:00"_s, u"2026-12-31 23:59:59"_s, u"作废"_s},
    {u"nobody"_s, QString(), u"2026-12-20 10:00:00"_s, u"2026-12-20 10:01:00"_s, u"编 辑 &E"_s},
    {u"past-midnight"_s, u"U01"_s, u"2026-12-31 23:50:00"_s, u"2027-01-01 00:00:00"_s, u"删除"_s},
    {u"after"_s, u"U01"_s, u"2027-01-01 00:00:00"_s, u"2027-01-01 00:01:00"_s, u"删除"_s},
};

void writeRows(db::Database &db)
{
    // Emptying first makes the table hold only the fixture, so the counts in the checks are exact.
    db.exec(u"DELETE FROM wwl_xtrj_log"_s);
    // Rows go in in fixtureRows' order; storedNames reads by id, and 537 expects that same order.
    for (const LogRow &r : fixtureRows)
        db.exec(
            u"INSERT INTO wwl_xtrj_log (user_bh, user_name, caidan, in_date, out_date, jl, jhbh, ip, comp) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {r.user.isNull() ? QVariant() : QVariant(r.user), u"某人"_s, u"进货单"_s, r.in, r.out, r.action,
             r.name, u"10.0.0.7"_s, u"PC7"_s});
}

// The names of the rows a source shows, top to bottom.
QStringList shownNames(gridtools::GridSource &source)
{
    // Finds the jhbh column by field name, so the column's position in the grid does not matter.
    const int column = gridtools::columnIndex(source.columns(), u"jhbh"_s);
    QStringList names;
    for (int row = 0; row < source.totalRows(); ++row)
        names << source.text(row, column);
    return names;
}

QStringList storedNames(db::Database &db)
{
    QStringList names;
    for (const QVariantList &row : db.rows(u"SELECT jhbh FROM wwl_xtrj_log ORDER BY id"_s))
        names << row.value(0).toString();
    return names;
}

// Whether the row's text is painted in that colour anywhere.
bool paintedIn(QTableView *view, int row, const QColor &colour)
{
    // Grabs the viewport and scans the row's pixel band, clipped to the image when the row is
    // partly scrolled out.
    const QImage image = view->viewport()->grab().toImage();
    const int top = view->rowViewportPosition(row);
    for (int y = std::max(0, top); y < std::min(image.height(), top + view->rowHeight(row)); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel matches when each channel is within 59 of the colour's. For example, (200,
            // 40, 30) matches red (255, 0, 0), since the differences are 55, 40 and 30.
            if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60)
                return true;
        }
    return false;
}

WindowRights allRights()
{
    // Only price, amount, print and exportData are set to Y; every other field keeps its default.
    WindowRights rights;
    rights.price = rights.amount = rights.print = rights.exportData = u"Y"_s;
    return rights;
}

} // namespace

class tst_OperationLogViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts logged out, so a login from one test never leaks into the next.
    void init() { LoginContext::set({}); }
    // Removes any FixedClock a test installed.
    void cleanup() { Clock::install(nullptr); }

    // The period is whole days on both sides; the administrator's rows are his alone.
    void listsThePeriod_data()
    {
        // Names are listed newest first, meaning last written first. "nobody", written sixth, tops
        // both lists despite its 12-20 date.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("expected"); // newest first
        for (const QString &engine : test::testEngines()) {
            // Leaves out "before" (in_date 11-30), "past-midnight" (out_date 2027-01-01) and
            // "after". Both of the administrator's rows are included.
            QTest::newRow(test::rowName(engine, "administrator"))
                << engine << adminCode
                << QStringList{u"nobody"_s, u"admin-last-second"_s, u"last-day-afternoon"_s, u"admin-mid"_s,
                               u"first-day"_s};
            // U01 sees U02's row and the userless row, but not the administrator's two rows.
            QTest::newRow(test::rowName(engine, "another user"))
                << engine << u"U01"_s << QStringList{u"nobody"_s, u"last-day-afternoon"_s, u"first-day"_s};
        }
    }
    void listsThePeriod()
    {
        QFETCH(QString, engine);
        QFETCH(QString, user);
        QFETCH(QStringList, expected);
        test::TestHome home(engine);
        writeRows(home.db());
        test::logInAs(user);
        gridtools::SqlTableSource source(home.db(), OperationLogList::query(periodFrom, periodTo));
        // An empty errorString shows the query ran on this engine before its rows are compared.
        QVERIFY2(source.errorString().isEmpty(), qPrintable(source.errorString()));
        QCOMPARE(shownNames(source), expected);
    }

    // "日记清空" takes exactly the rows the list shows for the same period and user, and no others.
    void clearingTakesTheListedRows_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("user");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "administrator")) << engine << adminCode;
            QTest::newRow(test::rowName(engine, "another user")) << engine << u"U01"_s;
        }
    }
    void clearingTakesTheListedRows()
    {
        QFETCH(QString, engine);
        QFETCH(QString, user);
        test::TestHome home(engine);
        db::Database &db = home.db();
        writeRows(db);
        test::logInAs(user);
        QStringList listed;
        {
            // The source lives only in this block, so it is destroyed before clear runs.
            gridtools::SqlTableSource source(db, OperationLogList::query(periodFrom, periodTo));
            listed = shownNames(source);
        }
        // Makes sure the listing includes another user's row, so the clearing is not limited to
        // the viewer's own rows.
        QVERIFY(listed.contains(u"last-day-afternoon"_s));
        // Expected remainder: the stored rows in id order, minus one entry per listed name.
        QStringList expectedLeft = storedNames(db);
        for (const QString &name : listed)
            expectedLeft.removeOne(name);

        // clear's return value must equal the number of rows listed.
        QCOMPARE(OperationLogList(db).clear(periodFrom, periodTo), int(listed.size()));
        QCOMPARE(storedNames(db), expectedLeft);
        gridtools::SqlTableSource after(db, OperationLogList::query(periodFrom, periodTo));
        // Re-querying the same period afterwards must find nothing.
        QCOMPARE(after.totalRows(), 0);
    }

    void marks_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("mark");
        using M = OperationLogList::Mark;
        // Both the plain words and the button captions with spaces and accelerators ("&D", "(&V)")
        // count as removals.
        QTest::newRow("void") << u"作废"_s << int(M::Removal);
        QTest::newRow("delete") << u"删除"_s << int(M::Removal);
        QTest::newRow("delete goods") << u"删除货品"_s << int(M::Removal);
        QTest::newRow("delete button") << u"删 除 &D"_s << int(M::Removal);
        QTest::newRow("void button") << u"作 废(&V)"_s << int(M::Removal);
        QTest::newRow("un-audit") << u"反审核"_s << int(M::Change);
        QTest::newRow("change") << u"修改"_s << int(M::Change);
        QTest::newRow("audit") << u"审核"_s << int(M::None);
        QTest::newRow("edit button") << u"编 辑 &E"_s << int(M::None);
        // "删除货品" is a removal but "删除单据" is not, so removal is not decided by a leading word
        // alone.
        QTest::newRow("longer word") << u"删除单据"_s << int(M::None);
        // A null action is None.
        QTest::newRow("empty") << QString() << int(M::None);
    }
    void marks()
    {
        QFETCH(QString, action);
        QFETCH(int, mark);
        // Marks are compared as ints, because the data column holds the enum as int.
        QCOMPARE(int(OperationLogList::markOf(action)), mark);
    }

    // The administrator's window: this month at first, the list newest first with a deletion in
    // red and a change in fuchsia; clearing asks first and, answered Yes, empties the period shown.
    void windowShowsAndClears_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("yes");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "yes")) << engine << true;
            QTest::newRow(test::rowName(engine, "no")) << engine << false;
        }
    }
    void windowShowsAndClears()
    {
        QFETCH(QString, engine);
        QFETCH(bool, yes);
        test::TestHome home(engine);
        db::Database &db = home.db();
        writeRows(db);
        // Logs in as the administrator, so the clear and backup buttons are offered.
        test::logInAs(adminCode, u"sysop"_s);
        test::grant(db, adminCode, u"1001"_s, {u"Y"_s, u"N"_s, u"N"_s, u"N"_s, u"Y"_s});
        // 13 December 2026 at 16:00 puts the default period on December, which 498 and 499 check.
        FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(16, 0)));
        Clock::install(&clock);
        test::ScriptedPrompter prompter;
        test::TestContext context(db);

        // Built as the menu builds it; an unknown name would give a null factory.
        const auto factory = ui::FunctionRegistry::factory(u"Tw_xtrj"_s);
        QVERIFY(factory);
        std::unique_ptr<QWidget> made(factory(context.context, nullptr));
        auto *window = qobject_cast<ui::OperationLogWindow *>(made.get());
        QVERIFY(window);
        QCOMPARE(window->objectName(), u"Tw_xtrj"_s);
        QCOMPARE(window->windowTitle(), u"系统日记(ID.1001)"_s);
        // Grants print and export at window level, independent of the function's flags.
        ui::ProgramWindow::holdRights(window, allRights());
        window->resize(1400, 500);
        window->show();
        // Waits until the window is exposed, so the later pixel grabs have something painted.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->findChild<QDateEdit *>(u"fromDate"_s)->date(), periodFrom);
        QCOMPARE(window->findChild<QDateEdit *>(u"toDate"_s)->date(), periodTo);
        auto *clear = window->findChild<QPushButton *>(u"clearButton"_s);
        QVERIFY(clear && clear->isVisible());

        // Nothing shown yet: nothing to clear.
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{u"当前没数据要删除？请确认是否有数据显示！"_s});
        prompter.clear();

        QTest::mouseClick(window->findChild<QPushButton *>(u"showButton"_s), Qt::LeftButton);
        gridtools::GridSource *source = window->grid()->source();
        QVERIFY(source);
        const QStringList listed = shownNames(*source);
        // Five rows, matching the administrator's list in listsThePeriod.
        QCOMPARE(listed.size(), 5);
        QTableView *view = window->grid()->view();
        const int deleted = int(listed.indexOf(u"first-day"_s));          // "删 除 &D"
        const int changed = int(listed.indexOf(u"last-day-afternoon"_s)); // "修改"
        const int plain = int(listed.indexOf(u"admin-mid"_s));            // "增 加 &A"
        // QTRY retries because the view may not have painted the rows yet.
        QTRY_VERIFY(paintedIn(view, deleted, Qt::red));
        // A removal row must not also carry the change colour.
        QVERIFY(!paintedIn(view, deleted, Qt::magenta));
        QVERIFY(paintedIn(view, changed, Qt::magenta));
        QVERIFY(!paintedIn(view, plain, Qt::red) && !paintedIn(view, plain, Qt::magenta));

        // The clearing takes the period shown, not what the boxes were changed to since.
        window->findChild<QDateEdit *>(u"toDate"_s)->setDate(QDate(2026, 12, 2));
        const QStringList before = storedNames(db);
        prompter.answers.enqueue(yes ? PromptAnswer::Yes : PromptAnswer::No);
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(prompter.messages.first().title, u"提示"_s);
        QCOMPARE(prompter.messages.first().text, u"确定要清空当前日期范围内的数据吗？"_s);
        // With No, the question is the only message; the table is untouched and the grid keeps its
        // five rows.
        if (!yes) {
            QCOMPARE(prompter.messages.size(), 1);
            QCOMPARE(storedNames(db), before);
            QCOMPARE(window->grid()->source()->totalRows(), 5);
            return;
        }
        QCOMPARE(prompter.texts(),
                 (QStringList{u"确定要清空当前日期范围内的数据吗？"_s, u"数据清空完毕！"_s}));
        // Only rows outside the period survive: "before", "past-midnight" and "after", in id
        // order.
        QCOMPARE(storedNames(db), (QStringList{u"before"_s, u"past-midnight"_s, u"after"_s}));
        // After a successful clear, the grid shows the emptied period.
        QCOMPARE(window->grid()->source()->totalRows(), 0);
    }

    // A clearing the database refuses is told in the program's words, and the list stays.
    void clearingThatFails()
    {
        test::TestHome home;
        db::Database &db = home.db();
        writeRows(db);
        test::logInAs(adminCode, u"sysop"_s);
        // Two flags only; the administrator's window is what offers clearing here.
        test::grant(db, adminCode, u"1001"_s, {u"Y"_s, u"Y"_s});
        FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(16, 0)));
        Clock::install(&clock);
        test::ScriptedPrompter prompter;
        test::TestContext context(db);
        ui::OperationLogWindow window(context.context);
        ui::ProgramWindow::holdRights(&window, allRights());
        // showData must succeed first; otherwise clearLog would stop at "nothing shown".
        QVERIFY(window.showData());
        // Dropping the table makes the delete fail after the confirmation.
        db.exec(u"DROP TABLE wwl_xtrj_log"_s);
        // clearLog reports failure by returning false; the user sees the fixed error text, not the
        // driver's.
        QVERIFY(!window.clearLog());
        QCOMPARE(prompter.texts(),
                 (QStringList{u"确定要清空当前日期范围内的数据吗？"_s, u"数据库连接出错,请联系管理员。"_s}));
        // The grid keeps the five rows it showed, because the failed clear did not empty it.
        QCOMPARE(window.grid()->source()->totalRows(), 5);
    }

    // What another user's window offers, by the rights of the log's function and of the window.
    void windowFollowsRights_data()
    {
        // In "none" only the first and fourth flags are Y, and showing stays disabled. A Y third
        // or fifth flag, or an empty second one, enables it.
        QTest::addColumn<QStringList>("flags"); // DSP ADP EDP ZFP DLP
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("exportData");
        QTest::addColumn<bool>("showEnabled");
        QTest::newRow("none") << QStringList{u"Y"_s, u"N"_s, u"N"_s, u"Y"_s, u"N"_s} << u"N"_s << u"N"_s
                              << false;
        QTest::newRow("edit") << QStringList{u"Y"_s, u"N"_s, u"Y"_s, u"N"_s, u"N"_s} << u"Y"_s << u"N"_s
                              << true;
        QTest::newRow("delete") << QStringList{u"Y"_s, u"N"_s, u"N"_s, u"N"_s, u"Y"_s} << u"N"_s << u"Y"_s
                                << true;
        QTest::newRow("empty flags grant")
            << QStringList{u"Y"_s, u""_s, u"N"_s, u"N"_s, u"N"_s} << u"Y"_s << u"Y"_s << true;
    }
    void windowFollowsRights()
    {
        QFETCH(QStringList, flags);
        QFETCH(QString, print);
        QFETCH(QString, exportData);
        QFETCH(bool, showEnabled);
        test::TestHome home;
        // Another user: the backup and clear buttons are hidden for U01 whatever the flags.
        test::logInAs(u"U01"_s);
        test::grant(home.db(), u"U01"_s, u"1001"_s, flags);
        test::ScriptedPrompter prompter;
        test::TestContext context(home.db());
        ui::OperationLogWindow window(context.context);
        WindowRights rights;
        rights.print = print;
        rights.exportData = exportData;
        ui::ProgramWindow::holdRights(&window, rights);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.findChild<QPushButton *>(u"showButton"_s)->isEnabled(), showEnabled);
        // Print and export follow the window rights, not the function's flags.
        QCOMPARE(window.findChild<QPushButton *>(u"printButton"_s)->isEnabled(), print == u"Y"_s);
        QCOMPARE(window.findChild<QPushButton *>(u"exportButton"_s)->isEnabled(), exportData == u"Y"_s);
        QVERIFY(window.findChild<QPushButton *>(u"backupButton"_s)->isHidden());
        QVERIFY(window.findChild<QPushButton *>(u"clearButton"_s)->isHidden());
        // showData refuses exactly when the Show button is disabled, and then no source is
        // attached.
        QCOMPARE(window.showData(), showEnabled);
        QCOMPARE(window.grid()->source() != nullptr, showEnabled);
        if (!showEnabled)
            return;
        // The grid's copy and save-selection tools follow the export right, and its print tool
        // follows the print right.
        QCOMPARE(window.grid()->toolAction(ui::DataGrid::Tool::Copy)->isEnabled(), exportData == u"Y"_s);
        QCOMPARE(window.grid()->toolAction(ui::DataGrid::Tool::SaveSelection)->isEnabled(),
                 exportData == u"Y"_s);
        QCOMPARE(window.grid()->toolAction(ui::DataGrid::Tool::Print)->isEnabled(), print == u"Y"_s);
        // Another user's window never backs up or clears, whoever calls.
        QVERIFY(!window.backUp());
        QVERIFY(!window.clearLog());
        QVERIFY(prompter.messages.isEmpty());
    }

    // Export and backup write the rows shown, once something was shown.
    void exportsWhatIsShown_data()
    {
        QTest::addColumn<QString>("button");
        // Text expected when the button is pressed before anything is shown.
        QTest::addColumn<QString>("nothingShown");
        QTest::newRow("export") << u"exportButton"_s << u"当前没数据要导出？请确认是否有数据显示！"_s;
        QTest::newRow("backup") << u"backupButton"_s << u"当前没数据要备份？请确认是否有数据显示！"_s;
    }
    void exportsWhatIsShown()
    {
        QFETCH(QString, button);
        QFETCH(QString, nothingShown);
        test::TestHome home;
        writeRows(home.db());
        test::logInAs(adminCode, u"sysop"_s);
        test::grant(home.db(), adminCode, u"1001"_s, {u"Y"_s, u"Y"_s});
        FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(16, 0)));
        Clock::install(&clock);
        test::ScriptedPrompter prompter;
        test::TestContext context(home.db());
        ui::OperationLogWindow window(context.context);
        ui::ProgramWindow::holdRights(&window, allRights());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *press = window.findChild<QPushButton *>(button);
        QVERIFY(press && press->isEnabled());

        QTemporaryDir dir;
        const QString path = dir.filePath(u"log.csv"_s);
        // A file name is queued for the save prompt. The first click must neither use it nor
        // create the file.
        prompter.fileNames.enqueue(path);
        QTest::mouseClick(press, Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{nothingShown});
        QVERIFY(!QFile::exists(path));

        prompter.clear();
        // Rows are shown through showData instead of the button. The second click then writes the
        // file with no message.
        QVERIFY(window.showData());
        QTest::mouseClick(press, Qt::LeftButton);
        QVERIFY(prompter.messages.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The file carries a column heading as well as the rows.
        QVERIFY(text.contains(u"单号或编号"_s));
        for (const QString &name : shownNames(*window.grid()->source()))
            QVERIFY2(text.contains(name), qPrintable(name));
        // "past-midnight" is not in the shown period, so it must not reach the file.
        QVERIFY(!text.contains(u"past-midnight"_s));
    }
};

QTEST_MAIN(tst_OperationLogViewer)
#include "tst_operationlogviewer.moc"
