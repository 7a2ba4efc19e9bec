/*
 * Keeps the documents of one type in its header table and line table, both keyed by the type's key
 * column. save checks a document, then writes its header, its lines and the operation log in one
 * transaction. For a new document it draws the number inside that transaction and tries again up
 * to numberAttempts times when another computer stored the same number; afterwards it reloads the
 * document and announces it through DocumentEvents. Audit, void and delete first ask refusal about
 * the current flags and rights, then write with a stateGuard clause, so a row changed meanwhile
 * matches nothing. StateChanged carries that miss out of the transaction to changedMeanwhile.
 * Loaded lines keep their database row identity, which writeLines uses to tell updated, removed
 * and new lines apart.
 */
#include "DocumentStore.h"

#include "DocumentEvents.h"
#include "NameSources.h"
#include "StockFormula.h"
#include "StoredValue.h"
#include "core/common/BatchInsert.h"
#include "core/common/Clock.h"
#include "core/common/DecimalInput.h"
#include "core/common/LoginContext.h"
#include "core/common/Lookups.h"
#include "core/common/Numbering.h"
#include "core/common/OperationLog.h"
#include "core/common/RememberedValues.h"
#include "core/common/Rights.h"
#include "database/Database.h"
#include "database/SchemaDef.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace zivo::documents {

