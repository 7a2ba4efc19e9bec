/*
 * Runs the main window: a multiple-document area, the menu bar built from the main menu table, the
 * tool bar, and a status bar whose fourth panel carries hints. Choosing a menu entry, clicking a
 * tool button and calling press() all lead to choose(). choose() checks view rights for entries
 * with a function code, then opens a child window, runs a dialog, or performs one of the window's
 * own commands. Child windows are kept by window name in m_slots, so a second choice brings the
 * open window forward. The rights read by the most recent check are handed to each window that
 * check opens.
 */
#include "MainWindow.h"

#include "ControlCentreHook.h"
#include "DesktopPrograms.h"
#include "FunctionRegistry.h"
#include "MainMenu.h"
#include "MainToolBar.h"
#include "MakerInfo.h"
#include "MdiArrangement.h"
#include "core/app/FunctionCaption.h"
#include "core/common/Clock.h"
#include "core/common/Compaction.h"
#include "core/common/LoginContext.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "ui/common/ProgramWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

const QString openingHint = u"正在打开窗口,请稍侯..."_s;
const QString showNavigation = u"显示导航栏"_s;
const QString hideNavigation = u"隐藏导航栏"_s;

// The wait cursor for the life of a scope.
class WaitCursor
{
public:
    // Override cursors stack, so each set here is matched by exactly one restore when the scope
    // ends, including during unwinding. Copying is deleted so that no second restore can happen.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QMdiSubWindow *subWindowOf(const QWidget *window)
{
    // Starts at the parent, not at the window itself, and returns the nearest frame among the
    // ancestors. Gives nullptr for a null window or for one outside any frame.
    for (QWidget *w = window ? window->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    }
    return nullptr;
}

// A child window that has been closed (its frame, or itself) only waits for its deletion and
// counts as gone. A minimised or shaded frame hides its window without closing it.
bool isClosed(const QWidget *window)
{
    // A null pointer counts as closed, which also covers a name that has no slot.
    if (!window)
        return true;
    const QMdiSubWindow *sub = subWindowOf(window);
    if (!sub)
        return window->isHidden();
    // Inside a frame, the window counts as closed when the frame is hidden, or when the window is
    // hidden and its frame is neither minimised nor shaded. A minimised window therefore still
    // counts as open and is brought back rather than opened again.
    return sub->isHidden() || (window->isHidden() && !sub->isMinimized() && !sub->isShaded());
}

// A window's caption names its function: the title (the entry's caption when the window has
// none) followed by "(ID." + code + ")".
void ensureCaption(QWidget *window, const MenuEntry &entry)
{
    // Entries without a function code keep whatever caption the window set.
    if (entry.code == 0)
        return;
    const QString suffix = functionCaption(QString(), entry.code);
    QString title = window->windowTitle();
    // A title that already ends with the suffix is left alone, so the suffix is never added twice.
    if (title.endsWith(suffix))
        return;
    if (title.isEmpty())
        title = entry.title();
    window->setWindowTitle(title + suffix);
}

} // namespace

