/*
 * Builds the control-centre board. The constructor makes one page per panel description into a
 * stack, plus a navigation column whose buttons switch the stack. open() places the board
 * frameless in the main window's MDI area, sizes it to the viewport and hands it to the main
 * window. Every picture and reports button is recorded in m_pictures with its file, but images are
 * read only on the first showEvent; until then buttons show text, and they keep it if their file
 * cannot be read. Pictures and report actions call MainWindow::press() with their entry, and the
 * lookup methods find buttons and menus by the objectNames given while building.
 */
#include "ControlCentreWindow.h"

#include "ControlCentrePanels.h"
#include "MainMenu.h"
#include "MainWindow.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

// The three background pieces of the navigation column, read from the images directory by
// loadPictures() and drawn by NavigationPanel.
const QString navigationHead = u"Main_Left01.bmp"_s;
const QString navigationBody = u"Main_Left00.bmp"_s;
const QString navigationFoot = u"Main_Left02.bmp"_s;
// Every related-reports button shows this same file.
const QString reportsPictureFile = u"xgbbiao1.bmp"_s;
// Columns per panel. A picture at place n goes in column n % 4 and grid row 2 * (n / 4), and its
// reports button goes in the row below. For example, place 5 is column 1, rows 2 and 3.
constexpr int picturesPerRow = 4;

// The navigation panel: its head, body and foot pictures drawn one under the other, the body
// stretched to the panel's height; the buttons lie over them.
class NavigationPanel : public QWidget
{
public:
    using QWidget::QWidget;

    // Keeps the pixmaps and repaints. Null pixmaps are accepted and simply leave their part
    // unpainted.
    void setPictures(const QPixmap &head, const QPixmap &body, const QPixmap &foot)
    {
        m_head = head;
        m_body = body;
        m_foot = foot;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // This colour shows wherever no picture covers the panel, for example before
        // loadPictures() has run or when a file could not be read.
        painter.fillRect(rect(), QColor(0x1f, 0x4e, 0x8c));
        // A missing head or foot takes no height, so the body then starts at the top or reaches
        // the bottom.
        const int headHeight = m_head.isNull() ? 0 : m_head.height();
        const int footHeight = m_foot.isNull() ? 0 : m_foot.height();
        // The body is drawn first, so head and foot paint over it. Its height is clamped at 0 when
        // the panel is shorter than head plus foot: a 30 px head and 40 px foot in a 60 px panel
        // give 0. All three are stretched to the panel's width.
        if (!m_body.isNull())
            painter.drawPixmap(QRect(0, headHeight, width(), qMax(0, height() - headHeight - footHeight)),
                               m_body);
        if (!m_head.isNull())
            painter.drawPixmap(QRect(0, 0, width(), headHeight), m_head);
        if (!m_foot.isNull())
            painter.drawPixmap(QRect(0, height() - footHeight, width(), footHeight), m_foot);
    }

private:
    QPixmap m_head, m_body, m_foot;
};

// The title of the function an entry opens ("采购进货单"), for tips and pictures that are missing.
QString titleOf(const QString &entry)
{
    // An entry that the main menu does not know gives an empty title, so that button gets no tip
    // and no text.
    const MenuEntry *menuEntry = findMenuEntry(entry);
    return menuEntry ? menuEntry->title() : QString();
}

