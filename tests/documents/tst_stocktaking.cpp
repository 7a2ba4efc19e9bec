/*
 * Checks the stocktaking movement sums and the stocktaking window against a March 2024 fixture
 * counted by hand, in both of the window's modes: the selection list and the stock cards. Each
 * data-driven test builds its own database through TestHome for every test engine, fills it with
 * fillFixture and then either calls StocktakingLists::goods directly or drives a
 * StocktakingSelectionWindow. A window is used by setting warehouse, category and period first,
 * then calling showData; the tidy-up, choose, export and print commands depend on that first
 * showData. The FixedClock is installed before and removed after every test, so the window's
 * default period follows the clock and not the real date.
 */
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/Rights.h"
#include "core/common/Wait.h"
#include "core/documents/DocumentEvents.h"
#include "core/documents/DocumentTypes.h"
#include "core/documents/StocktakingLists.h"
#include "core/gridtools/GridSource.h"
#include "support/ModalWindows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/app/MainMenu.h"
#include "ui/app/MainWindow.h"
#include "ui/common/ProgramWindow.h"
#include "ui/documents/StocktakingSelectionWindow.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/GoodsBrowser.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/outside/PrintMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using documents::StocktakingFilter;
using documents::StocktakingItem;
using documents::StocktakingLists;
using test::rowName;
using ui::StocktakingSelectionWindow;
using Mode = ui::StocktakingSelectionWindow::Mode;

namespace {

// A warehouse and a category whose names carry quotes, as a user may type them.
const QString quotedWarehouse = u"O'Neil's 仓"_s;
// The quote in both names checks that warehouse and category values reach the queries intact; C is
// the only goods filed under them.
const QString quotedCategory = u"甲'类"_s;

// Adds a warehouse row once and a category row under it, so several categories can share one
// warehouse.
void addPlace(db::Database &db, int id, const QString &warehouse, const QString &category)
{
    // 主仓 carries two categories in the fixture, so its second call must skip the warehouse insert
    // and add only the category.
    if (!db.query(u"SELECT 1 FROM wwl_ck WHERE ck = ?"_s, {warehouse}).next())
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {id, warehouse});
    // The category row stores its warehouse, which is what lets the window list 五金 and 包装 under 主仓
    // and only 甲'类 under the quoted warehouse.
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s, {id, category, warehouse});
}

// Derives every text column from the code, for example bm2 "T-A", mcxh "名称A", gg "规格A" and bz
// "备注A", so the tests can predict the grid and the chosen lines from the code alone. A null
// startnu stands for "no opening quantity".
void addGoods(db::Database &db, const QString &code, const QVariant &startnu, const QString &warehouse,
              const QString &category)
{
    // The ck and leibie values must match the names given to addPlace, because the window's filter
    // matches goods by these texts.
    db.exec(u"INSERT INTO wwl_main (bm, bm2, mcxh, gg, DW, startnu, ck, leibie, bz) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {code, QString(u"T-"_s + code), QString(u"名称"_s + code), QString(u"规格"_s + code), u"个"_s,
             startnu, warehouse, category, QString(u"备注"_s + code)});
}

// Inserts one header that is always unaudited (zt 'N') and one line per pair; zf is "N" unless the
// test passes "Y" to make the document void.
void addDocument(db::Database &db, const QString &typeKey, const QString &number, const QDate &rq,
                 const QList<std::pair<QString, double>> &lines, const QString &zf = u"N"_s)
{
    const documents::DocumentType *type = documents::DocumentTypes::find(typeKey);
    // QVERIFY returns only from this helper when the type key is unknown, so the test carries on
    // and fails later on its comparisons.
    QVERIFY(type);
    db.exec(u"INSERT INTO "_s + type->headerTable + u" (jhbh, rq, zt, zf) VALUES (?, ?, 'N', ?)"_s,
            {number, rq, zf});
    // Several pairs become several lines under the same number; the fixture uses this for the
    // March receipt that holds both A and C.
    for (const auto &[item, quantity] : lines)
        db.exec(u"INSERT INTO "_s + type->lineTable + u" (jhbh, bm, shl) VALUES (?, ?, ?)"_s,
                {number, item, quantity});
}

