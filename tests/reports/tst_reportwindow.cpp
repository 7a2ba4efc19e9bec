/*
 * Drives ReportWindow as a user would: registration under each window class, the party picker,
 * columns hidden by rights, voided rows painted red and the last run kept for a reopened window.
 * Each test builds a TestHome and a TestContext, fills the fixture and reaches the window's
 * widgets through their object names, so those names are part of what is tested. init clears the
 * remembered runs before every test, so no test sees a run left by another. showsTheReport fixes
 * the clock so the default dates can be checked, and puts the system clock back when it returns.
 */
#include "ReportFixture.h"
#include "core/common/Clock.h"
#include "core/common/LookupNames.h"
#include "core/common/Rights.h"
#include "core/gridtools/GridSource.h"
#include "core/reports/ReportDefinitions.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/LookupWindow.h"
#include "ui/common/NamedLookup.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/reports/ReportWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
namespace fixture = test::reports;

namespace {

// Whether the row is painted with reddish text anywhere.
bool paintedRed(QTableView *view, int row)
{
    // Scans only the band of the given row, clipped to the grabbed image, so a row partly scrolled
    // out of view is still checked and one entirely out of view gives false. A pixel counts as
    // reddish when red is above 150 while green and blue are both below 90.
    const QImage image = view->viewport()->grab().toImage();
    const int top = view->rowViewportPosition(row);
    const int height = view->rowHeight(row);
    for (int y = std::max(0, top); y < std::min(image.height(), top + height); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

// A supplier picker that picks the fixture's first supplier as soon as it shows.
class FirstSupplierPicker : public ui::LookupWindow
{
public:
    using LookupWindow::LookupWindow;

protected:
    void showEvent(QShowEvent *event) override
    {
        LookupWindow::showEvent(event);
        // The zero-delay timer moves the pick out of showEvent, so it happens once the show has
        // finished.
        QTimer::singleShot(0, this, [this] { choose(fixture::partnerName1, fixture::partnerCode1); });
    }
};

} // namespace

class tst_ReportWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // showsTheReport expects a reopened window to show the previous run, so any run remembered
    // from an earlier test has to go first.
    void init() { ui::ReportWindow::forgetRuns(); }

    // Every report opens under its window class, as its menu entry asks for it.
    void everyReportIsRegistered()
    {
        test::TestHome home;
        test::TestContext context(home.db());
        for (const reports::ReportDefinition &report : reports::ReportDefinitions::all()) {
            const auto factory = ui::FunctionRegistry::factory(report.windowClass);
            QVERIFY2(factory, qPrintable(report.windowClass));
            // Created without a parent; the unique_ptr deletes each window before the next one is
            // made.
            const std::unique_ptr<QWidget> window(factory(context.context, nullptr));
            QVERIFY(qobject_cast<ui::ReportWindow *>(window.get()));
            QCOMPARE(window->objectName(), report.windowClass);
            QCOMPARE(window->windowTitle(), report.heading() + u"(ID."_s + report.code + u")"_s);
        }
    }

    // The supplier comes from the picker, name and code; a name typed by hand runs nothing in the
    // purchase receipt detail, and a name cleared forgets the code.
    void partyFromThePicker_data() { test::addEngineRows(); }
    void partyFromThePicker()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fixture::fill(db, u"jhd"_s, u"N"_s);
        test::logInAs(u"U01"_s);
        test::ScriptedPrompter prompter;
        test::TestContext context(db);
        // GetGYSName now opens FirstSupplierPicker, so a click on partyPick fills name and code
        // with no user input.
        ui::NamedLookup::registerLookup(
            lookupnames::GetGYSName,
            [](const ui::WindowContext &, QWidget *parent) { return new FirstSupplierPicker(parent); });
        ui::ReportWindow window(*reports::ReportDefinitions::findByCode(u"7000"_s), context.context);
        window.findChild<QDateEdit *>(u"fromDate"_s)->setDate(fixture::periodFrom);
        window.findChild<QDateEdit *>(u"toDate"_s)->setDate(fixture::periodTo);
        auto *name = window.findChild<QLineEdit *>(u"partyName"_s);
        auto *code = window.findChild<QLineEdit *>(u"partyCode"_s);
        QVERIFY(name && code);

        // A typed name leaves the code empty; for 7000 showData then runs nothing and leaves the
        // count text empty.
        name->setText(u"宏达"_s);
        QVERIFY(!window.showData());
        QVERIFY(window.countText().isEmpty());

        QTest::mouseClick(window.findChild<QToolButton *>(u"partyPick"_s), Qt::LeftButton);
        QCOMPARE(name->text(), fixture::partnerName1);
        QCOMPARE(code->text(), fixture::partnerCode1);
        QVERIFY(window.showData());
        // Two rows: A's two lines, the supplier's only ones in the period with voided cleared.
        QCOMPARE(window.grid()->source()->totalRows(), 2);

        name->clear();
        QVERIFY(code->text().isEmpty());
        QVERIFY(window.showData());
        // Three rows: A's two lines and D of the other partner.
        QCOMPARE(window.grid()->source()->totalRows(), 3);
        QVERIFY(prompter.messages.isEmpty());
    }

