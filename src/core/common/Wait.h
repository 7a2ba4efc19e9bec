#pragma once

#include <QString>
#include <functional>

namespace zivo {

// The process-wide wait popup, seen from the domain: a text shows it, an empty text hides it.
// The desktop installs the widget that draws it; without one nothing is shown.
class Wait
{
public:
    using Handler = std::function<void(const QString &text)>;
    static void install(Handler handler);
    static void show(const QString &text);
    static void hide() { show(QString()); }
    // The text shown now, empty when none.
    static QString current();
};

// Shows the wait text for the life of a scope; hides it again also when the work throws. Inside
// another scope (a window's long step whose parts wait for the database) the outer text stays
// until the outer scope ends.
class WaitScope
{
public:
    explicit WaitScope(const QString &text) : m_outer(!Wait::current().isEmpty())
    {
        if (!m_outer)
            Wait::show(text);
    }
    ~WaitScope()
    {
        if (!m_outer)
            Wait::hide();
    }
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;

private:
    bool m_outer;
};

} // namespace zivo
