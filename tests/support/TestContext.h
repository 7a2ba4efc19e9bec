#pragma once

#include "core/outside/AppServer.h"
#include "ui/common/WindowContext.h"

namespace zivo::test {

// What the program hands a window (its database, the application server on it, the opener), on a
// test's database: a window a test makes on its own works as it does under the main window.
struct TestContext {
    explicit TestContext(db::Database &db, ui::WindowOpener *opener = nullptr)
        : server(db), context{db, server, opener}
    {}
    TestContext(const TestContext &) = delete;
    TestContext &operator=(const TestContext &) = delete;

    outside::AppServer server;
    ui::WindowContext context;
};

} // namespace zivo::test
