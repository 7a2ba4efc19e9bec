#pragma once

// The engines a benchmark runs on, each in a throw-away home.

#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/HomeDatabase.h"
#include "core/common/LoginContext.h"
#include "database/Database.h"
#include "database/DatabaseUrl.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace zivo::bench {

// Runs a benchmark in a throw-away home: on its SQLite file unless sqlite is false, then, when a
// server address is given, on a new database of that name on the server (dropped first). Returns
// the process exit status: 1 for an address that cannot be read.
inline int runOnEngines(const char *serverAddress, const QString &databaseName, bool sqlite,
                        const std::function<void(const Home &)> &run)
{
    using namespace Qt::StringLiterals;
    const auto inHome = [&](const db::DatabaseUrl *server) {
        QTemporaryDir dir;
        Home home(dir.path());
        home.ensureFolders();
        Home::setCurrent(home);
        if (server)
            home.setDatabaseUrl(*server);
        run(home);
    };
    if (sqlite)
        inHome(nullptr);
    if (!serverAddress)
        return 0;
    QString error;
    db::DatabaseUrl server = db::DatabaseUrl::parse(QString::fromLocal8Bit(serverAddress), &error);
    if (!error.isEmpty()) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    {
        const std::unique_ptr<db::Database> admin = db::Database::open(server);
        admin->exec(u"DROP DATABASE IF EXISTS "_s + databaseName);
        admin->exec(u"CREATE DATABASE "_s + databaseName);
    }
    server.dbname = databaseName;
    inHome(&server);
    return 0;
}

// The home's database, made if missing, with the administrator logged in as of `loginDate`
// (today when empty); null after printing why it cannot be opened.
inline std::unique_ptr<db::Database> openAsAdministrator(const Home &home, const QString &loginDate = {})
{
    using namespace Qt::StringLiterals;
    QString error;
    std::unique_ptr<db::Database> db = openHomeDatabase(home, CreateMode::CreateIfMissing, &error);
    if (!db) {
        std::printf("cannot open: %s\n", qPrintable(error));
        return nullptr;
    }
    LoginContext login;
    login.userCode = u"QZ508"_s;
    login.userName = u"sysop"_s;
    login.loginDate = loginDate.isEmpty() ? Clock::today().toString(u"yyyy-MM-dd") : loginDate;
    LoginContext::set(login);
    return db;
}

// The main of a benchmark over generated documents: [lines] [goods] [server address], by default
// a million lines over 5,000 goods; ZIVO_BENCH_PG_ONLY=1 with an address measures the server
// alone.
inline int runOverDemoData(int argc, char **argv, const QString &databaseName,
                           const std::function<void(const Home &, int lines, int goods)> &run)
{
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    const int goods = argc > 2 ? std::max(1, atoi(argv[2])) : 5000;
    return runOnEngines(argc > 3 ? argv[3] : nullptr, databaseName,
                        qEnvironmentVariableIntValue("ZIVO_BENCH_PG_ONLY") == 0 || argc <= 3,
                        [&](const Home &home) { run(home, lines, goods); });
}

} // namespace zivo::bench
