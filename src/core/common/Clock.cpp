/*
 * Holds the installed clock; instance() returns it, or a static system clock when none is
 * installed.
 */
#include "Clock.h"

namespace zivo {

namespace {
const Clock *g_clock = nullptr;
}

const Clock &Clock::instance()
{
    static const Clock system;
    return g_clock ? *g_clock : system;
}

void Clock::install(const Clock *clock)
{
    g_clock = clock;
}

} // namespace zivo
