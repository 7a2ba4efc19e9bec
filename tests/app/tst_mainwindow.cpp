/*
 * Drives the desktop main window through its menu entries, tool bar, child windows and helper
 * actions, and checks what each one produces. Each test builds a fresh test home and a Program,
 * which wires a test context and the main window to that home's database. Tests that need real
 * geometry, an active sub-window or mouse clicks first show the window through showWindow. Prompts
 * are answered and recorded by a ScriptedPrompter created before the Program. Web addresses are
 * caught by a UrlRecorder registered as the desktop URL handler, and helper programs are replaced
 * by shell scripts on a temporary PATH. The menu table itself is also checked, apart from any
 * window, against the database layer's function list.
 */
#include "core/common/Home.h"
#include "core/common/LoginContext.h"
#include "database/FunctionList.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "ui/app/ControlCentreHook.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/app/MainMenu.h"
#include "ui/app/MainWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

// Records the web addresses the program asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Every address handed to the slot, in arrival order; webEntries expects exactly one after a
    // single press.
    QList<QUrl> opened;

public Q_SLOTS:
    // Reached by name through QDesktopServices::setUrlHandler, so it has to remain a slot called
    // open.
    void open(const QUrl &url) { opened.append(url); }
};

// A stand-in for the control centre: a child window with a navigation panel.
class FakeCentre : public QWidget, public ui::ControlCentreHook
{
public:
    // Reports and changes only the navigation field, so a test can read the state that the main
    // window's buttons set through the hook.
    bool isNavigationVisible() const override { return navigation; }
    void setNavigationVisible(bool visible) override { navigation = visible; }
    // Starts true, so the navigation button's first press hides the panel, and the tool tip then
    // switches to the "show" text.
    bool navigation = true;
};

// Hands openChild a factory for a titled plain widget and returns the MDI frame around it, taken
// as the widget's parent; qobject_cast gives null if the widget was not placed in a QMdiSubWindow.
QMdiSubWindow *addChild(ui::MainWindow &window, const QString &title)
{
    QWidget *child = window.openChild([title] {
        auto *w = new QWidget;
        w->setWindowTitle(title);
        return w;
    });
    return qobject_cast<QMdiSubWindow *>(child->parentWidget());
}

// A main window on the home's database, as the desktop start-up makes it.
struct Program {
    // Members initialise in declaration order, so context exists before window is built from
    // context.server. An empty databaseLocation is the default.
    explicit Program(test::TestHome &home, const QString &databaseLocation = {})
        : context(home.db()), window(home.db(), context.server, databaseLocation)
    {}
    test::TestContext context;
    ui::MainWindow window;
};

