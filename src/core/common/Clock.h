#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zivo {

// The one source of "today" and "now", replaceable so that date rules can be tested.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }

    static const Clock &instance();
    // Takes no ownership; nullptr restores the system clock.
    static void install(const Clock *clock);

    static QDate today() { return instance().now().date(); }
    // "yyyy-mm-dd"
    static QString todayText() { return today().toString(u"yyyy-MM-dd"); }
    // "yyyy-mm-dd hh:mm:ss", the form of every time stamp the program stores.
    static QString nowText() { return instance().now().toString(u"yyyy-MM-dd HH:mm:ss"); }
};

// A clock that stands still at a set time (tests, demo data).
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &at) : m_at(at) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime &at) { m_at = at; }

private:
    QDateTime m_at;
};

} // namespace zivo