MainWindow::MainWindow(db::Database &database, outside::AppServer &appServer, const QString &databaseLocation,
                       QWidget *parent)
    : QMainWindow(parent), m_context{database, appServer, this}
{
    setObjectName(u"TWFmmain"_s);
    setWindowTitle(LoginContext::current().companyName);
    setMinimumSize(880, 619);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(u"MdiArea"_s);
    setCentralWidget(m_mdi);

    m_actions = buildMainMenu(menuBar(), [this](const MenuEntry &entry) { choose(entry); });
    // Win0 is the WindowMenu entry. Rebuilding its window list each time it is about to open keeps
    // the list current without tracking every window that opens or closes.
    if (QAction *windowMenu = m_actions.value(u"Win0"_s))
        connect(windowMenu->menu(), &QMenu::aboutToShow, this, &MainWindow::fillWindowList);
    buildToolBar();
    buildStatusBar(databaseLocation);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildStatusBar(const QString &databaseLocation)
{
    QStatusBar *status = statusBar();
    status->setObjectName(u"StatusBarMain"_s);
    const struct {
        QString text;
        int width;
        bool centred;
    } panels[] = {
        {u" 用户："_s, 45, true},
        {LoginContext::current().userLine(), 90, true},
        {u" 提示："_s, 45, true},
        {Clock::nowText(), 150, true},
        {u"数据库存放路径："_s + databaseLocation, 200, false},
    };
    // m_panels keeps the panels in this order, so statusPanel(3) is the hint panel, which starts
    // out showing the clock text. Only the path panel, at width 200, gets stretch 1 and takes the
    // spare width.
    for (const auto &p : panels) {
        auto *label = new QLabel(p.text, status);
        label->setMinimumWidth(p.width);
        if (p.centred)
            label->setAlignment(Qt::AlignCenter);
        status->addWidget(label, p.width >= 200 ? 1 : 0);
        m_panels.append(label);
    }
}

void MainWindow::buildToolBar()
{
    QToolBar *bar = addToolBar(u"ToolBarMain"_s);
    bar->setObjectName(u"ToolBarMain"_s);
    bar->setMovable(false);
    // A separator goes between neighbours, never before the first button.
    bool first = true;
    for (const ToolButtonEntry &entry : toolBarEntries()) {
        if (!first)
            bar->addSeparator();
        first = false;
        auto *button = new QToolButton(bar);
        button->setObjectName(entry.name);
        button->setToolTip(entry.hint);
        button->setIcon(toolBarIcon(entry.glyph, entry.colour));
        button->setAutoRaise(true);
        bar->addWidget(button);
        // ToolButton2 is remembered so that its tool tip can follow the navigation panel's state.
        // Every other button presses its menu entry by name, so it goes through the same rights
        // check and disabled state as the menu.
        if (entry.name == u"ToolButton2"_s) {
            m_navigationButton = button;
            connect(button, &QToolButton::clicked, this, &MainWindow::toggleNavigation);
        } else if (!entry.presses.isEmpty()) {
            // The entry name is captured by value, since the loop variable does not outlive the
            // loop.
            connect(button, &QToolButton::clicked, this, [this, name = entry.presses] { press(name); });
        }
    }
    // The control-centre button comes last, after a separator of its own, and shows text instead
    // of an icon.
    bar->addSeparator();
    auto *centre = new QToolButton(bar);
    centre->setObjectName(u"SpeedButton1"_s);
    centre->setText(u"显示控制中心"_s);
    centre->setToolButtonStyle(Qt::ToolButtonTextOnly);
    centre->setAutoRaise(true);
    centre->setStyleSheet(u"QToolButton { color: blue; }"_s);
    bar->addWidget(centre);
    connect(centre, &QToolButton::clicked, this, &MainWindow::showControlCentre);
}

QLabel *MainWindow::statusPanel(int index) const
{
    // QList::value gives nullptr for an index outside the five panels.
    return m_panels.value(index);
}

QSize MainWindow::clientSize() const
{
    // The menu bar's height is subtracted only while the bar is shown. For example, a 1000×700
    // window with a 25-pixel menu bar gives 1000×675.
    const int menuHeight = menuBar()->isVisibleTo(this) ? menuBar()->height() : 0;
    return QSize(width(), height() - menuHeight);
}

void MainWindow::setHint(const QString &text)
{
    if (QLabel *hint = statusPanel(3)) {
        hint->setText(text);
        // repaint() paints at once instead of waiting for the event loop, so the hint is visible
        // while a window is built within the same call.
        hint->repaint();
    }
}

void MainWindow::press(const QString &entryName)
{
    if (QAction *action = m_actions.value(entryName))
        action->trigger(); // a disabled action ignores this, as it ignores the user
}

void MainWindow::choose(const MenuEntry &entry)
{
    // Presses can chain: the pressed entry goes through choose() again, with its own rights check.
    switch (entry.kind) {
    case MenuKind::Presses:
        press(entry.target);
        return;
    case MenuKind::Command:
        runCommand(entry);
        return;
    case MenuKind::Child:
    case MenuKind::ChildUnsized:
    case MenuKind::Dialog:
    case MenuKind::InDevelopment:
        break;
    // Groups, submenus and Nothing entries do nothing when chosen.
    default:
        return;
    }
    // The check comes before the in-development message, so a user without view rights sees the
    // refusal instead of that message. Code 0 skips the check.
    if (entry.code != 0 && !viewGranted(entry.code))
        return;
    if (entry.kind == MenuKind::InDevelopment) {
        Prompter::instance().message(u"系统提示"_s, u"在开发中..."_s, PromptIcon::Error);
        return;
    }
    openFunction(entry);
}

bool MainWindow::viewGranted(int code)
{
    const Rights::ViewCheck check = Rights::viewCheck(m_context.database, code);
    // What the check read is handed to the window it opens; a window opened without a check of its
    // own gets what the last one read.
    m_checkedRights = check.rights;
    const bool granted = check.granted;
    if (!granted)
        Prompter::instance().message(u"系统提示"_s, QString::fromUtf16(Rights::viewRefusal),
                                     PromptIcon::Error);
    return granted;
}

QWidget *MainWindow::functionWindow(const QString &windowName) const
{
    // m_slots keeps a child window after it closes, and isClosed() decides whether that slot still
    // counts.
    QWidget *window = m_slots.value(windowName);
    return isClosed(window) ? nullptr : window;
}

QWidget *MainWindow::openWindow(const QString &windowName)
{
    // Finds the first entry that opens this window and presses it, so the view check and the
    // entry's disabled state apply just as for a user's choice. A dialog is closed and deleted by
    // the time press() returns and is never kept in m_slots, so for a dialog entry this returns
    // nullptr.
    for (const MenuEntry &entry : mainMenuEntries()) {
        if (entry.opensWindow() && entry.target == windowName) {
            press(entry.name);
            return functionWindow(windowName);
        }
    }
    qWarning("no menu entry opens the window %s", qPrintable(windowName));
    return nullptr;
}

void MainWindow::openFunction(const MenuEntry &entry)
{
    // An empty factory means no window is registered under that name.
    const FunctionRegistry::Factory factory = FunctionRegistry::factory(entry.target);
    // The window holds these rights for its life, whatever later checks read.
    const WindowRights rights = m_checkedRights;
    if (entry.kind == MenuKind::Dialog) {
        // Each choice of a dialog entry creates a fresh dialog parented to the main window; no
        // dialog is reused.
        if (factory) {
            openDialog([&](QWidget *parent) {
                QWidget *made = factory(m_context, parent);
                ProgramWindow::holdRights(made, rights);
                return made;
            });
        }
        return;
    }
    // Choosing an open child window again raises it instead of creating a second one.
    if (QWidget *open = functionWindow(entry.target)) {
        bringForward(open);
        return;
    }
    if (!factory) {
        // The window is not part of the program yet: the entry stays inert.
        qInfo("%s: window %s is not registered", qPrintable(entry.name), qPrintable(entry.target));
        return;
    }
    QWidget *window = openChild(
        [&] {
            // The factory gets no parent, because addSubWindow() reparents the window into its
            // frame.
            QWidget *made = factory(m_context, nullptr);
            if (made) {
                ensureCaption(made, entry);
                ProgramWindow::holdRights(made, rights);
            }
            return made;
        },
        entry.kind == MenuKind::Child);
    // A failed creation leaves the slot as it was.
    if (window)
        m_slots.insert(entry.target, window);
}

QWidget *MainWindow::openChild(const std::function<QWidget *()> &create, bool sized)
{
    QWidget *window = nullptr;
    QString failure;
    {
        WaitCursor cursor;
        setHint(openingHint);
        // Updates are suspended on the main window while the child is built and framed, so it is
        // never painted half-made. They are turned back on whether or not creation succeeded.
        setUpdatesEnabled(false);
        window = make(create, &failure);
        setHint(QString());
        if (window) {
            // Closing the frame deletes the window, and deleting the window closes the frame
            // through the connection below, so each side takes the other with it.
            window->setAttribute(Qt::WA_DeleteOnClose);
            QMdiSubWindow *sub = m_mdi->addSubWindow(window);
            // A window that closes itself takes its frame with it.
            connect(window, &QObject::destroyed, sub, [sub] {
                if (!sub->isHidden())
                    sub->close();
            });
            if (sized) {
                const QSize client = clientSize();
                // Fills the client area from the top-left corner, less fixed margins: a 1000×675
                // client size gives a 998×624 frame.
                sub->setGeometry(0, 0, client.width() - 2, client.height() - 51);
            }
            sub->show();
            m_mdi->setActiveSubWindow(sub);
        }
        setUpdatesEnabled(true);
    }
    // The error is shown after the scope, once the wait cursor is restored and updates are enabled
    // again.
    if (!failure.isEmpty())
        showCreationError(failure);
    return window;
}

void MainWindow::openDialog(const std::function<QWidget *(QWidget *parent)> &create)
{
    // A QPointer is used because the dialog may delete itself while it runs. In that case the
    // pointer reads null and the final delete does nothing.
    QPointer<QWidget> window;
    QString failure;
    {
        WaitCursor cursor;
        setHint(openingHint);
        window = make([&] { return create(this); }, &failure);
        setHint(QString());
    }
    if (!failure.isEmpty())
        showCreationError(failure);
    if (!window)
        return;
    // exec() runs the dialog's own modal loop and blocks until the dialog closes.
    if (auto *dialog = qobject_cast<QDialog *>(window.data())) {
        dialog->exec();
    } else {
        // A plain widget runs in a dialog frame of its own.
        QDialog frame(this);
        frame.setWindowTitle(window->windowTitle());
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout reparents the widget into the frame. The frame's destructor at the end of
        // this block therefore deletes it, and the QPointer is already null when the delete below
        // runs.
        layout->addWidget(window);
        frame.exec();
    }
    delete window.data();
}

QWidget *MainWindow::make(const std::function<QWidget *()> &create, QString *failure)
{
    try {
        // A factory that returns nullptr without throwing leaves failure empty, so no message is
        // shown in that case.
        return create();
    } catch (const std::exception &e) {
        *failure = QString::fromUtf8(e.what());
    } catch (...) {
        *failure = u"窗口无法打开"_s;
    }
    // An exception whose what() is empty still gets the generic message.
    if (failure->isEmpty())
        *failure = u"窗口无法打开"_s;
    return nullptr;
}

void MainWindow::showCreationError(const QString &text)
{
    Prompter::instance().message(QGuiApplication::applicationDisplayName(), text, PromptIcon::Error);
}

void MainWindow::bringForward(QWidget *window)
{
    QMdiSubWindow *sub = subWindowOf(window);
    if (!sub) {
        window->raise();
        return;
    }
    // A minimised frame is brought back to its normal size before it is activated and raised.
    if (sub->isMinimized())
        sub->showNormal();
    m_mdi->setActiveSubWindow(sub);
    sub->raise();
}

void MainWindow::runCommand(const MenuEntry &entry)
{
    // The control-centre window is passed to the arrangement helpers with each arrangement
    // command.
    const QWidget *keep = m_centre.data();
    switch (entry.command) {
    case MenuCommand::Compact:
        compactDatabase();
        break;
    // close() goes through closeEvent(), so quitting from the menu asks for confirmation too.
    case MenuCommand::Quit:
        close();
        break;
    case MenuCommand::StartWord:
    case MenuCommand::StartExcel:
    case MenuCommand::StartCalculator:
        // The entry name tells the helper which program to start.
        startDesktopProgram(entry.name);
        break;
    case MenuCommand::Help:
    // Help and Website open the same address.
    case MenuCommand::Website:
        QDesktopServices::openUrl(QUrl(MakerInfo::website()));
        break;
    case MenuCommand::VideoTutorials:
        QDesktopServices::openUrl(QUrl(MakerInfo::videoTutorials()));
        break;
    case MenuCommand::Cascade:
        cascadeChildren(m_mdi, keep);
        break;
    case MenuCommand::TileHorizontally:
        tileChildren(m_mdi, Qt::Horizontal, keep);
        break;
    case MenuCommand::TileVertically:
        tileChildren(m_mdi, Qt::Vertical, keep);
        break;
    case MenuCommand::ArrangeIcons:
        arrangeIcons(m_mdi, keep);
        break;
    case MenuCommand::None:
        break;
    }
}

void MainWindow::compactDatabase()
{
    bool compacted = false;
    {
        WaitCursor cursor;
        compacted = Compaction::compact(m_context.database); // a failure says nothing
    }
    // The wait cursor is restored before the success message appears.
    if (compacted)
        Prompter::instance().message(QGuiApplication::applicationDisplayName(),
                                     QString::fromUtf16(Compaction::successText), PromptIcon::None);
}

void MainWindow::fillWindowList()
{
    // The actions added on the menu's previous opening are deleted first. The menu's fixed
    // commands are not in m_windowList, so they stay.
    qDeleteAll(m_windowList);
    m_windowList.clear();
    QMenu *menu = m_actions.value(u"Win0"_s)->menu();
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    int number = 0;
    for (QMdiSubWindow *sub : windows) {
        // Hidden frames count as closed and are left out of the list.
        if (sub->isHidden())
            continue;
        // The separator is added only when at least one window is listed.
        if (number == 0)
            m_windowList.append(menu->addSeparator());
        ++number;
        // Only the first nine windows get a digit hot letter, &1 to &9; the tenth and later
        // windows have none.
        const QString prefix = number < 10 ? u"&"_s + QString::number(number) + u" "_s : QString();
        QAction *action = menu->addAction(prefix + sub->windowTitle());
        action->setCheckable(true);
        action->setChecked(sub == m_mdi->activeSubWindow());
        // The frame is held through a QPointer, so choosing a window whose frame has since been
        // deleted does nothing.
        connect(action, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                bringForward(sub->widget());
        });
        m_windowList.append(action);
    }
}

