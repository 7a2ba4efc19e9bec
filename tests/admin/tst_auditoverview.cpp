/*
 * Tests the audit overview window, which reads the documents of a period into three lists: not
 * audited, audited and void. It audits or un-audits the rows selected in a list through the grid's
 * popup menu and applies each document's own rights and state. Its link action opens the entry
 * window on the current row. init installs a fixed clock in November 2007 and logs a user in, and
 * cleanup undoes both. Each test stores the same fixture on the engine of its data row before it
 * builds the window.
 */
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/Rights.h"
#include "core/gridtools/GridSource.h"
#include "database/Database.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/app/MainWindow.h"
#include "ui/common/ProgramWindow.h"
#include "ui/documents/AuditOverviewWindow.h"
#include "ui/documents/DocumentWindow.h"
#include "ui/gridtools/DataGrid.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using List = ui::AuditOverviewWindow::List;

namespace {

// The day the tests run on: the default period is November 2007.
const QDateTime testNow(QDate(2007, 11, 15), QTime(9, 30));

// One stored document header: zt is the flag the audited list shows and zf the flag the void list
// shows. lines is the number of line rows written for it.
struct Stored {
    const char *type;
    const char *number;
    const char *date;
    const char *zt;
    const char *zf;
    int lines;
};

// One of each case: listed in one state, in two, never (outsourcing, adjustment, no lines, outside
// the month on either side). A document with two lines is still one row.
const Stored fixture[] = {
    {"jhd", "JH07110001", "2007-11-15", "N", "N", 2},
    {"hairu", "HH07110001", "2007-11-05", "N", "N", 1},
    {"lld", "LL07110001", "2007-11-01", "Y", "N", 1},
    {"cfd", "CF07110001", "2007-11-10", "Y", "Y", 1},
    {"xsthd", "XT07110001", "2007-11-30", "N", "Y", 1},
    {"chuku", "CH07110001", "2007-11-12", "N", "N", 1},
    {"dzd", "DZ07110001", "2007-11-12", "N", "N", 1},
    {"jhd", "JH07110002", "2007-11-14", "N", "N", 0},
    {"thd", "TH07100001", "2007-10-31", "N", "N", 1},
    {"xsd", "XS07120001", "2007-12-01", "Y", "Y", 1},
    // The newest requisition, which its entry window shows first.
    {"lld", "LL07120001", "2007-12-03", "N", "N", 1},
};

void store(db::Database &db)
{
    // All headers and lines go in one transaction.
    db::Transaction t(db);
    for (const Stored &s : fixture) {
        const QString type = QString::fromLatin1(s.type);
        const QString number = QString::fromLatin1(s.number);
        db.exec(
            u"INSERT INTO wwl_"_s + type + u"_top (jhbh, rq, zt, zf, Zdr, bz) VALUES (?, ?, ?, ?, ?, ?)"_s,
            {number, QDate::fromString(QString::fromLatin1(s.date), u"yyyy-MM-dd"), QString::fromLatin1(s.zt),
             QString::fromLatin1(s.zf), u"张三"_s, QString(u"备注"_s + number)});
        // dzd headers keep ck and Jbr empty; every other type gets the warehouse and 李四 as
        // handler.
        if (type != u"dzd"_s)
            db.exec(u"UPDATE wwl_"_s + type + u"_top SET ck = ?, Jbr = ? WHERE jhbh = ?"_s,
                    {u"原料仓"_s, u"李四"_s, number});
        // Lines get item codes A001, A002, … with quantity 1 and DNo numbered from 1. JH07110002
        // has none, which is why it is never listed.
        for (int line = 1; line <= s.lines; ++line)
            db.exec(u"INSERT INTO wwl_"_s + type + u"_main (jhbh, bm, shl, DNo) VALUES (?, ?, ?, ?)"_s,
                    {number, QString(u"A00"_s + QString::number(line)), 1, line});
    }
    t.commit();
}

// The texts of one column of a list, top to bottom.
QStringList column(ui::AuditOverviewWindow &window, List list, const QString &field)
{
    gridtools::GridSource *source = window.grid(list)->source();
    QStringList texts;
    // The grid has no source until data is shown, so an empty list here means "not read yet".
    if (!source)
        return texts;
    // The column is found by its field, so the tests do not depend on column order.
    const int c = gridtools::columnIndex(source->columns(), field);
    for (int row = 0; row < source->totalRows(); ++row)
        texts << source->text(row, c);
    return texts;
}

QString flag(db::Database &db, const QString &type, const QString &number, const QString &column)
{
    return db.scalar(u"SELECT "_s + column + u" FROM wwl_"_s + type + u"_top WHERE jhbh = ?"_s, {number})
        .toString();
}

// The window as a user with the export right holds it: its grids select several rows.
void holdRights(QWidget *window)
{
    WindowRights rights;
    rights.exportData = u"Y"_s;
    ui::ProgramWindow::holdRights(window, rights);
}

void selectAll(ui::AuditOverviewWindow &window, List list)
{
    // The tab index is the list's enum value; the tab is made current before its rows are
    // selected.
    window.tabs()->setCurrentIndex(int(list));
    window.grid(list)->view()->selectAll();
}

} // namespace

