#include "RowBatches.h"

#include "database/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtConcurrent>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace zivo::gridtools {

namespace {

// What the worker and the caller share; everything but the constants under the mutex.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QList<QVariantList>> batches;
    bool done = false; // the worker has ended, after its last push
    bool stop = false; // the caller has stopped taking rows
    std::optional<QString> error;
};

// A pass shorter than this handles none of the caller's events while it waits for the worker, so
// nothing the caller has scheduled runs in the middle of a quick pass. A longer pass handles them at
// every wait: it is showing its progress and must keep the window painting.
constexpr int quietPassMs = 40;

} // namespace

bool RowBatches::stream(const db::Database &main, Read read,
                        const std::function<bool(const QVariantList &)> &take, QString *error)
{
    auto shared = std::make_shared<Shared>();
    QFuture<void> worker = QtConcurrent::run([url = main.url(), read = std::move(read), shared] {
        std::optional<QString> failure;
        try {
            const std::unique_ptr<db::Database> own = db::Database::open(url);
            read(*own, [&shared](QList<QVariantList> &&rows) {
                std::unique_lock lock(shared->mutex);
                shared->changed.wait(lock, [&] { return shared->stop || shared->batches.size() < ahead; });
                if (shared->stop)
                    return false;
                shared->batches.push_back(std::move(rows));
                shared->changed.notify_all();
                return true;
            });
        } catch (const db::DbError &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        const std::lock_guard lock(shared->mutex);
        shared->error = failure;
        shared->done = true;
        shared->changed.notify_all();
    });

    bool stopped = false;
    QElapsedTimer pass;
    pass.start();
    while (!stopped) {
        QList<QVariantList> rows;
        {
            std::unique_lock lock(shared->mutex);
            const bool ready = shared->changed.wait_for(lock, std::chrono::milliseconds(10), [&] {
                return !shared->batches.empty() || shared->done;
            });
            if (!ready) {
                lock.unlock();
                if (pass.elapsed() >= quietPassMs && QCoreApplication::instance())
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                continue;
            }
            if (shared->batches.empty())
                break; // the worker has ended and every row is handed on
            rows = std::move(shared->batches.front());
            shared->batches.pop_front();
            shared->changed.notify_all();
        }
        for (const QVariantList &row : std::as_const(rows)) {
            if (!take(row)) {
                stopped = true;
                break;
            }
        }
    }
    {
        const std::lock_guard lock(shared->mutex);
        shared->stop = true;
        shared->changed.notify_all();
    }
    worker.waitForFinished();
    if (!stopped && shared->error) {
        if (error)
            *error = *shared->error;
        return false;
    }
    return true;
}

} // namespace zivo::gridtools
