/*
 * Provides tools for testing functions against a db::Database. They can insert rights rows into
 * wwl_user1, split free SQL text and run it in one transaction, and read a whole table. They can
 * also open the goods dataset and find a row in it by its gg text. EditableTable wraps a
 * QSqlTableModel with manual submit: edits wait in the model until save(), which writes them
 * inside a transaction and reverts the model on failure.
 */
#include "FunctionTestTools.h"

#include "UserAccounts.h"
#include "core/common/SqlIdentifier.h"
#include "core/outside/ClientDataSet.h"
#include "database/Database.h"
#include "database/Seed.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>

using namespace Qt::StringLiterals;

namespace zivo::admin {

namespace {

// INSERT INTO wwl_user1 (bm, F_ID, DSP, …) followed by the given source of the values.
QString rightsInsert(const QString &source)
{
    // Columns run bm, F_ID, then RightsRow::columns() in order, and the source must yield its
    // values in that same order.
    return u"INSERT INTO wwl_user1 (bm, F_ID, "_s + RightsRow::columns().join(u", "_s) + u") "_s + source;
}

// Builds placeholders, for example "?, ?, ?" for a count of 3, or an empty text for 0.
QString marks(qsizetype count)
{
    QStringList list;
    for (qsizetype i = 0; i < count; ++i)
        list.append(u"?"_s);
    return list.join(u", "_s);
}

} // namespace

FunctionTestTools::FunctionTestTools(db::Database &db) : m_db(db) {}

bool FunctionTestTools::addRowsForEveryUser(const QString &functionCode, const QStringList &flags)
{
    const QString code = functionCode.trimmed();
    if (code.isEmpty())
        return false;
    // Values run: the function code, one flag per rights column (a missing or blank flag becomes
    // "N"), and db::adminCode last for the WHERE. With 3 rights columns there are 5 values, so 4
    // placeholders follow bm in the select list.
    QVariantList values{code};
    for (qsizetype i = 0; i < RightsRow::columns().size(); ++i) {
        const QString flag = flags.value(i).trimmed();
        values.append(flag.isEmpty() ? u"N"_s : flag);
    }
    values.append(QString::fromUtf16(db::adminCode));
    try {
        db::Transaction t(m_db);
        // One row is inserted for each user whose upper-cased bm differs from the last bound
        // value.
        m_db.exec(rightsInsert(u"SELECT bm, "_s + marks(values.size() - 1) +
                               u" FROM wwl_user WHERE UPPER(bm) <> ?"_s),
                  values);
        t.commit();
        return true;
    } catch (const db::DbError &e) {
        qWarning("FunctionTestTools::addRowsForEveryUser: %s", qUtf8Printable(e.message()));
        return false;
    }
}

bool FunctionTestTools::addAdministratorRow(const QString &functionCode)
{
    const QString code = functionCode.trimmed();
    if (code.isEmpty())
        return false;
    // Values are the admin code, the function code, then "Y" for every rights column, so every
    // value has its own placeholder.
    QVariantList values{QString::fromUtf16(db::adminCode), code};
    for (qsizetype i = 0; i < RightsRow::columns().size(); ++i)
        values.append(u"Y"_s);
    try {
        db::Transaction t(m_db);
        m_db.exec(rightsInsert(u"VALUES ("_s + marks(values.size()) + u")"_s), values);
        t.commit();
        return true;
    } catch (const db::DbError &e) {
        qWarning("FunctionTestTools::addAdministratorRow: %s", qUtf8Printable(e.message()));
        return false;
    }
}

// Splits text on semicolons that lie outside single or double quotes, and drops empty pieces. For
// example, "a; ;b" gives ["a", "b"], while "x='a;b'" stays one statement.
QStringList FunctionTestTools::statements(const QString &text)
{
    QStringList list;
    QString current;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            // A doubled quote inside quoted text closes and reopens it: the text goes on either way.
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            if (!current.trimmed().isEmpty())
                list.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        list.append(current.trimmed());
    return list;
}

FunctionTestTools::SqlOutcome FunctionTestTools::runSql(const QString &text)
{
    SqlOutcome outcome;
    // Empty or blank text succeeds with no statements run.
    const QStringList list = statements(text);
    if (list.isEmpty()) {
        outcome.ok = true;
        return outcome;
    }
    try {
        // All statements share one transaction, which is committed only if every one succeeds. On
        // failure, ok is false, the result is cleared and no commit happens.
        db::Transaction t(m_db);
        for (const QString &statement : list) {
            QSqlQuery q = m_db.query(statement);
            ++outcome.statements;
            if (!q.isSelect())
                continue;
            // Each SELECT replaces the previous result, so only the last one's columns and rows
            // are returned.
            outcome.columns.clear();
            outcome.rows.clear();
            const QSqlRecord record = q.record();
            for (int i = 0; i < record.count(); ++i)
                outcome.columns.append(record.fieldName(i));
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < record.count(); ++i)
                    row.append(q.value(i));
                outcome.rows.append(row);
            }
        }
        t.commit();
        outcome.ok = true;
    } catch (const db::DbError &e) {
        outcome.ok = false;
        outcome.error = e.message();
        outcome.columns.clear();
        outcome.rows.clear();
    }
    return outcome;
}

