/*
 * Tests the stocktaking sheet picker against each test database engine. fillSheets seeds five
 * sheet headers into a fresh TestHome database. search drives the picker's column box, text field
 * and refresh button by their object names, and numbers reads the resulting list back from the
 * grid's source. A ScriptedPrompter is created before the window in the tests that check messages,
 * so any message box the picker raises is recorded rather than shown. The choosing test opens the
 * picker through NamedLookup and answers it from onNextModal callbacks.
 */
#include "core/common/LookupNames.h"
#include "core/gridtools/GridSource.h"
#include "support/ModalWindows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/common/NamedLookup.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/GoodsWindows.h"
#include "ui/masterdata/StocktakingSheetPicker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using test::rowName;
using test::ScriptedPrompter;

namespace {

// Sheets of every state: audited (0001, 0003), not audited (0002, 0005) and void (0004).
void fillSheets(db::Database &db)
{
    // Raw UTF-16 pointers let the table stay a const array; each field becomes a QString only at
    // insert time, and rq is parsed as an ISO date so the column receives a date rather than text.
    struct Sheet {
        const char16_t *number, *rq, *pdr, *zdr, *zt, *zf;
    };
    const Sheet sheets[] = {
        {u"PD24030001", u"2024-03-01", u"李四", u"王五", u"Y", u"N"},
        {u"PD24030002", u"2024-03-05", u"李明", u"王五", u"N", u"N"},
        {u"PD24030003", u"2024-04-02", u"张三", u"赵六", u"Y", u"N"},
        {u"PD24030004", u"2024-03-09", u"李四", u"赵六", u"N", u"Y"},
        {u"PD24030005", u"2024-04-20", u"50%的O'Neil", u"赵六", u"N", u"N"},
    };
    for (const Sheet &s : sheets) {
        // Values are bound as parameters, so the quote and "%" in sheet 0005's counter reach the
        // table unchanged for the quote and percent rows to find.
        db.exec(u"INSERT INTO wwl_pdzy_top (pddh, rq, pdr, zdr, zt, zf) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {QString::fromUtf16(s.number), QDate::fromString(QString::fromUtf16(s.rq), Qt::ISODate),
                 QString::fromUtf16(s.pdr), QString::fromUtf16(s.zdr), QString::fromUtf16(s.zt),
                 QString::fromUtf16(s.zf)});
    }
}

// The pddh column is looked up by name, so a change in column order does not break the result;
// rows are read in the source's order, which is the order the tests compare against.
QStringList numbers(ui::DataGrid *grid)
{
    QStringList out;
    gridtools::GridSource *source = grid->source();
    const int c = gridtools::columnIndex(source->columns(), u"pddh"_s);
    for (int row = 0; row < source->totalRows(); ++row)
        out << source->text(row, c);
    return out;
}

// The warning names the missing widget, so a renamed object name shows up in the test log.
template <class T> T *child(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("no child %s", qUtf8Printable(name));
    return found;
}

// The column is chosen by item data, not by visible text; searchNeedsAColumn passes an empty field
// and relies on no column being chosen then.
void search(QWidget *picker, const QString &field, const QString &text)
{
    auto *box = child<QComboBox>(picker, u"searchField"_s);
    box->setCurrentIndex(box->findData(field));
    child<QLineEdit>(picker, u"searchText"_s)->setText(text);
    QTest::mouseClick(child<QPushButton>(picker, u"btnRefresh"_s), Qt::LeftButton);
}

} // namespace

