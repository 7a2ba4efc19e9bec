#pragma once

#include "DemoData.h"
#include "core/common/BatchInsert.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace zivo::app::demo {

using Table = BatchInsert;

// Writes the master rows of the demo data (the documents go through documents::DocumentBatch): one
// batch writer per table, and a transaction committed every few thousand rows. Rows still waiting in a batch
// when a transaction is committed go into the next one. What is not finished is rolled back.
class Writer
{
public:
    static constexpr int rowsPerTransaction = 5000;

    explicit Writer(db::Database &db);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // A new table's batch; the summary lists the tables in this order.
    Table &table(const QString &name, const QStringList &columns);
    void insert(Table &table, const QVariantList &values);
    // Sends every batch and commits.
    void finish();

    DemoSummary summary() const;

private:
    void flushAll();
    void counted();

    db::Database &m_db;
    std::vector<std::unique_ptr<Table>> m_order;
    int m_pending = 0;
    bool m_open = false;
};

} // namespace zivo::app::demo