FunctionTestTools::SqlOutcome FunctionTestTools::tableRows(const QString &table)
{
    // The name comes from the database's own list of tables, never from typing.
    if (!acceptSqlIdentifiers("FunctionTestTools::tableRows", {table})) {
        // A refused name returns ok false, with the name itself as the error.
        SqlOutcome refused;
        refused.error = table;
        return refused;
    }
    return runSql(u"SELECT * FROM "_s + table);
}

std::unique_ptr<outside::ClientDataSet> FunctionTestTools::openGoods(outside::AppServer &server)
{
    auto goods = std::make_unique<outside::ClientDataSet>(server, u"DP_main"_s);
    // By code, so that "first" means the same on every engine.
    goods->setCommandText(u"SELECT * FROM wwl_main ORDER BY bm"_s);
    goods->open();
    return goods;
}

// Returns the first row whose gg value contains text, ignoring case. An empty text or no match
// gives -1.
int FunctionTestTools::locateSize(const outside::ClientDataSet &goods, const QString &text)
{
    if (text.isEmpty())
        return -1;
    for (int row = 0; row < goods.recordCount(); ++row) {
        if (goods.value(row, u"gg"_s).toString().contains(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

EditableTable::EditableTable(db::Database &db, const QString &table)
    : m_db(db), m_model(std::make_unique<QSqlTableModel>(nullptr, db.connection()))
{
    if (!acceptSqlIdentifiers("EditableTable", {table}))
        return;
    // Edits stay in the model until save() or cancel().
    m_model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // Names are declared unquoted, so both engines keep them in lower case.
    m_model->setTable(table.toLower());
    reload();
}

EditableTable::~EditableTable() = default;

QAbstractItemModel *EditableTable::model() const
{
    return m_model.get();
}

bool EditableTable::reload()
{
    if (m_model->select())
        return true;
    qWarning("EditableTable: %s", qUtf8Printable(m_model->lastError().text()));
    return false;
}

int EditableTable::addRow()
{
    // The new row goes at the end, and its index is returned to the caller.
    const int row = m_model->rowCount();
    m_model->insertRow(row);
    return row;
}

void EditableTable::removeRow(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        m_model->removeRow(row);
}

void EditableTable::cancel()
{
    m_model->revertAll();
}

bool EditableTable::save(QString *error)
{
    // An unchanged model succeeds without touching the database.
    if (!m_model->isDirty())
        return true;
    try {
        db::Transaction t(m_db);
        // A failed submit is turned into a DbError, so it follows the same rollback-and-revert
        // path as a database error.
        if (!m_model->submitAll())
            throw db::DbError(m_model->lastError().text());
        t.commit();
        return true;
    } catch (const db::DbError &e) {
        if (error)
            *error = e.message();
        // What the model took for written was rolled back: show the rows as they are.
        m_model->revertAll();
        reload();
        return false;
    }
}

bool EditableTable::hasPendingChanges() const
{
    return m_model->isDirty();
}

} // namespace zivo::admin
