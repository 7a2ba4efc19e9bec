#include "Wait.h"

namespace zivo {

namespace {
Wait::Handler &handler()
{
    static Wait::Handler h;
    return h;
}
} // namespace

void Wait::install(Handler h)
{
    handler() = std::move(h);
}

void Wait::show(const QString &text)
{
    if (handler())
        handler()(text);
}

} // namespace zivo
