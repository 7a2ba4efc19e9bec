#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/RememberedValues.h"
#include "core/common/Rights.h"
#include "core/common/Wait.h"
#include "core/gridtools/GridSource.h"
#include "core/reports/ReportDefinition.h"
#include "core/reports/ReportDefinitions.h"
#include "support/ModalWindows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/GoodsBrowser.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/reports/ReportWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using reports::ReportDefinition;
using reports::ReportStatement;
using reports::ReportValues;

namespace {

const QString section = u"ConfigTestKuCun"_s;
const QDate today{2024, 5, 20};

// Two warehouses, their categories and three goods:
//   HP001 主仓/五金, HP002 主仓/电子, HP003 辅仓/包材
// and receipts of HP001: 2 on 2024-04-30, 3 on 2024-05-01 (the first day of the month), 5 on
// 2024-05-25 (after today), and a voided one of 7 on 2024-05-02.
void fill(db::Database &db)
{
    db::Transaction t(db);
    db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?), (?, ?)"_s, {1, u"主仓"_s, 2, u"辅仓"_s});
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?), (?, ?, ?), (?, ?, ?)"_s,
            {1, u"五金"_s, u"主仓"_s, 2, u"电子"_s, u"主仓"_s, 3, u"包材"_s, u"辅仓"_s});
    const QList<QStringList> goods{{u"HP001"_s, u"主仓"_s, u"五金"_s},
                                   {u"HP002"_s, u"主仓"_s, u"电子"_s},
                                   {u"HP003"_s, u"辅仓"_s, u"包材"_s}};
    for (const QStringList &g : goods)
        db.exec(u"INSERT INTO wwl_main (bm, mcxh, ck, leibie, HPZTai) VALUES (?, ?, ?, ?, ?)"_s,
                {g.at(0), QString(u"货品"_s + g.at(0)), g.at(1), g.at(2), u"Y"_s});
    const QList<std::tuple<QString, QDate, QString, double>> receipts{{u"JH01"_s, {2024, 4, 30}, u"N"_s, 2},
                                                                      {u"JH02"_s, {2024, 5, 1}, u"N"_s, 3},
                                                                      {u"JH03"_s, {2024, 5, 25}, u"N"_s, 5},
                                                                      {u"JH04"_s, {2024, 5, 2}, u"Y"_s, 7}};
    for (const auto &[number, rq, zf, shl] : receipts) {
        db.exec(u"INSERT INTO wwl_jhd_top (jhbh, rq, zf, zt) VALUES (?, ?, ?, ?)"_s,
                {number, rq, zf, u"N"_s});
        db.exec(u"INSERT INTO wwl_jhd_main (jhbh, bm, mcxh, shl, jj, DNo) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {number, u"HP001"_s, u"货品HP001"_s, shl, 1, 1});
    }
    t.commit();
}

// The receipts of an item up to a day, as a statement's column; its one value is the day.
const QString receiptsUpTo = u"(SELECT SUM(l.shl) FROM wwl_jhd_main l, wwl_jhd_top t WHERE t.jhbh = l.jhbh "
                             "AND t.zf = 'N' AND t.rq <= ? AND l.bm = m.bm)"_s;

