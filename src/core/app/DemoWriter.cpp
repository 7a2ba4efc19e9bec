/*
 * Wraps the demo writes in one open transaction at a time. The constructor begins it, counted
 * commits and reopens it after every rowsPerTransaction inserts, finish commits it, and the
 * destructor rolls it back if it is still open.
 */
#include "DemoWriter.h"

#include "database/Database.h"

namespace zivo::app::demo {

Writer::Writer(db::Database &db) : m_db(db)
{
    m_db.begin();
    m_open = true;
}

Writer::~Writer()
{
    // The batches are destroyed first, while the transaction they wrote into is still the open
    // one.
    m_order.clear();
    if (m_open)
        m_db.rollback();
}

Table &Writer::table(const QString &name, const QStringList &columns)
{
    m_order.push_back(std::make_unique<Table>(m_db, name, columns));
    return *m_order.back();
}

void Writer::insert(Table &table, const QVariantList &values)
{
    table.add(values);
    counted();
}

void Writer::finish()
{
    flushAll();
    m_open = false;
    m_db.commit();
}

DemoSummary Writer::summary() const
{
    DemoSummary s;
    for (const auto &t : m_order)
        s.tables.append({t->table(), t->rows()});
    return s;
}

void Writer::flushAll()
{
    for (const auto &t : m_order)
        t->flush();
}

void Writer::counted()
{
    if (++m_pending < rowsPerTransaction)
        return;
    m_pending = 0;
    // The writer is marked closed before each commit, as in finish, so the destructor rolls back
    // only after a begin has succeeded.
    m_open = false;
    m_db.commit();
    m_db.begin();
    m_open = true;
}

} // namespace zivo::app::demo
