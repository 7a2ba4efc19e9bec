#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

namespace zivo::ui {

// The process-wide wait popup: a borderless, always-on-top box (406 × 48) centred on the screen
// with a text and a busy bar. A text shows it and paints it at once; an empty text hides it.
// Installed as the handler of zivo::Wait, so the domain shows it with Wait::show / WaitScope.
class WaitPopup : public QFrame
{
    Q_OBJECT

public:
    // The one popup; made on first use.
    static WaitPopup *instance();
    // Makes Wait::show drive the popup.
    static void install();
    // Detaches Wait::show and destroys the popup.
    static void uninstall();

    void setText(const QString &text);
    QString text() const;
    bool isAnimating() const;

private:
    WaitPopup();

    QLabel *m_label;
    QProgressBar *m_bar;
};

} // namespace zivo::ui
