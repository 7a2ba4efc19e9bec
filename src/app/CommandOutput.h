#pragma once

#include <QString>
#include <cstdio>

namespace zivo::app {

// A headless command's lines: results on standard output, messages on standard error. Each line
// is flushed at once, so a program reading them (or a test waiting for a step) sees it as it
// happens.
inline void out(const QString &text)
{
    std::fprintf(stdout, "%s\n", qPrintable(text));
    std::fflush(stdout);
}
inline void err(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace zivo::app
