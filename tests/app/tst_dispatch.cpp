/*
 * Tests how the main window opens function windows from menu entries, tool-bar buttons and other
 * windows. Session builds a logged-in main window over a fresh home and swaps registry factories
 * for test ones that record, in a Made, the main window's state while they ran; its destructor
 * restores the originals. The view right is checked first, and each window class has one slot
 * whose open window is brought forward rather than made again. Dialogs run modally and are
 * destroyed, and each window receives the main window's connection, server, opener and checked
 * rights.
 */
#include "core/common/LoginContext.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/app/MainWindow.h"
#include "ui/common/ProgramWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

// Compared exactly, leading space included.
const QString refusal = u" 对不起，您没有查看权限，请联系管理员，谢谢！"_s;
// Shown in status panel 3 only while a window is being made.
const QString openingHint = u"正在打开窗口,请稍侯..."_s;

// What a test window saw of the main window while it was being made.
struct Made {
    // Counts every factory call, including calls that throw or return null.
    int count = 0;
    QString hint;
    // True only if the override cursor was the wait cursor.
    bool waitCursor = false;
    // True if updates of the main window were disabled during the call.
    bool frozen = false;
    // QPointer turns null once the window is deleted, which shows that a dialog was destroyed
    // after it closed.
    QPointer<QWidget> last;
    // The context the window was handed.
    const db::Database *database = nullptr;
    const outside::AppServer *server = nullptr;
    const ui::WindowOpener *opener = nullptr;
};

// Child makes a plain QWidget, Dialog makes a QDialog, Throws throws before making anything, and
// Declines returns null.
enum class Shape { Child, Dialog, Throws, Declines };

// A logged-in administrator with the main window shown, on a fresh home of the engine.
class Session
{
public:
    // Members start in declaration order: the home first, then a second connection opened from it,
    // then the program context over that connection. The main window therefore works on a
    // connection apart from the one setView and the tests write through.
    explicit Session(const QString &engine) : home(engine), database(home.openAnother()), program(*database)
    {
        LoginContext context;
        context.userCode = u"QZ508"_s;
        context.userName = u"sysop"_s;
        context.companyName = u"东莞示范五金厂"_s;
        LoginContext::set(context);
        window = std::make_unique<ui::MainWindow>(*database, program.server, u"ZiVoMD.db"_s);
        window->resize(1000, 700);
        window->show();
        // A window that is not exposed only raises a warning, and the test goes on.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("main window not exposed");
    }
    ~Session()
    {
        // The main window goes first, so its windows are destroyed before the factories change.
        window.reset();
        for (auto it = replaced.cbegin(); it != replaced.cend(); ++it) {
            // An empty factory means none was registered before, so the name is removed instead of
            // re-added.
            if (it.value())
                ui::FunctionRegistry::add(it.key(), it.value());
            else
                ui::FunctionRegistry::remove(it.key());
        }
        // Clears the login so the next test starts without one.
        LoginContext::set({});
    }

    // Registers a test window under a real window; it records how it was made.
    void add(const QString &windowName, Made &made, Shape shape = Shape::Child, const QString &title = {})
    {
        // The original factory is kept before the first replacement, for the destructor to
        // restore.
        keep(windowName);
        ui::FunctionRegistry::add(
            windowName,
            [this, &made, shape, title](const ui::WindowContext &context, QWidget *parent) -> QWidget * {
                // The factory records the main window's state before making anything, so it sees
                // what the main window set up for the call.
                ++made.count;
                made.database = &context.database;
                made.server = &context.appServer;
                made.opener = context.opener;
                ui::MainWindow *main = window.get();
                made.hint = main->statusPanel(3)->text();
                made.waitCursor = QApplication::overrideCursor() &&
                                  QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                made.frozen = !main->updatesEnabled();
                if (shape == Shape::Throws)
                    throw std::runtime_error("无法打开图片文件 Images/missing.bmp");
                if (shape == Shape::Declines)
                    return nullptr;
                // Both kinds take the parent the main window passes.
                QWidget *window = shape == Shape::Dialog ? new QDialog(parent) : new QWidget(parent);
                window->setWindowTitle(title);
                // A named line edit lets a test type into the window and later see whether the
                // same window came back.
                auto *edit = new QLineEdit(window);
                edit->setObjectName(u"edit"_s);
                window->resize(320, 200);
                made.last = window;
                return window;
            });
    }
    // Takes the program's own window of that class out for this session.
    void withdraw(const QString &windowName)
    {
        keep(windowName);
        // With no factory, the entry's window class has nothing to make.
        ui::FunctionRegistry::remove(windowName);
    }
    void setView(const QString &code, const QString &flag)
    {
        // Sets the DSP flag, the view right, of the session's user QZ508 for one function code.
        home.db().exec(u"UPDATE wwl_user1 SET DSP = ? WHERE bm = ? AND F_ID = ?"_s, {flag, u"QZ508"_s, code});
    }
    QList<QMdiSubWindow *> children() const { return window->mdiArea()->subWindowList(); }