// A stock report of the test's own over the catalogue: the goods boxes limit its rows as the stock
// query's do (the item code alone; a category without a warehouse runs nothing), "kushl" is the
// receipts up to the cut-off. With the option "movedOnly" only goods with receipts are listed; with
// "carryForward" the column "syjc" holds the receipts up to the cut-off, else 0.
ReportDefinition stockReport()
{
    ReportDefinition r;
    r.code = u"7990"_s;
    r.caption = u"测试库存"_s;
    r.windowClass = u"Twtest_kc"_s;
    r.hasPeriod = true;
    r.period = reports::PeriodDefault::WholeMonth;
    r.hasCutOff = true;
    r.voidToggle = false;
    r.items.shown = true;
    r.items.settingsSection = section;
    r.columns = {{u"bm"_s, u"货品编码"_s, reports::FormatKind::Text, u"m.bm"_s},
                 {u"ck"_s, u"存放仓库"_s, reports::FormatKind::Text, u"m.ck"_s},
                 {u"leibie"_s, u"中分类"_s, reports::FormatKind::Text, u"m.leibie"_s},
                 {u"kushl"_s, u"现存数量"_s, reports::FormatKind::Quantity, receiptsUpTo},
                 {u"syjc"_s, u"上月结存"_s, reports::FormatKind::Quantity, receiptsUpTo}};
    r.countTextField = u"bm"_s;
    r.sumFields = {u"kushl"_s};
    r.statement = [](const ReportValues &v, db::Engine) {
        ReportStatement s;
        const bool carry = v.has(reports::options::carryForward);
        s.values << v.cutOff;
        if (carry)
            s.values << v.cutOff;
        QStringList where;
        if (!v.itemCode.isEmpty()) {
            where << u"m.bm = ?"_s;
            s.values << v.itemCode;
        } else if (!v.warehouse.isEmpty()) {
            where << u"m.ck = ?"_s;
            s.values << v.warehouse;
            if (!v.category.isEmpty()) {
                where << u"m.leibie = ?"_s;
                s.values << v.category;
            }
        } else if (!v.category.isEmpty()) {
            s.runs = false;
        }
        if (v.has(reports::options::movedOnly))
            where << u"EXISTS (SELECT 1 FROM wwl_jhd_main x WHERE x.bm = m.bm)"_s;
        s.select = u"SELECT m.bm, m.ck, m.leibie, "_s + receiptsUpTo + u" AS kushl, "_s +
                   (carry ? receiptsUpTo : u"0"_s) + u" AS syjc FROM wwl_main m"_s +
                   (where.isEmpty() ? QString() : u" WHERE "_s + where.join(u" AND "_s));
        s.orderBy = u"bm"_s;
        s.key = u"bm"_s;
        return s;
    };
    return r;
}

// The codes a window's grid shows, in order.
QStringList shownCodes(ui::ReportWindow &window)
{
    QStringList codes;
    gridtools::GridSource *source = window.grid()->source();
    if (!source)
        return codes;
    const int column = gridtools::columnIndex(source->columns(), u"bm"_s);
    for (int row = 0; row < source->totalRows(); ++row)
        codes << source->text(row, column);
    return codes;
}

// The value of a field in the row of a goods code.
QVariant shownValue(ui::ReportWindow &window, const QString &code, const QString &field)
{
    gridtools::GridSource *source = window.grid()->source();
    const int key = gridtools::columnIndex(source->columns(), u"bm"_s);
    const int column = gridtools::columnIndex(source->columns(), field);
    for (int row = 0; row < source->totalRows(); ++row)
        if (source->text(row, key) == code)
            return source->value(row, column);
    return {};
}

QStringList comboItems(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

WindowRights allRights()
{
    WindowRights rights;
    rights.price = u"Y"_s;
    rights.amount = u"Y"_s;
    rights.print = u"Y"_s;
    rights.exportData = u"Y"_s;
    return rights;
}

// What one test sets up: a database with the goods above, the clock at `today`, a user, a prompter.
struct Setup {
    explicit Setup(const QString &engine) : home(engine), clock(QDateTime(today, {9, 0})), context(home.db())
    {
        fill(home.db());
        test::logInAs(u"U01"_s);
        Clock::install(&clock);
    }
    ~Setup() { Clock::install(nullptr); }

    std::unique_ptr<ui::ReportWindow> open(const ReportDefinition &report)
    {
        auto window = std::make_unique<ui::ReportWindow>(report, context.context);
        ui::ProgramWindow::holdRights(window.get(), allRights());
        return window;
    }

    test::TestHome home;
    FixedClock clock;
    test::ScriptedPrompter prompter;
    test::TestContext context;
};

} // namespace