void MainWindow::setControlCentre(QWidget *window, ControlCentreHook *hook)
{
    m_centre = window;
    m_centreHook = hook;
    // The tip always names what the next click will do. With no hook, or with the navigation panel
    // visible, it offers to hide the panel.
    if (m_navigationButton)
        m_navigationButton->setToolTip(hook && !hook->isNavigationVisible() ? showNavigation
                                                                            : hideNavigation);
}

void MainWindow::toggleNavigation()
{
    // Nothing happens while the control centre is closed or has no hook.
    if (isClosed(m_centre) || !m_centreHook)
        return;
    const bool visible = m_centreHook->isNavigationVisible();
    m_centreHook->setNavigationVisible(!visible);
    // visible holds the state before the toggle, so a panel that was just hidden gets the tip that
    // offers to show it.
    m_navigationButton->setToolTip(visible ? showNavigation : hideNavigation);
}

void MainWindow::showControlCentre()
{
    // A closed control centre is not reopened here.
    if (!isClosed(m_centre))
        bringForward(m_centre);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window closes only on Yes; any other answer ignores the event and leaves the window
    // open.
    const PromptAnswer answer = Prompter::instance().message(u"提示信息"_s, u"请确认是否退出本系统"_s,
                                                             PromptIcon::Information, PromptButtons::YesNo);
    if (answer == PromptAnswer::Yes)
        event->accept();
    else
        event->ignore();
}

} // namespace zivo::ui
