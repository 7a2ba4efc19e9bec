/*
 * Shows a fixed-size label scaled from Login.bmp in the images directory, centred on the primary
 * screen's available area; WA_DeleteOnClose makes the click that closes it also free it.
 */
#include "SplashWindow.h"

#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace zivo::ui {

SplashWindow::SplashWindow(const QString &imagesDir)
    : QLabel(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
{
    setObjectName(u"TFmLoginImage"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(300, 50);
    setScaledContents(true);
    setPixmap(QPixmap(imagesDir + u"/Login.bmp"_s));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::mousePressEvent(QMouseEvent *)
{
    close();
}

} // namespace zivo::ui