class tst_StockWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ui::ReportWindow::forgetRuns(); }

    // The warehouse box lists the warehouses and starts on the first where none was kept; the
    // category box lists the chosen warehouse's categories, emptied and refilled when it changes.
    void goodsBoxes_data() { test::addEngineRows(); }
    void goodsBoxes()
    {
        QFETCH(QString, engine);
        Setup setup(engine);
        auto window = setup.open(stockReport());
        auto *warehouse = window->findChild<QComboBox *>(u"warehouseBox"_s);
        auto *category = window->findChild<QComboBox *>(u"categoryBox"_s);
        auto *cutOff = window->findChild<QDateEdit *>(u"cutOffDate"_s);
        QVERIFY(warehouse && category && cutOff);
        QCOMPARE(comboItems(warehouse), QStringList({u"主仓"_s, u"辅仓"_s}));
        QCOMPARE(warehouse->currentText(), u"主仓"_s);
        QCOMPARE(comboItems(category), QStringList({u"五金"_s, u"电子"_s}));
        QCOMPARE(category->currentText(), QString());
        QCOMPARE(cutOff->date(), today);

        category->setCurrentText(u"电子"_s);
        warehouse->setCurrentText(u"辅仓"_s);
        QCOMPARE(comboItems(category), QStringList({u"包材"_s}));
        QCOMPARE(category->currentText(), QString());
        QVERIFY(setup.prompter.messages.isEmpty());
    }

    // What the boxes hold, trimmed, limits the rows; the item code alone wins; a category without a
    // warehouse runs nothing.
    void goodsBoxesLimitTheRun_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QStringList>("codes");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "nothing"))
                << engine << u""_s << u""_s << u""_s << true
                << QStringList{u"HP001"_s, u"HP002"_s, u"HP003"_s};
            QTest::newRow(test::rowName(engine, "warehouse"))
                << engine << u" 主仓 "_s << u""_s << u""_s << true << QStringList{u"HP001"_s, u"HP002"_s};
            QTest::newRow(test::rowName(engine, "warehouse and category"))
                << engine << u"主仓"_s << u" 电子"_s << u""_s << true << QStringList{u"HP002"_s};
            QTest::newRow(test::rowName(engine, "code over the boxes"))
                << engine << u"主仓"_s << u"五金"_s << u" HP003 "_s << true << QStringList{u"HP003"_s};
            QTest::newRow(test::rowName(engine, "category alone"))
                << engine << u""_s << u"包材"_s << u""_s << false << QStringList{};
        }
    }
    void goodsBoxesLimitTheRun()
    {
        QFETCH(QString, engine);
        QFETCH(QString, warehouse);
        QFETCH(QString, category);
        QFETCH(QString, code);
        QFETCH(bool, runs);
        QFETCH(QStringList, codes);
        Setup setup(engine);
        auto window = setup.open(stockReport());
        window->findChild<QComboBox *>(u"warehouseBox"_s)->setCurrentText(warehouse);
        window->findChild<QComboBox *>(u"categoryBox"_s)->setCurrentText(category);
        window->findChild<QLineEdit *>(u"itemCode"_s)->setText(code);
        QCOMPARE(window->showData(), runs);
        QCOMPARE(shownCodes(*window), codes);
        QCOMPARE(window->findChild<QPushButton *>(u"printButton"_s)->isEnabled(), runs);
        QVERIFY(setup.prompter.messages.isEmpty());
    }

    // The cut-off date limits the documents counted.
    void cutOffLimitsTheRun_data() { test::addEngineRows(); }
    void cutOffLimitsTheRun()
    {
        QFETCH(QString, engine);
        Setup setup(engine);
        auto window = setup.open(stockReport());
        QVERIFY(window->showData());
        QCOMPARE(shownValue(*window, u"HP001"_s, u"kushl"_s).toDouble(), 5.0);
        window->findChild<QDateEdit *>(u"cutOffDate"_s)->setDate({2024, 4, 30});
        QVERIFY(window->showData());
        QCOMPARE(shownValue(*window, u"HP001"_s, u"kushl"_s).toDouble(), 2.0);
    }

    // After a run the boxes are kept in the report's section; a new window reads warehouse and
    // category back, not the item code. A run that does not run keeps nothing.
    void boxesAreKept_data() { test::addEngineRows(); }
    void boxesAreKept()
    {
        QFETCH(QString, engine);
        Setup setup(engine);
        {
            auto window = setup.open(stockReport());
            window->findChild<QComboBox *>(u"warehouseBox"_s)->setCurrentText(u" 辅仓"_s);
            window->findChild<QComboBox *>(u"categoryBox"_s)->setCurrentText(u"包材 "_s);
            window->findChild<QLineEdit *>(u"itemCode"_s)->setText(u"HP003"_s);
            QVERIFY(window->showData());
            QCOMPARE(RememberedValues::read(section), (RememberedValues{u"辅仓"_s, u"包材"_s, u"HP003"_s}));

            window->findChild<QComboBox *>(u"warehouseBox"_s)->setCurrentText(QString());
            window->findChild<QComboBox *>(u"categoryBox"_s)->setCurrentText(u"五金"_s);
            window->findChild<QLineEdit *>(u"itemCode"_s)->clear();
            QVERIFY(!window->showData());
            QCOMPARE(RememberedValues::read(section), (RememberedValues{u"辅仓"_s, u"包材"_s, u"HP003"_s}));
        }
        // Kept in the home's BaoBiaoConfig.Ini, under the section's own keys.
        QSettings ini(Home::current().baoBiaoConfigPath(), QSettings::IniFormat);
        QCOMPARE(ini.value(section + u"/ComName"_s).toString(), u"辅仓"_s);
        QCOMPARE(ini.value(section + u"/ComName2"_s).toString(), u"包材"_s);
        QCOMPARE(ini.value(section + u"/ComName3"_s).toString(), u"HP003"_s);

        ui::ReportWindow::forgetRuns();
        auto again = setup.open(stockReport());
        auto *category = again->findChild<QComboBox *>(u"categoryBox"_s);
        QCOMPARE(again->findChild<QComboBox *>(u"warehouseBox"_s)->currentText(), u"辅仓"_s);
        QCOMPARE(comboItems(category), QStringList({u"包材"_s}));
        QCOMPARE(category->currentText(), u"包材"_s);
        QVERIFY(again->findChild<QLineEdit *>(u"itemCode"_s)->text().isEmpty());
    }

    // The item code's "..." and a double click in the box open the goods picker; the code picked
    // lands in the box.
    void itemCodeFromThePicker_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("doubleClick");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "button")) << engine << false;
            QTest::newRow(test::rowName(engine, "double click")) << engine << true;
        }
    }
    void itemCodeFromThePicker()
    {
        QFETCH(QString, engine);
        QFETCH(bool, doubleClick);
        Setup setup(engine);
        auto window = setup.open(stockReport());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *code = window->findChild<QLineEdit *>(u"itemCode"_s);
        QVERIFY(code);
        bool picked = false;
        test::onNextModal([&](QWidget *modal) {
            auto *picker = qobject_cast<ui::GoodsPicker *>(modal);
            if (picker) {
                ui::GoodsBrowser *browser = picker->browser();
                for (int row = 0; row < browser->grid()->source()->totalRows(); ++row)
                    if (browser->text(row, u"bm"_s) == u"HP002"_s)
                        browser->grid()->setCurrentRow(row);
                picked = browser->currentText(u"bm"_s) == u"HP002"_s;
                picker->chooseMarked();
            }
            if (modal && modal->isVisible())
                modal->close();
        });
        if (doubleClick)
            QTest::mouseDClick(code, Qt::LeftButton);
        else
            QTest::mouseClick(window->findChild<QToolButton *>(u"itemPick"_s), Qt::LeftButton);
        QVERIFY(picked);
        QCOMPARE(code->text(), u"HP002"_s);
    }

    // An option that works on the result shown waits for a first run; its tick runs that result
    // again at once (with its own wait text, the cut-off the day before the period); "显示数据"
    // unticks it and shows the plain result again.
    void optionOnTheResultShown_data() { test::addEngineRows(); }
    void optionOnTheResultShown()
    {
        QFETCH(QString, engine);
        Setup setup(engine);
        ReportDefinition report = stockReport();
        report.options = {{QString::fromUtf16(reports::options::carryForward), u"计算上月结存"_s,
                           u"正在统计数据，请等候..."_s},
                          {QString::fromUtf16(reports::options::movedOnly), u"只要本月收入\\发出数据"_s,
                           u"正在整理数据，请等候..."_s}};
        report.cutOffFollowsPeriod = true;
        QStringList waits;
        Wait::install([&waits](const QString &text) {
            if (!text.isEmpty())
                waits << text;
        });
        const std::shared_ptr<void> noWaitAfter(nullptr, [](void *) { Wait::install(nullptr); });
        auto window = setup.open(report);
        auto *carry = window->findChild<QCheckBox *>(u"option_carryForward"_s);
        auto *moved = window->findChild<QCheckBox *>(u"option_movedOnly"_s);
        auto *cutOff = window->findChild<QDateEdit *>(u"cutOffDate"_s);
        QVERIFY(carry && moved && cutOff);
        QVERIFY(cutOff->isReadOnly());
        QVERIFY(!carry->isEnabled());
        QVERIFY(!moved->isEnabled());

        window->findChild<QComboBox *>(u"warehouseBox"_s)->setCurrentText(u"主仓"_s);
        QVERIFY(window->showData());
        QVERIFY(carry->isEnabled());
        QVERIFY(moved->isEnabled());
        QCOMPARE(shownCodes(*window), QStringList({u"HP001"_s, u"HP002"_s}));
        QCOMPARE(shownValue(*window, u"HP001"_s, u"syjc"_s).toDouble(), 0.0);

        // The boxes changed since do not count: the tick works on the result shown.
        window->findChild<QComboBox *>(u"warehouseBox"_s)->setCurrentText(u"辅仓"_s);
        waits.clear();
        carry->setChecked(true);
        QCOMPARE(waits.value(0), u"正在统计数据，请等候..."_s);
        QCOMPARE(cutOff->date(), QDate(2024, 4, 30));
        QCOMPARE(shownCodes(*window), QStringList({u"HP001"_s, u"HP002"_s}));
        QCOMPARE(shownValue(*window, u"HP001"_s, u"syjc"_s).toDouble(), 2.0);

        waits.clear();
        moved->setChecked(true);
        QCOMPARE(waits.value(0), u"正在整理数据，请等候..."_s);
        QCOMPARE(shownCodes(*window), QStringList({u"HP001"_s}));
        QCOMPARE(shownValue(*window, u"HP001"_s, u"syjc"_s).toDouble(), 2.0);

        window->findChild<QComboBox *>(u"warehouseBox"_s)->setCurrentText(u"主仓"_s);
        QVERIFY(window->showData());
        QVERIFY(!carry->isChecked());
        QVERIFY(!moved->isChecked());
        QCOMPARE(shownCodes(*window), QStringList({u"HP001"_s, u"HP002"_s}));
        QCOMPARE(shownValue(*window, u"HP001"_s, u"syjc"_s).toDouble(), 0.0);
        QVERIFY(setup.prompter.messages.isEmpty());
    }

    // An option without a wait text is enabled from the start and taken by the next run only.
    void optionForTheNextRun_data() { test::addEngineRows(); }
    void optionForTheNextRun()
    {
        QFETCH(QString, engine);
        Setup setup(engine);
        ReportDefinition report = stockReport();
        report.options = {{QString::fromUtf16(reports::options::movedOnly), u"只要本月有动过的货品"_s, {}}};
        auto window = setup.open(report);
        window->findChild<QComboBox *>(u"warehouseBox"_s)->setCurrentText(QString());
        auto *moved = window->findChild<QCheckBox *>(u"option_movedOnly"_s);
        QVERIFY(moved && moved->isEnabled());
        QVERIFY(window->showData());
        QCOMPARE(shownCodes(*window).size(), 3);
        moved->setChecked(true);
        QCOMPARE(shownCodes(*window).size(), 3);
        QVERIFY(window->showData());
        QVERIFY(moved->isChecked());
        QCOMPARE(shownCodes(*window), QStringList({u"HP001"_s}));

        // Opened again: the last run, its option ticked.
        window.reset();
        auto again = setup.open(report);
        QVERIFY(again->findChild<QCheckBox *>(u"option_movedOnly"_s)->isChecked());
        QCOMPARE(shownCodes(*again), QStringList({u"HP001"_s}));
    }

    // A window opened again in the run: the last result with output, without output, or nothing.
    void reopened_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("reopened");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("output");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "shown"))
                << engine << int(ReportDefinition::Reopened::Shown) << true << true;
            QTest::newRow(test::rowName(engine, "shown, no output"))
                << engine << int(ReportDefinition::Reopened::ShownNoOutput) << true << false;
            QTest::newRow(test::rowName(engine, "empty"))
                << engine << int(ReportDefinition::Reopened::Empty) << false << false;
        }
    }
    void reopened()
    {
        QFETCH(QString, engine);
        QFETCH(int, reopened);
        QFETCH(bool, shown);
        QFETCH(bool, output);
        Setup setup(engine);
        ReportDefinition report = stockReport();
        report.reopened = ReportDefinition::Reopened(reopened);
        report.options = {{QString::fromUtf16(reports::options::carryForward), u"计算上月结存"_s,
                           u"正在统计数据，请等候..."_s}};
        {
            auto window = setup.open(report);
            window->findChild<QComboBox *>(u"warehouseBox"_s)->setCurrentText(u"辅仓"_s);
            QVERIFY(window->showData());
            QVERIFY(window->findChild<QPushButton *>(u"exportButton"_s)->isEnabled());
        }
        auto again = setup.open(report);
        QCOMPARE(shownCodes(*again), shown ? QStringList{u"HP003"_s} : QStringList{});
        QCOMPARE(again->findChild<QPushButton *>(u"printButton"_s)->isEnabled(), output);
        QCOMPARE(again->findChild<QPushButton *>(u"exportButton"_s)->isEnabled(), output);
        QCOMPARE(again->findChild<QCheckBox *>(u"option_carryForward"_s)->isEnabled(), shown);
        // The next run enables them all.
        QVERIFY(again->showData());
        QVERIFY(again->findChild<QPushButton *>(u"printButton"_s)->isEnabled());
        QVERIFY(again->findChild<QCheckBox *>(u"option_carryForward"_s)->isEnabled());
    }

    // The window's own title names the window, the print and the export; the menu's caption does not.
    void ownTitle_data() { test::addEngineRows(); }
    void ownTitle()
    {
        QFETCH(QString, engine);
        Setup setup(engine);
        ReportDefinition report = stockReport();
        report.caption = u"月结报表"_s;
        report.title = u"库存月结报表"_s;
        auto window = setup.open(report);
        QCOMPARE(window->windowTitle(), u"库存月结报表(ID.7990)"_s);
        QCOMPARE(window->grid()->title(), u"库存月结报表"_s);
        report.exportFile = u"file1"_s;
        auto named = setup.open(report);
        QCOMPARE(named->grid()->title(), u"file1"_s);
    }

    // The stock windows have no status bar and no filter row; a report without voided rows has no
    // hint about red rows.
    void noStatusBarNorFilterRow_data() { test::addEngineRows(); }
    void noStatusBarNorFilterRow()
    {
        QFETCH(QString, engine);
        Setup setup(engine);
        auto window = setup.open(stockReport());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->showData());
        QVERIFY(!window->findChild<QStatusBar *>(u"statusBar"_s)->isVisible());
        QVERIFY(!window->findChild<QCheckBox *>(u"filterRowBox"_s)->isVisible());
        QVERIFY(!window->grid()->isFilterRowOffered());
        QVERIFY(!window->findChild<QLabel *>(u"hintPanel"_s));

        // Without the goods boxes: the status bar with the count, still no hint.
        ReportDefinition plain = stockReport();
        plain.code = u"7991"_s;
        plain.items.shown = false;
        auto other = setup.open(plain);
        other->show();
        QVERIFY(QTest::qWaitForWindowExposed(other.get()));
        QVERIFY(other->showData());
        QVERIFY(other->findChild<QStatusBar *>(u"statusBar"_s)->isVisible());
        QVERIFY(other->findChild<QCheckBox *>(u"filterRowBox"_s)->isVisible());
        QVERIFY(!other->findChild<QLabel *>(u"hintPanel"_s));
        QVERIFY(other->countText().endsWith(u"3条"_s));
    }

    // A department named by hand: a plain box whose text, as typed, is the run's party name.
    void departmentNameTyped_data() { test::addEngineRows(); }
    void departmentNameTyped()
    {
        QFETCH(QString, engine);
        Setup setup(engine);
        ReportDefinition report = stockReport();
        report.items.shown = false;
        report.party.kind = reports::PartyFilter::Kind::DepartmentName;
        report.party.label = u"部门名称"_s;
        report.statement = [](const ReportValues &v, db::Engine) {
            ReportStatement s;
            s.select = u"SELECT m.bm, m.ck, m.leibie, 0 AS kushl, 0 AS syjc FROM wwl_main m"_s;
            if (!v.partyName.isEmpty()) {
                s.select += u" WHERE m.mcxh = ?"_s;
                s.values << v.partyName;
            }
            s.orderBy = u"bm"_s;
            s.key = u"bm"_s;
            return s;
        };
        auto window = setup.open(report);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *name = window->findChild<QLineEdit *>(u"partyName"_s);
        QVERIFY(name);
        QVERIFY(!window->findChild<QToolButton *>(u"partyPick"_s));
        QTest::mouseDClick(name, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(window->showData());
        QCOMPARE(shownCodes(*window).size(), 3);
        name->setText(u"货品HP002"_s);
        QCOMPARE(window->values().partyName, u"货品HP002"_s);
        QVERIFY(window->showData());
        QCOMPARE(shownCodes(*window), QStringList({u"HP002"_s}));
        QVERIFY(setup.prompter.messages.isEmpty());
    }

    // Without the report-engine print the print button prints the grid at once, no menu.
    void gridPrintOnly_data() { test::addEngineRows(); }
    void gridPrintOnly()
    {
        QFETCH(QString, engine);
        Setup setup(engine);
        ReportDefinition report = stockReport();
        report.reportEnginePrint = false;
        auto window = setup.open(report);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->showData());
        bool preview = false;
        test::onNextModal([&](QWidget *modal) {
            preview = qobject_cast<QPrintPreviewDialog *>(modal) != nullptr;
            if (modal)
                modal->close();
        });
        QTest::mouseClick(window->findChild<QPushButton *>(u"printButton"_s), Qt::LeftButton);
        QVERIFY(preview);
        QVERIFY(setup.prompter.messages.isEmpty());
    }

    // The monthly report shows the day its balance brought forward is counted up to, read-only:
    // today at first, the day before the month once "计算上月结存" is ticked.
    void monthlyReportShowsItsCutOff_data() { test::addEngineRows(); }
    void monthlyReportShowsItsCutOff()
    {
        QFETCH(QString, engine);
        Setup setup(engine);
        const ReportDefinition *monthly = reports::ReportDefinitions::findByCode(u"7803"_s);
        QVERIFY(monthly);
        auto window = setup.open(*monthly);
        auto *cutOff = window->findChild<QDateEdit *>(u"cutOffDate"_s);
        QVERIFY(cutOff);
        QVERIFY(cutOff->isReadOnly());
        QCOMPARE(cutOff->date(), today);

        window->findChild<QComboBox *>(u"warehouseBox"_s)->setCurrentText(u"主仓"_s);
        QVERIFY(window->showData());
        QCOMPARE(shownCodes(*window), QStringList({u"HP001"_s, u"HP002"_s}));
        window->findChild<QCheckBox *>(u"option_carryForward"_s)->setChecked(true);
        QCOMPARE(cutOff->date(), QDate(2024, 4, 30));
        QVERIFY(setup.prompter.messages.isEmpty());
    }
};

QTEST_MAIN(tst_StockWindow)
#include "tst_stockwindow.moc"
