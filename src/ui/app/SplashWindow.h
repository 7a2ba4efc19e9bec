#pragma once

#include <QLabel>

namespace zivo::ui {

// The splash shown while the program starts: 300 × 50, borderless, on top, centred.
// A click closes it.
class SplashWindow : public QLabel
{
    Q_OBJECT

public:
    explicit SplashWindow(const QString &imagesDir);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace zivo::ui