// Starts as a text button whose text is its tip; loadPictures() switches it to icon-only once its
// file loads. picture() finds the button by the objectName given here.
QToolButton *pictureButton(QWidget *parent, const QString &name, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setText(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ControlCentreWindow::ControlCentreWindow(MainWindow &main, const QString &imagesDir, QWidget *parent)
    : QWidget(parent), m_main(main), m_imagesDir(imagesDir)
{
    setObjectName(u"TFormMain3"_s);
    setWindowTitle(u"控制中心"_s);

    // Pages are built before the navigation, because makeNavigation() reads m_panels to connect
    // each button to its page.
    const QList<CentrePanel> &panels = controlCentrePanels();
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(u"pictureStack"_s);
    for (const CentrePanel &p : panels) {
        QWidget *page = makePanel(p);
        m_panels.insert(p.name, page);
        m_stack->addWidget(page);
    }
    // The start name must be in m_panels; otherwise value() returns nullptr.
    m_stack->setCurrentWidget(m_panels.value(controlCentreStartPanel()));
    m_navigation = makeNavigation(panels);

    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_navigation);
    // Stretch 1 gives the stack all the width left beside the navigation's fixed 160 pixels.
    box->addWidget(m_stack, 1);
}

ControlCentreWindow::~ControlCentreWindow() = default;

ControlCentreWindow *ControlCentreWindow::open(MainWindow &main, const QString &imagesDir)
{
    // Made without a parent. addSubWindow() wraps it in a frame that becomes its parent, and
    // eventFilter() checks exactly that frame.
    auto *centre = new ControlCentreWindow(main, imagesDir);
    // Closing the board deletes it, and with it every page, button and menu built here.
    centre->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea *area = main.mdiArea();
    QMdiSubWindow *frame = area->addSubWindow(centre, Qt::FramelessWindowHint);
    // It fills the client area whatever its size, and follows it (eventFilter).
    frame->setGeometry(area->viewport()->rect());
    // The board watches the viewport, so each later resize of the client area refits the frame.
    area->viewport()->installEventFilter(centre);
    frame->show();
    main.setControlCentre(centre, centre);
    return centre;
}

QWidget *ControlCentreWindow::makeNavigation(const QList<CentrePanel> &panels)
{
    auto *navigation = new NavigationPanel(this);
    navigation->setObjectName(u"Panel2"_s);
    navigation->setFixedWidth(160);

    auto *hide = new QToolButton(navigation);
    hide->setObjectName(u"hideNavigationButton"_s);
    hide->setText(u"x"_s);
    hide->setToolTip(u"隐藏导航栏"_s);
    hide->setAutoRaise(true);
    // The same as the tool bar's ToolButton2, which also keeps its hint.
    connect(hide, &QToolButton::clicked, this, [this] { m_main.toggleNavigation(); });
    auto *head = new QHBoxLayout;
    head->addStretch(1);
    head->addWidget(hide);

    auto *box = new QVBoxLayout(navigation);
    box->setContentsMargins(4, 2, 4, 8);
    box->addLayout(head);
    box->addSpacing(48);
    for (const CentrePanel &p : panels) {
        // A panel without a button name gets no navigation button, but its page is still in the
        // stack.
        if (p.button.isEmpty())
            continue;
        auto *button = new QToolButton(navigation);
        button->setObjectName(p.button);
        button->setText(p.caption);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(32);
        // Transparent over the navigation picture.
        button->setStyleSheet(u"QToolButton { color: white; background: transparent; font-weight: bold; }"_s);
        // A hidden button is still created and connected, so navigationButton() finds it, and it
        // works if it is shown later.
        button->setVisible(!p.buttonHidden);
        // The page is looked up now, which is why the constructor has already filled m_panels.
        QWidget *page = m_panels.value(p.name);
        connect(button, &QToolButton::clicked, this, [this, page] { m_stack->setCurrentWidget(page); });
        box->addWidget(button);
    }
    // The final stretch keeps the buttons packed under the head instead of spreading down the
    // column.
    box->addStretch(1);
    return navigation;
}

QWidget *ControlCentreWindow::makePanel(const CentrePanel &p)
{
    // Made without a parent; the constructor's addWidget() puts it into the stack, which then owns
    // it.
    auto *page = new QWidget;
    page->setObjectName(p.name);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);

    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    int place = 0;
    // Hidden pictures go after the shown ones and take no room.
    int hiddenPlace = (int(p.pictures.size()) + picturesPerRow - 1) / picturesPerRow * picturesPerRow;
    for (const CentrePicture &picture : p.pictures) {
        // A picture without an entry gets no tip, and its file name becomes its objectName, so
        // picture() cannot find it by an entry.
        const QString tip = picture.entry.isEmpty() ? QString() : titleOf(picture.entry);
        QToolButton *button =
            pictureButton(page, picture.entry.isEmpty() ? picture.file : picture.entry, tip);
        // Recorded so that loadPictures() can give this button its image on the first show.
        m_pictures.append({button, picture.file});
        // A picture without an entry is left unconnected, so clicking it does nothing.
        if (!picture.entry.isEmpty())
            connect(button, &QToolButton::clicked, this,
                    [this, entry = picture.entry] { m_main.press(entry); });
        // Shown pictures take places 0, 1, 2 and so on in list order, while hidden ones count up
        // from hiddenPlace, so gaps never appear among the shown ones.
        const int at = picture.hidden ? hiddenPlace++ : place++;
        grid->addWidget(button, (at / picturesPerRow) * 2, at % picturesPerRow);
        // A hidden widget stays in the grid but takes no room there.
        button->setVisible(!picture.hidden);
        if (picture.reports.isEmpty())
            continue;

        // The reports button is named after the picture's entry plus "_reports" (for example
        // ZiVoE04_reports), and its menu gets "_menu". reportsPicture() and reportsMenu() depend
        // on these suffixes.
        QToolButton *reports = pictureButton(page, picture.entry + u"_reports"_s, u"相关报表"_s);
        m_pictures.append({reports, reportsPictureFile});
        // The menu is made a child of the reports button; reportsMenu() searches there, and the
        // button deletes the menu with itself.
        auto *menu = new QMenu(reports);
        menu->setObjectName(picture.entry + u"_menu"_s);
        for (const CentreReport &report : picture.reports) {
            const MenuEntry *pressed = findMenuEntry(report.entry);
            // The caption is the report's own caption if it has one, else the menu entry's
            // caption, else the raw entry string.
            QAction *action = menu->addAction(!report.caption.isEmpty() ? report.caption
                                              : pressed                 ? pressed->caption
                                                                        : report.entry);
            action->setObjectName(report.entry);
            // Hidden actions stay in the menu with their objectName and connection, but they are
            // not displayed.
            action->setVisible(!report.hidden);
            connect(action, &QAction::triggered, this, [this, entry = report.entry] { m_main.press(entry); });
        }
        connect(reports, &QToolButton::clicked, this,
                [reports, menu] { menu->popup(reports->mapToGlobal(QPoint(0, reports->height()))); });
        // Placed in the row just under its picture, in the same column, aligned to the top of that
        // cell.
        grid->addWidget(reports, (at / picturesPerRow) * 2 + 1, at % picturesPerRow, Qt::AlignTop);
        reports->setVisible(!picture.hidden);
    }
    // Stretch goes to the row and column after the last ones used, so the pictures stay packed at
    // the top left as the page grows.
    const int rows = grid->rowCount();
    const int columns = grid->columnCount();
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(columns, 1);
    return page;
}

