#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zivo::db {
class Database;
struct DatabaseUrl;
} // namespace zivo::db

namespace zivo::admin {

// What a client program of the server (pg_dump, pg_restore) did.
struct ToolRun {
    bool finished = false; // started and ended by itself
    int exitCode = -1;
    QByteArray output;
    QString errors; // its standard error, trimmed
    // A plain sentence for a message: why it failed, or empty when it succeeded.
    QString failure(const QString &program) const;
};

// The server's client programs, run as child processes with an argument list (never through a
// shell). Passwords never appear on their command lines: libpq reads them from the environment the
// child inherits (PGPASSWORD), the service file or .pgpass, as this program's own connection does.
class PostgresTools
{
public:
    // The program of that name for a server of that major version: $ZIVO_PG_BIN when set, else the
    // version's folder of the Debian layout (/usr/lib/postgresql/N/bin), else the newest version
    // there, else the search path. pg_dump refuses a server newer than itself, so the matching
    // version comes first. Empty when none is found.
    static QString program(const QString &name, int serverMajor = 0);
    // The major version of the server db is connected to.
    static int serverMajor(db::Database &db);
    // --host, --port, --username and --dbname of url, plus --no-password (never a prompt).
    static QStringList connectionArguments(const db::DatabaseUrl &url);
    // Runs it to the end; timeoutMs < 0 waits as long as it takes.
    static ToolRun run(const QString &program, const QStringList &arguments, int timeoutMs = -1);
};

} // namespace zivo::admin
