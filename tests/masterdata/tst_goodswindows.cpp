/*
 * GUI tests for the goods windows: the catalogue and its approval variant, the add and edit form,
 * the picker, the substitute picker and the categories window. Each test builds a fresh TestHome
 * database, fills it with fillPlaces, insertGoods and grant, then drives the real widgets with
 * QTest clicks and key events. A ScriptedPrompter records every message and answers the questions
 * queued in it. Modal windows are handled by work that onModal registers before the click that
 * opens them, because that click blocks until the modal closes. init installs the fixed clock and
 * logs in U01 before each test, and cleanup undoes both.
 */
#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/LoginContext.h"
#include "core/common/LookupNames.h"
#include "core/common/Rights.h"
#include "core/gridtools/GridSource.h"
#include "core/masterdata/GoodsApproval.h"
#include "core/masterdata/GoodsPick.h"
#include "database/Seed.h"
#include "outside/PdfProbe.h"
#include "support/ModalWindows.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/app/MainWindow.h"
#include "ui/common/NamedLookup.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/gridtools/GridFilterDialog.h"
#include "ui/gridtools/GridSettingsDialog.h"
#include "ui/masterdata/GoodsBrowser.h"
#include "ui/masterdata/GoodsCatalogueWindow.h"
#include "ui/masterdata/GoodsCategoriesWindow.h"
#include "ui/masterdata/GoodsForm.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/masterdata/GoodsWindows.h"
#include "ui/masterdata/PartnerListWindow.h"
#include "ui/masterdata/SubstitutePicker.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace zivo;
using zivo::masterdata::GoodsPick;
using zivo::test::grant;
using zivo::test::logInAs;
using zivo::test::ScriptedPrompter;
using zivo::test::TestHome;
using zivo::ui::GoodsCatalogueWindow;
using zivo::ui::GoodsForm;

namespace {

// The administrator's user code, read from the UTF-16 constant db::adminCode; editByCreatorRule
// logs in as it to reach the administrator's path.
const QString admin = QString::fromUtf16(db::adminCode);

// Seeds the places the forms and the tree read: one Wwl_huocang row, three warehouses and three
// categories, each category bound to one warehouse.
void fillPlaces(db::Database &db)
{
    // This name is the tree's top-level item that searchByPanelsAndTree checks and double-clicks
    // to show every row.
    db.exec(u"INSERT INTO Wwl_huocang (name1) VALUES (?)"_s, {u"全部仓库"_s});
    // Warehouse ids run 1000, 1001, 1002 in the order listed.
    int id = 1000;
    for (const QString &warehouse : {u"原料仓"_s, u"成品仓"_s, u"易耗品仓"_s})
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {id++, warehouse});
    // Each warehouse gets exactly one category, so choosing 原料仓 in a form leaves only 螺丝 in its
    // category box, as addThroughForm expects with a count of 1.
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (1000, ?, ?)"_s, {u"螺丝"_s, u"原料仓"_s});
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (1001, ?, ?)"_s, {u"整机"_s, u"成品仓"_s});
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (1002, ?, ?)"_s, {u"手套"_s, u"易耗品仓"_s});
}

// Inserts one goods row created by U01 in 原料仓 / 螺丝 of kind 原料 unless told otherwise; the creator
// is what the edit and delete rules compare with the user logged in.
void insertGoods(db::Database &db, const QString &code, const QString &name,
                 const QString &creator = u"U01"_s, const QString &warehouse = u"原料仓"_s,
                 const QString &category = u"螺丝"_s, const QString &kind = u"原料"_s)
{
    // Fixed values that tests depend on: gg 'M3' appears in the refusal and question texts, Hdw
    // 1000 is what the picker hands over, and HPZTai 'Y' is what approvalVariant overwrites with
    // 'N'.
    db.exec(u"INSERT INTO wwl_main (bm, mcxh, gg, ck, leibie, lb, hpsx, DW, Hdw, CDW, user_name_bh, HPZTai) "
            "VALUES (?, ?, 'M3', ?, ?, 'A', ?, 'K', 1000, 'PCS', ?, 'Y')"_s,
            {code, name, warehouse, category, kind, creator});
}

// Finds a descendant of the given type and object name (findChild searches recursively by
// default); returns null when none matches.
template <class T> T *child(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    // The warning names the object that was looked for, so a test that fails on a missing widget
    // says which one.
    if (!found)
        qWarning("no child %s", qUtf8Printable(name));
    return found;
}

// Collects one field's text for each row the grid's source reports, in grid order, so a test can
// compare the shown rows as one list.
QStringList shownColumn(ui::GoodsBrowser *browser, const QString &field)
{
    QStringList values;
    gridtools::GridSource *source = browser->grid()->source();
    // totalRows bounds the loop, so an empty grid yields an empty list.
    for (int row = 0; row < source->totalRows(); ++row)
        values << browser->text(row, field);
    return values;
}

// Types the text key by key; characters beyond ASCII (full-width digits) as an input method hands
// them over, one key event with its text each.
void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Key_unknown with the character as the event text makes the line edit insert the text
        // itself; this is how full-width digits such as １２．５ reach the price field.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Runs work on the modal window the next click opens.
void onModal(const std::function<void(QWidget *)> &work)
{
    // The work runs on the next modal window opened; it must be registered before the click that
    // opens that window, because the click only returns once the modal is closed.
    test::onNextModal([work](QWidget *modal) {
        QVERIFY(modal);
        work(modal);
        // A failed check must not leave the window open, or the test would wait for it forever.
        if (QTest::currentTestFailed() && modal->isVisible())
            modal->close();
    });
}

// Records the file name each save dialog proposes.
class ProposalRecorder : public ScriptedPrompter
{
public:
    // Overrides the save dialog so each test can check the file name that export proposed.
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter,
                         QString *selectedFilter) override
    {
        // The dir argument carries the proposed path; gridsNamedAfterTheirChildWindow compares its
        // file name with the window caption.
        proposed << dir;
        // Hands on to ScriptedPrompter, so the file names queued in fileNames are still what the
        // dialog returns.
        return ScriptedPrompter::saveFileName(caption, dir, filter, selectedFilter);
    }
    QStringList proposed;
};

// The main window of a session of the user logged in, on the home's database.
struct MainSession {
    // program is built on *database in the initializer list; this works because database is
    // declared before program, and members are initialized in declaration order.
    explicit MainSession(TestHome &home) : database(home.openAnother()), program(*database)
    {
        // The main window shares the session's database and the TestContext's server; the window
        // is shown so that menu entries open real child windows.
        window = std::make_unique<ui::MainWindow>(*database, program.server, u"ZiVoMD.db"_s);
        window->resize(1200, 800);
        window->show();
        // Only warns, so a test on a display that never exposes the window goes on and fails on
        // its own checks.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("main window not exposed");
    }

    // Chooses a menu entry and returns the child window it opened for that window.
    template <class Window> Window *open(const QString &entry, const QString &windowName)
    {
        // Presses the menu entry by name, then asks the main window for the child it now holds
        // under windowName; qobject_cast gives null when there is no such window or it has another
        // type.
        window->press(entry);
        return qobject_cast<Window *>(window->functionWindow(windowName));
    }

    // Declaration order also fixes teardown: window is destroyed first, then program, then
    // database.
    std::unique_ptr<db::Database> database;
    test::TestContext program;
    std::unique_ptr<ui::MainWindow> window;
};

// A document window as the picker sees it: takes every goods item but consumables.
class RecordingSink : public masterdata::GoodsLineSink
{
public:
    // Records each offered code in offered, refuses goods whose isConsumable() is true, and keeps
    // the others in lines; the return value tells the picker whether the line was taken.
    bool addGoodsLine(const GoodsPick &goods) override
    {
        offered << goods.bm;
        if (goods.isConsumable())
            return false;
        lines << goods;
        return true;
    }
    QStringList offered;
    QList<GoodsPick> lines;
};

} // namespace

