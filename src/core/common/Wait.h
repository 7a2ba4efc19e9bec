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
};

// Shows the wait text for the life of a scope; hides it again also when the work throws.
class WaitScope
{
public:
    explicit WaitScope(const QString &text) { Wait::show(text); }
    ~WaitScope() { Wait::hide(); }
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
};

} // namespace zivo