    // The purchase receipt detail for a user who may not see unit prices: the report's lines with
    // the voided one in red, the count in the status bar, the price column hidden, the amount shown.
    void showsTheReport_data() { test::addEngineRows(); }
    void showsTheReport()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        fixture::fill(db, u"jhd"_s, u"N"_s);
        test::logInAs(u"U01"_s);
        // The fixed time of 2024-05-20 09:00 sets the default dates checked below, May 1 to May
        // 20.
        FixedClock clock(QDateTime({2024, 5, 20}, {9, 0}));
        Clock::install(&clock);
        // A shared_ptr holding no pointer, used only for its deleter: it reinstalls the system
        // clock when the test returns, including an early return from a failed check.
        const std::shared_ptr<void> systemClockAfter(nullptr, [](void *) { Clock::install(nullptr); });
        test::ScriptedPrompter prompter;
        test::TestContext context(db);

        const auto factory = ui::FunctionRegistry::factory(u"Twms_jhd1"_s);
        QVERIFY(factory);
        std::unique_ptr<QWidget> opened(factory(context.context, nullptr));
        auto *window = qobject_cast<ui::ReportWindow *>(opened.get());
        QVERIFY(window);
        QCOMPARE(window->objectName(), u"Twms_jhd1"_s);
        QCOMPARE(window->windowTitle(), u"进货单明细表(ID.7000)"_s);
        // price N hides jj and amount Y keeps HJje; print and export enable the print button once
        // rows are shown.
        WindowRights rights;
        rights.price = u"N"_s;
        rights.amount = u"Y"_s;
        rights.print = u"Y"_s;
        rights.exportData = u"Y"_s;
        ui::ProgramWindow::holdRights(window, rights);
        window->resize(1200, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        auto *from = window->findChild<QDateEdit *>(u"fromDate"_s);
        auto *to = window->findChild<QDateEdit *>(u"toDate"_s);
        auto *clearVoided = window->findChild<QCheckBox *>(u"clearVoided"_s);
        auto *print = window->findChild<QPushButton *>(u"printButton"_s);
        auto *filterRow = window->findChild<QCheckBox *>(u"filterRowBox"_s);
        auto *hint = window->findChild<QLabel *>(u"hintPanel"_s);
        QVERIFY(from && to && clearVoided && print && filterRow && hint);
        QCOMPARE(from->date(), QDate(2024, 5, 1));
        QCOMPARE(to->date(), QDate(2024, 5, 20));
        QVERIFY(clearVoided->isChecked());
        // Before any run the print button is disabled and the filter row box is hidden; both
        // change after the first run.
        QVERIFY(!print->isEnabled());
        QVERIFY(filterRow->isHidden());
        QCOMPARE(hint->text(), u"**提示：在网格内红色字体为已作废数据。"_s);

        to->setDate(fixture::periodTo);
        clearVoided->setChecked(false);
        QTest::mouseClick(window->findChild<QPushButton *>(u"showButton"_s), Qt::LeftButton);

        // Five rows with voided kept: A's two lines, B, C and D.
        QCOMPARE(window->countText(), u"从 2024-05-01 到 2024-05-31 这个时间内总共找到的数据：5条"_s);
        QVERIFY(prompter.messages.isEmpty());
        QVERIFY(print->isEnabled());
        QVERIFY(!filterRow->isHidden());

        ui::DataGrid *grid = window->grid();
        QVERIFY(!grid->isColumnShown(u"jj"_s));
        QVERIFY(grid->isColumnShown(u"HJje"_s));
        QVERIFY(grid->isColumnShown(u"shl"_s));

        gridtools::GridSource *source = grid->source();
        const int number = gridtools::columnIndex(source->columns(), u"jhbh"_s);
        int voided = -1;
        // The voided line is found by its number, NB, so the check does not depend on row order.
        for (int row = 0; row < source->totalRows(); ++row)
            if (source->text(row, number) == u"NB"_s)
                voided = row;
        QVERIFY(voided >= 0);
        // QTRY_VERIFY retries until the view has painted the row.
        QTRY_VERIFY(paintedRed(grid->view(), voided));
        for (int row = 0; row < source->totalRows(); ++row)
            if (row != voided)
                QVERIFY2(!paintedRed(grid->view(), row), qPrintable(source->text(row, number)));

        // The filter row follows its box.
        filterRow->setChecked(true);
        QVERIFY(grid->isFilterRowVisible());

        // Reopened in the same run: the last run's report again, voided lines still wanted.
        opened.reset();
        std::unique_ptr<QWidget> again(factory(context.context, nullptr));
        auto *reopened = qobject_cast<ui::ReportWindow *>(again.get());
        ui::ProgramWindow::holdRights(reopened, rights);
        QCOMPARE(reopened->countText(), u"从 2024-05-01 到 2024-05-31 这个时间内总共找到的数据：5条"_s);
        QVERIFY(!reopened->findChild<QCheckBox *>(u"clearVoided"_s)->isChecked());
        QVERIFY(reopened->findChild<QPushButton *>(u"printButton"_s)->isEnabled());
        QVERIFY(reopened->grid()->isFilterRowVisible());
    }
};

QTEST_MAIN(tst_ReportWindow)
#include "tst_reportwindow.moc"
