#pragma once

#include "CommandLine.h"

namespace zivo {
class Home;
}

namespace zivo::app {

// The headless sub-commands. Each returns the process exit code.
int runCommand(const CommandLine &cl, const Home &home);

} // namespace zivo::app