    test::TestHome home;
    // The connection the main window works on, apart from the one the test prepares data on.
    std::unique_ptr<db::Database> database;
    test::TestContext program;
    test::ScriptedPrompter prompter;
    std::unique_ptr<ui::MainWindow> window;
    QHash<QString, ui::FunctionRegistry::Factory> replaced; // restored at the end

private:
    void keep(const QString &windowName)
    {
        // Only the first call per name records, so a name that is both withdrawn and added keeps
        // its true original.
        if (!replaced.contains(windowName))
            replaced.insert(windowName, ui::FunctionRegistry::factory(windowName));
    }
};

QMdiSubWindow *frameOf(QWidget *window)
{
    // An MDI child's parent is its QMdiSubWindow; for a dialog parented to the main window this
    // gives null.
    return qobject_cast<QMdiSubWindow *>(window->parentWidget());
}

// Closes the modal dialog that the next event loop shows, after letting `check` look at it.
void whenModal(const std::function<void(QDialog *)> &check)
{
    // The zero timer fires in the next event loop, which is the one the modal dialog runs while
    // press waits; rejecting ends that loop. If no modal dialog is up, check gets null.
    QTimer::singleShot(0, [check] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        check(dialog);
        if (dialog)
            dialog->reject();
    });
}

} // namespace

