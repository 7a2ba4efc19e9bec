#pragma once

#include "Document.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QStandardItemModel;

namespace zivo::db {
class Database;
}

namespace zivo::documents {

// Every statement of the document windows of one type: loading, the browse list, saving, the flags,
// deleting, the refusals the windows show, the remembered and party defaults. Table and column
// names come only from the type table and the declared schema; every value is bound. Each write is
// one transaction and, once committed, is announced through DocumentEvents.
class DocumentStore
{
public:
    static constexpr int browseLimit = 30;

    static constexpr auto savedMessage = u"数据保存成功！";
    static constexpr auto saveFailedMessage = u"数据保存不成功,请重新录入！";
    static constexpr auto sheetLinkedRefusal = u"此单已作调增或调减处理,不能反审核，谢谢！";

    // What a window does with the document; names the refusals.
    enum class Operation { Edit, Void, Delete, Audit, Unaudit };

    // A refusal as the window shows it. Empty text: the operation may go on.
    struct Refusal {
        enum class Icon { Information, Warning };
        QString text;
        QString title = QStringLiteral("系统提示");
        Icon icon = Icon::Warning;
        bool refused() const { return !text.isEmpty(); }
    };

    // Where a write is logged: the window's name, when it was shown, the caption of the mode's
    // tool-bar button ("增加 &A", "编辑 &E", "作废 &Z", "删除 &D").
    struct LogEntry {
        QString windowName;
        QString shownAt;
        QString action;
    };

    struct Result {
        enum class Status {
            Done,    // stored (or flagged, or deleted)
            Invalid, // a save check failed; message holds its text
            Refused, // the document's state or creator refuses it; refusal says why
            Failed,  // the database failed; nothing was stored
        };
        Status status = Status::Failed;
        QString message;
        Refusal refusal;
        QString number;             // the number the document was stored under
        bool numberChanged = false; // a new document's shown number was taken meanwhile
        bool ok() const { return status == Status::Done; }
    };

    DocumentStore(db::Database &db, const DocumentType &type);

    const DocumentType &type() const { return m_type; }
    // Whether a save remembers its defaults for the next new document (on by default). Documents
    // taken over from a file are not a use of the window: they leave its defaults alone.
    void setRemembersDefaults(bool remember) { m_remembers = remember; }
    db::Database &database() const { return m_db; }

    // The header of that number and its lines in the order they were saved; nothing when there is
    // no such document. Throws DbError.
    std::optional<Document> load(const QString &number) const;
    // The document with the highest number; nothing when the table is empty. Throws DbError.
    std::optional<Document> newest() const;
    // The 30 newest headers, highest number first. Throws DbError.
    QList<Row> browseList() const;

    // A new document as "增加" shows it: the next number (shown, not reserved), today's date, the
    // current user as creator, the creation time, and the remembered defaults of the type with their
    // names and rates looked up. No lines.
    Document newDocument() const;

    // The first save check of the document's type that fails, in the type's order, then the first
    // number that does not read as one; empty when the document may be saved.
    static QString saveCheck(const Document &document);

    // Validates, renumbers the lines (DNo 1..n in display order) and stores header and lines in one
    // transaction: a new header is inserted, a stored one updated; lines added since loading are
    // inserted, changed ones updated, removed ones deleted; the operation log is written in the same
    // transaction. A new document draws its number inside the transaction: the shown number when it
    // is still free, else the next free one (numberChanged, and the message says which number it
    // got). A stored document is refused as editing it is (refusal(Edit)), since another computer
    // may have audited or voided it while it was being edited. After commit the remembered
    // defaults are written and the change is announced. On
    // success the document holds its number and is no longer new. A failure leaves nothing stored.
    Result save(Document &document, const LogEntry &log);

    // The refusal of an operation on the stored document of that number: no document; audited or
    // void; another user's document (edit, void, delete; the administrator passes); a void document
    // cannot be audited; a stocktaking sheet whose adjustment is recorded cannot be un-audited.
    Refusal refusal(Operation operation, const QString &number) const;

    // "审  核" and "反审核": sets zt to "Y" or "N". An adjustment document first records its number
    // in the stocktaking sheet's dzd or djd (un-audit writes " ").
    Result setAudited(const QString &number, bool audited);
    // Sets zf to "Y" and logs it.
    Result voidDocument(const QString &number, const LogEntry &log);
    // Logs, then deletes the lines with one statement and then the header.
    Result remove(const QString &number, const LogEntry &log);

    // The status of the stored document; "未审核" when the flags cannot be read.
    DocumentStatus status(const QString &number) const;
    // Whether the current user created the document.
    bool isCreator(const QString &number) const;

    // BaoBiaoConfig.Ini under the type's function code: the ids written after a save, and applied
    // (with their names and rates) to a new document.
    void writeRemembered(const Document &document) const;
    void applyRemembered(Document &document) const;
    // On entering the party field (purchase and sales types): payment terms, delivery method and
    // tax of the partner gy_bh, each group copied only when one of its values is non-empty.
    void applyPartyDefaults(Document &document) const;

    // Adjustment documents: rebuilds the lines from the stocktaking sheet named in pddh. The sheet's
    // counter (pdr) and employee id (ygid, empty without a sheet) are copied; every line is replaced
    // by one per counted sheet line whose count lies above (adjustment up) or below (down) its book
    // quantity, with the difference as quantity and the sheet line's warehouse and goods. An empty
    // book quantity counts as zero; an uncounted line gives nothing. Throws DbError.
    void fillFromSheet(Document &document) const;

    // Stocktaking sheets ("计算帐本数量"): sets each line's book quantity kushl to its goods item's
    // stock on the sheet's cut-off date JSDate (documents dated on or before it), over all
    // warehouses; loans out and back count only when includeLoans. A goods code without a catalogue
    // row, or without an opening quantity, gets an empty kushl. Without a cut-off date every
    // document counts. Throws DbError.
    void fillBookQuantities(Document &sheet, bool includeLoans) const;

    // The party record printed with the document ("OtherDanJuName"): the partner (wwl_gys_main by
    // gy_bh) or the department (wwl_bm by bm_bh); nullptr for types that print none. Empty when
    // the party is not found.
    std::unique_ptr<QStandardItemModel> partyRecord(const Document &document) const;

private:
    QString numberOrNew(Document &document, bool &changed);
    void writeHeader(const Document &document);
    void writeLines(const Document &document);
    QList<Row> readRows(const QString &table, const QString &where, const QVariantList &values,
                        const QString &tail, bool withRowId) const;
    QString operationName(Operation operation) const;
    Result changedMeanwhile(Operation operation, const QString &number) const;

    db::Database &m_db;
    const DocumentType &m_type;
    bool m_remembers = true;
};

} // namespace zivo::documents