class tst_GoodsWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts at the FixedClock time and logged in as U01 named 张三; tests that need
    // another user log in again after this.
    void init()
    {
        Clock::install(&m_clock);
        logInAs(u"U01"_s, u"张三"_s, u"2008-03-05"_s);
    }
    // Removing the clock and emptying the login context keeps one test's user and time from
    // leaking into the next.
    void cleanup()
    {
        Clock::install(nullptr);
        LoginContext::set({});
    }

    // Add, edit and delete are enabled only by the right exactly "Y"; while approval is switched on,
    // the plain catalogue adds and deletes nothing.
    void buttonsFollowRights_data()
    {
        // Each row gives the right flag written into grant's second, third and fifth values,
        // whether approval is switched on, and whether the buttons are expected to be enabled.
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("approvalOn");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Y") << u"Y"_s << false << true;
        // A null QString flag: only the exact text "Y" may enable the buttons.
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("N") << u"N"_s << false << false;
        QTest::newRow("approval switched on") << u"Y"_s << true << true;
    }
    void buttonsFollowRights()
    {
        // Fetches the row's flag, approval switch and expected result.
        QFETCH(QString, flag);
        QFETCH(bool, approvalOn);
        QFETCH(bool, enabled);
        TestHome home;
        // The same flags are granted on 2000 and 2001; only the second, third and fifth values
        // vary with the row.
        grant(home.db(), u"U01"_s, u"2000"_s, {u"Y"_s, flag, flag, u"N"_s, flag});
        grant(home.db(), u"U01"_s, u"2001"_s, {u"Y"_s, flag, flag, u"N"_s, flag});
        // GoodsApproval's switch is set explicitly in every row of this test, so no row depends on
        // the value a previous row left behind.
        masterdata::GoodsApproval::setSwitchedOn(approvalOn);
        test::TestContext program(home.db());
        GoodsCatalogueWindow window(program.context);
        QCOMPARE(window.windowTitle(), u"货品资料管理(ID.2000)"_s);
        // Add and delete need the right and approval switched off; edit needs only the right. In
        // the row "approval switched on": Y with approval gives add false, edit true and delete
        // false.
        QCOMPARE(child<QPushButton>(&window, u"btnAdd"_s)->isEnabled(), enabled && !approvalOn);
        QCOMPARE(child<QPushButton>(&window, u"btnEdit"_s)->isEnabled(), enabled);
        QCOMPARE(child<QPushButton>(&window, u"btnDelete"_s)->isEnabled(), enabled && !approvalOn);
        // Batch update stays disabled in every row, whatever the flag.
        QVERIFY(!window.batchUpdateAction()->isEnabled());
    }

    // A goods row added through the add window: the tests first, the unit typed fills conversion and
    // base unit, the categories come from the warehouse chosen; the catalogue shows the new row.
    void addThroughForm_data() { test::addEngineRows(); }
    // The form opens modally from btnAdd; all form checks run inside the onModal work, and the
    // outer test checks the result after the click returns.
    void addThroughForm()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        fillPlaces(home.db());
        grant(home.db(), u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), u"U01"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        // The clock is set for this test; the first code the form assigns is expected to be
        // HP0800001.
        m_clock.set(QDateTime(QDate(2008, 3, 5), QTime(10, 0)));
        ScriptedPrompter prompter;
        test::TestContext program(home.db());
        GoodsCatalogueWindow window(program.context);
        // The four held rights are all "Y", so the add button itself is not what stops the test.
        ui::ProgramWindow::holdRights(&window, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
        window.show();

        // Registered before the click on btnAdd below, since that click blocks while the form is
        // open.
        onModal([&](QWidget *modal) {
            auto *form = qobject_cast<GoodsForm *>(modal);
            QVERIFY(form);
            QCOMPARE(form->objectName(), u"Twladd"_s);
            // Before saving, the code field shows the automatic-number text rather than a code.
            QCOMPARE(child<QLineEdit>(form, u"bm"_s)->text(), u"自动编号"_s);
            // Saving with no name yields exactly one prompt, the one asking for the goods name,
            // and the form stays open.
            form->save();
            QCOMPARE(prompter.texts(), QStringList{u"请填写货品名称,谢谢"_s});
            child<QLineEdit>(form, u"mcxh"_s)->setText(u"六角螺丝"_s);
            QTest::keyClicks(child<QLineEdit>(form, u"gg"_s), u"M3"_s);
            // btnCopySize prefixes the size with the name and a backslash: "六角螺丝" and "M3" give
            // "六角螺丝\M3".
            QTest::mouseClick(child<QPushButton>(form, u"btnCopySize"_s), Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(form, u"gg"_s)->text(), u"六角螺丝\\M3"_s);
            auto *ck = child<QComboBox>(form, u"ck"_s);
            ck->setCurrentIndex(ck->findText(u"原料仓"_s));
            auto *leibie = child<QComboBox>(form, u"leibie"_s);
            // Opening the category popup after choosing 原料仓 loads the categories of that
            // warehouse; fillPlaces gave it one, so the count is 1.
            leibie->showPopup();
            leibie->hidePopup();
            QCOMPARE(leibie->count(), 1);
            leibie->setCurrentIndex(leibie->findText(u"螺丝"_s));
            child<QComboBox>(form, u"lb"_s)->setCurrentIndex(0);
            // Typing the unit K fills hdw with 1 and cdw with K, as the test's opening comment
            // says.
            QTest::keyClicks(child<QLineEdit>(form, u"dw"_s), u"K"_s);
            QCOMPARE(child<QLineEdit>(form, u"hdw"_s)->text(), u"1"_s);
            QCOMPARE(child<QLineEdit>(form, u"cdw"_s)->text(), u"K"_s);
            // Letters do not go into a price.
            child<QLineEdit>(form, u"inprice"_s)->clear();
            // The price field rejects the letter: typing "2a" leaves "2".
            QTest::keyClicks(child<QLineEdit>(form, u"inprice"_s), u"2a"_s);
            QCOMPARE(child<QLineEdit>(form, u"inprice"_s)->text(), u"2"_s);
            // Answers No to the question asked after saving, so the form closes instead of
            // starting another entry.
            prompter.answers << PromptAnswer::No; // "保存成功!,你还要继续添加吗？"
            QTest::mouseClick(child<QPushButton>(form, u"btnSave"_s), Qt::LeftButton);
        });
        // Opens the add form; the onModal work above runs inside this call.
        QTest::mouseClick(child<QPushButton>(&window, u"btnAdd"_s), Qt::LeftButton);

        QCOMPARE(prompter.texts().last(), u"保存成功!,你还要继续添加吗？"_s);
        // The saved row is found under the expected automatic code HP0800001, with the name and
        // the unit typed.
        QCOMPARE(home.db().scalar(u"SELECT mcxh FROM wwl_main WHERE bm = 'HP0800001'"_s).toString(),
                 u"六角螺丝"_s);
        QCOMPARE(home.db().scalar(u"SELECT CDW FROM wwl_main WHERE bm = 'HP0800001'"_s).toString(), u"K"_s);
        // The catalogue refreshes after the save and shows the one new row.
        QCOMPARE(shownColumn(window.browser(), u"bm"_s), QStringList{u"HP0800001"_s});
    }

    // Both search panels and the tree find goods; "显示数据 &O" shows every row after asking.
    void searchByPanelsAndTree_data() { test::addEngineRows(); }
    // 60 goods in all: 58 in 原料仓 / 螺丝 and two in 成品仓 / 整机, so each search narrows a known set.
    void searchByPanelsAndTree()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        {
            db::Transaction t(db);
            // One transaction for the bulk inserts; codes are zero-padded to five digits, so i = 7
            // gives HP0800007 and i = 58 gives HP0800058.
            for (int i = 1; i <= 58; ++i)
                insertGoods(db, u"HP08%1"_s.arg(i, 5, 10, QChar(u'0')), u"螺丝%1"_s.arg(i));
            // Two names that differ only by "%", to test that the character is searched for
            // literally.
            insertGoods(db, u"HP0800059"_s, u"100%纯棉"_s, u"U01"_s, u"成品仓"_s, u"整机"_s);
            insertGoods(db, u"HP0800060"_s, u"100纯棉"_s, u"U01"_s, u"成品仓"_s, u"整机"_s);
            t.commit();
        }
        ScriptedPrompter prompter;
        test::TestContext program(db);
        GoodsCatalogueWindow window(program.context);
        window.show();
        ui::GoodsBrowser *browser = window.browser();
        // The catalogue opens with 50 of the 60 rows and with gg as the default simple-search
        // field.
        QCOMPARE(browser->grid()->source()->totalRows(), 50);
        QCOMPARE(child<QComboBox>(browser, u"simpleField"_s)->currentData().toString(), u"gg"_s);

        // Simple search: "%" typed is searched for as it stands.
        auto *simpleField = child<QComboBox>(browser, u"simpleField"_s);
        simpleField->setCurrentIndex(simpleField->findData(u"mcxh"_s));
        // "100%" matches only 100%纯棉; if % acted as a wildcard, 100纯棉 would match too.
        QTest::keyClicks(child<QLineEdit>(browser, u"simpleText"_s), u"100%"_s);
        QTest::mouseClick(child<QPushButton>(browser, u"simpleRun"_s), Qt::LeftButton);
        QCOMPARE(shownColumn(browser, u"bm"_s), QStringList{u"HP0800059"_s});

        // Conditional search.
        auto *switchButton = child<QPushButton>(browser, u"btnSearchPanel"_s);
        QCOMPARE(switchButton->text(), u"定位模糊查询"_s);
        // The switch button swaps panels, and its text names the panel it switches to next.
        QTest::mouseClick(switchButton, Qt::LeftButton);
        QCOMPARE(switchButton->text(), u"动态模糊查询"_s);
        auto *field = child<QComboBox>(browser, u"conditionField"_s);
        field->setCurrentIndex(field->findData(u"mcxh"_s));
        // The condition 止于 with 纯棉 matches both names that end in 纯棉, so both 整机 goods are shown,
        // in code order.
        child<QComboBox>(browser, u"condition"_s)->setCurrentText(u"止于"_s);
        child<QLineEdit>(browser, u"conditionText"_s)->setText(u"纯棉"_s);
        QTest::mouseClick(child<QPushButton>(browser, u"conditionRun"_s), Qt::LeftButton);
        QCOMPARE(shownColumn(browser, u"bm"_s), (QStringList{u"HP0800059"_s, u"HP0800060"_s}));

        // The tree: a category, then the root.
        QTreeWidget *tree = browser->tree();
        QCOMPARE(tree->topLevelItem(0)->text(0), u"全部仓库"_s);
        const QList<QTreeWidgetItem *> found = tree->findItems(u"整机"_s, Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        // Double-clicking the category 整机 shows its two goods; the root 全部仓库 then shows all 60,
        // past the 50 the catalogue opens with.
        Q_EMIT tree->itemDoubleClicked(found.first(), 0);
        QCOMPARE(browser->grid()->source()->totalRows(), 2);
        Q_EMIT tree->itemDoubleClicked(tree->topLevelItem(0), 0);
        QCOMPARE(browser->grid()->source()->totalRows(), 60);

        // "显示数据 &O" asks first.
        Q_EMIT tree->itemDoubleClicked(found.first(), 0);
        // The No answer is used by the first btnShow click, which keeps the two rows; the second
        // click has no answer queued and is expected to show all 60.
        prompter.answers << PromptAnswer::No;
        QTest::mouseClick(child<QPushButton>(&window, u"btnShow"_s), Qt::LeftButton);
        QCOMPARE(browser->grid()->source()->totalRows(), 2);
        QTest::mouseClick(child<QPushButton>(&window, u"btnShow"_s), Qt::LeftButton);
        QCOMPARE(browser->grid()->source()->totalRows(), 60);
        // The same question is asked on both clicks.
        QCOMPARE(prompter.texts().count(u"执行该操作要的时间可能会长一些，是否要继续？"_s), 2);
    }

    // The catalogue's grid menu lists the filter row entry among the grid tools; the row it shows
    // narrows the goods shown to the value chosen.
    void gridMenuAndFilterRow_data() { test::addEngineRows(); }
    void gridMenuAndFilterRow()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        insertGoods(db, u"HP0800001"_s, u"六角螺丝"_s);
        insertGoods(db, u"HP0800002"_s, u"平垫片"_s);
        insertGoods(db, u"HP0800003"_s, u"整机A"_s, u"U01"_s, u"成品仓"_s, u"整机"_s);
        test::TestContext program(db);
        GoodsCatalogueWindow window(program.context);
        window.show();
        ui::DataGrid *grid = window.browser()->grid();
        QStringList captions;
        // Only visible, non-separator actions count, so the list is exactly the captions a user
        // sees in the grid's popup menu.
        for (QAction *a : grid->popupMenu()->actions())
            if (!a->isSeparator() && a->isVisible())
                captions << a->text();
        QCOMPARE(captions, (QStringList{u"复制"_s, u"剪切"_s, u"删除"_s, u"选择所有..."_s, u"打印"_s,
                                        u"最佳宽度"_s, u"网格编辑"_s, u"数据查询"_s, u"数据滤器"_s,
                                        u"数据筛选"_s, u"所选数据另存为"_s, u"数据批量更新"_s}));

        // Triggering the tool action shows the filter row above the grid.
        grid->toolAction(ui::DataGrid::Tool::FilterRow)->trigger();
        QVERIFY(grid->isFilterRowVisible());
        QComboBox *warehouse = grid->filterRowBox(u"ck"_s);
        QVERIFY(warehouse);
        warehouse->showPopup();
        // The warehouse box offers an all-entry plus the two warehouses that hold goods; 易耗品仓 has
        // none here and is not offered.
        QCOMPARE(warehouse->count(), 3); // "全部", 原料仓, 成品仓
        warehouse->hidePopup();
        // Filtering on 原料仓 leaves the two goods inserted there, and the bm2 footer counts them as
        // 2.
        grid->setFilterRowValue(u"ck"_s, u"原料仓"_s);
        QCOMPARE(shownColumn(window.browser(), u"bm"_s), (QStringList{u"HP0800001"_s, u"HP0800002"_s}));
        QCOMPARE(grid->footerText(u"bm2"_s), u"2"_s);
    }

    // The creator rule: another user with the edit right is refused, the creator is asked first, the
    // administrator goes straight to the edit window; what is saved reaches the database.
    void editByCreatorRule_data()
    {
        // One row per engine and user: the expected first message, and whether the edit form
        // should open and save.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("firstMessage");
        QTest::addColumn<bool>("edited");
        // Both texts quote code, name and size, built from what insertGoods wrote for HP0800001
        // (size M3).
        const QString refusal = u"没权力修改:编号为 HP0800001, 名称为 旧名称, 规格为 M3, 这条信息"_s;
        const QString question = u"确认要修改HP0800001, 名称为 旧名称, 规格为 M3, 这条信息吗？"_s;
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s another user", e.constData()) << engine << u"U02"_s << refusal << false;
            QTest::addRow("%s creator", e.constData()) << engine << u"U01"_s << question << true;
            // The administrator gets no question; the first message is the save confirmation from
            // the form.
            QTest::addRow("%s administrator", e.constData()) << engine << admin << u"保存成功"_s << true;
        }
    }
    void editByCreatorRule()
    {
        QFETCH(QString, engine);
        QFETCH(QString, user);
        QFETCH(QString, firstMessage);
        QFETCH(bool, edited);
        // All three users get full rights on 2000 and 2001, so only the creator rule tells the
        // cases apart.
        TestHome home(engine);
        fillPlaces(home.db());
        insertGoods(home.db(), u"HP0800001"_s, u"旧名称"_s, u"U01"_s);
        grant(home.db(), u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), u"U01"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), u"U02"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), u"U02"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        // Overrides init's login with the row's user.
        logInAs(user, u"张三"_s, u"2008-03-05"_s);
        ScriptedPrompter prompter;
        test::TestContext program(home.db());
        GoodsCatalogueWindow window(program.context);
        window.show();
        // The one goods row is selected, so edit acts on HP0800001.
        window.browser()->grid()->setCurrentRow(0);

        bool formOpened = false;
        // The modal work is registered only for rows where the form must open; formOpened then
        // shows whether it did.
        if (edited) {
            onModal([&](QWidget *modal) {
                formOpened = true;
                QCOMPARE(modal->objectName(), u"Twledit"_s);
                // Code, opening quantity and creator are the administrator's to change.
                QCOMPARE(child<QLineEdit>(modal, u"bm"_s)->isReadOnly(), user != admin);
                child<QLineEdit>(modal, u"mcxh"_s)->setText(u"新名称"_s);
                QTest::mouseClick(child<QPushButton>(modal, u"btnSave"_s), Qt::LeftButton);
            });
        }
        QTest::mouseClick(child<QPushButton>(&window, u"btnEdit"_s), Qt::LeftButton);
        // prompter.messages holds every message shown during the click; only the first is compared
        // here.
        QVERIFY(!prompter.messages.isEmpty());
        QCOMPARE(prompter.messages.first().text, firstMessage);
        QCOMPARE(formOpened, edited);
        // The database holds the new name only when the form was saved; a refused user leaves the
        // old one.
        QCOMPARE(home.db().scalar(u"SELECT mcxh FROM wwl_main WHERE bm = 'HP0800001'"_s).toString(),
                 edited ? u"新名称"_s : u"旧名称"_s);
        if (edited)
            QCOMPARE(shownColumn(window.browser(), u"mcxh"_s), QStringList{u"新名称"_s});
        else
            QCOMPARE(prompter.messages.first().icon, PromptIcon::Error);
    }

    // Deleting: refused for another user's goods, asked and done for the creator.
    void deleteGoods_data()
    {
        // Two rows: a user who did not create the goods, and its creator.
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("another user") << u"U02"_s << false;
        QTest::newRow("creator") << u"U01"_s << true;
    }
    void deleteGoods()
    {
        QFETCH(QString, user);
        QFETCH(bool, deleted);
        // No fillPlaces: deleting touches only wwl_main, and the catalogue still shows the row.
        TestHome home;
        insertGoods(home.db(), u"HP0800001"_s, u"旧名称"_s, u"U01"_s);
        // Only the row's user gets rights, so the refusal comes from the creator rule, not from a
        // missing right.
        grant(home.db(), user, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), user, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        logInAs(user, u"张三"_s, u"2008-03-05"_s);
        ScriptedPrompter prompter;
        test::TestContext program(home.db());
        GoodsCatalogueWindow window(program.context);
        window.browser()->grid()->setCurrentRow(0);
        QTest::mouseClick(child<QPushButton>(&window, u"btnDelete"_s), Qt::LeftButton);
        // The first prompt is the confirmation for the creator or the refusal for another user;
        // both quote code, name and size.
        QCOMPARE(prompter.texts().first(),
                 deleted
                     ? u"确认要删除HP0800001, 名称为 旧名称, 规格为 M3, 这条信息吗？一旦删除将无法恢复。"_s
                     : u"没权力删除:编号为 HP0800001, 名称为 旧名称, 规格为 M3, 这条信息"_s);
        // Expects an empty table after the creator's delete; the refused delete leaves the one
        // row.
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_main"_s).toInt(), deleted ? 0 : 1);
        // The grid follows the database in both cases.
        QCOMPARE(window.browser()->grid()->source()->totalRows(), deleted ? 0 : 1);
    }

    // The picker hands the marked goods to the window's sink; what the sink takes leaves the list,
    // what it refuses stays.
    void pickerDeliversLines_data() { test::addEngineRows(); }
    void pickerDeliversLines()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        insertGoods(db, u"HP0800001"_s, u"螺丝"_s);
        // Three kinds: 原料, 制成品 and 物料, in three warehouses.
        insertGoods(db, u"HP0800002"_s, u"整机"_s, u"U01"_s, u"成品仓"_s, u"整机"_s, u"制成品"_s);
        insertGoods(db, u"HP0800003"_s, u"手套"_s, u"U01"_s, u"易耗品仓"_s, u"手套"_s, u"物料"_s);
        RecordingSink sink;
        ScriptedPrompter prompter;
        test::TestContext program(db);
        ui::GoodsPicker picker(program.context, &sink);
        // Marking several rows goes with the export right of the window that opens the picker.
        ui::ProgramWindow::holdRights(&picker, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
        picker.show();
        // The picker has its own title, and its tree is hidden from the start.
        QCOMPARE(picker.windowTitle(), u"货品资料"_s);
        QVERIFY(!picker.browser()->isTreeVisible());

        // All three rows are marked; holdRights above allows marking more than one.
        picker.browser()->grid()->selectAllRows();
        QTest::mouseClick(child<QPushButton>(&picker, u"btnChoose"_s), Qt::LeftButton);
        // All three are offered in grid order, whatever the sink then decides.
        QCOMPARE(sink.offered, (QStringList{u"HP0800001"_s, u"HP0800002"_s, u"HP0800003"_s}));
        // The sink takes two; the first line carries the values insertGoods wrote (gg M3, dw K,
        // hdw 1000), the second keeps its warehouse 成品仓.
        QCOMPARE(sink.lines.size(), 2);
        QCOMPARE(sink.lines.at(0).mcxh, u"螺丝"_s);
        QCOMPARE(sink.lines.at(0).gg, u"M3"_s);
        QCOMPARE(sink.lines.at(0).dw, u"K"_s);
        QCOMPARE(sink.lines.at(0).hdw.toDouble(), 1000.0);
        QCOMPARE(sink.lines.at(1).ck, u"成品仓"_s);
        // Only HP0800003, the goods the sink refused, stays in the list.
        QCOMPARE(shownColumn(picker.browser(), u"bm"_s), QStringList{u"HP0800003"_s});

        // The taken goods stay out of every later list of this picker; the kind filters.
        Q_EMIT picker.browser()->tree()->itemDoubleClicked(picker.browser()->tree()->topLevelItem(0), 0);
        QCOMPARE(shownColumn(picker.browser(), u"bm"_s), QStringList{u"HP0800003"_s});
        // Filtering by kind 原料 leaves nothing: the only 原料 goods, HP0800001, was taken.
        child<QComboBox>(&picker, u"hpsx"_s)->setCurrentText(u"原料"_s);
        QCOMPARE(picker.browser()->grid()->source()->totalRows(), 0);
    }

    // "编  辑 &E" of the picker asks the program for the catalogue: after the view check of 2000 it
    // opens in the main window, or the refusal is shown; the picker closes either way.
    void pickerEditOpensTheCatalogue_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("view");
        for (const QString &engine : test::testEngines()) {
            // Two rows per engine: view right Y or N, written as the first value of the 2000
            // grant.
            QTest::newRow(test::rowName(engine, "view granted")) << engine << u"Y"_s;
            QTest::newRow(test::rowName(engine, "view refused")) << engine << u"N"_s;
        }
    }
    void pickerEditOpensTheCatalogue()
    {
        QFETCH(QString, engine);
        QFETCH(QString, view);
        TestHome home(engine);
        fillPlaces(home.db());
        // Only 2000 is granted here, and only its first value varies.
        grant(home.db(), u"U01"_s, u"2000"_s, {view, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        ScriptedPrompter prompter;
        MainSession session(home);
        RecordingSink sink;
        // The picker's parent is the main window, so the catalogue it asks for opens there.
        ui::GoodsPicker picker(session.window->context(), &sink, session.window.get());
        // The modal opened by exec below is the picker itself; clicking its edit button ends it.
        onModal([&](QWidget *modal) {
            QCOMPARE(modal, static_cast<QWidget *>(&picker));
            QTest::mouseClick(child<QPushButton>(modal, u"btnEdit"_s), Qt::LeftButton);
        });
        // The picker closes as rejected in both rows.
        QCOMPARE(picker.exec(), int(QDialog::Rejected));
        // Twlmain is the catalogue's window name in the main window; it is there only when the
        // view right was Y.
        auto *catalogue = qobject_cast<GoodsCatalogueWindow *>(session.window->functionWindow(u"Twlmain"_s));
        if (view == u"Y"_s) {
            QVERIFY(catalogue);
            QCOMPARE(catalogue->windowTitle(), u"货品资料管理(ID.2000)"_s);
            QVERIFY(prompter.messages.isEmpty());
        } else {
            QVERIFY(!catalogue);
            // With view refused, the only message is the view refusal from Rights, and no
            // catalogue opens.
            QCOMPARE(prompter.texts(), QStringList{QString::fromUtf16(Rights::viewRefusal)});
        }
    }

    // A search the database could not answer says so, in the program's words: it never passes for a
    // search that found nothing, nor shows the engine's English text.
    void failedSearchSaysSo_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("window");
        // Nine rows: each engine times the catalogue, the picker and the substitute picker.
        for (const QString &engine : test::testEngines())
            for (const char *window : {"catalogue", "picker", "substitutes"})
                QTest::addRow("%s %s", qPrintable(engine), window) << engine << QString::fromUtf8(window);
    }
    void failedSearchSaysSo()
    {
        QFETCH(QString, engine);
        QFETCH(QString, window);
        TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        insertGoods(db, u"HP0800001"_s, u"螺丝"_s);
        RecordingSink sink;
        ScriptedPrompter prompter;
        test::TestContext program(db);
        // The three windows share one owning pointer, so the same search code path runs for each
        // afterwards.
        std::unique_ptr<QWidget> shown;
        if (window == u"catalogue"_s)
            shown = std::make_unique<GoodsCatalogueWindow>(program.context);
        else if (window == u"picker"_s)
            shown = std::make_unique<ui::GoodsPicker>(program.context, &sink);
        else
            shown = std::make_unique<ui::SubstitutePicker>(db);
        shown->show();
        // Opening succeeds without messages, while wwl_main still exists.
        QVERIFY(prompter.messages.isEmpty());

        // The table is gone (a damaged or half-restored database): the next search fails.
        db.exec(u"DROP TABLE wwl_main"_s);
        // The failed query logs a warning starting with "query failed: "; ignoreMessage expects
        // it, so it does not count as an unexpected warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^query failed: "_s));
        // The substitute picker has its own search widgets; the other two search through their
        // GoodsBrowser.
        if (window == u"substitutes"_s) {
            auto *field = child<QComboBox>(shown.get(), u"searchField"_s);
            field->setCurrentIndex(field->findData(u"mcxh"_s));
            child<QLineEdit>(shown.get(), u"searchText"_s)->setText(u"螺"_s);
            QTest::mouseClick(child<QPushButton>(shown.get(), u"btnRefresh"_s), Qt::LeftButton);
        } else {
            auto *browser = shown->findChild<ui::GoodsBrowser *>();
            QVERIFY(browser);
            child<QLineEdit>(browser, u"simpleText"_s)->setText(u"螺"_s);
            QTest::mouseClick(child<QPushButton>(browser, u"simpleRun"_s), Qt::LeftButton);
        }
        // Exactly one message, with the system title, the error icon and the program's own text
        // for a missing table or field.
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.first().title, u"系统提示"_s);
        QCOMPARE(prompter.messages.first().icon, PromptIcon::Error);
        QCOMPARE(prompter.messages.first().text,
                 u"查询失败：数据库中缺少要查询的表或栏位，请联系管理员检查数据库。"_s);
    }

    // A search text too long to search for is refused with a message; the text stays for the user
    // to shorten and the rows shown stay.
    void searchTextTooLong_data() { test::addEngineRows(); }
    void searchTextTooLong()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        insertGoods(db, u"HP0800001"_s, u"螺丝"_s);
        insertGoods(db, u"HP0800002"_s, u"螺母"_s);
        ScriptedPrompter prompter;
        test::TestContext program(db);
        GoodsCatalogueWindow window(program.context);
        window.show();
        ui::GoodsBrowser *browser = window.browser();
        // 201 characters, one more than the 200 the message allows.
        const QString typed(201, u'螺');
        // Both the simple and the conditional search get the same text and must refuse it alike.
        for (const auto &[text, run] :
             {std::pair{u"simpleText"_s, u"simpleRun"_s}, std::pair{u"conditionText"_s, u"conditionRun"_s}}) {
            // Cleared each round, so each round expects exactly one message.
            prompter.clear();
            auto *box = child<QLineEdit>(browser, text);
            box->setText(typed);
            QTest::mouseClick(child<QPushButton>(browser, run), Qt::LeftButton);
            QCOMPARE(prompter.texts(), QStringList{u"查询内容太长：最多 200 个字符，请缩短后再查询。"_s});
            // The text stays as typed and the two rows shown before the refused search are still
            // shown.
            QCOMPARE(box->text(), typed);
            QCOMPARE(shownColumn(browser, u"bm"_s), (QStringList{u"HP0800001"_s, u"HP0800002"_s}));
        }
    }

    // The add window reads quantities and prices as every store does: a number either engine
    // would not give back as typed is refused under its label, the window stays open with what was
    // typed and nothing is stored; full-width digits go in and are the number.
    void numbersInTheForm_data() { test::addEngineRows(); }
    void numbersInTheForm()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        grant(db, u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        ScriptedPrompter prompter;
        test::TestContext program(db);
        // The form is built directly in Add mode, without the catalogue, and is shown non-modally,
        // so save() can be called several times.
        GoodsForm form(program.context, GoodsForm::Mode::Add, {});
        form.show();
        child<QLineEdit>(&form, u"mcxh"_s)->setText(u"六角螺丝"_s);
        child<QLineEdit>(&form, u"gg"_s)->setText(u"M3"_s);
        auto *ck = child<QComboBox>(&form, u"ck"_s);
        ck->setCurrentIndex(ck->findText(u"原料仓"_s));
        auto *leibie = child<QComboBox>(&form, u"leibie"_s);
        leibie->showPopup();
        leibie->hidePopup();
        leibie->setCurrentIndex(leibie->findText(u"螺丝"_s));
        child<QComboBox>(&form, u"lb"_s)->setCurrentIndex(0);
        QTest::keyClicks(child<QLineEdit>(&form, u"dw"_s), u"K"_s);

        auto *startnu = child<QLineEdit>(&form, u"startnu"_s);
        startnu->clear();
        // 17 digits, above the limit of 15 that the message states.
        QTest::keyClicks(startnu, u"12345678901234567"_s);
        auto *inprice = child<QLineEdit>(&form, u"inprice"_s);
        inprice->clear();
        // Full-width characters go through typeKeys and stay in the field as typed.
        typeKeys(inprice, u"１２．５"_s);
        QCOMPARE(inprice->text(), u"１２．５"_s);
        // The startnu error is the only message, the form stays open, and no row is stored.
        form.save();
        QCOMPARE(prompter.texts(), QStringList{u"期初数量 最多只能有 15 位数字。"_s});
        QVERIFY(form.isVisible());
        QCOMPARE(startnu->text(), u"12345678901234567"_s);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_main"_s).toInt(), 0);

        // Nine decimals, above the limit of 8: refused with the decimals message, still nothing
        // stored.
        startnu->setText(u"1.123456789"_s);
        form.save();
        QCOMPARE(prompter.texts().last(), u"期初数量 最多只能有 8 位小数。"_s);
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_main"_s).toInt(), 0);

        // With startnu 100 the save goes through; No ends the add loop.
        startnu->setText(u"100"_s);
        prompter.answers << PromptAnswer::No; // "保存成功!,你还要继续添加吗？"
        form.save();
        QCOMPARE(prompter.texts().last(), u"保存成功!,你还要继续添加吗？"_s);
        const QList<QVariantList> stored = db.rows(u"SELECT startnu, InPrice FROM wwl_main"_s);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(db::valueText(stored.first().at(0)), u"100"_s);
        // The full-width "１２．５" is stored as the number 12.5, read back as "12.5" through
        // db::valueText.
        QCOMPARE(db::valueText(stored.first().at(1)), u"12.5"_s);
    }

    // Direct print goes to the PDF file the home configures; without the print right nothing prints.
    void printToPdf_data() { test::addEngineRows(); }
    void printToPdf()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        insertGoods(home.db(), u"HP0800001"_s, u"螺丝"_s);
        insertGoods(home.db(), u"HP0800002"_s, u"垫片"_s);
        // Direct print writes to the PDF path set under Print / PdfFile of the home's server
        // settings.
        const QString pdf = home.path(u"goods.pdf"_s);
        home.home().setServerValue(u"Print"_s, u"PdfFile"_s, pdf);
        ScriptedPrompter prompter;

        test::TestContext program(home.db());
        GoodsCatalogueWindow refused(program.context);
        // The third held value is the only difference from the second window below; its N is what
        // gives the print refusal.
        ui::ProgramWindow::holdRights(&refused, {u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        QTest::mouseClick(child<QPushButton>(&refused, u"btnPrint"_s), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QString::fromUtf16(Rights::printRefusal)});

        prompter.clear();
        GoodsCatalogueWindow window(program.context);
        ui::ProgramWindow::holdRights(&window, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
        window.show();
        // The direct-print action is found by object name in the print menu.
        window.printMenu()->findChild<QAction *>(u"actDirectPrint"_s)->trigger();
        QCOMPARE(prompter.texts(), QStringList{u"打印成功！"_s});
        test::PdfProbe probe(pdf);
        QVERIFY(probe.isPdf());
        QVERIFY(probe.pageCount() >= 1);
        // Checks that every character of the two goods names is mapped in the PDF, so the names
        // were printed as text.
        const QSet<QChar> characters = probe.mappedCharacters();
        for (const QChar c : u"螺丝垫片"_s)
            QVERIFY2(characters.contains(c), qPrintable(QString(c)));
    }

    // "导出Excel" writes the grid to a workbook.
    void exportToWorkbook()
    {
        TestHome home;
        insertGoods(home.db(), u"HP0800001"_s, u"螺丝"_s);
        ScriptedPrompter prompter;
        // The path is given without an extension; the export appends .xlsx.
        const QString path = home.path(u"货品"_s);
        prompter.fileNames << path;
        test::TestContext program(home.db());
        GoodsCatalogueWindow window(program.context);
        ui::ProgramWindow::holdRights(&window, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
        window.show();
        QTest::mouseClick(child<QPushButton>(&window, u"btnExport"_s), Qt::LeftButton);
        QVERIFY(QFile::exists(path + u".xlsx"_s));
        // The file's existence is checked before this; without unzip only its contents go unread.
        const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
        if (unzip.isEmpty())
            QSKIP("unzip is needed to read the workbook back");
        // The texts of the first worksheet, shared or written in the cells.
        QString strings;
        for (const QString &entry : {u"xl/sharedStrings.xml"_s, u"xl/worksheets/sheet1.xml"_s}) {
            QProcess p;
            // unzip -p writes the archive entry to standard output; both entries are read, because
            // a text may sit in the shared strings or in the cell itself.
            p.start(unzip, {u"-p"_s, path + u".xlsx"_s, entry});
            // Waits up to 30 seconds for unzip to finish.
            QVERIFY(p.waitForFinished(30000));
            strings += QString::fromUtf8(p.readAllStandardOutput());
        }
        // A column caption, a code and a name must all appear in the workbook text.
        QVERIFY(strings.contains(u"货品编码"_s));
        QVERIFY(strings.contains(u"HP0800001"_s));
        QVERIFY(strings.contains(u"螺丝"_s));
    }

    // The categories window: a new category is stored; deleting one takes its goods with it.
    void categoriesWindow()
    {
        TestHome home;
        fillPlaces(home.db());
        insertGoods(home.db(), u"HP0800001"_s, u"螺丝"_s);
        grant(home.db(), u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), u"U01"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        ScriptedPrompter prompter;
        test::TestContext program(home.db());
        ui::GoodsCategoriesWindow dialog(program.context);
        dialog.show();
        // Add, then save with only the category name: refused, since the warehouse is empty.
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnAdd"_s), Qt::LeftButton);
        child<QLineEdit>(&dialog, u"leibie"_s)->setText(u"垫片"_s);
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnSave"_s), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{u"中分类名称 和所属仓库 不能为空"_s});
        auto *ck = child<QComboBox>(&dialog, u"ck"_s);
        ck->setCurrentIndex(ck->findText(u"原料仓"_s));
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnSave"_s), Qt::LeftButton);
        // With the warehouse chosen the save stores 垫片 under leibid 1003, the next number after
        // the 1000–1002 that fillPlaces seeded.
        QCOMPARE(home.db().scalar(u"SELECT leibid FROM wwl_leibie WHERE leibie = ?"_s, {u"垫片"_s}).toInt(),
                 1003);
        // After the save the dialog leaves edit state.
        QVERIFY(!dialog.isEditing());

        // Rows are by warehouse and name: 原料仓 螺丝 comes after 原料仓 垫片.
        gridtools::GridSource *source = dialog.grid()->source();
        // The row is searched by the text in column 1 instead of being assumed, since the sort
        // order puts 垫片 before 螺丝.
        int row = -1;
        for (int r = 0; r < source->totalRows(); ++r)
            if (source->text(r, 1) == u"螺丝"_s)
                row = r;
        QVERIFY(row >= 0);
        dialog.grid()->setCurrentRow(row);
        prompter.clear();
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnDelete"_s), Qt::LeftButton);
        // The delete is asked once; the queued answers are empty, and the test expects the delete
        // to go through.
        QCOMPARE(prompter.texts(), QStringList{u"请确认是否要删除？"_s});
        // The goods filed under 螺丝 are deleted together with the category.
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_main"_s).toInt(), 0);
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_leibie WHERE leibie = ?"_s, {u"螺丝"_s}).toInt(),
                 0);
    }

    // The catalogue with approval opens on the unapproved goods; approving needs the switch and SHP.
    void approvalVariant_data()
    {
        QTest::addColumn<bool>("switchedOn");
        QTest::newRow("approval switched off") << false;
        QTest::newRow("approval switched on") << true;
    }
    void approvalVariant()
    {
        QFETCH(bool, switchedOn);
        TestHome home;
        db::Database &db = home.db();
        insertGoods(db, u"HP0800001"_s, u"待审螺丝"_s);
        insertGoods(db, u"HP0800002"_s, u"已审螺丝"_s);
        // HP0800001 is made unapproved; HP0800002 keeps the 'Y' that insertGoods wrote.
        db.exec(u"UPDATE wwl_main SET HPZTai = 'N' WHERE bm = 'HP0800001'"_s);
        grant(db, u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(db, u"U01"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        // SHP 'Y' on U01's rights rows is the other condition for approving, besides the switch.
        db.exec(u"UPDATE wwl_user1 SET SHP = 'Y' WHERE bm = 'U01'"_s);
        masterdata::GoodsApproval::setSwitchedOn(switchedOn);
        ScriptedPrompter prompter;
        test::TestContext program(db);
        // The approval mode has its own window name and title, and opens on the one unapproved
        // goods.
        GoodsCatalogueWindow window(program.context, GoodsCatalogueWindow::Mode::Approval);
        window.show();
        QCOMPARE(window.objectName(), u"TWmainEgGL"_s);
        QCOMPARE(window.windowTitle(), u"货品资料(带审核与反审核功能)(ID.2000)"_s);
        QCOMPARE(shownColumn(window.browser(), u"bm"_s), QStringList{u"HP0800001"_s});
        // The approve action is enabled only when the switch is on.
        QCOMPARE(window.approveAction()->isEnabled(), switchedOn);

        window.browser()->grid()->setCurrentRow(0);
        // Triggering approve changes HPZTai to 'Y' only with the switch on; off, the row stays
        // 'N'.
        window.approveAction()->trigger();
        QCOMPARE(db.scalar(u"SELECT HPZTai FROM wwl_main WHERE bm = 'HP0800001'"_s).toString(),
                 switchedOn ? u"Y"_s : u"N"_s);
        // The approved view shows HP0800001 when it was just approved and nothing otherwise;
        // HP0800002 does not appear in either case.
        window.showMenu()->findChild<QAction *>(u"actShowApproved"_s)->trigger();
        QCOMPARE(shownColumn(window.browser(), u"bm"_s),
                 switchedOn ? QStringList{u"HP0800001"_s} : QStringList{});
        // The show-all view lists both goods whatever their state.
        window.showMenu()->findChild<QAction *>(u"actShowAll"_s)->trigger();
        QCOMPARE(window.browser()->grid()->source()->totalRows(), 2);
    }

    // The goods windows are part of the program; the substitute picker, opened by its look-up name,
    // searches when a field is chosen and hands over the goods code of the row chosen.
    void registeredWindowsAndLookups()
    {
        TestHome home;
        insertGoods(home.db(), u"HP0800001"_s, u"旧螺丝"_s);
        insertGoods(home.db(), u"HP0800002"_s, u"新螺丝"_s);
        test::TestContext program(home.db());
        // Registers the goods windows and look-ups; the three window names must then be known to
        // FunctionRegistry.
        ui::registerGoodsWindows();
        for (const QString &window : {u"Twlmain"_s, u"TWmainEgGL"_s, u"Twaddzizu1"_s})
            QVERIFY2(ui::FunctionRegistry::contains(window), qPrintable(window));
        QVERIFY(ui::NamedLookup::isRegistered(lookupnames::GetPanDianHuoPin));

        ScriptedPrompter prompter;
        // The look-up opens the substitute picker modally; all of its checks run in this work.
        onModal([&](QWidget *modal) {
            QCOMPARE(modal->objectName(), u"Tw_main_tdp"_s);
            QVERIFY(child<QPushButton>(modal, u"btnChoose"_s)->isEnabled());
            child<QLineEdit>(modal, u"searchText"_s)->setText(u"旧"_s);
            QTest::mouseClick(child<QPushButton>(modal, u"btnRefresh"_s), Qt::LeftButton);
            // Searching before a field is chosen only asks for a condition.
            QCOMPARE(prompter.texts(), QStringList{u"请选择条件"_s});
            auto *field = child<QComboBox>(modal, u"searchField"_s);
            // With the name field chosen, "旧" matches only 旧螺丝, so one row is shown.
            field->setCurrentIndex(field->findText(u"货品名称"_s));
            QTest::mouseClick(child<QPushButton>(modal, u"btnRefresh"_s), Qt::LeftButton);
            auto *grid = modal->findChild<ui::DataGrid *>();
            QCOMPARE(grid->source()->totalRows(), 1);
            grid->setCurrentRow(0);
            QTest::mouseClick(child<QPushButton>(modal, u"btnChoose"_s), Qt::LeftButton);
        });
        // Runs the look-up for function 2000 by name; choice.first carries the code of the row
        // chosen.
        const ui::LookupChoice choice =
            ui::NamedLookup::run(program.context, u"2000"_s, lookupnames::GetHuoPinTiDaiPin);
        QCOMPARE(choice.first, u"HP0800001"_s);
    }

    // Each window opened from the menu keeps the rights its own view check read. With prices, print
    // and export granted on one function and refused on the other, opening the partner list after
    // the catalogue changes nothing in the catalogue: its grid, the grid's settings and filter
    // dialogs, its search fields, its print and its export follow the catalogue's rights, and the
    // partner list's follow the list's.
    void windowsKeepTheirOwnRights_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("goodsGranted"); // the partner list gets the opposite
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s goods granted, partners refused", e.constData()) << engine << true;
            QTest::addRow("%s goods refused, partners granted", e.constData()) << engine << false;
        }
    }
    void windowsKeepTheirOwnRights()
    {
        QFETCH(QString, engine);
        QFETCH(bool, goodsGranted);
        TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        insertGoods(db, u"HP0800001"_s, u"螺丝"_s);
        db.exec(u"UPDATE wwl_main SET price = 2.5, InPrice = 2, OutPrice = 3"_s);
        grant(db, u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(db, u"U01"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        // U01 gets a rights row for 2002 written directly, with view, add, edit and delete all
        // 'Y'.
        db.exec(
            u"INSERT INTO wwl_user1 (bm, F_ID, DSP, ADP, EDP, DLP) VALUES (?, '2002', 'Y', 'Y', 'Y', 'Y')"_s,
            {u"U01"_s});
        const QString goodsFlag = goodsGranted ? u"Y"_s : u"N"_s;
        const QString partnerFlag = goodsGranted ? u"N"_s : u"Y"_s;
        // JJ, JE, PRP and EXE get the goods flag on 2000 and the opposite flag on 2002: for "goods
        // granted" that is Y on 2000 and N on 2002.
        for (const auto &[code, flag] : {std::pair{u"2000"_s, goodsFlag}, std::pair{u"2002"_s, partnerFlag}})
            db.exec(u"UPDATE wwl_user1 SET JJ = ?, JE = ?, PRP = ?, EXE = ? WHERE bm = ? AND F_ID = ?"_s,
                    {flag, flag, flag, flag, u"U01"_s, code});
        // ProposalRecorder is the prompter here, so the export file-name dialogs are answered from
        // fileNames.
        ProposalRecorder prompter;
        MainSession session(home);
        // Both windows are opened through menu entries, catalogue first, partner list after, so
        // the second view check runs after the first.
        auto *goods = session.open<GoodsCatalogueWindow>(u"ZiVoB0103"_s, u"Twlmain"_s);
        QVERIFY(goods);
        auto *partners = session.open<ui::PartnerListWindow>(u"ZiVoB02"_s, u"Twgongyingshang"_s);
        QVERIFY(partners);
        QVERIFY(goods->isVisible() && partners->isVisible());
        // Neither opening shows a message.
        QCOMPARE(prompter.texts(), QStringList());

        // The catalogue shown again (its frame restored from an icon) lays its grid out anew.
        auto *frame = qobject_cast<QMdiSubWindow *>(goods->parentWidget());
        QVERIFY(frame);
        // Minimizing and restoring the MDI frame makes the catalogue lay its grid out again, after
        // the partner list has read its own rights.
        frame->showMinimized();
        frame->showNormal();
        QVERIFY(goods->isVisible());

        ui::DataGrid *grid = goods->browser()->grid();
        // The three price columns are shown only when the goods flag is Y.
        for (const QString &price : {u"price"_s, u"inprice"_s, u"outprice"_s})
            QCOMPARE(grid->isColumnShown(price), goodsGranted);
        {
            // The settings and filter dialogs live in this block only and are destroyed before the
            // print and export clicks.
            ui::GridSettingsDialog settings(grid, ui::DataGrid::SettingsForm::Full);
            QListWidgetItem *item = settings.fieldItem(u"price"_s);
            QVERIFY(item);
            // A price field can be checked on in the settings only with the right; the filter
            // dialog always offers mcxh but price only with the right.
            QCOMPARE(bool(item->flags() & Qt::ItemIsUserCheckable), goodsGranted);
            ui::GridFilterDialog filter(grid);
            QVERIFY(filter.fieldBox()->findData(u"mcxh"_s) >= 0);
            QCOMPARE(filter.fieldBox()->findData(u"price"_s) >= 0, goodsGranted);
        }
        // The search panel's condition fields follow the same rule as the filter dialog.
        QCOMPARE(child<QComboBox>(goods->browser(), u"conditionField"_s)->findData(u"price"_s) >= 0,
                 goodsGranted);
        // updateTools refreshes the tool actions' enabled state before they are read.
        grid->updateTools();
        QCOMPARE(grid->toolAction(ui::DataGrid::Tool::Print)->isEnabled(), goodsGranted);
        QCOMPARE(grid->toolAction(ui::DataGrid::Tool::SaveSelection)->isEnabled(), goodsGranted);

        // With the right, the print button opens the print menu, which is hidden again; without it
        // the click shows only the print refusal.
        QTest::mouseClick(child<QPushButton>(goods, u"btnPrint"_s), Qt::LeftButton);
        goods->printMenu()->hide();
        QCOMPARE(prompter.texts(),
                 goodsGranted ? QStringList() : QStringList{QString::fromUtf16(Rights::printRefusal)});
        prompter.clear();
        // The export proposes a file, and the queued name answers it; the workbook is written only
        // with the right, otherwise the export refusal is shown.
        prompter.fileNames << home.path(u"货品"_s);
        QTest::mouseClick(child<QPushButton>(goods, u"btnExport"_s), Qt::LeftButton);
        QCOMPARE(QFile::exists(home.path(u"货品.xlsx"_s)), goodsGranted);
        QCOMPARE(prompter.texts(),
                 goodsGranted ? QStringList() : QStringList{QString::fromUtf16(Rights::exportRefusal)});

        // The partner list, opened last, has the opposite rights.
        prompter.clear();
        prompter.fileNames.clear();
        ui::DataGrid *list = partners->grid();
        // The partner list's tools are refreshed, then checked against the opposite of the
        // catalogue's rights.
        list->updateTools();
        QCOMPARE(list->toolAction(ui::DataGrid::Tool::Print)->isEnabled(), !goodsGranted);
        QCOMPARE(list->toolAction(ui::DataGrid::Tool::Copy)->isEnabled(), !goodsGranted);
        QCOMPARE(child<QPushButton>(partners, u"printButton"_s)->isEnabled(), !goodsGranted);
        prompter.fileNames << home.path(u"客户"_s);
        // exportGrid returns whether a workbook was written, matching the file's existence.
        QCOMPARE(list->exportGrid(), !goodsGranted);
        QCOMPARE(QFile::exists(home.path(u"客户.xlsx"_s)), !goodsGranted);
    }

    // A grid in a child window of the main window is named after that window, not after the main
    // window around it: its layout section in config.Ini, its print title and the file name export
    // proposes. The catalogue and the catalogue with approval keep their layouts apart.
    void gridsNamedAfterTheirChildWindow_data() { test::addEngineRows(); }
    void gridsNamedAfterTheirChildWindow()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        insertGoods(db, u"HP0800001"_s, u"螺丝"_s);
        grant(db, u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(db, u"U01"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        // PRP and EXE 'Y' on all of U01's rows, so print and export are allowed for this test.
        db.exec(u"UPDATE wwl_user1 SET PRP = 'Y', EXE = 'Y' WHERE bm = ?"_s, {u"U01"_s});
        ProposalRecorder prompter;
        MainSession session(home);
        auto *catalogue = session.open<GoodsCatalogueWindow>(u"ZiVoB0103"_s, u"Twlmain"_s);
        QVERIFY(catalogue);
        const QString caption = u"货品资料管理(ID.2000)"_s;
        QCOMPARE(catalogue->windowTitle(), caption);
        ui::DataGrid *grid = catalogue->browser()->grid();
        // The grid takes the child window's name, and its print title is the catalogue caption.
        QCOMPARE(grid->windowName(), u"Twlmain"_s);
        QCOMPARE(grid->printLayout().title, caption);
        prompter.fileNames << home.path(u"货品"_s);
        // The file name proposed by the one export dialog is the caption itself.
        QVERIFY(grid->exportGrid());
        QCOMPARE(prompter.proposed.size(), 1);
        QCOMPARE(QFileInfo(prompter.proposed.first()).fileName(), caption);

        // A column hidden in the catalogue is kept under the catalogue's name.
        gridtools::GridLayout layout = grid->currentLayout();
        // indexOf finds the bz column; hiding it and saving writes the layout to config.Ini.
        layout.columns[layout.indexOf(u"bz"_s)].visible = false;
        grid->applyLayout(layout);
        grid->saveLayout();
        const QString ini = Home::current().configIniPath();
        gridtools::GridLayout stored;
        // The layout is read back under the section Twlmain.DBGridEh1 with bz hidden; no section
        // exists under TWFmmain.DBGridEh1.
        QVERIFY(gridtools::GridLayout::read(ini, u"Twlmain.DBGridEh1"_s, &stored));
        QVERIFY(!stored.columns.at(stored.indexOf(u"bz"_s)).visible);
        QVERIFY(!gridtools::GridLayout::read(ini, u"TWFmmain.DBGridEh1"_s, &stored));

        // The catalogue with approval, opened after, has a layout of its own.
        auto *approval = session.open<GoodsCatalogueWindow>(u"ZiVoB0102"_s, u"TWmainEgGL"_s);
        QVERIFY(approval);
        QCOMPARE(approval->browser()->grid()->windowName(), u"TWmainEgGL"_s);
        QVERIFY(approval->browser()->grid()->isColumnShown(u"bz"_s));
        QVERIFY(!grid->isColumnShown(u"bz"_s));
        // The approval grid's print title follows its own window title.
        QCOMPARE(approval->browser()->grid()->printLayout().title, approval->windowTitle());
    }

private:
    // Fixed time for each test; init installs this clock and addThroughForm moves it to 10:00 on
    // the same day.
    FixedClock m_clock{QDateTime(QDate(2008, 3, 5), QTime(9, 0))};
};

// QTEST_MAIN creates the application object needed for widgets and runs every private slot as a
// test.
QTEST_MAIN(tst_GoodsWindows)
#include "tst_goodswindows.moc"