// The month counted is March 2024.
//   A (主仓/五金, opens with 10)
//     2024-02-28 jhd +100 (before the month)   2024-03-05 jhd +5       2024-03-10 xsd −3 (void)
//     2024-03-12 cfd 50 (never counts)         2024-03-15 jiechu −2    2024-03-20 hairu +1
//     2024-03-31 thd −1 (last day)             2024-04-01 lld −100 (after the month)
//   B (主仓/包装, no opening quantity): 2024-03-01 dzd +4 (first day)
//   C (quoted warehouse and category, opens with 0): 2024-03-05 jhd +2
//   D (主仓/五金, opens with 7): nothing in the month
void fillFixture(db::Database &db)
{
    // The ids only have to be distinct; 9001 and 9002 share the warehouse 主仓 and differ in
    // category.
    addPlace(db, 9001, u"主仓"_s, u"五金"_s);
    addPlace(db, 9002, u"主仓"_s, u"包装"_s);
    addPlace(db, 9003, quotedWarehouse, quotedCategory);
    addGoods(db, u"A"_s, 10, u"主仓"_s, u"五金"_s);
    // B has no opening quantity, which is why its stock-card book quantity stays empty even though
    // it moves.
    addGoods(db, u"B"_s, {}, u"主仓"_s, u"包装"_s);
    addGoods(db, u"C"_s, 0, quotedWarehouse, quotedCategory);
    addGoods(db, u"D"_s, 7, u"主仓"_s, u"五金"_s);
    // Dated before the month, this receipt of 100 must stay out of A's March receipts and out of
    // its book quantity.
    addDocument(db, u"jhd"_s, u"JH24020001"_s, {2024, 2, 28}, {{u"A"_s, 100}});
    addDocument(db, u"jhd"_s, u"JH24030001"_s, {2024, 3, 5}, {{u"A"_s, 5}, {u"C"_s, 2}});
    // The "Y" makes this dispatch void, so A's dispatches stay at 1 and not 4.
    addDocument(db, u"xsd"_s, u"XS24030001"_s, {2024, 3, 10}, {{u"A"_s, 3}}, u"Y"_s);
    addDocument(db, u"cfd"_s, u"CF24030001"_s, {2024, 3, 12}, {{u"A"_s, 50}});
    // The loan out (jiechu) and the loan back (hairu) count only when loans are asked for: A goes
    // from 5/1 to 6/3.
    addDocument(db, u"jiechu"_s, u"JJ24030001"_s, {2024, 3, 15}, {{u"A"_s, 2}});
    addDocument(db, u"hairu"_s, u"HH24030001"_s, {2024, 3, 20}, {{u"A"_s, 1}});
    addDocument(db, u"thd"_s, u"TH24030001"_s, {2024, 3, 31}, {{u"A"_s, 1}});
    // Dated the day after the month, this dispatch of 100 checks that the upper bound of the
    // period is kept.
    addDocument(db, u"lld"_s, u"LL24040001"_s, {2024, 4, 1}, {{u"A"_s, 100}});
    // Dated the first day of the month, this receipt checks that the lower bound is included.
    addDocument(db, u"dzd"_s, u"DZ24030001"_s, {2024, 3, 1}, {{u"B"_s, 4}});
}

// The fixed period every test here shows, with both ends inside the counted range.
const QDate march1(2024, 3, 1), march31(2024, 3, 31);

// "code:receipts/dispatches" per item, in list order.
QStringList figures(const QList<StocktakingItem> &items)
{
    // Formats each item as code:receipts/dispatches, for example "A:5/1" when A has 5 received and
    // 1 dispatched, so one string compare checks both sums and the order.
    QStringList out;
    for (const StocktakingItem &item : items)
        out << item.bm + u':' + QString::number(item.receipts) + u'/' + QString::number(item.dispatches);
    return out;
}

// Only the codes, in list order, for comparing the window's internal list with the grid.
QStringList codes(const QList<StocktakingItem> &items)
{
    QStringList out;
    for (const StocktakingItem &item : items)
        out << item.bm;
    return out;
}

// The grid's texts of one column, top to bottom.
QStringList column(ui::DataGrid *grid, const QString &field)
{
    // Reads every row through the grid's source, not through the visible rows, so scrolling does
    // not matter.
    QStringList out;
    gridtools::GridSource *source = grid->source();
    // A negative index means the grid has no such column.
    const int c = gridtools::columnIndex(source->columns(), field);
    for (int row = 0; row < source->totalRows(); ++row)
        out << (c < 0 ? u"<none>"_s : db::valueText(source->value(row, c)));
    return out;
}

// Finds a push button by its object name anywhere below the window.
QPushButton *button(QWidget *window, const QString &name)
{
    auto *b = window->findChild<QPushButton *>(name);
    // Logs the missing name before returning null, so a renamed button shows up in the output
    // before the null click or dereference.
    if (!b)
        qWarning("no button %s", qUtf8Printable(name));
    return b;
}

// Grants all four rights; exportNeedsTheRight starts from this and changes only exportData.
WindowRights allRights()
{
    return {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s};
}

} // namespace

