#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace zivo::db {
class Database;
}

namespace zivo::app {

// What a demo fill wrote: rows per table, in the order the tables were filled.
struct DemoSummary {
    struct TableRows {
        QString table;
        qint64 rows = 0;
    };
    QList<TableRows> tables;

    qint64 rows(const QString &table) const; // 0 for a table not filled
    qint64 documentLines() const;            // the line tables of all documents and stocktaking sheets
    qint64 totalRows() const;
};

// Fills a new installation with two years of a small factory's warehouse: code tables, goods,
// customers and suppliers, and numbered documents of every type up to today, with audited
// stocktaking sheets and the adjustments made from them. The documents are stored as their windows
// save them (documents::DocumentBatch). The same scale always gives the same data (for the same
// today), so demonstrations and measurements can be repeated.
class DemoData
{
public:
    // percent 0..100 and what is being written now ("货品资料", "单据 2024-03", ...).
    using Progress = std::function<void(int percent, const QString &step)>;

    // Volume grows linearly with scale: scale 1 holds about 200 goods and 5,000 document lines.
    // Refuses (DbError) a scale below 1 and a database that already holds goods, partners, code
    // table rows or documents. Writes in transactions of a few thousand rows; on failure the batch
    // being written is rolled back and DbError is thrown.
    // goods, when above 0, caps the number of goods items (the documents stay as many), so that a
    // measurement can spread many lines over a given catalogue.
    static DemoSummary fill(db::Database &db, int scale, const Progress &progress = {}, int goods = 0);
};

} // namespace zivo::app
