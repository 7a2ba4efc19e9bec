/*
 * Keeps one lazily made wait window for the whole process and routes Wait's text callback into it.
 * install() registers a lambda that looks the popup up on every call, so the window is made only
 * when the first text arrives, and made again after uninstall() has destroyed it. setText switches
 * between a hidden state with a still, determinate bar and a shown state with a busy bar. The
 * first show centres the window on the active window's screen and pumps events, so it appears
 * before the caller's blocking work starts.
 */
#include "WaitPopup.h"

#include "core/common/Wait.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {
// A QPointer turns null when the popup is deleted, so instance() never returns a destroyed widget
// and makes a new one instead.
QPointer<WaitPopup> g_popup;
}

// No parent makes it a top-level tool window, so it can float over whichever window is active.
WaitPopup::WaitPopup() : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"WaitPopup"_s);
    // Showing it does not take the focus from the window whose work it reports.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFixedSize(406, 48);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(3);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(12);
    m_bar->setRange(0, 1);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
}

WaitPopup *WaitPopup::instance()
{
    if (!g_popup)
        g_popup = new WaitPopup;
    return g_popup;
}

void WaitPopup::install()
{
    Wait::install([](const QString &text) { instance()->setText(text); });
}

void WaitPopup::uninstall()
{
    Wait::install(nullptr);
    // Deleting a null pointer does nothing, so uninstall() also works before any popup was made.
    delete g_popup.data();
}

void WaitPopup::setText(const QString &text)
{
    if (text.isEmpty()) {
        m_bar->setRange(0, 1); // a determinate bar stands still
        m_label->clear();
        hide();
        return;
    }
    m_label->setText(text);
    m_bar->setRange(0, 0); // busy
    // The window is centred only when it is first shown; text changes while it is visible leave it
    // where it is.
    if (isHidden()) {
        const QWidget *active = QApplication::activeWindow();
        const QScreen *screen = active ? active->screen() : QGuiApplication::primaryScreen();
        if (screen)
            move(screen->availableGeometry().center() - rect().center());
        show();
        // The work that follows keeps the thread busy: let the new window reach the screen first.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // repaint() paints at once, where update() would wait for an event loop that the busy caller
    // is not running.
    repaint();
}

QString WaitPopup::text() const
{
    return m_label->text();
}

bool WaitPopup::isAnimating() const
{
    // A visible popup counts as animating only while the bar is in busy mode (maximum 0), as
    // setText leaves it for a non-empty text.
    return isVisible() && m_bar->maximum() == 0;
}

} // namespace zivo::ui
