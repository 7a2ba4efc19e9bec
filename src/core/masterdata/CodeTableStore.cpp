/*
 * Drives add, edit and delete for the one code table a CodeTable describes. That description
 * supplies the table, identity, name and field columns, which are spliced into SQL text; the
 * constructor first screens the table and field names with acceptSqlIdentifiers. Every write runs
 * refusal() for rights, then check() for the field rules and storedValue() to turn window text
 * into bound values. A transaction then writes, logs through log() and commits. failed() turns a
 * DbError caught inside a write into a Failed result, while the reads rows, row and nameOf let
 * DbError through.
 */
#include "CodeTableStore.h"

#include "core/common/Clock.h"
#include "core/common/DecimalInput.h"
#include "core/common/Numbering.h"
#include "core/common/OperationLog.h"
#include "core/common/SqlIdentifier.h"
#include "database/Database.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace zivo::masterdata {

namespace {

// Where goods and their categories name their warehouse.
const QString categoryTable = u"wwl_leibie"_s;
const QString goodsTable = u"wwl_main"_s;
const QString warehouseColumn = u"ck"_s;

// Two computers adding to the same table at the same moment can draw the same identity; the second
// insert then fails on the key and draws again.
constexpr int addAttempts = 3;

// Binds an identity as a 64-bit integer when its trimmed text parses, so " 1005 " becomes 1005;
// any other text, empty included, is bound as the string itself.
QVariant identityValue(const QString &identity)
{
    bool ok = false;
    const qlonglong n = identity.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(identity);
}

// Logs the database text with qWarning and returns Failed carrying that text and no identity.
CodeTableResult failed(const db::DbError &e)
{
    qWarning("code table: %s", qUtf8Printable(e.message()));
    return {CodeTableResult::Status::Failed, e.message(), {}};
}

} // namespace

// An empty shownAt is replaced by Clock::nowText() once, here, so every log row this store writes
// carries the same time.
CodeTableStore::CodeTableStore(db::Database &db, const CodeTable &table, const QString &shownAt)
    : m_db(db), m_table(table), m_shownAt(shownAt.isEmpty() ? Clock::nowText() : shownAt)
{
    // The identity and name columns are screened only as fields, and every table in CodeTables.cpp
    // lists both among its fields.
    QStringList names{table.table};
    for (const CodeField &f : table.fields)
        names.append(f.column);
    // The names are this program's constants; a slip in them must never reach the SQL text.
    if (!acceptSqlIdentifiers("CodeTableStore", names))
        throw db::DbError(u"代码表定义不合法: "_s + table.windowName);
}

// flag is a member pointer that selects add, edit or remove in the freshly read rights row;
// &Rights::Operations::edit tests the edit flag.
QString CodeTableStore::refusal(QString Rights::Operations::*flag) const
{
    if (Rights::notRefused(Rights::operations(m_db, m_table.functionCode).*flag))
        return {};
    return QString::fromUtf16(Rights::codeTableRefusal);
}

// Columns follow the order of fields, so result column i lines up with CodeRow index i and with
// fields.at(i).
QString CodeTableStore::selectList() const
{
    QStringList columns;
    for (const CodeField &f : m_table.fields)
        columns.append(f.column);
    return columns.join(u", "_s);
}

QList<CodeRow> CodeTableStore::rows()
{
    QList<CodeRow> result;
    // Every value becomes text through db::valueText, the CodeRow form the window shows.
    for (const QVariantList &values : m_db.rows(u"SELECT "_s + selectList() + u" FROM "_s + m_table.table +
                                                u" ORDER BY "_s + m_table.identityColumn)) {
        CodeRow row;
        for (const QVariant &v : values)
            row.append(db::valueText(v));
        result.append(row);
    }
    return result;
}

CodeRow CodeTableStore::row(const QString &identity)
{
    const QList<QVariantList> found = m_db.rows(u"SELECT "_s + selectList() + u" FROM "_s + m_table.table +
                                                    u" WHERE "_s + m_table.identityColumn + u" = ?"_s,
                                                {identityValue(identity)});
    CodeRow row;
    // No match leaves row empty, so a caller detects a missing row with isEmpty().
    if (!found.isEmpty()) {
        for (const QVariant &v : found.first())
            row.append(db::valueText(v));
    }
    return row;
}

QString CodeTableStore::nameOf(const QString &identity)
{
    // remove() calls this inside its transaction, so the name it logs and cascades is the stored
    // one.
    return db::valueText(m_db.scalar(u"SELECT "_s + m_table.nameColumn + u" FROM "_s + m_table.table +
                                         u" WHERE "_s + m_table.identityColumn + u" = ?"_s,
                                     {identityValue(identity)}));
}

