#pragma once

#include "Document.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace zivo::db {
class Database;
}

namespace zivo::documents {

// Stores many new documents of one type at once, for work that writes documents by the thousand
// (demo data, an import). Each document is stored as DocumentStore::save stores a new one: the save
// checks of its type, the declared columns its header and lines hold, each value converted as the
// column's type stores it, the lines renumbered (DNo 1..n in their order) and given the number, the
// grid's calculated values never stored, and its number drawn through Numbering under the
// sequence's lock. A write is one transaction whose rows go out through BatchInsert, a few
// statements per table instead of several per document, and is announced once after commit.
//
// Where it parts from saving one by one, and why:
// - The number is drawn in the sequence of the month of the document's own date (prefix + yymm of
//   rq + four digits), as a clerk saving it on that day would have drawn it; a document without a
//   date is numbered in the login month, as a save is. A number the document holds is replaced.
// - The flags are stored as the header holds them (save leaves them to the column defaults, then
//   "审  核" and "作  废" set them): zt "Y" stores the document audited, and an audited adjustment
//   records its number on its stocktaking sheet as auditing it does; zf "Y" stores it void. A
//   header without them gets "N" for both from the defaults, as a save does.
// - No operation log and no remembered defaults: they record what a person did in a window.
class DocumentBatch
{
public:
    // Whether a write gathers the planner's statistics afterwards (Database::afterBulkChanges).
    // Work that writes several batches in a row gathers them once, after the last.
    enum class Statistics { Gather, Later };

    DocumentBatch(db::Database &db, const DocumentType &type);
    ~DocumentBatch();
    DocumentBatch(const DocumentBatch &) = delete;
    DocumentBatch &operator=(const DocumentBatch &) = delete;

    const DocumentType &type() const { return m_type; }
    // Documents and lines added and not yet written.
    int documents() const { return int(m_documents.size()); }
    qint64 lines() const { return m_lines; }

    // Takes a new document of the batch's type. DbError for a document of another type or one that
    // is stored already.
    void add(Document document);

    // Stores every document added since the last write in one transaction, commits, and announces
    // the type once through DocumentEvents (with no number: many documents changed), the
    // stocktaking sheets too when an adjustment was recorded on one. Returns the numbers the
    // documents were stored under, in the order they were added. A document that fails a save
    // check of its type, or a number that does not read as one, refuses the whole write (DbError
    // with the check's message); so does a database error. Nothing is stored then and the documents
    // stay in the batch.
    QStringList write(Statistics statistics = Statistics::Gather);

private:
    struct Tables;

    db::Database &m_db;
    const DocumentType &m_type;
    QList<Document> m_documents;
    qint64 m_lines = 0;
    // The statements of the header and line tables, prepared once and kept from write to write.
    std::unique_ptr<Tables> m_tables;
};

} // namespace zivo::documents