// Uses a fixed size and waits for exposure so that geometry, activation and clicks work. A failing
// QVERIFY here returns only from this helper; the test is still marked failed.
void showWindow(ui::MainWindow &window)
{
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The login context is set before the window is built, and the title and panels are read right
    // after construction with no event processing in between.
    void showsCompanyUserAndDatabase()
    {
        LoginContext context;
        context.userCode = u"QZ508"_s;
        context.userName = u"sysop"_s;
        context.companyName = u"东莞示范五金厂"_s;
        LoginContext::set(context);
        test::TestHome home;
        Program program(home, u"/home/zivo/data/ZiVoMD.db"_s);
        ui::MainWindow &window = program.window;
        QCOMPARE(window.windowTitle(), u"东莞示范五金厂"_s);
        QCOMPARE(window.statusPanel(0)->text(), u" 用户："_s);
        QCOMPARE(window.statusPanel(1)->text(), u"sysop(QZ508)"_s);
        QCOMPARE(window.statusPanel(2)->text(), u" 提示："_s);
        // Panel 3 holds the current time, so only its format is checked.
        QVERIFY(QDateTime::fromString(window.statusPanel(3)->text(), u"yyyy-MM-dd HH:mm:ss"_s).isValid());
        QCOMPARE(window.statusPanel(4)->text(), u"数据库存放路径：/home/zivo/data/ZiVoMD.db"_s);
        // The minimum size must not drop below 880×619.
        QVERIFY(window.minimumWidth() >= 880 && window.minimumHeight() >= 619);
    }

    // Covers both close paths (close() and the ZiVoA15 entry), each with both answers.
    void closingAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("no keeps the window") << false << false;
        QTest::newRow("yes closes") << true << false;
        QTest::newRow("menu, no keeps the window") << false << true;
        QTest::newRow("menu, yes closes") << true << true;
    }
    // Exactly one answer is queued. Both paths must raise the same single confirmation, and the
    // window stays visible only when the answer is No.
    void closingAsksFirst()
    {
        QFETCH(bool, yes);
        QFETCH(bool, fromMenu);
        test::ScriptedPrompter prompter;
        prompter.answers.enqueue(yes ? PromptAnswer::Yes : PromptAnswer::No);
        test::TestHome home;
        Program program(home);
        ui::MainWindow &window = program.window;
        showWindow(window);
        if (fromMenu)
            window.entryAction(u"ZiVoA15"_s)->trigger();
        else
            window.close();
        QCOMPARE(prompter.texts(), QStringList{u"请确认是否退出本系统"_s});
        QCOMPARE(prompter.messages.first().title, u"提示信息"_s);
        QCOMPARE(window.isVisible(), !yes);
    }

    // Each row names one entry by object name and gives its exact caption, its visibility, whether
    // it is enabled once shown, and whether it carries a submenu.
    void menuEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("isMenu");
        QTest::newRow("group") << u"ZiVoA00"_s << u"系统信息(&A)"_s << true << true << true;
        QTest::newRow("dialog without code") << u"ZiVoA01"_s << u"&A 密码修改"_s << true << true << false;
        QTest::newRow("hidden, disabled") << u"ZiVoA03"_s << u"&B 单据审核"_s << false << false << false;
        QTest::newRow("submenu, trailing blank") << u"ZiVoB01"_s << u"&A 货品资料 "_s << true << true << true;
        QTest::newRow("hidden") << u"ZiVoB0102"_s << u"&B 货品资料(带审核与反审核功能)"_s << false << true
                                << false;
        QTest::newRow("document") << u"ZiVoC01"_s << u"&C 部门领料单"_s << true << true << false;
        QTest::newRow("backslash") << u"ZiVoC0704"_s << u"&F 调增\\调减单明细表"_s << true << true << false;
        QTest::newRow("hidden, disabled submenu") << u"ZiVoC09"_s << u"物料控制"_s << false << false << true;
        QTest::newRow("calculator") << u"NJS"_s << u"&C 启动计算器"_s << true << true << false;
        QTest::newRow("hidden group") << u"ZiVoD00"_s << u"采购管理(&D)"_s << false << true << true;
        QTest::newRow("presses another") << u"ZiVoD0306"_s << u"&F 采购退回明细表"_s << true << true << false;
        QTest::newRow("in development") << u"ZiVoE02"_s << u"受订单"_s << false << true << false;
        QTest::newRow("no code in hidden group")
            << u"A1"_s << u"&A 生产制造单查询"_s << true << true << false;
        QTest::newRow("report") << u"ZiVoH0405"_s << u"&E 产品统计表(按货品型号+月份)"_s << false << true
                                << false;
        QTest::newRow("stock alarm") << u"ZiVoH12"_s << u"&L 库存报警表"_s << true << true << false;
        QTest::newRow("unsized child") << u"ZiVoI0403"_s << u"&C 车辆放行单录入"_s << true << true << false;
        QTest::newRow("video") << u"ZiVoJ06"_s << u"&E 视频教程"_s << true << true << false;
        QTest::newRow("window menu") << u"Win0"_s << u"窗口(&W)"_s << true << true << true;
        QTest::newRow("arrange icons") << u"Win4"_s << u"&D 还原窗口"_s << true << true << false;
    }
    void menuEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        QFETCH(bool, isMenu);
        test::TestHome home;
        Program program(home);
        ui::MainWindow &window = program.window;
        // Entries are QActions found by object name anywhere under the window; entryAction must
        // return that same object.
        QAction *action = window.findChild<QAction *>(name);
        QVERIFY(action);
        QCOMPARE(window.entryAction(name), action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->isVisible(), visible);
        action->setVisible(true); // a hidden action reads as disabled; shown, it tells whether it is greyed
        QCOMPARE(action->isEnabled(), enabled);
        QCOMPARE(action->menu() != nullptr, isMenu);
    }

    void menuBarHoldsEveryEntry()
    {
        test::TestHome home;
        Program program(home);
        ui::MainWindow &window = program.window;
        QSet<QString> named;
        // Only actions with an object name are counted, so separators and the unnamed per-window
        // actions of the window menu stay out of the 186.
        for (const QAction *action : window.menuBar()->findChildren<QAction *>()) {
            if (!action->objectName().isEmpty())
                named.insert(action->objectName());
        }
        QCOMPARE(named.size(), 186); // the entries of the main menu, window list not counted
        QStringList groups;
        // The top-level actions in bar order. Captions are compared as stored, including repeated
        // hot letters such as the two &D and two &E groups.
        for (const QAction *action : window.menuBar()->actions())
            groups.append(action->text());
        QCOMPARE(groups,
                 QStringList({u"系统信息(&A)"_s, u"基础资料(&B)"_s, u"仓库管理(&C)"_s, u"辅助功能(&D)"_s,
                              u"采购管理(&D)"_s, u"销售管理(&E)"_s, u"生产管理(&F)"_s, u"财务管理(&E)"_s,
                              u"报表中心(&F)"_s, u"其它管理(&I)"_s, u"关于系统(&H)"_s, u"窗口(&W)"_s}));
    }

    // Checks the static menu table alone, with no window. Names are unique, and only top-level
    // menus (Menu, WindowMenu) have no parent. A parent must already be a known menu, a window is
    // opened exactly when a target is set (Presses entries excepted), and InDevelopment entries
    // carry a code.
    void menuTableIsConsistent()
    {
        QSet<QString> names, menus;
        QSet<int> codes;
        for (const ui::MenuEntry &entry : ui::mainMenuEntries()) {
            QVERIFY2(!names.contains(entry.name), qPrintable(entry.name));
            names.insert(entry.name);
            // A submenu counts as a menu so that its own children may name it as parent.
            const bool isMenu = entry.kind == ui::MenuKind::Menu || entry.kind == ui::MenuKind::WindowMenu ||
                                entry.kind == ui::MenuKind::Submenu;
            if (isMenu)
                menus.insert(entry.name);
            QVERIFY2(entry.parent.isEmpty() == (entry.kind != ui::MenuKind::Submenu && isMenu),
                     qPrintable(entry.name));
            // The menus set grows as the loop runs, so a parent entry must come earlier in the
            // table than its children.
            QVERIFY2(entry.parent.isEmpty() || menus.contains(entry.parent), qPrintable(entry.name));
            // == binds tighter than ||: the window rule is waived for Presses entries, whose
            // target names another entry rather than a window.
            QVERIFY2(entry.opensWindow() == !entry.target.isEmpty() || entry.kind == ui::MenuKind::Presses,
                     qPrintable(entry.name));
            if (entry.kind == ui::MenuKind::InDevelopment)
                QVERIFY2(entry.code != 0, qPrintable(entry.name));
            if (entry.code)
                codes.insert(entry.code);
        }
        // Entries pressed by other entries and by the tool bar exist and carry their own code.
        for (const QString &pressed :
             {u"ZiVoH0102"_s, u"ZiVoH0101"_s, u"ZiVoH0103"_s, u"ZiVoH0105"_s, u"ZiVoH0106"_s, u"ZiVoH11"_s,
              u"ZiVoH10"_s, u"ZiVoH09"_s, u"ZiVoH08"_s, u"ZiVoH12"_s, u"ZiVoB02"_s, u"ZiVoB0103"_s}) {
            // These are the names pressed by other entries or by tool bar buttons; each must
            // resolve and carry a nonzero code.
            QVERIFY2(ui::findMenuEntry(pressed) && ui::findMenuEntry(pressed)->code != 0,
                     qPrintable(pressed));
        }
        // A Presses entry whose target has no entry would press nothing, so every such target must
        // resolve.
        for (const ui::MenuEntry &entry : ui::mainMenuEntries()) {
            if (entry.kind == ui::MenuKind::Presses)
                QVERIFY2(ui::findMenuEntry(entry.target), qPrintable(entry.target));
        }
        // Every function of the installation has its entry, and every entry's code is a function
        // (so that rights rows exist for it).
        // The one function without an entry is the goods selection, whose view right the
        // stocktaking sheet checks.
        QSet<int> functions;
        // Function codes are stored as text and compared here as integers.
        for (const db::FunctionEntry &function : db::functionEntries())
            functions.insert(function.code.toInt());
        // remove returns false if 2008 is missing, so the function must exist. After removal, the
        // remaining codes must equal the set of nonzero entry codes exactly, with no extra on
        // either side.
        QVERIFY(functions.remove(2008));
        QCOMPARE(codes, functions);
    }

    // title() must drop a leading "&X " or trailing "(&X)" hot letter and trailing blanks, leave a
    // caption without a hot letter as it is, and keep a backslash.
    void entryTitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("hot letter in front") << u"ZiVoH0102"_s << u"退货单明细表"_s;
        QTest::newRow("trailing blank") << u"ZiVoD0201"_s << u"请购单"_s;
        QTest::newRow("no hot letter") << u"ZiVoC0901"_s << u"物料资料"_s;
        QTest::newRow("group") << u"ZiVoA00"_s << u"系统信息"_s;
        QTest::newRow("backslash") << u"ZiVoH0503"_s << u"出库\\入库单统计表"_s;
    }
    void entryTitle()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(ui::findMenuEntry(name)->title(), title);
    }

    void registeredWindowsAreOpenedByTheMenu()
    {
        // A registration under a misspelt window name would leave its entry inert.
        QSet<QString> opened;
        // Collects the target of every entry that opens a window; Presses targets are not
        // included.
        for (const ui::MenuEntry &entry : ui::mainMenuEntries()) {
            if (entry.opensWindow())
                opened.insert(entry.target);
        }
        // The explicit contains check fails if the registry comes back empty, which the loop alone
        // would let pass.
        const QStringList registered = ui::FunctionRegistry::windowNames();
        QVERIFY(registered.contains(u"Tw_soft_i"_s));
        for (const QString &windowName : registered)
            QVERIFY2(opened.contains(windowName), qPrintable(windowName));
    }

    // Buttons are named ToolButtonN; each row checks one button's tool tip.
    void toolBar_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        QTest::newRow("navigation") << u"ToolButton2"_s << u"隐藏导航栏"_s;
        QTest::newRow("monthly report") << u"ToolButton4"_s << u"月结报表"_s;
        QTest::newRow("stock query") << u"ToolButton10"_s << u"库存查询"_s;
        QTest::newRow("partners") << u"ToolButton14"_s << u"客户/厂商"_s;
        QTest::newRow("help") << u"ToolButton18"_s << u"系统帮助"_s;
        QTest::newRow("home page") << u"ToolButton20"_s << u"欢迎光临个人主页"_s;
    }
    void toolBar()
    {
        QFETCH(QString, button);
        QFETCH(QString, hint);
        test::TestHome home;
        Program program(home);
        ui::MainWindow &window = program.window;
        auto *bar = window.findChild<QToolBar *>(u"ToolBarMain"_s);
        QVERIFY(bar);
        auto *tool = bar->findChild<QToolButton *>(button);
        QVERIFY(tool);
        QCOMPARE(tool->toolTip(), hint);
        // Every listed button must also carry an icon.
        QVERIFY(!tool->icon().isNull());
        // SpeedButton1 sits in the same bar and is checked on every row: it shows text, not just a
        // tip, and draws flat.
        auto *centre = bar->findChild<QToolButton *>(u"SpeedButton1"_s);
        QCOMPARE(centre->text(), u"显示控制中心"_s);
        QVERIFY(centre->autoRaise());
    }

    // Runs three phases: no control centre, a registered centre, and the centre's frame closed. In
    // the first and last phases both buttons must leave the state as it was.
    void controlCentreButtons()
    {
        test::TestHome home;
        Program program(home);
        ui::MainWindow &window = program.window;
        showWindow(window);
        auto *navigation = window.findChild<QToolButton *>(u"ToolButton2"_s);
        auto *showCentre = window.findChild<QToolButton *>(u"SpeedButton1"_s);
        // Without a control centre both do nothing.
        QTest::mouseClick(navigation, Qt::LeftButton);
        QTest::mouseClick(showCentre, Qt::LeftButton);
        // The tip still shows the hide text, so the press with no centre changed nothing.
        QCOMPARE(navigation->toolTip(), u"隐藏导航栏"_s);

        auto *centre = new FakeCentre;
        // The centre gets its frame before registration, as a real centre would, so showCentre has
        // a sub-window to activate.
        QMdiSubWindow *centreFrame = window.mdiArea()->addSubWindow(centre);
        centreFrame->show();
        // Passed twice: once as the widget and once as the ControlCentreHook interface, both
        // served by FakeCentre.
        window.setControlCentre(centre, centre);
        // Opening another child makes it active, so the later showCentre press can be seen
        // switching activation back.
        QMdiSubWindow *other = addChild(window, u"其它窗口"_s);
        QCOMPARE(window.mdiArea()->activeSubWindow(), other);

        QTest::mouseClick(navigation, Qt::LeftButton);
        QVERIFY(!centre->navigation);
        QCOMPARE(navigation->toolTip(), u"显示导航栏"_s);
        window.toggleNavigation(); // the control centre's "x" does the same
        QVERIFY(centre->navigation);
        QCOMPARE(navigation->toolTip(), u"隐藏导航栏"_s);

        QTest::mouseClick(showCentre, Qt::LeftButton);
        // The centre's frame becomes the active sub-window again.
        QCOMPARE(window.mdiArea()->activeSubWindow(), centreFrame);

        centreFrame->close();
        // Closing goes through events; QTRY_VERIFY processes them until only the other child is
        // left.
        QTRY_VERIFY(window.mdiArea()->subWindowList().size() == 1);
        QTest::mouseClick(navigation, Qt::LeftButton);
        QTest::mouseClick(showCentre, Qt::LeftButton);
        QCOMPARE(navigation->toolTip(), u"隐藏导航栏"_s);
        // With the centre gone, the other child stays active and the tip stays unchanged.
        QCOMPARE(window.mdiArea()->activeSubWindow(), other);
    }

    void windowMenuListsOpenWindows()
    {
        test::TestHome home;
        Program program(home);
        ui::MainWindow &window = program.window;
        showWindow(window);
        // Two children are opened in order, so the list is expected as &1 then &2.
        addChild(window, u"进货单明细表(ID.7000)"_s);
        QMdiSubWindow *second = addChild(window, u"库存查询表(ID.7800)"_s);
        QMenu *menu = window.entryAction(u"Win0"_s)->menu();
        for (int round = 0; round < 2; ++round) { // filled afresh each time it opens
            // Emitting aboutToShow by hand runs the menu's refill without popping the menu up.
            Q_EMIT menu->aboutToShow();
            QStringList listed;
            for (const QAction *action : menu->actions()) {
                // Window entries are the unnamed, non-separator actions; the fixed arrangement
                // entries have names and are skipped.
                if (!action->isSeparator() && action->objectName().isEmpty())
                    listed.append(action->text());
            }
            QCOMPARE(listed, QStringList({u"&1 进货单明细表(ID.7000)"_s, u"&2 库存查询表(ID.7800)"_s}));
        }
        second->close();
        QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 1);
        // After one child closes, the refill must list only the remaining one, with no stale
        // action left.
        Q_EMIT menu->aboutToShow();
        int listed = 0;
        for (const QAction *action : menu->actions())
            listed += !action->isSeparator() && action->objectName().isEmpty();
        QCOMPARE(listed, 1);
    }

    // Win1 cascades, Win2 tiles horizontally and Win3 tiles vertically.
    void windowArrangement_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("cascade") << u"Win1"_s;
        QTest::newRow("tile horizontally") << u"Win2"_s;
        QTest::newRow("tile vertically") << u"Win3"_s;
    }
    void windowArrangement()
    {
        QFETCH(QString, entry);
        test::TestHome home;
        Program program(home);
        ui::MainWindow &window = program.window;
        showWindow(window);
        const QList<QMdiSubWindow *> children = {addChild(window, u"甲"_s), addChild(window, u"乙"_s),
                                                 addChild(window, u"丙"_s)};
        // Every frame must end up inside the viewport. Win2 gives full width with one shared left
        // edge and three tops. Win3 gives full height with one shared top and three left edges.
        // Cascade gives three distinct lefts and tops.
        window.entryAction(entry)->trigger();
        const QRect area = window.mdiArea()->viewport()->rect();
        QSet<int> lefts, tops;
        for (const QMdiSubWindow *child : children) {
            QVERIFY(area.contains(child->geometry()));
            lefts.insert(child->x());
            tops.insert(child->y());
            if (entry == u"Win2"_s)
                QCOMPARE(child->width(), area.width());
            if (entry == u"Win3"_s)
                QCOMPARE(child->height(), area.height());
        }
        QCOMPARE(lefts.size(), entry == u"Win2"_s ? 1 : 3);
        QCOMPARE(tops.size(), entry == u"Win3"_s ? 1 : 3);
    }

    void arrangeIconsLinesUpMinimisedWindows()
    {
        test::TestHome home;
        Program program(home);
        ui::MainWindow &window = program.window;
        showWindow(window);
        // Two children to minimise and one left open, which the arrangement must not move.
        QList<QMdiSubWindow *> children = {addChild(window, u"甲"_s), addChild(window, u"乙"_s)};
        QMdiSubWindow *open = addChild(window, u"丙"_s);
        // Each minimised frame is moved to the same spot, so the arrangement has to place them
        // apart itself.
        for (QMdiSubWindow *child : children) {
            child->showMinimized();
            child->move(300, 100);
        }
        const QRect before = open->geometry();
        window.entryAction(u"Win4"_s)->trigger();
        const int bottom = window.mdiArea()->viewport()->height();
        // QRect::bottom is inclusive: a frame at y=652 with height 48 has bottom 699, and 699 + 1
        // equals a 700-pixel viewport, meaning it rests on the lower edge.
        QCOMPARE(children[0]->geometry().bottom() + 1, bottom);
        QCOMPARE(children[1]->geometry().bottom() + 1, bottom);
        // The leftmost minimised frame starts at x=0, and the two must not overlap.
        QCOMPARE(qMin(children[0]->x(), children[1]->x()), 0);
        QVERIFY(!children[0]->geometry().intersects(children[1]->geometry()));
        QCOMPARE(open->geometry(), before);
    }

    void webEntries_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("page");
        // An empty page column means the address path must be exactly "/".
        QTest::newRow("help") << u"ZiVoJ01"_s << QString();
        QTest::newRow("company site") << u"ZiVoJ03"_s << QString();
        QTest::newRow("video tutorials") << u"ZiVoJ06"_s << u"SoftShiPin/Index.Asp"_s;
        QTest::newRow("tool bar home page") << u"ToolButton20"_s << QString();
    }
    void webEntries()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, page);
        UrlRecorder recorder;
        // Both schemes are routed to the recorder before the press and unrouted right after it, so
        // the open request lands in the recorder instead of a real handler.
        QDesktopServices::setUrlHandler(u"https"_s, &recorder, "open");
        QDesktopServices::setUrlHandler(u"http"_s, &recorder, "open");
        test::TestHome home;
        Program program(home);
        ui::MainWindow &window = program.window;
        // A name that matches a tool button is clicked; any other name is looked up as a menu
        // entry and triggered.
        if (auto *button = window.findChild<QToolButton *>(pressed))
            button->click();
        else
            window.entryAction(pressed)->trigger();
        QDesktopServices::unsetUrlHandler(u"https"_s);
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QCOMPARE(recorder.opened.size(), 1);
        const QUrl url = recorder.opened.first();
        // The address must be valid and have a host; only its path is compared.
        QVERIFY(url.isValid() && !url.host().isEmpty());
        QCOMPARE(url.path(), u"/"_s + page);
    }

    void helperPrograms_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("installed"); // the program found on PATH, or none
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("missing");
        // Each row names the program placed on PATH and the arguments the script should receive,
        // or names no program and gives the message expected when nothing is found.
        QTest::newRow("word processor") << u"Word2"_s << u"libreoffice"_s << u"--writer"_s << QString();
        QTest::newRow("spreadsheet") << u"Excel2"_s << u"soffice"_s << u"--calc"_s << QString();
        QTest::newRow("calculator") << u"NJS"_s << u"kcalc"_s << QString() << QString();
        QTest::newRow("no word processor")
            << u"Word2"_s << QString() << QString() << u"没找到Word程序，请确认已安装"_s;
        QTest::newRow("no spreadsheet")
            << u"Excel2"_s << QString() << QString() << u"没找到Excel程序，请确认已安装"_s;
        QTest::newRow("no calculator")
            << u"NJS"_s << QString() << QString() << u"没找到计算器程序，请确认已安装"_s;
    }
    void helperPrograms()
    {
        QFETCH(QString, entry);
        QFETCH(QString, installed);
        QFETCH(QString, arguments);
        QFETCH(QString, missing);
        QTemporaryDir bin;
        const QString marker = bin.filePath(u"started"_s);
        if (!installed.isEmpty()) {
            QFile script(bin.filePath(installed));
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script writes all its arguments into the marker file, which lets the test read
            // what the window passed on the command line.
            script.write("#!/bin/sh\necho \"$*\" > '" + marker.toUtf8() + "'\n");
            script.close();
            // Without the owner's execute bit, the PATH lookup would not take the script as a
            // program.
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the temporary directory, so rows without a script find nothing. PATH is
        // restored right after the trigger, so any lookup has to happen during it.
        qputenv("PATH", bin.path().toUtf8());
        test::ScriptedPrompter prompter;
        test::TestHome home;
        Program program(home);
        ui::MainWindow &window = program.window;
        window.entryAction(entry)->trigger();
        qputenv("PATH", path);
        if (missing.isEmpty()) {
            QVERIFY(prompter.messages.isEmpty());
            // The program starts on its own, so the marker is polled until it has content. trimmed
            // drops echo's newline, and an empty arguments column means no arguments were passed.
            QTRY_VERIFY(QFile(marker).size() > 0);
            QFile started(marker);
            QVERIFY(started.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(started.readAll()).trimmed(), arguments);
        } else {
            QCOMPARE(prompter.texts(), QStringList{missing});
            // A missing program gives one prompt with this title and no process.
            QCOMPARE(prompter.messages.first().title, u"提示"_s);
        }
    }

    void aboutWindow_data()
    {
        QTest::addColumn<bool>("pictureThere");
        QTest::newRow("shows the picture") << true;
        QTest::newRow("missing picture") << false;
    }
    void aboutWindow()
    {
        QFETCH(bool, pictureThere);
        test::TestHome home;
        // Removing the picture from the home's images directory means the about box must report an
        // error instead of opening.
        if (!pictureThere)
            QVERIFY(QFile::remove(home.home().imagesDir() + u"/soft_info1.bmp"_s));
        test::ScriptedPrompter prompter;
        Program program(home);
        ui::MainWindow &window = program.window;
        QString caption;
        QStringList texts;
        bool picture = false;
        // The dialog is modal, so trigger() blocks in its event loop. This zero timer fires inside
        // that loop, reads the dialog's labels and accepts it. With no modal dialog up, it returns
        // and the caption stays empty.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            for (const QLabel *label : dialog->findChildren<QLabel *>()) {
                // A label with a pixmap counts as the picture; every other label adds its text.
                if (!label->pixmap().isNull())
                    picture = true;
                else
                    texts.append(label->text());
            }
            dialog->accept();
        });
        window.entryAction(u"ZiVoJ00"_s)->trigger();
        if (pictureThere) {
            QCOMPARE(caption, u"软件信息"_s);
            QVERIFY(picture);
            QVERIFY(texts.contains(u"软件版本：  V 5.86"_s));
            QVERIFY(texts.contains(u"单机版"_s));
            QVERIFY(prompter.messages.isEmpty());
        } else {
            // No dialog was shown; instead one error prompt names the missing file.
            QVERIFY(caption.isEmpty());
            QCOMPARE(prompter.messages.size(), 1);
            QVERIFY(prompter.messages.first().text.contains(u"soft_info1.bmp"_s));
            QCOMPARE(prompter.messages.first().icon, PromptIcon::Error);
        }
    }

    void compaction_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("open");
        // Two rows per test engine: one where compaction succeeds and one where it fails.
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(qPrintable(engine + u" compacts"_s)) << engine << true;
            QTest::newRow(qPrintable(engine + u" fails, no message"_s)) << engine << false;
        }
    }
    void compaction()
    {
        QFETCH(QString, engine);
        QFETCH(bool, open);
        test::TestHome home(engine);
        test::ScriptedPrompter prompter;
        Program program(home);
        ui::MainWindow &window = program.window;
        // A transaction under way on the window's connection makes the compaction fail.
        if (!open)
            home.db().begin();
        window.entryAction(u"ZiVoA16"_s)->trigger();
        // Rolled back right after the trigger, so the open transaction lasts only for the
        // compaction attempt.
        if (!open)
            home.db().rollback();
        if (open) {
            QCOMPARE(prompter.texts(), QStringList{u"数据库压缩与修复成功!"_s});
            // Success gives one prompt with no icon.
            QCOMPARE(prompter.messages.first().icon, PromptIcon::None);
        } else {
            // A failure shows no prompt at all.
            QVERIFY(prompter.messages.isEmpty());
        }
    }
};

// Builds the application object and runs every private slot as a test. The moc include is needed
// because the Q_OBJECT classes are declared in this file.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
