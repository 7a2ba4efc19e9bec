#pragma once

#include <QString>

namespace zivo::db {

enum class Engine { Sqlite, Postgres };

// Where the database lives: "sqlite:PATH" or "postgresql://[user@]host[:port]/dbname".
// Passwords are never part of it; libpq finds them in its service file, .pgpass or environment.
struct DatabaseUrl {
    Engine engine = Engine::Sqlite;
    QString path; // SQLite file
    QString user, host, dbname;
    int port = 5432;

    static DatabaseUrl sqlite(const QString &path);
    // Empty error on success.
    static DatabaseUrl parse(const QString &text, QString *error);
    QString toString() const;
    bool isSqlite() const { return engine == Engine::Sqlite; }
};

} // namespace zivo::db
