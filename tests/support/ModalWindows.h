#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace zivo::test {

// Runs work on the modal window that the next step opens, once it is up. A window that reads from
// the database before it shows lets the caller's events flow meanwhile (the wait popup), so a
// check armed for "the next event loop" could fire before the window exists and leave the test
// waiting on it for ever; this one looks every few milliseconds until the window is there, for
// at most ten seconds.
inline void onNextModal(const std::function<void(QWidget *)> &work)
{
    auto *poll = new QTimer(qApp);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, work, since] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && since->elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        work(modal);
    });
    poll->start(5);
}

} // namespace zivo::test
