#pragma once

#include "ControlCentreHook.h"

#include <QHash>
#include <QWidget>

class QAbstractButton;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace zivo::ui {

class MainWindow;
struct CentrePanel;

// "控制中心" (TFormMain3): the picture board behind every working window of the main window. A
// navigation panel on the left (Panel2) brings one picture panel of the stack to the front; each
// picture presses its main-menu entry, so the view check, the one-window rule and the refusals are
// the menu's own, and a related-reports picture pops up the reports of the function above it,
// whose entries press theirs. The pictures come from the home's Images/ folder when the board is
// first shown; one that cannot be read shows its function's name instead.
class ControlCentreWindow : public QWidget, public ControlCentreHook
{
    Q_OBJECT

public:
    ControlCentreWindow(MainWindow &main, const QString &imagesDir, QWidget *parent = nullptr);
    ~ControlCentreWindow() override;

    // Made after a successful login: a borderless child filling the main window's client area,
    // behind the windows opened later, and handed to the main window for its tool bar.
    static ControlCentreWindow *open(MainWindow &main, const QString &imagesDir);

    bool isNavigationVisible() const override;
    void setNavigationVisible(bool visible) override;

    QWidget *navigation() const { return m_navigation; }
    // The picture panel in front, and a panel by name.
    QWidget *currentPanel() const;
    QWidget *panel(const QString &name) const;
    // The navigation button that brings a panel forward, by its objectName ("SpeedButton5").
    QToolButton *navigationButton(const QString &name) const;
    // The picture of a panel that presses the entry, and the related-reports picture under it with
    // its pop-up; nullptr when the panel has none.
    QAbstractButton *picture(const QString &panel, const QString &entry) const;
    QAbstractButton *reportsPicture(const QString &panel, const QString &entry) const;
    QMenu *reportsMenu(const QString &panel, const QString &entry) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeNavigation(const QList<CentrePanel> &panels);
    QWidget *makePanel(const CentrePanel &panel);
    void loadPictures();

    MainWindow &m_main;
    QString m_imagesDir;
    QWidget *m_navigation = nullptr;
    QStackedWidget *m_stack = nullptr;
    QHash<QString, QWidget *> m_panels;
    // Every picture button with the file it shows.
    QList<std::pair<QToolButton *, QString>> m_pictures;
    bool m_loaded = false;
};

} // namespace zivo::ui