QString CodeTableStore::check(const CodeRow &values) const
{
    // A missing trailing value counts as empty, so a short values list fails on required fields
    // instead of reading out of range.
    const auto text = [&](int i) { return i < values.size() ? values.at(i).trimmed() : QString(); };
    // Rules run in order: the name, then required fields by position, then number fields. The
    // first failing message wins, so an empty name together with an empty rate reports only the
    // name.
    if (text(m_table.nameIndex()).isEmpty())
        return m_table.nameEmptyMessage;
    for (int i = 0; i < m_table.fields.size(); ++i) {
        const CodeField &f = m_table.fields.at(i);
        if (!f.emptyMessage.isEmpty() && text(i).isEmpty())
            return f.emptyMessage;
    }
    for (int i = 0; i < m_table.fields.size(); ++i) {
        const CodeField &f = m_table.fields.at(i);
        if (!f.isNumber())
            continue;
        // Each number field's text goes through DecimalInput::check with the field's title, and
        // the first refusal text is returned.
        if (const QString refusal = DecimalInput::check(text(i), f.title); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

QVariant CodeTableStore::storedValue(int field, const CodeRow &values) const
{
    const CodeField &f = m_table.fields.at(field);
    // A short values list reads as empty text here as well.
    const QString text = field < values.size() ? values.at(field) : QString();
    if (f.isNumber()) {
        // Empty means no number; check() has refused any other text that is not one.
        const DecimalInput::Reading number = DecimalInput::read(text);
        // An empty or unreadable number is bound as a null of type double, so the column receives
        // NULL rather than 0.
        return number.isNumber() ? QVariant(number.value) : QVariant(QMetaType::fromType<double>());
    }
    // The name is compared with the others; stray spaces around it would make a second "same" name.
    if (field == m_table.nameIndex())
        return text.trimmed();
    // Other text fields keep their spaces exactly as typed.
    return text;
}

void CodeTableStore::log(const QString &action, const QString &key)
{
    // The key is whatever the caller passes: the trimmed name for add and update, the stored name
    // for remove.
    OperationLog::write(m_db, m_table.caption, m_shownAt, action, key);
}

CodeTableResult CodeTableStore::add(const CodeRow &values)
{
    // The rights check runs before validation, so a refused user sees the refusal and never a
    // field message.
    if (const QString refused = refusal(&Rights::Operations::add); !refused.isEmpty())
        return {CodeTableResult::Status::Refused, refused, {}};
    if (const QString message = check(values); !message.isEmpty())
        return {CodeTableResult::Status::Invalid, message, {}};
    // The name is computed once and reused for the duplicate count and as the log key.
    const QVariant name = storedValue(m_table.nameIndex(), values);

    // Slot 0 of columns and bound is the identity, bound as a null placeholder and filled in on
    // each attempt.
    QStringList columns{m_table.identityColumn};
    QVariantList bound{QVariant()};
    for (int i = 0; i < m_table.fields.size(); ++i) {
        const CodeField &f = m_table.fields.at(i);
        // The identity field is skipped because it already sits first.
        if (i == m_table.identityIndex())
            continue;
        // The stamp column is matched case-insensitively and takes today's date even though it is
        // Automatic; other Automatic fields stay out of the insert. For wabibiehehuilv the columns
        // are bbid, bbcnname, bbenname, bbfuhao, bbrq, bbys, bbru, bbchu.
        if (f.column.compare(m_table.stampOnAdd, Qt::CaseInsensitive) == 0) {
            columns.append(f.column);
            bound.append(Clock::todayText());
        } else if (f.input != FieldInput::Automatic) {
            columns.append(f.column);
            bound.append(storedValue(i, values));
        }
    }
    // One ? per column, so the placeholders and the bound values always match in number.
    const QString insert = u"INSERT INTO "_s + m_table.table + u" ("_s + columns.join(u", "_s) +
                           u") VALUES ("_s + QStringList(columns.size(), u"?"_s).join(u", "_s) + u")"_s;
    const QString countName =
        u"SELECT COUNT(*) FROM "_s + m_table.table + u" WHERE "_s + m_table.nameColumn + u" = ?"_s;

    // Each attempt opens a fresh transaction for the count, draw, insert, log and commit. A
    // DbError is retried only under three conditions: an identity was drawn, fewer than
    // addAttempts attempts have run (so at most three run), and a row with that identity now
    // exists.
    for (int attempt = 1;; ++attempt) {
        QString identity;
        try {
            db::Transaction t(m_db);
            // Returning NameTaken here leaves the transaction uncommitted.
            if (m_db.scalar(countName, {name}).toLongLong() > 0)
                return {CodeTableResult::Status::NameTaken, m_table.nameTakenMessage, {}};
            identity = Numbering::nextIdentity(m_db, m_table.table, m_table.identityColumn);
            if (identity.isEmpty())
                throw db::DbError(u"无法取得新的编号: "_s + m_table.table);
            // The drawn identity replaces the placeholder, and a numeric identity is bound as a
            // number.
            bound[0] = identityValue(identity);
            m_db.exec(insert, bound);
            log(QString::fromUtf16(addAction), name.toString());
            t.commit();
            return {CodeTableResult::Status::Done, {}, identity};
        } catch (const db::DbError &e) {
            bool drawAgain = false;
            // An error raised before the draw, such as the empty-identity one, never retries.
            if (attempt < addAttempts && !identity.isEmpty()) {
                try {
                    // If this probe fails too, drawAgain stays false and the original error is
                    // reported.
                    drawAgain = m_db.scalar(u"SELECT COUNT(*) FROM "_s + m_table.table + u" WHERE "_s +
                                                m_table.identityColumn + u" = ?"_s,
                                            {identityValue(identity)})
                                    .toLongLong() > 0;
                } catch (const db::DbError &) {
                }
            }
            if (!drawAgain)
                return failed(e);
        }
    }
}

// Rewrites ck from oldName to newName in wwl_leibie, then in wwl_main. It runs inside update's
// transaction, so a throw here skips update's commit().
void CodeTableStore::renameInGoods(const QString &oldName, const QString &newName)
{
    for (const QString &table : {categoryTable, goodsTable}) {
        m_db.exec(u"UPDATE "_s + table + u" SET "_s + warehouseColumn + u" = ? WHERE "_s + warehouseColumn +
                      u" = ?"_s,
                  {newName, oldName});
    }
}

CodeTableResult CodeTableStore::update(const QString &identity, const CodeRow &values)
{
    if (const QString refused = refusal(&Rights::Operations::edit); !refused.isEmpty())
        return {CodeTableResult::Status::Refused, refused, {}};
    if (const QString message = check(values); !message.isEmpty())
        return {CodeTableResult::Status::Invalid, message, {}};
    // The trimmed name, used both to detect a rename and as the log key.
    const QString name = storedValue(m_table.nameIndex(), values).toString();

    QStringList assignments;
    QVariantList bound;
    // Automatic fields, the identity and a stamp column alike, are never overwritten by an edit.
    for (int i = 0; i < m_table.fields.size(); ++i) {
        if (m_table.fields.at(i).input == FieldInput::Automatic)
            continue;
        assignments.append(m_table.fields.at(i).column + u" = ?"_s);
        bound.append(storedValue(i, values));
    }
    // The identity is bound last, for the WHERE placeholder that follows all the SET placeholders.
    bound.append(identityValue(identity));
    try {
        db::Transaction t(m_db);
        // Only a warehouse table cascades. The stored name is read before the UPDATE overwrites
        // it, so renaming "A" to "B" rewrites every ck = "A" in categories and goods.
        if (m_table.cascadesToGoods) {
            // The name as stored now, not as the window remembers it: someone may have renamed it.
            const QList<QVariantList> stored =
                m_db.rows(u"SELECT "_s + m_table.nameColumn + u" FROM "_s + m_table.table + u" WHERE "_s +
                              m_table.identityColumn + u" = ?"_s,
                          {identityValue(identity)});
            if (stored.isEmpty())
                throw db::DbError(u"记录已不存在: "_s + identity);
            // The SELECT has one column, so the first value of the first row is the name.
            const QString oldName = db::valueText(stored.first().first());
            // An unnamed warehouse (never made here) owns nothing: goods without one stay so.
            if (!oldName.isEmpty() && oldName != name)
                renameInGoods(oldName, name);
        }
        // Zero rows changed becomes a DbError, so the catch reports Failed and nothing is
        // committed.
        const int changed = m_db.exec(u"UPDATE "_s + m_table.table + u" SET "_s + assignments.join(u", "_s) +
                                          u" WHERE "_s + m_table.identityColumn + u" = ?"_s,
                                      bound);
        if (changed == 0)
            throw db::DbError(u"记录已不存在: "_s + identity);
        log(QString::fromUtf16(editAction), name);
        t.commit();
        return {CodeTableResult::Status::Done, {}, identity};
    } catch (const db::DbError &e) {
        return failed(e);
    }
}

CodeTableResult CodeTableStore::remove(const QString &identity)
{
    if (const QString refused = refusal(&Rights::Operations::remove); !refused.isEmpty())
        return {CodeTableResult::Status::Refused, refused, {}};
    try {
        db::Transaction t(m_db);
        // The name as stored, read inside the transaction: it keys the log row and the cascade.
        const QString name = nameOf(identity);
        // An unnamed warehouse (never made here) owns nothing: goods without one must stay.
        if (m_table.cascadesToGoods && !name.isEmpty()) {
            // The warehouse's categories and goods are deleted before its own row, all within t.
            for (const QString &table : {categoryTable, goodsTable})
                m_db.exec(u"DELETE FROM "_s + table + u" WHERE "_s + warehouseColumn + u" = ?"_s, {name});
        }
        const int deleted =
            m_db.exec(u"DELETE FROM "_s + m_table.table + u" WHERE "_s + m_table.identityColumn + u" = ?"_s,
                      {identityValue(identity)});
        // A vanished identity becomes Failed, after any cascade has already run in the same
        // uncommitted transaction.
        if (deleted == 0)
            throw db::DbError(u"记录已不存在: "_s + identity);
        // The stored name read above is the log key, which is empty for a row that had none.
        log(QString::fromUtf16(deleteAction), name);
        t.commit();
        return {CodeTableResult::Status::Done, {}, identity};
    } catch (const db::DbError &e) {
        return failed(e);
    }
}

} // namespace zivo::masterdata
