#pragma once

namespace zivo {
class Home;
}

namespace zivo::app {

// The desktop program: splash, data module, login, main window, message loop.
int runDesktop(const Home &home);

} // namespace zivo::app