void ControlCentreWindow::loadPictures()
{
    // Each path is the images directory, a slash, and the file name; a file that cannot be read
    // gives a null pixmap.
    const auto load = [this](const QString &file) { return QPixmap(m_imagesDir + u"/"_s + file); };
    for (const auto &[button, file] : std::as_const(m_pictures)) {
        const QPixmap pixmap = load(file);
        // A button whose file cannot be read keeps its text look.
        if (pixmap.isNull())
            continue; // the button keeps its function's name
        button->setIcon(pixmap);
        button->setIconSize(pixmap.size());
        // The icon replaces the text only for buttons whose file loaded.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // m_navigation is set only in the constructor, to the NavigationPanel made by
    // makeNavigation(), so this cast holds.
    static_cast<NavigationPanel *>(m_navigation)
        ->setPictures(load(navigationHead), load(navigationBody), load(navigationFoot));
}

void ControlCentreWindow::showEvent(QShowEvent *event)
{
    // Images are read on the first show only, not in the constructor, so a board that is never
    // shown reads none.
    if (!m_loaded) {
        m_loaded = true;
        loadPictures();
    }
    QWidget::showEvent(event);
}

bool ControlCentreWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        auto *viewport = qobject_cast<QWidget *>(watched);
        // Refits only when the board's frame sits directly in the watched viewport; any other
        // event or object passes through unchanged.
        if (QWidget *frame = parentWidget(); viewport && frame && frame->parentWidget() == viewport)
            frame->setGeometry(viewport->rect());
    }
    // Nothing is consumed here; the viewport still gets its own resize.
    return QWidget::eventFilter(watched, event);
}

bool ControlCentreWindow::isNavigationVisible() const
{
    // isHidden() reflects only an explicit hide, so this is true even before the board has been
    // shown.
    return !m_navigation->isHidden();
}

void ControlCentreWindow::setNavigationVisible(bool visible)
{
    // Only the navigation goes and comes; the picture panel in front stays in front.
    m_navigation->setVisible(visible);
}

QWidget *ControlCentreWindow::currentPanel() const
{
    return m_stack->currentWidget();
}

QWidget *ControlCentreWindow::panel(const QString &name) const
{
    return m_panels.value(name);
}

QToolButton *ControlCentreWindow::navigationButton(const QString &name) const
{
    // Searches all descendants of the navigation by objectName, so it can also return the hide
    // button by its name.
    return m_navigation->findChild<QToolButton *>(name);
}

QAbstractButton *ControlCentreWindow::picture(const QString &panel, const QString &entry) const
{
    QWidget *page = m_panels.value(panel);
    // Gives nullptr for an unknown panel. It searches direct children only, which is where
    // makePanel() parents the picture and reports buttons.
    return page ? page->findChild<QAbstractButton *>(entry, Qt::FindDirectChildrenOnly) : nullptr;
}

QAbstractButton *ControlCentreWindow::reportsPicture(const QString &panel, const QString &entry) const
{
    // Relies on the "_reports" suffix that makePanel() gives the reports button.
    return picture(panel, entry + u"_reports"_s);
}

QMenu *ControlCentreWindow::reportsMenu(const QString &panel, const QString &entry) const
{
    QAbstractButton *reports = reportsPicture(panel, entry);
    // The menu is found among the reports button's children, by the "_menu" suffix set in
    // makePanel().
    return reports ? reports->findChild<QMenu *>(entry + u"_menu"_s) : nullptr;
}

} // namespace zivo::ui
