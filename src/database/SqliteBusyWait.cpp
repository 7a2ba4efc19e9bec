#include "SqliteBusyWait.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>
#include <thread>

namespace zivo::db {

namespace {
constexpr std::chrono::milliseconds retryEvery{1};
// Longer than a retry, so a waiting writer always wakes within the pause.
constexpr std::chrono::microseconds pauseBetweenWrites{2500};
} // namespace

SqliteBusyWait::SqliteBusyWait(const QSqlDatabase &connection, std::chrono::milliseconds timeout)
    : m_timeout(timeout)
{
    const QVariant handle = connection.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    if (auto *db = *static_cast<sqlite3 *const *>(handle.constData()))
        sqlite3_busy_handler(db, &SqliteBusyWait::retry, this);
}

// A connection is used by one thread at a time, so the start of its current wait needs no lock.
int SqliteBusyWait::retry(void *self, int count)
{
    auto *wait = static_cast<SqliteBusyWait *>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        wait->m_waitStarted = now;
    else if (now - wait->m_waitStarted >= wait->m_timeout)
        return 0; // give up: the statement fails with "database is locked"
    std::this_thread::sleep_for(retryEvery);
    return 1;
}

void SqliteBusyWait::beforeWrite() const
{
    const auto resume = m_lastWriteEnded + pauseBetweenWrites;
    if (std::chrono::steady_clock::now() < resume)
        std::this_thread::sleep_until(resume);
}

void SqliteBusyWait::afterWrite()
{
    m_lastWriteEnded = std::chrono::steady_clock::now();
}

} // namespace zivo::db
