#pragma once

#include "core/common/Rights.h"
#include "ui/common/WindowContext.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QLabel;
class QMdiArea;
class QToolButton;

namespace zivo::ui {

class ControlCentreHook;
struct MenuEntry;

// The main window: a multiple-document frame with the menu, tool bar and status bar from which
// every working window is opened. Each function slot (one per given window name) holds the function's
// open child window; choosing the function again brings that window forward.
//
// Every window it opens is handed its context: the database and application server the main window
// was given, and the main window itself as the opener windows ask to open other windows.
class MainWindow : public QMainWindow, public WindowOpener
{
    Q_OBJECT

public:
    MainWindow(db::Database &database, outside::AppServer &appServer, const QString &databaseLocation,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    // What the windows it opens are handed.
    const WindowContext &context() const { return m_context; }

    QMdiArea *mdiArea() const { return m_mdi; }
    // Status panels 0 to 4: " 用户：", the user, " 提示：", the hint, the database location.
    QLabel *statusPanel(int index) const;
    // The action of a menu entry by its name ("ZiVoC01"), or nullptr.
    QAction *entryAction(const QString &name) const { return m_actions.value(name); }
    // The client area below the menu bar, which child windows are sized from.
    QSize clientSize() const;

    // The same as choosing the menu entry: view check, one window per function, refusals. Tool
    // bar buttons and the control centre's pictures press entries. A disabled entry does nothing.
    void press(const QString &entryName);
    // The open window of a function slot (a given window name), or nullptr.
    QWidget *functionWindow(const QString &windowName) const;
    // A window's request to open another: the same as choosing the first menu entry that opens the
    // window of that name (a disabled entry does nothing). Returns the open window afterwards.
    QWidget *openWindow(const QString &windowName) override;

    // Opening operations for windows that open windows. Both show the opening hint and the wait
    // cursor while the window is made; a window that throws while it is made is reported in the
    // standard error box and nothing opens.
    // Opens a multiple-document child; a sized one is placed at 0,0, as wide as the client area
    // less 2 pixels and as high as it less 51. Returns the window, or nullptr. The window holds the
    // rights create() hands it (ProgramWindow::holdRights); one that holds none is refused them all.
    QWidget *openChild(const std::function<QWidget *()> &create, bool sized = true);
    // Runs a modal dialog (the main window is its parent) and destroys it after it closes.
    void openDialog(const std::function<QWidget *(QWidget *parent)> &create);

    // The control centre, when one is made: `window` is the picture board, `hook` its navigation
    // panel. Without one (or after it was closed) "显示控制中心" and ToolButton2 do nothing.
    void setControlCentre(QWidget *window, ControlCentreHook *hook);
    // ToolButton2 and the control centre's "x": hides or shows the navigation panel.
    void toggleNavigation();
    // "显示控制中心": brings the control centre to the front.
    void showControlCentre();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildStatusBar(const QString &databaseLocation);
    void buildToolBar();
    void choose(const MenuEntry &entry);
    bool viewGranted(int code);
    void openFunction(const MenuEntry &entry);
    void runCommand(const MenuEntry &entry);
    void compactDatabase();
    void fillWindowList();
    void bringForward(QWidget *window);
    void setHint(const QString &text);
    // Runs a window's factory; an exception becomes the failure text and no window.
    static QWidget *make(const std::function<QWidget *()> &create, QString *failure);
    void showCreationError(const QString &text);

    WindowContext m_context;
    QMdiArea *m_mdi;
    QList<QLabel *> m_panels;
    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_windowList;
    QHash<QString, QPointer<QWidget>> m_slots;
    QToolButton *m_navigationButton = nullptr;
    QPointer<QWidget> m_centre;
    ControlCentreHook *m_centreHook = nullptr;
    // The rights the last view check read (all refused before the first).
    WindowRights m_checkedRights;
};

} // namespace zivo::ui