class tst_AuditOverview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // With the clock at testNow the window's default period is the whole of November 2007.
        Clock::install(&m_clock);
        test::logInAs(u"QZ001"_s, u"张三"_s, u"2007-11-15"_s);
    }
    void cleanup()
    {
        // Both are reset so that no test sees another's clock or login.
        Clock::install(nullptr);
        LoginContext::set({});
    }

    void listsByState_data() { test::addEngineRows(); }
    void listsByState()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        store(home.db());
        test::TestContext context(home.db());
        ui::AuditOverviewWindow window(context.context);
        QCOMPARE(window.windowTitle(), u"单据审核"_s);
        QCOMPARE(window.fromEdit()->date(), QDate(2007, 11, 1));
        QCOMPARE(window.toEdit()->date(), QDate(2007, 11, 30));
        QVERIFY(column(window, List::NotAudited, u"jhbh"_s).isEmpty()); // empty until asked

        QTest::mouseClick(window.findChild<QPushButton *>(u"showButton"_s), Qt::LeftButton);
        // Each list runs newest date first: JH07110001 (11-15) before HH07110001 (11-05).
        // CF07110001 is both audited and void, so it appears in two lists. CH07110001, DZ07110001,
        // the document without lines and the three outside November appear in none.
        QCOMPARE(column(window, List::NotAudited, u"jhbh"_s),
                 QStringList({u"JH07110001"_s, u"HH07110001"_s}));
        QCOMPARE(column(window, List::Audited, u"jhbh"_s), QStringList({u"CF07110001"_s, u"LL07110001"_s}));
        QCOMPARE(column(window, List::Void, u"jhbh"_s), QStringList({u"XT07110001"_s, u"CF07110001"_s}));
        // The business type is the lines' default, the state column the list's own flag.
        QCOMPARE(column(window, List::NotAudited, u"jhd_name"_s),
                 QStringList({u"采购进货单"_s, u"货品还入单"_s}));
        QCOMPARE(column(window, List::Audited, u"zt"_s), QStringList({u"Y"_s, u"Y"_s}));
        QCOMPARE(column(window, List::Void, u"zf"_s), QStringList({u"Y"_s, u"Y"_s}));
        // Maker and handler come from the header values store wrote: 张三 and 李四.
        QCOMPARE(column(window, List::Audited, u"zdr"_s).value(0), u"张三"_s);
        QCOMPARE(column(window, List::Audited, u"jbr"_s).value(0), u"李四"_s);
        QCOMPARE(column(window, List::Audited, u"rq"_s), QStringList({u"2007-11-10"_s, u"2007-11-01"_s}));
        QCOMPARE(column(window, List::Audited, u"bz"_s).value(1), u"备注LL07110001"_s);
        // The void list hides the type column.
        QVERIFY(!window.grid(List::Void)
                     ->isColumnShown(QString::fromUtf16(documents::AuditOverview::typeColumn)));

        // A period of one day takes that day whole.
        window.fromEdit()->setDate(QDate(2007, 11, 30));
        // showData is called directly here; earlier the button was clicked.
        window.showData();
        QCOMPARE(column(window, List::Void, u"jhbh"_s), QStringList({u"XT07110001"_s}));
        QVERIFY(column(window, List::NotAudited, u"jhbh"_s).isEmpty());
    }

    // Each engine runs once auditing and once un-auditing.
    void auditsAsTheEntryWindow_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("audit");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "audit")) << engine << true;
            QTest::newRow(test::rowName(engine, "un-audit")) << engine << false;
        }
    }
    void auditsAsTheEntryWindow()
    {
        QFETCH(QString, engine);
        QFETCH(bool, audit);
        test::TestHome home(engine);
        db::Database &db = home.db();
        store(db);
        // Auditing: the receipt's function grants it, the loan return's refuses it. Un-auditing: both
        // are granted, but the defective goods document is void and stays as it is.
        const QStringList granted{u"Y"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s, u"Y"_s};
        // The two flag lists differ only in their sixth flag, which decides whether the comment's
        // grant or refusal applies.
        const QStringList refused{u"Y"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s, u"N"_s};
        test::grant(db, u"QZ001"_s, u"4003"_s, granted);
        test::grant(db, u"QZ001"_s, u"3004"_s, refused);
        test::grant(db, u"QZ001"_s, u"3000"_s, granted);
        test::grant(db, u"QZ001"_s, u"3005"_s, granted);
        test::ScriptedPrompter prompter;
        test::TestContext context(db);
        ui::AuditOverviewWindow window(context.context);
        holdRights(&window);
        window.show();
        // The lists must be filled before rows can be selected.
        window.showData();

        // Auditing selects JH07110001 and HH07110001 in the not-audited list. Un-auditing selects
        // LL07110001 and CF07110001 in the audited list. Either way two entries are selected.
        const List list = audit ? List::NotAudited : List::Audited;
        selectAll(window, list);
        QCOMPARE(window.selectedEntries(list).size(), 2);
        QAction *action = audit ? window.auditAction() : window.unauditAction();
        // The action is reached from the grid's popup menu, as a user reaches it.
        QVERIFY(window.grid(list)->popupMenu()->actions().contains(action));
        action->trigger();

        const QString changedType = audit ? u"jhd"_s : u"lld"_s;
        const QString changed = audit ? u"JH07110001"_s : u"LL07110001"_s;
        const QString keptType = audit ? u"hairu"_s : u"cfd"_s;
        const QString kept = audit ? u"HH07110001"_s : u"CF07110001"_s;
        // Only the document that was allowed has its zt flipped; the other keeps its flag.
        QCOMPARE(flag(db, changedType, changed, u"zt"_s), audit ? u"Y"_s : u"N"_s);
        QCOMPARE(flag(db, keptType, kept, u"zt"_s), audit ? u"N"_s : u"Y"_s);
        // One message names the document left alone and why, as its entry window would say it.
        QCOMPARE(prompter.messages.size(), 1);
        const QString text = prompter.messages.first().text;
        QVERIFY2(text.contains(kept) && !text.contains(changed), qPrintable(text));
        QVERIFY2(text.contains(audit ? QString::fromUtf16(Rights::operationRefusal) : u"此单已作废"_s),
                 qPrintable(text));
        // The lists are read again.
        QCOMPARE(column(window, List::Audited, u"jhbh"_s).contains(changed), audit);
        QCOMPARE(column(window, List::NotAudited, u"jhbh"_s).contains(changed), !audit);
    }

    void linkOpensTheEntryWindow_data() { test::addEngineRows(); }
    void linkOpensTheEntryWindow()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        store(home.db());
        // This test logs in as another user; cleanup clears the login as for the others.
        test::logInAs(u"QZ508"_s, u"sysop"_s, u"2007-11-15"_s);
        test::TestContext program(home.db());
        // The main window is what the link opens the entry window in, under its function name.
        ui::MainWindow main(home.db(), program.server, u"ZiVoMD.db"_s);
        main.resize(1000, 700);
        main.show();
        test::ScriptedPrompter prompter;
        ui::AuditOverviewWindow window(main.context());
        window.showData();
        ui::DataGrid *grid = window.grid(List::Audited);
        // Row 1 of the audited list is LL07110001, after CF07110001 by date.
        grid->setCurrentRow(1);
        QCOMPARE(window.linkAction(List::Audited)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        window.linkAction(List::Audited)->trigger();

        auto *entry = qobject_cast<ui::DocumentWindow *>(main.functionWindow(u"Twdj_lld"_s));
        QVERIFY(entry);
        QCOMPARE(entry->shownNumber(), u"LL07110001"_s);
        // Opening the entry window shows no message.
        QVERIFY(prompter.messages.isEmpty());
    }

private:
    // Installed as the program's clock by init for every test.
    FixedClock m_clock{testNow};
};

QTEST_MAIN(tst_AuditOverview)
#include "tst_auditoverview.moc"
