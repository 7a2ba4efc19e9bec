#pragma once

// The engines a benchmark runs on, each in a throw-away home.

#include "core/common/Home.h"
#include "database/Database.h"
#include "database/DatabaseUrl.h"

#include <QTemporaryDir>
#include <cstdio>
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

} // namespace zivo::bench
