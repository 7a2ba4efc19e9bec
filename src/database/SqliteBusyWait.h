#pragma once

#include <chrono>

class QSqlDatabase;

namespace zivo::db {

// Lets several SQLite writers take turns. SQLite's own busy timeout backs off to sleeps of 100 ms,
// and a writer that keeps saving takes the lock again a few microseconds after it let go, so the
// others, asleep, hardly ever find it free: with several copies saving at once one save waited
// seconds. Here a waiting connection retries every millisecond, and a connection that has just
// ended a write transaction leaves the file free for a little longer than that before it begins the
// next one, so that every waiting writer has a chance to come in first.
//
// Owned by the Database object and kept until its connection is closed.
class SqliteBusyWait
{
public:
    SqliteBusyWait(const QSqlDatabase &connection, std::chrono::milliseconds timeout);
    SqliteBusyWait(const SqliteBusyWait &) = delete;
    SqliteBusyWait &operator=(const SqliteBusyWait &) = delete;

    // How long a statement waits for another writer from now on.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Called before a write transaction begins and after it ends.
    void beforeWrite() const;
    void afterWrite();

private:
    static int retry(void *self, int count);

    std::chrono::milliseconds m_timeout;
    std::chrono::steady_clock::time_point m_waitStarted;
    std::chrono::steady_clock::time_point m_lastWriteEnded;
};

} // namespace zivo::db