// Runs every data-driven case against each engine listed by test::testEngines; tests without
// engine rows use the default engine.
class tst_Stocktaking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installing the fixed clock before each test keeps the default period at March 2024 unless a
    // test moves the clock.
    void init() { Clock::install(&m_clock); }
    // Uninstalling the clock keeps it from outliving the test that set it.
    void cleanup() { Clock::install(nullptr); }

    // The movement sums of the month: void documents and documents outside the month stay out, the
    // first and last day count, loans only when asked for, the filter picks the goods.
    void movements_data()
    {
        // Empty warehouse, category and code strings mean no filter on that field.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("loans");
        QTest::addColumn<QStringList>("expected");
        for (const QString &e : test::testEngines()) {
            // Without loans, A counts the March receipt of 5 and the last-day return of 1; the
            // void dispatch, the defective-goods document and both documents outside March stay
            // out.
            QTest::newRow(rowName(e, "everything, no loans"))
                << e << QString() << QString() << QString() << false
                << QStringList{u"A:5/1"_s, u"B:4/0"_s, u"C:2/0"_s, u"D:0/0"_s};
            // With loans, A gets 5 + 1 = 6 in and 1 + 2 = 3 out; the other goods have no loans, so
            // they do not change.
            QTest::newRow(rowName(e, "everything, loans"))
                << e << QString() << QString() << QString() << true
                << QStringList{u"A:6/3"_s, u"B:4/0"_s, u"C:2/0"_s, u"D:0/0"_s};
            // 主仓 drops C, whose warehouse is the quoted one, and keeps A, B and D in code order.
            QTest::newRow(rowName(e, "warehouse")) << e << u"主仓"_s << QString() << QString() << false
                                                   << QStringList{u"A:5/1"_s, u"B:4/0"_s, u"D:0/0"_s};
            // Narrowing to 五金 leaves A and D; the loans on A are counted because this row asks for
            // them.
            QTest::newRow(rowName(e, "warehouse and category"))
                << e << u"主仓"_s << u"五金"_s << QString() << true << QStringList{u"A:6/3"_s, u"D:0/0"_s};
            QTest::newRow(rowName(e, "quoted warehouse and category"))
                << e << quotedWarehouse << quotedCategory << QString() << false << QStringList{u"C:2/0"_s};
            // The warehouse and category given here would match only B, yet the code A alone
            // decides which goods are listed.
            QTest::newRow(rowName(e, "the code wins"))
                << e << u"主仓"_s << u"包装"_s << u"A"_s << false << QStringList{u"A:5/1"_s};
        }
    }
    void movements()
    {
        QFETCH(QString, engine);
        QFETCH(QString, warehouse);
        QFETCH(QString, category);
        QFETCH(QString, code);
        QFETCH(bool, loans);
        QFETCH(QStringList, expected);
        test::TestHome home(engine);
        fillFixture(home.db());
        // The filter fields go in this order: warehouse, category, code, first day, last day,
        // loans.
        const StocktakingFilter filter{warehouse, category, code, march1, march31, loans};
        QCOMPARE(figures(StocktakingLists::goods(home.db(), filter)), expected);
    }

    // The window shows the same figures in its grid, with the footer sums; the loans count by the
    // sheet's choice in the selection list and by the list's own box on the stock cards.
    void windowShowsMovements_data()
    {
        // The mode travels as an int and is cast back to Mode in the test.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("loans");
        QTest::addColumn<QStringList>("receipts");
        QTest::addColumn<QStringList>("dispatches");
        for (const QString &e : test::testEngines()) {
            // Both modes are expected to give the same figures; only the way loans are switched on
            // differs between them.
            for (const Mode mode : {Mode::Selection, Mode::StockCards}) {
                const char *name = mode == Mode::Selection ? "selection" : "stock cards";
                // Without loans the receipts column reads 5, 4, 2, 0 and the dispatches column 1,
                // 0, 0, 0, matching the movement sums.
                QTest::newRow(rowName(e, name))
                    << e << int(mode) << false << QStringList{u"5"_s, u"4"_s, u"2"_s, u"0"_s}
                    << QStringList{u"1"_s, u"0"_s, u"0"_s, u"0"_s};
                // QTest::newRow needs a char pointer, so the row name is built as a QByteArray
                // first.
                QTest::newRow(rowName(e, QByteArray(QByteArray(name) + " with loans").constData()))
                    << e << int(mode) << true << QStringList{u"6"_s, u"4"_s, u"2"_s, u"0"_s}
                    << QStringList{u"3"_s, u"0"_s, u"0"_s, u"0"_s};
            }
        }
    }
    void windowShowsMovements()
    {
        QFETCH(QString, engine);
        QFETCH(int, mode);
        QFETCH(bool, loans);
        QFETCH(QStringList, receipts);
        QFETCH(QStringList, dispatches);
        test::TestHome home(engine);
        fillFixture(home.db());
        test::TestContext context(home.db());
        StocktakingSelectionWindow window(context.context, Mode(mode));
        // Holding all rights rules out any refusal along the path to showing the list.
        ui::ProgramWindow::holdRights(&window, allRights());
        window.show();
        // Stock cards are switched to loans through the includeLoans check box found by name; the
        // selection list is switched through setIncludeLoans.
        if (Mode(mode) == Mode::StockCards) {
            // The stock-card list ticks its own box; what the sheet says does not reach it.
            auto *box = window.findChild<QCheckBox *>(u"includeLoans"_s);
            QVERIFY(box);
            box->setChecked(loans);
        } else {
            window.setIncludeLoans(loans);
        }
        // The period is set explicitly, so the result does not depend on the clock's March 15.
        window.setPeriod(march1, march31);
        // Uses a click on btnShow, so the button's wiring is tested and not only showData.
        QTest::mouseClick(button(&window, u"btnShow"_s), Qt::LeftButton);
        // The grid lists goods in code order, the same order StocktakingLists::goods returns.
        QCOMPARE(column(window.grid(), u"bm"_s), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
        QCOMPARE(column(window.grid(), u"bqshr_shl"_s), receipts);
        QCOMPARE(column(window.grid(), u"bqfch_shl"_s), dispatches);
        // The expected footers are the sums of the expected column values, for example 5 + 4 + 2 +
        // 0 = 11 receipts without loans and 6 + 4 + 2 + 0 = 12 with them.
        double in = 0, out = 0;
        for (int i = 0; i < receipts.size(); ++i) {
            in += receipts[i].toDouble();
            out += dispatches[i].toDouble();
        }
        // Footer texts are compared as numbers, so the check does not depend on how they are
        // formatted.
        QCOMPARE(window.grid()->footerText(u"bqshr_shl"_s).toDouble(), in);
        QCOMPARE(window.grid()->footerText(u"bqfch_shl"_s).toDouble(), out);
    }

    // The period starts as the current month; the first "显示数据" enables the other commands.
    void startsOnTheCurrentMonth()
    {
        // Uses the default engine only; the window's defaults do not depend on the database.
        test::TestHome home;
        test::TestContext context(home.db());
        // Overrides the fixed clock installed in init; February 10, 2024 lies in a leap year, so
        // the month ends on the 29th.
        m_clock.set(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
        for (const Mode mode : {Mode::Selection, Mode::StockCards}) {
            StocktakingSelectionWindow window(context.context, mode);
            // The object name tells the two modes apart, and the menu test expects the same name
            // for the stock cards.
            QCOMPARE(window.objectName(), mode == Mode::Selection ? u"Tw_pdzy_zl"_s : u"TwmsPanDianPrint"_s);
            QCOMPARE(window.periodFrom(), QDate(2024, 2, 1));
            QCOMPARE(window.periodTo(), QDate(2024, 2, 29));
            // Collects the commands that must wait for the first showData.
            QList<QPushButton *> others{button(&window, u"btnTidy"_s), button(&window, u"btnExport"_s),
                                        button(&window, u"btnPrint"_s)};
            // The stock cards offer nothing to choose.
            QCOMPARE(window.findChild<QPushButton *>(u"btnChoose"_s) != nullptr, mode == Mode::Selection);
            // btnChoose exists only in selection mode, so it joins the list of checked commands
            // only there.
            if (mode == Mode::Selection)
                others << button(&window, u"btnChoose"_s);
            for (QPushButton *b : others)
                QVERIFY(!b->isEnabled());
            // showData works on an empty database too; the commands must be enabled even with
            // nothing listed.
            window.showData();
            for (QPushButton *b : others)
                QVERIFY(b->isEnabled());
        }
    }

    // "数据整理本月有动过数据" keeps a list where everything moved and drops the goods that did not
    // move; it works on the list shown, not on the database.
    void keepMovedOnly_data()
    {
        // The shown list is what showData gives before the tidy-up; the kept list is what the
        // tidy-up leaves.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("kept");
        for (const QString &e : test::testEngines()) {
            // Under 主仓, A and B moved in March and D did not, so D is dropped.
            QTest::newRow(rowName(e, "mixed"))
                << e << u"主仓"_s << QStringList{u"A"_s, u"B"_s, u"D"_s} << QStringList{u"A"_s, u"B"_s};
            // C is the only goods in the quoted warehouse and it moved, so the tidy-up keeps the
            // whole list.
            QTest::newRow(rowName(e, "everything moved"))
                << e << quotedWarehouse << QStringList{u"C"_s} << QStringList{u"C"_s};
        }
    }
    void keepMovedOnly()
    {
        QFETCH(QString, engine);
        QFETCH(QString, warehouse);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, kept);
        test::TestHome home(engine);
        fillFixture(home.db());
        test::TestContext context(home.db());
        StocktakingSelectionWindow window(context.context);
        window.setWarehouse(warehouse);
        window.setPeriod(march1, march31);
        // Without loans, as this window starts.
        window.showData();
        QCOMPARE(column(window.grid(), u"bm"_s), shown);
        // D moves after the list was shown, unannounced: the tidy-up still goes by the list.
        addDocument(home.db(), u"jhd"_s, u"JH24030099"_s, {2024, 3, 20}, {{u"D"_s, 1}});
        // Records the texts passed to Wait, to check that the tidy-up shows a wait message and
        // clears it.
        QStringList waitTexts;
        // The recorder captures waitTexts by reference, so it must be uninstalled before the local
        // goes out of scope.
        Wait::install([&waitTexts](const QString &text) { waitTexts << text; });
        // The scope guard uninstalls the recorder even when a failed comparison returns early.
        const auto uninstall = qScopeGuard([] { Wait::install({}); });
        QTest::mouseClick(button(&window, u"btnTidy"_s), Qt::LeftButton);
        // The empty string after the message is the call that takes the wait message down.
        QCOMPARE(waitTexts, (QStringList{u"正在整理数据，请等候..."_s, QString()}));
        QCOMPARE(column(window.grid(), u"bm"_s), kept);
        // The window's own list must match the grid, since choose and export read what is listed.
        QCOMPARE(codes(window.listedItems()), kept);
    }

    // "选定资料" hands over exactly the goods the grid lists, as sheet lines, and closes.
    void chooseHandsOverTheListedGoods()
    {
        // The engine comes from engineRows through chooseHandsOverTheListedGoods_data.
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fillFixture(home.db());
        test::TestContext context(home.db());
        StocktakingSelectionWindow window(context.context);
        // Rights are held so btnChoose is not refused.
        ui::ProgramWindow::holdRights(&window, allRights());
        window.show();
        window.setPeriod(march1, march31);
        // All four goods are shown: A, B, C and D.
        window.showData();
        // After the tidy-up A, B and C remain, because D did not move.
        window.keepMovedOnly();
        // One more taken out of the list by hand.
        window.grid()->setCurrentRow(1);
        window.grid()->deleteSelection();
        // The spy must be connected before the click, because choosing emits linesChosen during
        // the click.
        QSignalSpy chosen(&window, &StocktakingSelectionWindow::linesChosen);
        QTest::mouseClick(button(&window, u"btnChoose"_s), Qt::LeftButton);
        // Exactly one emission: a second one would hand the lines over twice.
        QCOMPARE(chosen.size(), 1);
        // The first argument of the first emission holds the chosen lines as a list of document
        // rows.
        const auto lines = chosen.first().first().value<QList<documents::Row>>();
        QStringList got;
        for (const documents::Row &line : lines) {
            // Each line is flattened to ck|bm|mcxh|gg|dw; these values come from the goods table
            // as addGoods filled it.
            got << QStringList{line.text(u"ck"_s), line.text(u"bm"_s), line.text(u"mcxh"_s),
                               line.text(u"gg"_s), line.text(u"dw"_s)}
                       .join(u'|');
        }
        // Both lines carry their own warehouse, including the quoted one for C.
        QCOMPARE(got, (QStringList{u"主仓|A|名称A|规格A|个"_s, quotedWarehouse + u"|C|名称C|规格C|个"_s}));
        // Choosing accepts and hides the dialog.
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }
    // Each _data slot here that only needs the engine column shares engineRows.
    void chooseHandsOverTheListedGoods_data() { engineRows(); }

    // The goods picker narrows the list to the one goods chosen there, whatever warehouse is set;
    // the code can be cleared again.
    void goodsPickerNarrowsTheList()
    {
        // The engine comes from engineRows through goodsPickerNarrowsTheList_data.
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fillFixture(home.db());
        test::TestContext context(home.db());
        StocktakingSelectionWindow window(context.context);
        ui::ProgramWindow::holdRights(&window, allRights());
        window.show();
        // The quoted warehouse holds only C, so B showing up later proves that the picked code
        // overrides the warehouse.
        window.setWarehouse(quotedWarehouse);
        window.setPeriod(march1, march31);
        // The handler is registered before the click that opens the picker, because the picker
        // runs modally inside that click.
        test::onNextModal([](QWidget *modal) {
            auto *picker = qobject_cast<ui::GoodsPicker *>(modal);
            QVERIFY(picker);
            // Closes the picker on every path out of the handler, so a failed check cannot leave
            // the modal open and hang the test.
            const auto closeAnyway = qScopeGuard([picker] { picker->close(); });
            ui::GoodsBrowser *browser = picker->browser();
            gridtools::GridSource *source = browser->grid()->source();
            // B's row is searched by code, so the test does not depend on the browser's sort
            // order.
            int rowOfB = -1;
            for (int row = 0; row < source->totalRows(); ++row) {
                if (browser->text(row, u"bm"_s) == u"B"_s)
                    rowOfB = row;
            }
            // QVERIFY inside the lambda returns only from the lambda; the scope guard still closes
            // the picker.
            QVERIFY(rowOfB >= 0);
            browser->grid()->setCurrentRow(rowOfB);
            QTest::mouseClick(picker->findChild<QPushButton *>(u"btnChoose"_s), Qt::LeftButton);
            // The picker closes by itself once the goods is taken.
            QTRY_VERIFY(!picker->isVisible());
        });
        QTest::mouseClick(button(&window, u"btnPickGoods"_s), Qt::LeftButton);
        // The chosen code is set in the window before any showData.
        QCOMPARE(window.goodsCode(), u"B"_s);
        window.showData();
        QCOMPARE(column(window.grid(), u"bm"_s), QStringList{u"B"_s});
        // Once the code is cleared, the warehouse filter applies again and only C is listed.
        QTest::mouseClick(button(&window, u"btnClearGoods"_s), Qt::LeftButton);
        QCOMPARE(window.goodsCode(), QString());
        window.showData();
        QCOMPARE(column(window.grid(), u"bm"_s), QStringList{u"C"_s});
    }
    // The engine comes from engineRows through goodsPickerNarrowsTheList_data.
    void goodsPickerNarrowsTheList_data() { engineRows(); }

    // The stock cards: feature code, the book quantity at the month's end (opening + receipts −
    // dispatches, empty without an opening quantity), an empty count column and the goods remark.
    void stockCardColumns()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fillFixture(home.db());
        test::TestContext context(home.db());
        StocktakingSelectionWindow window(context.context, Mode::StockCards);
        window.setPeriod(march1, march31);
        window.showData();
        ui::DataGrid *grid = window.grid();
        QCOMPARE(column(grid, u"bm2"_s), (QStringList{u"T-A"_s, u"T-B"_s, u"T-C"_s, u"T-D"_s}));
        // Book quantities: A is 10 + 5 − 1 = 14, with the February receipt of 100 not in it; B has
        // no opening quantity, so it stays empty; C is 0 + 2 = 2; D is 7 with no movement.
        QCOMPARE(column(grid, u"kushl"_s), (QStringList{u"14"_s, QString(), u"2"_s, u"7"_s}));
        // The count column is left empty on every card, for the count to be written in.
        QCOMPARE(column(grid, u"pdshl"_s), (QStringList{QString(), QString(), QString(), QString()}));
        QCOMPARE(column(grid, u"bz"_s), (QStringList{u"备注A"_s, u"备注B"_s, u"备注C"_s, u"备注D"_s}));
        // The loans change the book quantity too.
        window.setIncludeLoans(true);
        window.showData();
        // With loans, A becomes 10 + 6 − 3 = 13; the other goods have no loans.
        QCOMPARE(column(grid, u"kushl"_s), (QStringList{u"13"_s, QString(), u"2"_s, u"7"_s}));
    }
    // The engine comes from engineRows through stockCardColumns_data.
    void stockCardColumns_data() { engineRows(); }

    // A warehouse name with a quote: its categories are listed and its goods found.
    void warehouseWithQuote()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fillFixture(home.db());
        test::TestContext context(home.db());
        StocktakingSelectionWindow window(context.context);
        window.setWarehouse(u"主仓"_s);
        // Categories are listed per warehouse, in this order, from the wwl_leibie rows addPlace
        // wrote.
        QCOMPARE(window.categories(), (QStringList{u"五金"_s, u"包装"_s}));
        window.setWarehouse(quotedWarehouse);
        QCOMPARE(window.categories(), QStringList{quotedCategory});
        window.setCategory(quotedCategory);
        window.setPeriod(march1, march31);
        window.showData();
        QCOMPARE(column(window.grid(), u"bm"_s), QStringList{u"C"_s});
        // The grid shows the warehouse text exactly as stored, quotes included.
        QCOMPARE(column(window.grid(), u"ck"_s), QStringList{quotedWarehouse});
    }
    // The engine comes from engineRows through warehouseWithQuote_data.
    void warehouseWithQuote_data() { engineRows(); }

    // A document written while the list is open reads the list again, with the filter it was shown
    // with and the tidy-up kept.
    void refreshesOnDocumentChange()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fillFixture(home.db());
        test::TestContext context(home.db());
        StocktakingSelectionWindow window(context.context);
        window.setWarehouse(u"主仓"_s);
        window.setPeriod(march1, march31);
        // Without loans, so the later dispatch of 4 from A adds to its existing 1.
        window.showData();
        window.keepMovedOnly();
        QCOMPARE(column(window.grid(), u"bm"_s), (QStringList{u"A"_s, u"B"_s}));
        // The controls change, but the list keeps what it was shown with.
        window.setWarehouse(quotedWarehouse);
        // The document is written first and announced after; the window reacts only to the
        // announcement.
        addDocument(home.db(), u"lld"_s, u"LL24030002"_s, {2024, 3, 25}, {{u"D"_s, 2}, {u"A"_s, 4}});
        documents::DocumentEvents::instance().announce(u"lld"_s, u"LL24030002"_s);
        // Polls, since the refresh follows the announcement through the event loop; D is kept now
        // because it moved, 2 on March 25.
        QTRY_COMPARE(column(window.grid(), u"bm"_s), (QStringList{u"A"_s, u"B"_s, u"D"_s}));
        // A's dispatches are 1 + 4 = 5; B has none; D's are the new 2.
        QCOMPARE(column(window.grid(), u"bqfch_shl"_s), (QStringList{u"5"_s, u"0"_s, u"2"_s}));
        // A refresh that succeeds leaves the list not stale, unlike the failed one in
        // failedReadSaysSo.
        QVERIFY(!window.isStale());
    }
    // The engine comes from engineRows through refreshesOnDocumentChange_data.
    void refreshesOnDocumentChange_data() { engineRows(); }

    // The menu entry "盘点卡打印" opens the stock cards; the print menu offers its four items.
    void stockCardsOpenFromTheMenu()
    {
        test::TestHome home;
        test::TestContext context(home.db());
        // The menu entry is found by its code, and its target names the factory registered for the
        // window.
        const ui::MenuEntry *entry = ui::findMenuEntry(u"ZiVoC0705"_s);
        QVERIFY(entry);
        const ui::FunctionRegistry::Factory factory = ui::FunctionRegistry::factory(entry->target);
        QVERIFY(factory);
        // The factory builds the window without a parent, so the unique_ptr owns and deletes it.
        std::unique_ptr<QWidget> made(factory(context.context, nullptr));
        auto *window = qobject_cast<StocktakingSelectionWindow *>(made.get());
        QVERIFY(window);
        QCOMPARE(window->mode(), Mode::StockCards);
        QCOMPARE(window->objectName(), u"TwmsPanDianPrint"_s);
        QCOMPARE(window->windowTitle(), u"盘点卡打印(ID.300601)"_s);
        QStringList items;
        for (QAction *action : window->printMenu()->menu()->actions())
            items << action->text();
        // The items must match to the character, including the trailing space of the first one.
        QCOMPARE(items, (QStringList{u"&A 打印预览(有预览) "_s, u"&B 直接打印(无预览)"_s,
                                     u"&C 网格打印(全部网格数据)"_s, u"&D 打印报表设计"_s}));
    }

    // A list that cannot be read says so and keeps what it showed; a refresh that fails leaves the
    // list marked stale until the next "显示数据".
    void failedReadSaysSo()
    {
        // The engine comes from engineRows through failedReadSaysSo_data.
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fillFixture(home.db());
        test::TestContext context(home.db());
        // The scripted prompter collects the messages the window would show, instead of opening a
        // dialog.
        test::ScriptedPrompter prompter;
        StocktakingSelectionWindow window(context.context);
        window.setPeriod(march1, march31);
        window.showData();
        const QStringList shown{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
        QCOMPARE(column(window.grid(), u"bm"_s), shown);

        // Dropping a table the movement query reads makes every later read fail.
        home.db().exec(u"DROP TABLE wwl_thd_main"_s);
        // The expected warning must be declared before the call that logs it; the test fails if it
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^query failed: "_s));
        window.showData();
        // One message, titled 系统提示, whose text starts with 查询失败：.
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.first().title, u"系统提示"_s);
        QVERIFY(prompter.messages.first().text.startsWith(u"查询失败："_s));
        // The failed read leaves the grid as it was.
        QCOMPARE(column(window.grid(), u"bm"_s), shown);

        // The refresh set off by the announcement fails the same way and logs the same warning, so
        // it is declared again.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^query failed: "_s));
        documents::DocumentEvents::instance().announce(u"jhd"_s, u"JH24030001"_s);
        // Polls, since the failed refresh runs through the event loop; the list stays stale until
        // the next showData.
        QTRY_VERIFY(window.isStale());
        QCOMPARE(column(window.grid(), u"bm"_s), shown);
    }
    // The engine comes from engineRows through failedReadSaysSo_data.
    void failedReadSaysSo_data() { engineRows(); }

    // In the main window the stock cards are a child window that closes with its frame, Esc
    // included, and opens again.
    void stockCardsAreAChildWindow()
    {
        test::TestHome home;
        test::TestContext context(home.db());
        LoginContext login;
        login.userCode = u"QZ508"_s;
        login.userName = u"sysop"_s;
        // The main window is built under a set login; the scope guard clears it again when the
        // test ends.
        LoginContext::set(login);
        const auto loggedOut = qScopeGuard([] { LoginContext::set({}); });
        ui::MainWindow main(home.db(), context.server, u"ZiVoMD.db"_s);
        main.resize(1000, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Two rounds check that the stock cards open again after being closed.
        for (int round = 0; round < 2; ++round) {
            main.press(u"ZiVoC0705"_s);
            // Exactly one MDI frame holds the stock cards.
            const QList<QMdiSubWindow *> frames = main.mdiArea()->subWindowList();
            QCOMPARE(frames.size(), 1);
            // QPointer becomes null once the widget is destroyed, which the check after Esc relies
            // on.
            QPointer<QWidget> cards = frames.first()->widget();
            QVERIFY(cards);
            QCOMPARE(cards->objectName(), u"TwmsPanDianPrint"_s);
            QVERIFY(cards->isVisible());
            // Esc goes to the stock-card widget and must close the whole frame.
            QTest::keyClick(cards, Qt::Key_Escape);
            // Polls until the widget is destroyed, then until its frame is gone from the MDI area.
            QTRY_VERIFY(cards.isNull());
            QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 0);
        }
    }

    // "导出资料" follows the export right.
    void exportNeedsTheRight_data()
    {
        // Uses the default engine only, once with the export right refused and once with it
        // granted.
        QTest::addColumn<bool>("granted");
        QTest::newRow("refused") << false;
        QTest::newRow("granted") << true;
    }
    void exportNeedsTheRight()
    {
        QFETCH(bool, granted);
        test::TestHome home;
        fillFixture(home.db());
        test::TestContext context(home.db());
        test::ScriptedPrompter prompter;
        const QString path = home.path(u"list.csv"_s);
        // The prompter answers the save dialog with this path.
        prompter.fileNames << path;
        StocktakingSelectionWindow window(context.context);
        WindowRights rights = allRights();
        // Only the export right is changed; the other three stay granted.
        rights.exportData = granted ? u"Y"_s : u"N"_s;
        ui::ProgramWindow::holdRights(&window, rights);
        window.setWarehouse(u"主仓"_s);
        window.setPeriod(march1, march31);
        window.showData();
        // The tidy-up drops D, so the export must not contain it.
        window.keepMovedOnly();
        QTest::mouseClick(button(&window, u"btnExport"_s), Qt::LeftButton);
        // The grid title is set whether or not the export is allowed.
        QCOMPARE(window.grid()->title(), u"货品资料盘点筛选"_s);
        if (!granted) {
            // A refusal shows only the export refusal text and writes no file.
            QCOMPARE(prompter.texts(), QStringList{QString::fromUtf16(Rights::exportRefusal)});
            QVERIFY(!QFile::exists(path));
            return;
        }
        // A granted export asks nothing beyond the file name.
        QCOMPARE(prompter.texts(), QStringList());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The goods listed after the tidy-up, and only they.
        QVERIFY2(text.contains(u"名称A"_s) && text.contains(u"名称B"_s), qPrintable(text));
        // 名称D is missing because the tidy-up dropped D, even though D is in 主仓.
        QVERIFY2(!text.contains(u"名称D"_s), qPrintable(text));
    }

private:
    // Supplies the engine column for the tests that need only the engine.
    void engineRows()
    {
        QTest::addColumn<QString>("engine");
        for (const QString &e : test::testEngines())
            QTest::newRow(qPrintable(e)) << e;
    }

    // Defaults to March 15, 2024, 10:00; init installs this clock and startsOnTheCurrentMonth sets
    // it to another date.
    FixedClock m_clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

QTEST_MAIN(tst_Stocktaking)
#include "tst_stocktaking.moc"
