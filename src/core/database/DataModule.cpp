/*
 * Holds the connection, the application server built on it and the result models kept by name.
 * attach replaces all three, and detach clears them in a fixed order.
 */
#include "DataModule.h"

#include "core/outside/AppServer.h"

#include <QAbstractItemModel>

using namespace Qt::StringLiterals;

namespace zivo {

DataModule::DataModule() = default;

DataModule::~DataModule()
{
    // The hash holds raw pointers, so the kept models are deleted here and not by the hash.
    detach();
}

void DataModule::attach(std::unique_ptr<db::Database> database)
{
    // The earlier connection's results and server are gone before the new connection takes their
    // place.
    detach();
    m_db = std::move(database);
    m_server = std::make_unique<outside::AppServer>(*m_db);
}

void DataModule::detach()
{
    qDeleteAll(m_results);
    m_results.clear();
    // The server was built on a reference to *m_db, so it goes before the connection.
    m_server.reset();
    m_db.reset();
}

db::Database &DataModule::database()
{
    if (!m_db)
        throw db::DbError(u"数据库尚未打开"_s);
    return *m_db;
}

outside::AppServer &DataModule::appServer()
{
    if (!m_server)
        throw db::DbError(u"数据库尚未打开"_s);
    return *m_server;
}

void DataModule::keepResult(const QString &name, QAbstractItemModel *model)
{
    // take returns null for an unknown name, which delete ignores. Passing a null model just drops
    // the kept result.
    delete m_results.take(name);
    if (model)
        m_results.insert(name, model);
}

QAbstractItemModel *DataModule::result(const QString &name) const
{
    return m_results.value(name);
}

} // namespace zivo
