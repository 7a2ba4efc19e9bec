/*
 * Keeps the current wait text and an optional display handler in function-local statics. show()
 * records the text before it calls the handler, so current() answers even when no handler is
 * installed.
 */
#include "Wait.h"

namespace zivo {

namespace {
Wait::Handler &handler()
{
    static Wait::Handler h;
    return h;
}

QString &shown()
{
    static QString text;
    return text;
}
} // namespace

void Wait::install(Handler h)
{
    handler() = std::move(h);
}

void Wait::show(const QString &text)
{
    shown() = text;
    if (handler())
        handler()(text);
}

QString Wait::current()
{
    return shown();
}

} // namespace zivo