class tst_StocktakingSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Registered once for the whole run, before choosing opens the picker through its look-up
    // name.
    void initTestCase() { ui::registerGoodsWindows(); }

    // On show: the audited sheets, newest number first.
    void offersAuditedSheets_data() { test::addEngineRows(); }
    // Only zt "Y" rows that are not void appear, ordered by number descending: 0003 before 0001,
    // although 0001 is the older date too.
    void offersAuditedSheets()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fillSheets(home.db());
        ui::StocktakingSheetPicker picker(home.db());
        picker.show();
        QCOMPARE(picker.objectName(), u"Tw_prtlist1"_s);
        QCOMPARE(picker.windowTitle(), u"货品列表"_s);
        QCOMPARE(numbers(picker.grid()), (QStringList{u"PD24030003"_s, u"PD24030001"_s}));
    }

    // "刷  新 &R" looks through the sheets of every audit state by the chosen column; the text is
    // a value, its quotes and "%" are ordinary characters.
    void searchesEveryState_data()
    {
        // Worked rows: "李" matches 李四 and 李明, giving 0004, 0002 and 0001, so void and unaudited
        // sheets are included; "2024-03" matches 0001, 0002 and 0004 but not the April sheets 0003
        // and 0005; empty text returns all five; "%" and "O'N" match only 0005.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "counter"))
                << e << u"pdr"_s << u"李"_s << QStringList{u"PD24030004"_s, u"PD24030002"_s, u"PD24030001"_s};
            QTest::newRow(rowName(e, "date"))
                << e << u"rq"_s << u"2024-03"_s
                << QStringList{u"PD24030004"_s, u"PD24030002"_s, u"PD24030001"_s};
            QTest::newRow(rowName(e, "number"))
                << e << u"pddh"_s << u"0002"_s << QStringList{u"PD24030002"_s};
            QTest::newRow(rowName(e, "creator"))
                << e << u"zdr"_s << u"王"_s << QStringList{u"PD24030002"_s, u"PD24030001"_s};
            QTest::newRow(rowName(e, "empty text"))
                << e << u"pddh"_s << QString()
                << QStringList{u"PD24030005"_s, u"PD24030004"_s, u"PD24030003"_s, u"PD24030002"_s,
                               u"PD24030001"_s};
            QTest::newRow(rowName(e, "percent")) << e << u"pdr"_s << u"%"_s << QStringList{u"PD24030005"_s};
            QTest::newRow(rowName(e, "quote")) << e << u"pdr"_s << u"O'N"_s << QStringList{u"PD24030005"_s};
        }
    }
    void searchesEveryState()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        test::TestHome home(engine);
        fillSheets(home.db());
        // Constructed before the picker; an empty texts() list shows that a valid search raises no
        // message.
        ScriptedPrompter prompter;
        ui::StocktakingSheetPicker picker(home.db());
        picker.show();
        search(&picker, field, text);
        QCOMPARE(prompter.texts(), QStringList());
        QCOMPARE(numbers(picker.grid()), expected);
    }

    // Without a column chosen the search asks for one and leaves the list as it was.
    void searchNeedsAColumn()
    {
        test::TestHome home;
        fillSheets(home.db());
        ScriptedPrompter prompter;
        ui::StocktakingSheetPicker picker(home.db());
        picker.show();
        // No column chosen, so the search should stop at the prompt and leave the list untouched.
        search(&picker, QString(), u"李"_s);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.first().title, u"系统提示"_s);
        QCOMPARE(prompter.messages.first().text, u"请选择条件"_s);
        // Still the initial audited list from offersAuditedSheets.
        QCOMPARE(numbers(picker.grid()), (QStringList{u"PD24030003"_s, u"PD24030001"_s}));
    }

    // Opened by its look-up name: "选 定 &X" on an empty list says so and hands nothing over; a
    // double click hands over the row's number, also of a sheet the search found unaudited.
    void choosing_data() { test::addEngineRows(); }
    void choosing()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        fillSheets(home.db());
        ScriptedPrompter prompter;
        test::TestContext context(home.db());

        // The callback is set before run because run does not return until the modal window
        // closes.
        test::onNextModal([&](QWidget *modal) {
            QVERIFY(modal);
            // A failed check must not leave the look-up waiting for ever.
            const auto closeAnyway = qScopeGuard([modal] { modal->close(); });
            // A name no counter has empties the list, so the choose button has no row to hand
            // over.
            search(modal, u"pdr"_s, u"没有这个人"_s);
            QTest::mouseClick(child<QPushButton>(modal, u"btnChoose"_s), Qt::LeftButton);
            QCOMPARE(prompter.messages.size(), 1);
            QCOMPARE(prompter.messages.first().title, u"提示"_s);
            QCOMPARE(prompter.messages.first().text, u"请选择 盘点单号"_s);
            // After the warning the window stays open, and quitting it is what yields the empty
            // choice.
            QVERIFY(modal->isVisible());
            QTest::mouseClick(child<QPushButton>(modal, u"btnQuit"_s), Qt::LeftButton);
        });
        ui::LookupChoice choice =
            ui::NamedLookup::run(context.context, u"PanDian"_s, lookupnames::GetPanDianHuoPin);
        QCOMPARE(choice.first, QString());

        test::onNextModal([&](QWidget *modal) {
            QVERIFY(modal);
            // A failed check must not leave the look-up waiting for ever.
            const auto closeAnyway = qScopeGuard([modal] { modal->close(); });
            search(modal, u"pdr"_s, u"李明"_s);
            auto *grid = modal->findChild<ui::DataGrid *>();
            QVERIFY(grid);
            QCOMPARE(numbers(grid), QStringList{u"PD24030002"_s});
            // Row 0 is the only match; it is made current and also double-clicked.
            grid->setCurrentRow(0);
            Q_EMIT grid->view()->doubleClicked(grid->view()->model()->index(0, 0));
        });
        choice = ui::NamedLookup::run(context.context, u"PanDian"_s, lookupnames::GetPanDianHuoPin);
        // 0002 is unaudited, so the handed-over number can come from a sheet outside the initial
        // list.
        QCOMPARE(choice.first, u"PD24030002"_s);
    }
};

// QTEST_MAIN supplies the widget application the shown windows need.
QTEST_MAIN(tst_StocktakingSheets)
#include "tst_stocktakingsheets.moc"