namespace {

// Attempts at storing a new document whose number another computer took meanwhile.
constexpr int numberAttempts = 3;

// Inserted into refusal texts. Its leading space separates it from the text before it.
const QString documentName = u" 单据编号"_s;
// Where a loaded line's row identity is read into; no declared column has this name.
const QString rowIdKey = u"zivo_row"_s;

// An undeclared table throws DbError. Inside save and the other writers this becomes a failed
// result.
const db::TableDef &declared(const QString &table)
{
    const db::TableDef *def = db::findTable(table);
    if (!def)
        throw db::DbError(u"没有声明的表 "_s + table);
    return *def;
}

QString columnName(const db::ColumnDef &column)
{
    return QString::fromLatin1(column.name);
}

// Lists every declared column in declared order; readRows reads the values back by the same index.
QString selectList(const db::TableDef &table)
{
    QStringList names;
    for (const db::ColumnDef &column : table.columns)
        names << columnName(column);
    return names.join(u", "_s);
}

// A remembered id as the master table's key: ids are whole numbers; anything else finds no row.
std::optional<qlonglong> idValue(const QString &id)
{
    bool ok = false;
    const qlonglong n = id.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// The engine's row identity is cast to text so that it compares as a string with
// DocumentLine::rowId and with the kept set in writeLines.
QString rowIdExpression(const db::Database &db)
{
    return u"CAST("_s + db.dialect().rowIdentity() + u" AS TEXT)"_s;
}

// The caption a number column is named by in its refusal.
QString captionOf(const DocumentType &type, const QString &column)
{
    for (const LineColumn &c : type.lineColumns)
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            return c.title;
    const QString label = type.headerLabel(column);
    return label.isEmpty() ? column : label;
}

// The first value of a number column that does not read as a number.
QString numberRefusal(const DocumentType &type, const db::TableDef &table, const Row &row)
{
    for (const db::ColumnDef &column : table.columns) {
        if (column.type != db::ColumnType::Number || !row.has(columnName(column)))
            continue;
        const DecimalInput::Reading reading = DecimalInput::readValue(row.value(columnName(column)));
        if (reading.isRefused())
            return DecimalInput::refusal(reading, captionOf(type, columnName(column)));
    }
    return {};
}

DocumentStore::Result done(const QString &number, const QString &message = {})
{
    DocumentStore::Result r;
    r.status = DocumentStore::Result::Status::Done;
    r.number = number;
    r.message = message;
    return r;
}

DocumentStore::Result failed(const QString &message)
{
    DocumentStore::Result r;
    r.status = DocumentStore::Result::Status::Failed;
    r.message = message;
    return r;
}

// The refusal's text is copied into message as well, so a caller can show message whatever the
// status.
DocumentStore::Result refused(const DocumentStore::Refusal &refusal)
{
    DocumentStore::Result r;
    r.status = DocumentStore::Result::Status::Refused;
    r.refusal = refusal;
    r.message = refusal.text;
    return r;
}

// A write finds its row only in the state the refusal allowed, so a document audited or voided at
// another computer between the check and the write is left untouched, on either engine.
QString stateGuard(DocumentStore::Operation operation, bool sheet)
{
    const QString notVoid = u" AND (zf IS NULL OR zf <> 'Y')"_s;
    const QString notAudited = u" AND (zt IS NULL OR zt = '' OR zt = 'N')"_s;
    switch (operation) {
    case DocumentStore::Operation::Edit:
    case DocumentStore::Operation::Void:
        return notVoid + notAudited;
    case DocumentStore::Operation::Delete:
        return notAudited;
    case DocumentStore::Operation::Audit:
        return notVoid;
    case DocumentStore::Operation::Unaudit:
        return notVoid + (sheet
                              ? u" AND (dzd IS NULL OR TRIM(dzd) = '') AND (djd IS NULL OR TRIM(djd) = '')"_s
                              : QString());
    }
    // Reached only for a value outside the enumeration; no guard is added then.
    return {};
}

// Thrown inside a write transaction when the guarded row was not found in its allowed state.
struct StateChanged {};

} // namespace

// Keeps references only: the database and the type must outlive the store.
DocumentStore::DocumentStore(db::Database &db, const DocumentType &type) : m_db(db), m_type(type) {}

// where and tail are appended as given, and values bind the placeholders in where. With withRowId
// the identity comes as one extra last column, read into rowIdKey.
QList<Row> DocumentStore::readRows(const QString &table, const QString &where, const QVariantList &values,
                                   const QString &tail, bool withRowId) const
{
    const db::TableDef &def = declared(table);
    QString sql = u"SELECT "_s + selectList(def);
    if (withRowId)
        sql += u", "_s + rowIdExpression(m_db);
    sql += u" FROM "_s + table + where + tail;
    QSqlQuery q = m_db.query(sql, values);
    QList<Row> rows;
    while (q.next()) {
        Row row;
        for (int i = 0; i < int(def.columns.size()); ++i)
            row.set(columnName(def.columns[i]), q.value(i));
        if (withRowId)
            row.set(rowIdKey, q.value(int(def.columns.size())));
        rows.append(row);
    }
    return rows;
}

// Reads the first header row with this number, then its lines ordered by DNo and then by row
// identity. Returns nothing when no header exists.
std::optional<Document> DocumentStore::load(const QString &number) const
{
    const QString where = u" WHERE "_s + m_type.keyColumn + u" = ?"_s;
    const QList<Row> headers = readRows(m_type.headerTable, where, {number}, {}, false);
    if (headers.isEmpty())
        return std::nullopt;
    Document document;
    document.type = &m_type;
    document.header = headers.first();
    document.isNew = false;
    // The order of the last save (DNo holds each line's position then); lines of equal DNo keep the
    // order they were stored in.
    const QList<Row> lines = readRows(m_type.lineTable, where, {number},
                                      u" ORDER BY DNo, "_s + m_db.dialect().rowIdentity(), true);
    for (const Row &row : lines) {
        // The identity travels beside the values, not among them.
        DocumentLine line;
        for (const QString &column : row.columns())
            if (column != rowIdKey)
                line.set(column, row.value(column));
        // Keeps the identity so that the next save updates this very row rather than inserting a
        // new one.
        line.rowId = row.text(rowIdKey);
        document.lines.append(line);
    }
    return document;
}

// Reads the highest key in the database's sort order, then loads the document with that key
// through two further reads.
std::optional<Document> DocumentStore::newest() const
{
    const QVariant number = m_db.scalar(u"SELECT "_s + m_type.keyColumn + u" FROM "_s + m_type.headerTable +
                                        u" ORDER BY "_s + m_type.keyColumn + u" DESC LIMIT 1"_s);
    if (number.isNull())
        return std::nullopt;
    return load(number.toString());
}

// The browseLimit header rows with the highest keys, highest first.
QList<Row> DocumentStore::browseList() const
{
    return readRows(m_type.headerTable, {}, {},
                    u" ORDER BY "_s + m_type.keyColumn + u" DESC LIMIT "_s + QString::number(browseLimit),
                    false);
}

// The number is drawn for display only and is not reserved; save may store the document under
// another number. Remembered ids are applied last, over the defaults set here.
Document DocumentStore::newDocument() const
{
    Document document;
    document.type = &m_type;
    const LoginContext &login = LoginContext::current();
    document.header.set(m_type.keyColumn, Numbering::nextDocumentNumber(m_db, m_type.headerTable,
                                                                        m_type.keyColumn, m_type.prefix));
    document.header.set(u"rq"_s, Clock::today());
    if (m_type.isSheet())
        document.header.set(u"JSDate"_s, Clock::today());
    document.header.set(m_type.creatorColumn(), login.userName);
    document.header.set(u"user_name_bh"_s, login.userCode);
    document.header.set(u"JianDanRQ"_s, Clock::nowText());
    applyRemembered(document);
    return document;
}

// Static, so the import can call it before saving. It returns the first message found: a save
// check with a blank column, then a header number that does not read as a number, then the lines
// in order. A document without a type passes. declared may throw DbError, which save turns into a
// failure.
QString DocumentStore::saveCheck(const Document &document)
{
    if (!document.type)
        return {};
    const DocumentType &type = *document.type;
    for (const SaveCheck &check : type.saveChecks)
        for (const QString &column : check.columns)
            if (document.header.text(column).trimmed().isEmpty())
                return check.message;
    // Numbers that would not store as numbers: the grid and the rate fields take typed text.
    QString refusal = numberRefusal(type, declared(type.headerTable), document.header);
    const db::TableDef &lineTable = declared(type.lineTable);
    for (int i = 0; refusal.isEmpty() && i < document.lines.size(); ++i)
        refusal = numberRefusal(type, lineTable, document.lines[i]);
    return refusal;
}

// The number a new document is stored under, drawn under the sequence's lock: the shown one while no
// other document holds it, else the next free one.
QString DocumentStore::numberOrNew(Document &document, bool &changed)
{
    // The shown number is kept when no header row holds it. Otherwise the sequence's next number
    // is used, and changed tells save to report the new number.
    const QString shown = document.number();
    const QString next =
        Numbering::nextInSequence(m_db, m_type.headerTable, m_type.keyColumn,
                                  m_type.prefix + Numbering::loginYearMonth(), Numbering::documentDigits);
    const bool taken =
        m_db.query(u"SELECT 1 FROM "_s + m_type.headerTable + u" WHERE "_s + m_type.keyColumn + u" = ?"_s,
                   {shown})
            .next();
    changed = taken;
    return taken ? next : shown;
}

// Writes only the columns the header holds, leaving out zt and zf. An existing document is updated
// only in an editable state; finding no row throws StateChanged, so the transaction is never
// committed.
void DocumentStore::writeHeader(const Document &document)
{
    const db::TableDef &def = declared(m_type.headerTable);
    QStringList names;
    QVariantList values;
    for (const db::ColumnDef &column : def.columns) {
        const QString name = columnName(column);
        // The flags are set by audit and void alone; a new row takes their defaults.
        if (name.compare(u"zt", Qt::CaseInsensitive) == 0 || name.compare(u"zf", Qt::CaseInsensitive) == 0)
            continue;
        if (!document.header.has(name))
            continue;
        names << name;
        values << storedValue(column, document.header.value(name));
    }
    if (document.isNew) {
        m_db.exec(u"INSERT INTO "_s + m_type.headerTable + u" ("_s + names.join(u", "_s) + u") VALUES ("_s +
                      QStringList(names.size(), u"?"_s).join(u", "_s) + u")"_s,
                  values);
        return;
    }
    QStringList assignments;
    for (const QString &name : names)
        assignments << name + u" = ?"_s;
    values << document.number();
    if (m_db.exec(u"UPDATE "_s + m_type.headerTable + u" SET "_s + assignments.join(u", "_s) + u" WHERE "_s +
                      m_type.keyColumn + u" = ?"_s + stateGuard(Operation::Edit, m_type.isSheet()),
                  values) != 1)
        throw StateChanged{};
}

// Works in three steps: stored lines whose identity the document no longer holds are deleted,
// lines without an identity are inserted in batches, and the rest are updated by key and identity.
void DocumentStore::writeLines(const Document &document)
{
    const db::TableDef &def = declared(m_type.lineTable);
    const QString number = document.number();
    const QString key = m_type.keyColumn;
    const QString rowId = rowIdExpression(m_db);

    // Stored lines the document no longer holds.
    QSet<QString> kept;
    for (const DocumentLine &line : document.lines)
        if (!line.rowId.isEmpty())
            kept.insert(line.rowId);
    // Identities are read through the same text cast as the loaded ones, so that the kept set
    // matches them.
    QSqlQuery stored = m_db.query(
        u"SELECT "_s + rowId + u" FROM "_s + m_type.lineTable + u" WHERE "_s + key + u" = ?"_s, {number});
    QStringList gone;
    while (stored.next())
        if (!kept.contains(stored.value(0).toString()))
            gone << stored.value(0).toString();
    for (const QString &id : gone)
        m_db.exec(u"DELETE FROM "_s + m_type.lineTable + u" WHERE "_s + key + u" = ? AND "_s + rowId +
                      u" = ?"_s,
                  {number, id});

    // New lines go out a batch at a time (on PostgreSQL one statement for many rows instead of a
    // round trip each); lines that hold the same columns share a batch.
    std::unique_ptr<BatchInsert> added;
    QStringList addedNames;
    for (const DocumentLine &line : document.lines) {
        QStringList names;
        QVariantList values;
        for (const db::ColumnDef &column : def.columns) {
            const QString name = columnName(column);
            // The key column always takes the document's number, whatever the line itself holds.
            if (name.compare(key, Qt::CaseInsensitive) == 0) {
                names << name;
                values << number;
            } else if (line.has(name)) {
                names << name;
                values << storedValue(column, line.value(name));
            }
        }
        if (line.rowId.isEmpty()) {
            // A new batch starts whenever the column list changes. For example, lines holding (bm,
            // shl), (bm, shl) and (bm, shl, bz) make two batches, of two lines and one line.
            if (!added || names != addedNames) {
                if (added)
                    added->flush();
                added = std::make_unique<BatchInsert>(m_db, m_type.lineTable, names);
                addedNames = names;
            }
            added->add(values);
            continue;
        }
        QStringList assignments;
        for (const QString &name : names)
            assignments << name + u" = ?"_s;
        // Appended after the SET values, in the order of the two WHERE placeholders.
        values << number << line.rowId;
        // A line another computer changed or removed since it was loaded is not found: the whole
        // save fails rather than write over it.
        if (m_db.exec(u"UPDATE "_s + m_type.lineTable + u" SET "_s + assignments.join(u", "_s) +
                          u" WHERE "_s + key + u" = ? AND "_s + rowId + u" = ?"_s,
                      values) != 1)
            throw db::DbError(u"单据 "_s + number + u" 的明细已被修改"_s);
    }
    // The last open batch is sent here; earlier batches were flushed when the column list changed.
    if (added)
        added->flush();
}

DocumentStore::Result DocumentStore::save(Document &document, const LogEntry &log)
{
    // The pointer is compared, so a document of another type, or one built for another type
    // object, is failed.
    if (document.type != &m_type)
        return failed(u"单据类型不符"_s);
    Result invalid;
    invalid.status = Result::Status::Invalid;
    try {
        // saveCheck reaches the schema through declared, which may throw DbError.
        invalid.message = saveCheck(document);
    } catch (const db::DbError &) {
        return failed(QString::fromUtf16(saveFailedMessage));
    }
    if (!invalid.message.isEmpty())
        return invalid;
    // The window judged the document editable when editing began; another computer may have audited
    // or voided it since.
    if (!document.isNew) {
        const Refusal stale = refusal(Operation::Edit, document.number());
        if (stale.refused())
            return refused(stale);
    }

    // DNo holds each line's place in the shown order at the moment of saving.
    for (int i = 0; i < document.lines.size(); ++i)
        document.lines[i].set(u"DNo"_s, i + 1);

    // Kept for the message shown when the document ends up stored under another number.
    const QString shown = document.number();
    for (int attempt = 0; attempt < numberAttempts; ++attempt) {
        // Each attempt works on a copy, so a failed attempt leaves the caller's document as it
        // was.
        Document stored = document;
        bool changed = false;
        try {
            db::Transaction t(m_db);
            if (stored.isNew) {
                const QString number = numberOrNew(stored, changed);
                stored.header.set(m_type.keyColumn, number);
                for (DocumentLine &line : stored.lines)
                    line.set(m_type.keyColumn, number);
            }
            writeHeader(stored);
            writeLines(stored);
            // The log is written in the same transaction, so a save that is not committed leaves
            // no log entry.
            OperationLog::write(m_db, log.windowName, log.shownAt, log.action, stored.number());
            t.commit();
        } catch (const StateChanged &) {
            // Only the guarded header update of an existing document throws this; the result
            // reports the document's state as it reads now.
            return changedMeanwhile(Operation::Edit, shown);
        } catch (const db::DbError &e) {
            qWarning("DocumentStore::save %s: %s", qUtf8Printable(shown), qUtf8Printable(e.message()));
            // A number stored meanwhile without this program's lock: draw again.
            bool retry = false;
            // Only a new document is tried again, and only when its number now exists in the
            // table. A failing check counts as no retry and gives the failure message.
            if (document.isNew) {
                try {
                    retry = m_db.query(u"SELECT 1 FROM "_s + m_type.headerTable + u" WHERE "_s +
                                           m_type.keyColumn + u" = ?"_s,
                                       {stored.number()})
                                .next();
                } catch (const db::DbError &) {
                }
            }
            if (retry)
                continue;
            return failed(QString::fromUtf16(saveFailedMessage));
        }
        // Lines now stored are found again by their rows on the next save.
        std::optional<Document> reloaded;
        try {
            reloaded = load(stored.number());
        } catch (const db::DbError &) {
        }
        document = reloaded ? *reloaded : stored;
        document.isNew = false;
        if (m_remembers)
            writeRemembered(document);
        DocumentEvents::instance().announce(m_type.key, document.number());
        Result r = done(document.number(), QString::fromUtf16(savedMessage));
        // Set when numberOrNew replaced the number or the stored number differs from the shown
        // one; the message then names both numbers.
        r.numberChanged = changed || document.number() != shown;
        if (r.numberChanged)
            r.message = u"单据编号 "_s + shown + u" 已被占用，本单已保存为 "_s + document.number() + u"。"_s;
        return r;
    }
    return failed(QString::fromUtf16(saveFailedMessage));
}

// The verb inserted into each refusal text.
QString DocumentStore::operationName(Operation operation) const
{
    switch (operation) {
    case Operation::Edit:
        return u"编辑"_s;
    case Operation::Void:
        return u"作废"_s;
    case Operation::Delete:
        return u"删除"_s;
    case Operation::Audit:
        return u"审核"_s;
    case Operation::Unaudit:
        return u"反审核"_s;
    }
    return {};
}

// A guarded write found its document changed or gone since its check: the refusal as it reads now.
DocumentStore::Result DocumentStore::changedMeanwhile(Operation operation, const QString &number) const
{
    const Refusal now = refusal(operation, number);
    return now.refused() ? refused(now) : failed(u"单据 "_s + number + u" 已被修改，请重新读取"_s);
}

// Reads zt and zf as they stand now. A blank number, or one with no header row, gives the "no
// record" refusal; a failed read refuses with the database message. Edit, Void and Delete then go
// on to the creator check, while Audit and Unaudit return before it.
DocumentStore::Refusal DocumentStore::refusal(Operation operation, const QString &number) const
{
    const QString op = operationName(operation);
    const auto stateRefusal = [&](const QString &state) {
        return Refusal{u"此单"_s + state + u","_s + documentName + u"为 "_s + number + u" 不能"_s + op +
                       u"。"_s};
    };
    // The flags as they stand now; a read that fails refuses rather than pass for "N".
    bool exists = false;
    DocumentStatus::State state = DocumentStatus::State::Blank;
    try {
        if (!number.trimmed().isEmpty()) {
            QSqlQuery q = m_db.query(u"SELECT zt, zf FROM "_s + m_type.headerTable + u" WHERE "_s +
                                         m_type.keyColumn + u" = ?"_s,
                                     {number});
            exists = q.next();
            if (exists)
                state = DocumentStatus::fromFlags(q.value(0), q.value(1)).state();
        }
    } catch (const db::DbError &e) {
        return Refusal{e.message(), u"系统提示"_s, Refusal::Icon::Warning};
    }
    if (!exists) {
        // "没有您要删除记录" is worded without the particle.
        return Refusal{operation == Operation::Delete ? u"没有您要删除记录"_s
                                                      : u"没有您要"_s + op + u"的记录"_s,
                       u"系统提示"_s, Refusal::Icon::Information};
    }
    const bool audited = state == DocumentStatus::State::Audited;
    const bool isVoid = state == DocumentStatus::State::Void;
    switch (operation) {
    case Operation::Edit:
    case Operation::Void:
        if (audited)
            return stateRefusal(u"已审核"_s);
        if (isVoid)
            return stateRefusal(u"已作废"_s);
        break;
    case Operation::Delete:
        // A void document may still be deleted.
        if (audited)
            return stateRefusal(u"已审核"_s);
        break;
    case Operation::Audit:
    case Operation::Unaudit:
        if (isVoid)
            return stateRefusal(u"已作废"_s);
        if (operation == Operation::Unaudit && m_type.isSheet()) {
            try {
                const QList<QVariantList> links = m_db.rows(u"SELECT dzd, djd FROM "_s + m_type.headerTable +
                                                                u" WHERE "_s + m_type.keyColumn + u" = ?"_s,
                                                            {number});
                // Every value counts after trimming, so the single blank that setAudited writes on
                // un-audit reads as unlinked.
                for (const QVariantList &row : links)
                    for (const QVariant &link : row)
                        if (!db::valueText(link).trimmed().isEmpty())
                            return Refusal{QString::fromUtf16(sheetLinkedRefusal), u"提示"_s,
                                           Refusal::Icon::Information};
            } catch (const db::DbError &e) {
                return Refusal{e.message(), u"系统提示"_s, Refusal::Icon::Warning};
            }
        }
        // Auditing is not the creator's alone.
        return {};
    }
    // Administrators pass; anyone else must be the document's creator as Rights::isCreator judges
    // it.
    if (!Rights::isAdministrator() && !isCreator(number))
        return Refusal{Rights::otherCreatorRefusal(op, documentName, number),
                       operation == Operation::Delete ? u"提示"_s : u"系统提示"_s};
    return {};
}

DocumentStore::Result DocumentStore::setAudited(const QString &number, bool audited)
{
    // Checked before the transaction; the guarded UPDATE below catches a change that happens
    // between the check and the write.
    const Refusal refusalText = refusal(audited ? Operation::Audit : Operation::Unaudit, number);
    if (refusalText.refused())
        return refused(refusalText);
    const DocumentType *sheet = DocumentTypes::find(u"pdzy");
    QString sheetNumber;
    try {
        db::Transaction t(m_db);
        // For types with a sheet link column, the sheet named in this header's pddh records this
        // document's number on audit and a single blank on un-audit, in the same transaction as
        // zt.
        if (!m_type.sheetLinkColumn.isEmpty() && sheet) {
            // The sheet records which audited adjustment was made from it; un-auditing clears it
            // with a single blank.
            sheetNumber = db::valueText(m_db.scalar(u"SELECT pddh FROM "_s + m_type.headerTable +
                                                        u" WHERE "_s + m_type.keyColumn + u" = ?"_s,
                                                    {number}));
            m_db.exec(u"UPDATE "_s + sheet->headerTable + u" SET "_s + m_type.sheetLinkColumn +
                          u" = ? WHERE "_s + sheet->keyColumn + u" = ?"_s,
                      {audited ? number : u" "_s, sheetNumber});
        }
        const Operation operation = audited ? Operation::Audit : Operation::Unaudit;
        // A guarded update that matches no row throws StateChanged, so the sheet link written
        // above is not committed either.
        if (m_db.exec(u"UPDATE "_s + m_type.headerTable + u" SET zt = ? WHERE "_s + m_type.keyColumn +
                          u" = ?"_s + stateGuard(operation, m_type.isSheet()),
                      {audited ? u"Y"_s : u"N"_s, number}) != 1)
            throw StateChanged{};
        t.commit();
    } catch (const db::DbError &e) {
        return failed(e.message());
    } catch (const StateChanged &) {
        return changedMeanwhile(audited ? Operation::Audit : Operation::Unaudit, number);
    }
    DocumentEvents::instance().announce(m_type.key, number);
    // Listeners of the sheet's type are told too, because its link column changed.
    if (!sheetNumber.isEmpty())
        DocumentEvents::instance().announce(sheet->key, sheetNumber);
    return done(number);
}

DocumentStore::Result DocumentStore::voidDocument(const QString &number, const LogEntry &log)
{
    const Refusal refusalText = refusal(Operation::Void, number);
    if (refusalText.refused())
        return refused(refusalText);
    try {
        db::Transaction t(m_db);
        // The log entry and the zf update share the transaction, so a void that finds its guard
        // failed leaves no log entry.
        OperationLog::write(m_db, log.windowName, log.shownAt, log.action, number);
        if (m_db.exec(u"UPDATE "_s + m_type.headerTable + u" SET zf = ? WHERE "_s + m_type.keyColumn +
                          u" = ?"_s + stateGuard(Operation::Void, m_type.isSheet()),
                      {u"Y"_s, number}) != 1)
            throw StateChanged{};
        t.commit();
    } catch (const db::DbError &e) {
        return failed(e.message());
    } catch (const StateChanged &) {
        return changedMeanwhile(Operation::Void, number);
    }
    DocumentEvents::instance().announce(m_type.key, number);
    return done(number);
}

DocumentStore::Result DocumentStore::remove(const QString &number, const LogEntry &log)
{
    const Refusal refusalText = refusal(Operation::Delete, number);
    if (refusalText.refused())
        return refused(refusalText);
    try {
        db::Transaction t(m_db);
        OperationLog::write(m_db, log.windowName, log.shownAt, log.action, number);
        // Lines are deleted before the header. If the guarded header delete then matches no row,
        // StateChanged leaves the transaction uncommitted, line deletes included.
        m_db.exec(u"DELETE FROM "_s + m_type.lineTable + u" WHERE "_s + m_type.keyColumn + u" = ?"_s,
                  {number});
        if (m_db.exec(u"DELETE FROM "_s + m_type.headerTable + u" WHERE "_s + m_type.keyColumn + u" = ?"_s +
                          stateGuard(Operation::Delete, m_type.isSheet()),
                      {number}) != 1)
            throw StateChanged{};
        t.commit();
    } catch (const db::DbError &e) {
        return failed(e.message());
    } catch (const StateChanged &) {
        return changedMeanwhile(Operation::Delete, number);
    }
    DocumentEvents::instance().announce(m_type.key, number);
    return done(number);
}

DocumentStatus DocumentStore::status(const QString &number) const
{
    try {
        QSqlQuery q = m_db.query(u"SELECT zt, zf FROM "_s + m_type.headerTable + u" WHERE "_s +
                                     m_type.keyColumn + u" = ?"_s,
                                 {number});
        // A number with no header row gives a default-constructed status.
        if (!q.next())
            return {};
        return DocumentStatus::fromFlags(q.value(0), q.value(1));
    } catch (const db::DbError &) {
        // A failed read gives the status of zt "N" and zf "N".
        return DocumentStatus::fromFlags(u"N"_s, u"N"_s);
    }
}

bool DocumentStore::isCreator(const QString &number) const
{
    return Rights::isCreator(m_db, m_type.headerTable, m_type.keyColumn, number);
}

void DocumentStore::writeRemembered(const Document &document) const
{
    const RememberedDefaults &r = m_type.remembered;
    // Both writing and applying depend on r.writes(). A role without a column contributes empty
    // text.
    if (!r.writes())
        return;
    const auto value = [&](const QString &column) {
        return column.isEmpty() ? QString() : document.header.text(column);
    };
    RememberedValues::write(value(r.comName), value(r.comName2), value(r.comName3), m_type.functionCode);
}

// For each role whose apply flag is set and whose stored id is not empty, the id goes into its
// column. Then every name source keyed by that column fills its name columns from the master row,
// which is read only when the id is a whole number.
void DocumentStore::applyRemembered(Document &document) const
{
    const RememberedDefaults &r = m_type.remembered;
    if (!r.writes())
        return;
    const RememberedValues stored = RememberedValues::read(m_type.functionCode);
    const QList<std::pair<QString, QString>> applied{
        {r.applyComName ? r.comName : QString(), stored.comName},
        {r.applyComName2 ? r.comName2 : QString(), stored.comName2},
        {r.applyComName3 ? r.comName3 : QString(), stored.comName3},
    };
    const QList<NameSource> lookups = nameSources(m_type);
    for (const auto &[column, id] : applied) {
        if (column.isEmpty() || id.isEmpty())
            continue;
        document.header.set(column, id);
        for (const NameSource &lookup : lookups) {
            if (lookup.idColumn != column)
                continue;
            QStringList masterColumns;
            for (const auto &fill : lookup.fills)
                masterColumns << fill.first;
            QVariantList row;
            try {
                if (const std::optional<qlonglong> key = idValue(id)) {
                    const QList<QVariantList> rows =
                        m_db.rows(u"SELECT "_s + masterColumns.join(u", "_s) + u" FROM "_s + lookup.table +
                                      u" WHERE "_s + lookup.keyColumn + u" = ?"_s,
                                  {*key});
                    if (!rows.isEmpty())
                        row = rows.first();
                }
            } catch (const db::DbError &e) {
                qWarning("DocumentStore: %s", qUtf8Printable(e.message()));
            }
            // An id without its master row leaves the names empty.
            for (int i = 0; i < lookup.fills.size(); ++i)
                document.header.set(lookup.fills[i].second, i < row.size() ? row[i] : QVariant());
        }
    }
}

// Reads the partner row by the party code from the header. Each group is copied whole, and only
// when at least one of its values is not blank. For example, a partner with blank fkid and fkbz
// but shid "3" leaves the payment group as it is and sets both shid and shbz.
void DocumentStore::applyPartyDefaults(Document &document) const
{
    if (!m_type.copiesPartyDefaults)
        return;
    const QString code = document.header.text(m_type.partyIdColumn).trimmed();
    if (code.isEmpty())
        return;
    const QList<QStringList> groups{
        {u"fkid"_s, u"fkbz"_s}, {u"shid"_s, u"shbz"_s}, {u"sbid"_s, u"sblv"_s, u"sbmc"_s}};
    QStringList columns;
    for (const QStringList &group : groups)
        columns += group;
    QList<QVariantList> rows;
    try {
        rows = m_db.rows(u"SELECT "_s + columns.join(u", "_s) + u" FROM wwl_gys_main WHERE bm = ?"_s, {code});
    } catch (const db::DbError &e) {
        qWarning("DocumentStore: %s", qUtf8Printable(e.message()));
        return;
    }
    if (rows.isEmpty())
        return;
    const QVariantList &row = rows.first();
    // at walks the row in the same order in which the groups were joined into the SELECT list.
    int at = 0;
    for (const QStringList &group : groups) {
        bool any = false;
        for (int i = 0; i < group.size(); ++i)
            any = any || !db::valueText(row[at + i]).trimmed().isEmpty();
        if (any)
            for (int i = 0; i < group.size(); ++i)
                document.header.set(group[i], row[at + i]);
        at += group.size();
    }
}

// For adjustment types, the sheet's pdr and ygid are copied; ygid is cleared when the sheet is not
// found. The lines are then rebuilt from the sheet's counted lines.
void DocumentStore::fillFromSheet(Document &document) const
{
    const DocumentType *sheet = DocumentTypes::find(u"pdzy");
    if (!m_type.adjustmentLines || !sheet)
        return;
    const QString sheetNumber = document.header.text(u"pddh"_s).trimmed();
    const QString where = u" WHERE "_s + sheet->keyColumn + u" = ?"_s;
    const QList<Row> headers = readRows(sheet->headerTable, where, {sheetNumber}, {}, false);
    if (!headers.isEmpty())
        document.header.set(u"pdr"_s, headers.first().value(u"pdr"_s));
    document.header.set(u"ygid"_s, headers.isEmpty() ? QVariant() : headers.first().value(u"ygid"_s));

    document.lines.clear();
    const QList<Row> sheetLines = readRows(sheet->lineTable, where, {sheetNumber},
                                           u" ORDER BY DNo, "_s + m_db.dialect().rowIdentity(), false);
    for (const Row &counted : sheetLines) {
        if (counted.text(u"pdshl"_s).trimmed().isEmpty())
            continue;
        // The counted quantity minus the book quantity. A line is kept only when this has the sign
        // of stockEffect. For example, with stockEffect 1, counts of 12 against 10 give shl 2;
        // with stockEffect -1, counts of 8 against 10 give -2, so shl is again 2.
        const double difference = counted.value(u"pdshl"_s).toDouble() - counted.value(u"kushl"_s).toDouble();
        if (difference * m_type.stockEffect <= 0)
            continue;
        DocumentLine line;
        line.set(m_type.keyColumn, document.number());
        for (const QString &column : {u"ck"_s, u"bm"_s, u"mcxh"_s, u"gg"_s, u"dw"_s})
            line.set(column, counted.value(column));
        line.set(u"shl"_s, difference * m_type.stockEffect);
        document.lines.append(line);
    }
}

void DocumentStore::fillBookQuantities(Document &sheet, bool includeLoans) const
{
    if (!m_type.isSheet() || sheet.lines.isEmpty())
        return;
    // The cut-off is the first ten characters of JSDate; a date that cannot be read counts stock
    // over all dates.
    const QDate cutOff = QDate::fromString(sheet.header.text(u"JSDate"_s).left(10), u"yyyy-MM-dd");
    const StockDates dates = cutOff.isValid() ? StockDates::upTo(cutOff) : StockDates::all();
    // One statement for the whole catalogue costs about as much as a few single items and keeps
    // every line on the same reading of the database.
    QHash<QString, QVariant> stock;
    for (const StockRow &row : StockFormula::compute(m_db, {}, dates, includeLoans))
        stock.insert(row.code, row.quantity());
    // A code with no stock row gets an empty QVariant as kushl.
    for (DocumentLine &line : sheet.lines)
        line.set(u"kushl"_s, stock.value(line.text(u"bm"_s)));
}

std::unique_ptr<QStandardItemModel> DocumentStore::partyRecord(const Document &document) const
{
    const PartyRecord &party = m_type.partyRecord;
    if (party.table.isEmpty())
        return nullptr;
    // The key as the party table stores it (departments are numbered).
    QVariant key = document.header.value(party.headerColumn);
    // The header's value is converted to the type of the party table's key column before the
    // look-up; without a party table, nullptr is returned.
    for (const db::ColumnDef &column : declared(party.table).columns)
        if (party.keyColumn.compare(columnName(column), Qt::CaseInsensitive) == 0)
            key = storedValue(column, key);
    return lookups::partyRecord(m_db, key, party.keyColumn, party.table);
}

} // namespace zivo::documents
