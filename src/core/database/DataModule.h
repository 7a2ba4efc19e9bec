#pragma once

#include "database/Database.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>

class QAbstractItemModel;

namespace zivo::outside {
class AppServer;
}

namespace zivo {

// The data module: the program's connection, the application server on it, and the result sets
// that outlive the windows that made them (kept as "QView" + function code, the names the reports
// look them up by). The desktop start-up owns the one module of a run and hands its connection
// and server to the main window, which hands them to every window; nothing reaches for it.
class DataModule : public QObject
{
    Q_OBJECT

public:
    DataModule();
    ~DataModule() override;
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

    void attach(std::unique_ptr<db::Database> database);
    void detach();
    bool isOpen() const { return m_db != nullptr; }

    db::Database &database();
    outside::AppServer &appServer();

    // A result kept under its name (such as "QView7800") after its window closes; replaces and
    // deletes the previous one of that name. Takes ownership.
    void keepResult(const QString &name, QAbstractItemModel *model);
    QAbstractItemModel *result(const QString &name) const;

private:
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<outside::AppServer> m_server;
    QHash<QString, QAbstractItemModel *> m_results;
};

} // namespace zivo
