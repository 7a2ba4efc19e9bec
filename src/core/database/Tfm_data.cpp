/*
 * Holds one connection, the application server on it and the result models kept by name. attach
 * replaces all three, and detach clears them in a fixed order.
 */
#include "Tfm_data.h"

#include "core/outside/AppServer.h"

#include <QAbstractItemModel>

using namespace Qt::StringLiterals;

namespace zivo {

Tfm_data &Tfm_data::instance()
{
    // This is a function-local static: it is built on the first call and destroyed at exit, when
    // its destructor detaches.
    static Tfm_data module;
    return module;
}

Tfm_data::~Tfm_data()
{
    detach();
}

void Tfm_data::attach(std::unique_ptr<db::Database> database)
{
    // The earlier results and server are gone before the new connection is kept.
    detach();
    m_db = std::move(database);
    m_server = std::make_unique<outside::AppServer>(*m_db);
}

void Tfm_data::detach()
{
    qDeleteAll(m_results);
    m_results.clear();
    // The server holds a reference to *m_db, so it is reset first.
    m_server.reset();
    m_db.reset();
}

db::Database &Tfm_data::database()
{
    if (!m_db)
        throw db::DbError(u"数据库尚未打开"_s);
    return *m_db;
}

outside::AppServer &Tfm_data::appServer()
{
    if (!m_server)
        throw db::DbError(u"数据库尚未打开"_s);
    return *m_server;
}

void Tfm_data::keepResult(const QString &name, QAbstractItemModel *model)
{
    // A null model only deletes and drops the result kept under that name.
    delete m_results.take(name);
    if (model)
        m_results.insert(name, model);
}

QAbstractItemModel *Tfm_data::result(const QString &name) const
{
    return m_results.value(name);
}

} // namespace zivo