class tst_Dispatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnceAndBringsTheSameWindowForward_data() { test::addEngineRows(); }
    void opensOnceAndBringsTheSameWindowForward()
    {
        QFETCH(QString, engine);
        Session s(engine);
        Made made;
        s.add(u"Twkccx"_s, made, Shape::Child, u"库存查询表"_s);
        // When idle, status panel 3 shows the current time.
        QVERIFY(QDateTime::fromString(s.window->statusPanel(3)->text(), u"yyyy-MM-dd HH:mm:ss"_s).isValid());

        s.window->entryAction(u"ZiVoH08"_s)->trigger();
        QCOMPARE(made.count, 1);
        QCOMPARE(made.hint, openingHint);
        QVERIFY(made.waitCursor);
        QVERIFY(made.frozen);
        QVERIFY(s.prompter.messages.isEmpty());
        QWidget *first = s.window->functionWindow(u"Twkccx"_s);
        QVERIFY(first);
        // The main window appends the entry's function code to the title the window set for
        // itself.
        QCOMPARE(first->windowTitle(), u"库存查询表(ID.7800)"_s);
        // After the window is made, the hint is cleared, the cursor is restored and updates are
        // turned back on.
        QVERIFY(s.window->statusPanel(3)->text().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(s.window->updatesEnabled());

        // Text typed here must survive the window being brought forward again.
        first->findChild<QLineEdit *>(u"edit"_s)->setText(u"HP0800001"_s);
        Made other;
        s.add(u"Twhz_kucun"_s, other);
        s.window->press(u"ZiVoH10"_s);
        QCOMPARE(s.window->mdiArea()->activeSubWindow()->widget(), s.window->functionWindow(u"Twhz_kucun"_s));

        // A second press calls no factory; the same window and its text come back, and its frame
        // becomes active.
        s.window->press(u"ZiVoH08"_s);
        QCOMPARE(made.count, 1);
        QCOMPARE(s.window->functionWindow(u"Twkccx"_s), first);
        QCOMPARE(s.window->mdiArea()->activeSubWindow(), frameOf(first));
        QCOMPARE(first->findChild<QLineEdit *>(u"edit"_s)->text(), u"HP0800001"_s);
        QCOMPARE(s.children().size(), 2);
    }

    void closingEmptiesTheSlot_data()
    {
        QTest::addColumn<QString>("engine");
        // When byItself is true the window widget closes itself; otherwise its MDI frame is
        // closed.
        QTest::addColumn<bool>("byItself");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(qPrintable(engine + u" frame closed"_s)) << engine << false;
            QTest::newRow(qPrintable(engine + u" window closes itself"_s)) << engine << true;
        }
    }
    void closingEmptiesTheSlot()
    {
        QFETCH(QString, engine);
        QFETCH(bool, byItself);
        Session s(engine);
        Made made;
        s.add(u"Twlmain"_s, made);
        s.window->press(u"ZiVoB0103"_s);
        QPointer<QWidget> first = s.window->functionWindow(u"Twlmain"_s);
        QVERIFY(first);
        first->findChild<QLineEdit *>(u"edit"_s)->setText(u"旧内容"_s);
        if (byItself)
            first->close();
        else
            frameOf(first)->close();
        // The slot is emptied as soon as the window closes, before deletion.
        QVERIFY(!s.window->functionWindow(u"Twlmain"_s));
        // Deletion is deferred, so QTRY waits for the event loop.
        QTRY_VERIFY(first.isNull());
        QTRY_COMPARE(s.children().size(), 0);

        s.window->press(u"ZiVoB0103"_s);
        // The next press makes a fresh window with an empty edit.
        QCOMPARE(made.count, 2);
        QWidget *fresh = s.window->functionWindow(u"Twlmain"_s);
        QVERIFY(fresh);
        QVERIFY(fresh->findChild<QLineEdit *>(u"edit"_s)->text().isEmpty());
        QCOMPARE(s.children().size(), 1);
    }

    void minimisedWindowIsStillTheOpenOne_data() { test::addEngineRows(); }
    void minimisedWindowIsStillTheOpenOne()
    {
        QFETCH(QString, engine);
        Session s(engine);
        Made made;
        s.add(u"Twkccx"_s, made);
        s.window->press(u"ZiVoH08"_s);
        QWidget *first = s.window->functionWindow(u"Twkccx"_s);
        // A minimised window is restored rather than made again.
        frameOf(first)->showMinimized();
        s.window->press(u"ZiVoH08"_s);
        QCOMPARE(made.count, 1);
        QCOMPARE(s.window->functionWindow(u"Twkccx"_s), first);
        QVERIFY(!frameOf(first)->isMinimized());
    }

    void withoutViewRightNothingOpens_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("pressed"); // a menu entry, or a tool-bar button
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("code");
        for (const QString &engine : test::testEngines()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + u" "_s + QString::fromUtf8(name))) << engine;
            };
            // code is the function whose view right is set to N for the row.
            row("menu entry") << u"ZiVoH08"_s << u"Twkccx"_s << u"7800"_s;
            row("tool-bar button") << u"ToolButton10"_s << u"Twkccx"_s << u"7800"_s;
            row("tool-bar button, goods") << u"ToolButton16"_s << u"Twlmain"_s << u"2000"_s;
            row("entry pressing another") << u"ZiVoD0403"_s << u"Twms_jhd1"_s << u"7000"_s;
            row("dialog") << u"ZiVoB03"_s << u"Twck"_s << u"2003"_s;
            // The inert and in-development rows are refused too, so the view check comes before
            // both the window lookup and the development notice.
            row("inert entry") << u"ZiVoC01"_s << QString() << u"3000"_s;
            row("in development") << u"ZiVoE02"_s << QString() << u"5001"_s;
        }
    }
    void withoutViewRightNothingOpens()
    {
        QFETCH(QString, engine);
        QFETCH(QString, pressed);
        QFETCH(QString, windowName);
        QFETCH(QString, code);
        Session s(engine);
        // Withdrawn for every row, though only the inert row reaches it.
        s.withdraw(u"Twdj_lld"_s); // the inert entry's window
        Made made;
        if (!windowName.isEmpty())
            s.add(windowName, made, pressed == u"ZiVoB03"_s ? Shape::Dialog : Shape::Child);
        s.setView(code, u"N"_s);

        // A tool button with that object name is clicked; otherwise the name is a menu entry.
        if (auto *button = s.window->findChild<QToolButton *>(pressed))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            s.window->entryAction(pressed)->trigger();

        QCOMPARE(s.prompter.texts(), QStringList{refusal});
        QCOMPARE(s.prompter.messages.first().title, u"系统提示"_s);
        QCOMPARE(s.prompter.messages.first().icon, PromptIcon::Error);
        QCOMPARE(made.count, 0);
        QVERIFY(s.children().isEmpty());
        // The time is back in the panel, so no opening hint was left behind.
        QVERIFY(QDateTime::fromString(s.window->statusPanel(3)->text(), u"yyyy-MM-dd HH:mm:ss"_s).isValid());
    }

    void viewRightMustBeExactlyY_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("opens");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(qPrintable(engine + u" Y"_s)) << engine << u"Y"_s << true;
            QTest::newRow(qPrintable(engine + u" empty"_s)) << engine << QString() << false;
            // Only an exact upper-case Y grants the view; an empty flag or a lower-case y refuses
            // it.
            QTest::newRow(qPrintable(engine + u" lower-case y"_s)) << engine << u"y"_s << false;
        }
    }
    void viewRightMustBeExactlyY()
    {
        QFETCH(QString, engine);
        QFETCH(QString, flag);
        QFETCH(bool, opens);
        Session s(engine);
        Made made;
        s.add(u"Tw_yjbb"_s, made);
        s.setView(u"7803"_s, flag);
        // This tool button opens Tw_yjbb, whose right is function 7803.
        QTest::mouseClick(s.window->findChild<QToolButton *>(u"ToolButton4"_s), Qt::LeftButton);
        QCOMPARE(made.count, opens ? 1 : 0);
        QCOMPARE(s.prompter.texts(), opens ? QStringList() : QStringList{refusal});
    }

    void userWithoutRightsRowsOpensOnlyEntriesWithoutCode_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<bool>("opens");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(qPrintable(engine + u" production order view, no code"_s))
                << engine << u"A1"_s << u"TM_ZhiZDanView"_s << true;
            QTest::newRow(qPrintable(engine + u" reconciliation, no code"_s))
                << engine << u"ZiVoG01"_s << u"TCDZhD"_s << true;
            QTest::newRow(qPrintable(engine + u" production order, code 9000"_s))
                << engine << u"ZiVoF01"_s << u"TM_ZhiZDan"_s << false;
        }
    }
    void userWithoutRightsRowsOpensOnlyEntriesWithoutCode()
    {
        QFETCH(QString, engine);
        QFETCH(QString, entry);
        QFETCH(QString, windowName);
        QFETCH(bool, opens);
        Session s(engine);
        // Switches the login to another user. For that user, entries without a function code still
        // open, while the entry with a code is refused.
        LoginContext clerk = LoginContext::current();
        clerk.userCode = u"U0009"_s;
        clerk.userName = u"仓管员"_s;
        LoginContext::set(clerk);
        Made made;
        s.add(windowName, made);
        s.window->press(entry); // hidden entries open when pressed
        QCOMPARE(made.count, opens ? 1 : 0);
        QCOMPARE(bool(s.window->functionWindow(windowName)), opens);
        QCOMPARE(s.prompter.texts(), opens ? QStringList() : QStringList{refusal});
    }

    void inDevelopmentAfterTheViewCheck_data() { test::addEngineRows(); }
    void inDevelopmentAfterTheViewCheck()
    {
        QFETCH(QString, engine);
        Session s(engine);
        s.window->press(u"ZiVoE02"_s);
        s.window->press(u"ZiVoI0304"_s);
        // Both entries pass the administrator's view check and then show the in-development notice
        // instead of opening, one message each.
        QCOMPARE(s.prompter.texts(), QStringList(2, u"在开发中..."_s));
        for (const auto &message : s.prompter.messages) {
            QCOMPARE(message.title, u"系统提示"_s);
            QCOMPARE(message.icon, PromptIcon::Error);
        }
        QVERIFY(s.children().isEmpty());
    }

    void disabledEntryIgnoresPresses_data() { test::addEngineRows(); }
    void disabledEntryIgnoresPresses()
    {
        QFETCH(QString, engine);
        Session s(engine);
        Made made;
        s.add(u"Tw_dj_shh"_s, made);
        s.window->press(u"ZiVoA03"_s); // hidden and disabled
        s.window->press(u"ZiVoE01"_s); // hidden, disabled, in development
        // A disabled entry does nothing: no factory call and no message.
        QCOMPARE(made.count, 0);
        QVERIFY(s.prompter.messages.isEmpty());
    }

    void slotPerWindowClass_data() { test::addEngineRows(); }
    // Both window classes carry code 2000, yet each has its own slot, so the third press only
    // brings Twlmain forward.
    void slotPerWindowClass()
    {
        QFETCH(QString, engine);
        Session s(engine);
        Made plain, audited;
        s.add(u"Twlmain"_s, plain);
        s.add(u"TWmainEgGL"_s, audited);
        s.window->press(u"ZiVoB0103"_s);
        s.window->press(u"ZiVoB0102"_s);
        s.window->press(u"ZiVoB0103"_s);
        QCOMPARE(plain.count, 1);
        QCOMPARE(audited.count, 1);
        QVERIFY(s.window->functionWindow(u"Twlmain"_s) != s.window->functionWindow(u"TWmainEgGL"_s));
        QCOMPARE(s.children().size(), 2);
        for (QMdiSubWindow *sub : s.children())
            QVERIFY(sub->widget()->windowTitle().endsWith(u"(ID.2000)"_s));
    }

    void pressingAnEntryKeepsTheOneWindowRule_data() { test::addEngineRows(); }
    void pressingAnEntryKeepsTheOneWindowRule()
    {
        QFETCH(QString, engine);
        Session s(engine);
        Made made;
        s.add(u"Twms_thd"_s, made);
        // Three entries name the same window class; only the first press makes it, and the title
        // keeps that entry's code.
        s.window->press(u"ZiVoD0306"_s);
        s.window->press(u"ZiVoD0404"_s);
        s.window->press(u"ZiVoH0102"_s);
        QCOMPARE(made.count, 1);
        QCOMPARE(s.window->functionWindow(u"Twms_thd"_s)->windowTitle(), u"退货单明细表(ID.7001)"_s);
    }

    void childPlacement_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<bool>("sized");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(qPrintable(engine + u" stock query"_s))
                << engine << u"ZiVoH08"_s << u"Twkccx"_s << true;
            QTest::newRow(qPrintable(engine + u" vehicle pass, unsized"_s))
                << engine << u"ZiVoI0403"_s << u"TB_FXTiao"_s << false;
        }
    }
    void childPlacement()
    {
        QFETCH(QString, engine);
        QFETCH(QString, entry);
        QFETCH(QString, windowName);
        QFETCH(bool, sized);
        Session s(engine);
        Made made;
        s.add(windowName, made);
        s.window->press(entry);
        QMdiSubWindow *frame = frameOf(s.window->functionWindow(windowName));
        QVERIFY(frame);
        // The client height leaves out the menu bar.
        const int clientHeight = s.window->height() - s.window->menuBar()->height();
        // A sized child fills the client area at the origin, 2 pixels narrower and 51 pixels
        // shorter: in a 1000×700 window with a 30-pixel menu bar that gives 998×619.
        const QRect placed(0, 0, s.window->width() - 2, clientHeight - 51);
        QCOMPARE(frame->geometry() == placed, sized);
        if (!sized)
            QVERIFY(frame->widget()->width() <= 400); // keeps the size it made for itself
    }

    void dialogRunsModallyAndIsDestroyed_data() { test::addEngineRows(); }
    void dialogRunsModallyAndIsDestroyed()
    {
        QFETCH(QString, engine);
        Session s(engine);
        Made made;
        s.add(u"Twck"_s, made, Shape::Dialog, u"仓库资料"_s);
        // The check runs while press is still inside the dialog's event loop.
        bool wasModal = false;
        QWidget *parent = nullptr;
        whenModal([&](QDialog *dialog) {
            wasModal = dialog && dialog == made.last;
            parent = dialog ? dialog->parentWidget() : nullptr;
        });
        s.window->press(u"ZiVoB03"_s);
        QVERIFY(wasModal);
        // The dialog's parent is the main window itself.
        QCOMPARE(parent, s.window.get());
        QCOMPARE(made.hint, openingHint);
        QVERIFY(made.waitCursor);
        // Once press returns, the dialog has been deleted.
        QVERIFY(made.last.isNull());
        QVERIFY(s.window->statusPanel(3)->text().isEmpty());
        QVERIFY(!QApplication::overrideCursor());

        whenModal([](QDialog *) {});
        s.window->press(u"ZiVoB03"_s);
        QCOMPARE(made.count, 2); // a dialog is made afresh each time
    }

    // The window an entry opens holds the rights its view check read (see prices, see amounts, print,
    // export), whatever later checks read; a widget inside asks its window. A window opened without
    // a check of its own holds what the last check read.
    void windowsHoldTheRightsOfTheirCheck_data() { test::addEngineRows(); }
    void windowsHoldTheRightsOfTheirCheck()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // Sets the four flags of function 7800 in the order the comment above names them: only
        // amounts may be seen, and export is empty rather than N.
        s.home.db().exec(
            u"UPDATE wwl_user1 SET JJ = 'N', JE = 'Y', PRP = 'N', EXE = '' WHERE bm = ? AND F_ID = ?"_s,
            {u"QZ508"_s, u"7800"_s});
        Made stock, plan, terms;
        s.add(u"Twkccx"_s, stock);
        s.add(u"TM_ZhiZDanView"_s, plan);
        s.add(u"Twfk"_s, terms, Shape::Dialog);
        const WindowRights of7800{u"N"_s, u"Y"_s, u"N"_s, u""_s};
        // The values held for function 2010, which the check for ZiVoB08 reads.
        const WindowRights of2010{u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s};

        s.window->press(u"ZiVoH08"_s);
        QVERIFY(stock.last);
        QCOMPARE(ui::ProgramWindow::rightsOf(stock.last), of7800);
        QCOMPARE(ui::ProgramWindow::rightsOf(stock.last->findChild<QLineEdit *>(u"edit"_s)), of7800);

        s.window->press(u"A1"_s); // no code, no view check
        QVERIFY(plan.last);
        // With no check of its own, A1's window holds what the 7800 check read.
        QCOMPARE(ui::ProgramWindow::rightsOf(plan.last), of7800);

        WindowRights held;
        whenModal([&](QDialog *dialog) { held = ui::ProgramWindow::rightsOf(dialog); });
        s.window->press(u"ZiVoB08"_s);
        QCOMPARE(terms.count, 1);
        QCOMPARE(held, of2010);
        // The later check of 2010 leaves the rights of windows already open unchanged.
        QCOMPARE(ui::ProgramWindow::rightsOf(stock.last), of7800);
        QCOMPARE(ui::ProgramWindow::rightsOf(plan.last), of7800);
    }

    void windowThatCannotBeMadeLeavesTheSlotEmpty_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("throws");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(qPrintable(engine + u" throws"_s)) << engine << true;
            QTest::newRow(qPrintable(engine + u" declines"_s)) << engine << false;
        }
    }
    void windowThatCannotBeMadeLeavesTheSlotEmpty()
    {
        QFETCH(QString, engine);
        QFETCH(bool, throws);
        Session s(engine);
        Made made;
        s.add(u"Twgongyingshang"_s, made, throws ? Shape::Throws : Shape::Declines);
        s.window->press(u"ZiVoB02"_s);
        QCOMPARE(made.count, 1);
        QVERIFY(!s.window->functionWindow(u"Twgongyingshang"_s));
        QVERIFY(s.children().isEmpty());
        // The hint, the cursor and updates are restored even when making the window fails.
        QVERIFY(s.window->statusPanel(3)->text().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(s.window->updatesEnabled());
        if (throws) {
            // The exception's text is shown as an error message, while a null return shows
            // nothing.
            QCOMPARE(s.prompter.texts(), QStringList{u"无法打开图片文件 Images/missing.bmp"_s});
            QCOMPARE(s.prompter.messages.first().icon, PromptIcon::Error);
        } else {
            QVERIFY(s.prompter.messages.isEmpty());
        }
        s.window->press(u"ZiVoB02"_s);
        // The slot stayed empty, so the next press calls the factory again.
        QCOMPARE(made.count, 2);
    }

    void unregisteredWindowIsInert_data() { test::addEngineRows(); }
    void unregisteredWindowIsInert()
    {
        QFETCH(QString, engine);
        Session s(engine);
        // With no factory for the entry's window, pressing shows nothing and opens nothing, and
        // the panel goes back to showing the time.
        s.withdraw(u"Twdj_lld"_s);
        s.window->press(u"ZiVoC01"_s);
        QVERIFY(s.prompter.messages.isEmpty());
        QVERIFY(s.children().isEmpty());
        QVERIFY(QDateTime::fromString(s.window->statusPanel(3)->text(), u"yyyy-MM-dd HH:mm:ss"_s).isValid());
    }

    // Child windows and dialogs alike are handed the main window's connection, its application
    // server and the main window as the opener of further windows.
    void windowsAreHandedTheProgramContext_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<bool>("dialog");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "child")) << engine << u"ZiVoH08"_s << u"Twkccx"_s << false;
            QTest::newRow(test::rowName(engine, "dialog")) << engine << u"ZiVoB03"_s << u"Twck"_s << true;
        }
    }
    void windowsAreHandedTheProgramContext()
    {
        QFETCH(QString, engine);
        QFETCH(QString, entry);
        QFETCH(QString, windowName);
        QFETCH(bool, dialog);
        Session s(engine);
        Made made;
        s.add(windowName, made, dialog ? Shape::Dialog : Shape::Child);
        if (dialog)
            whenModal([](QDialog *) {});
        s.window->press(entry);
        QCOMPARE(made.count, 1);
        // The same connection object, not merely the same database.
        QCOMPARE(made.database, s.database.get());
        QCOMPARE(made.server, &s.program.server);
        // The main window itself is the opener.
        QCOMPARE(made.opener, static_cast<const ui::WindowOpener *>(s.window.get()));
    }

    // A window asks the program for another window by its given name: the view check of the menu
    // entry that opens it decides, and an open window is brought forward instead of made again.
    void windowsOpenOtherWindowsThroughTheProgram_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("view"); // DSP of function 7800 for the user
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("messages");
        for (const QString &engine : test::testEngines()) {
            QTest::newRow(test::rowName(engine, "granted"))
                << engine << u"Twkccx"_s << u"Y"_s << true << QStringList();
            QTest::newRow(test::rowName(engine, "refused"))
                << engine << u"Twkccx"_s << u"N"_s << false << QStringList{refusal};
            // No entry names this window class, so the result is null without a message.
            QTest::newRow(test::rowName(engine, "no menu entry opens it"))
                << engine << u"Twnothing"_s << u"Y"_s << false << QStringList();
            // The entry for this class is disabled, so the result is null without a message.
            QTest::newRow(test::rowName(engine, "its entry is disabled"))
                << engine << u"Tw_dj_shh"_s << u"Y"_s << false << QStringList();
        }
    }
    void windowsOpenOtherWindowsThroughTheProgram()
    {
        QFETCH(QString, engine);
        QFETCH(QString, asked);
        QFETCH(QString, view);
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        Session s(engine);
        s.setView(u"7800"_s, view);
        Made made;
        s.add(asked, made);
        Made other;
        s.add(u"Twhz_kucun"_s, other);
        // Another window is opened first, so a window is there to do the asking and a later press
        // can move focus away.
        s.window->press(u"ZiVoH10"_s);
        QCOMPARE(other.count, 1);

        // Asked through the context a window is handed, as a picker's "编  辑 &E" asks.
        const ui::WindowContext context = s.window->context();
        // openWindow applies the view check of the entry that opens that class, and returns the
        // window or null.
        QWidget *opened = context.openWindow(asked);
        QCOMPARE(s.prompter.texts(), messages);
        QCOMPARE(made.count, opens ? 1 : 0);
        QCOMPARE(bool(opened), opens);
        QCOMPARE(opened, s.window->functionWindow(asked));
        if (!opens) {
            // Only the asking window is open.
            QCOMPARE(s.children().size(), 1);
            return;
        }
        QCOMPARE(s.window->mdiArea()->activeSubWindow(), frameOf(opened));

        // Asked again while it is open: the same window comes to the front.
        s.window->press(u"ZiVoH10"_s);
        // Pressing the entry moved focus to the other window.
        QVERIFY(s.window->mdiArea()->activeSubWindow() != frameOf(opened));
        // Asked again, the open window comes forward and no factory is called.
        QCOMPARE(context.openWindow(asked), opened);
        QCOMPARE(made.count, 1);
        QCOMPARE(s.window->mdiArea()->activeSubWindow(), frameOf(opened));
    }
};

QTEST_MAIN(tst_Dispatch)
#include "tst_dispatch.moc"
