/*
 * Holds the rows of one SELECT in memory, tracks each row's edits against the values it was read
 * with, and writes the pending inserts, updates and deletes back in one transaction. open() fills
 * m_rows, keeping a copy of every row as original, and resets the state. Navigation, setValue,
 * append and deleteRow move the current row, set row statuses and post before each move.
 * applyUpdates gathers Change entries over this set and its detail set, writeRow turns each entry
 * into one statement behind its own savepoint, and merge makes the accepted rows the held data.
 */
#include "ClientDataSet.h"

#include "core/common/DecimalInput.h"
#include "database/Database.h"
#include "database/SchemaDef.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace zivo::outside {

// The table a set writes to, and for each of its fields the declared column it goes to (or none:
// joined names, calculated values).
struct ClientDataSet::Target {
    // Null when targetTable names no declared table; writeRow then refuses every change of the
    // set.
    const db::TableDef *table = nullptr;
    // Parallel to m_fields. An empty entry means the field is never written. A filled entry holds
    // the column name in its declared spelling.
    QStringList columnOfField;
};

// One pending row write, listed in the order applyUpdates runs them; done records whether the
// database accepted it, and merge reads it.
struct ClientDataSet::Change {
    enum Kind { Delete, Update, Insert };
    ClientDataSet *set;
    Kind kind;
    int index; // into m_rows, or into m_deleted for a delete
    bool done = false;
};

namespace {

// The table of a SELECT that reads one table alone, with at most an alias, a condition and an
// ordering; empty for joins, lists of tables and sub-queries in the FROM part.
QString singleTable(const QString &sql)
{
    // Example: "select * from stock s where qty > 0" captures "stock"; "select * from a join b on
    // …" and "select * from a, b" do not match and give an empty name.
    static const QRegularExpression re(
        uR"(^\s*select\s.+?\sfrom\s+([A-Za-z_]\w*)(?:\s+(?!where\b|order\b|group\b|limit\b)(?:as\s+)?[A-Za-z_]\w*)?\s*(?:(?:where|order|group|limit)\b.*)?;?\s*$)"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The table an UPDATE, DELETE or INSERT statement writes.
QString writtenTable(const QString &sql)
{
    // Example: "delete from orders where id = ?" gives "orders"; a statement starting with any
    // other word gives an empty name.
    static const QRegularExpression re(uR"(^\s*(?:update|delete\s+from|insert\s+into)\s+([A-Za-z_]\w*))"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Orders nulls first, numbers by value, everything else by its text.
bool lessThan(const QVariant &a, const QVariant &b)
{
    // Two nulls compare equal (false both ways). Text that reads as a number compares by value, so
    // "9" sorts before "10"; a number against text falls to the locale-aware text order.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    bool aNumber = false, bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x < y;
    return db::valueText(a).localeAwareCompare(db::valueText(b)) < 0;
}

} // namespace

// The public constructor always builds a header set; the provider is looked up by name.
ClientDataSet::ClientDataSet(AppServer &server, const QString &providerName, QObject *parent)
    : ClientDataSet(server, AppServer::resolveProvider(providerName), false, parent)
{}

ClientDataSet::ClientDataSet(AppServer &server, const ProviderDef &provider, bool lines, QObject *parent)
    : QAbstractTableModel(parent), m_server(server), m_provider(provider), m_lines(lines)
{}

ClientDataSet::~ClientDataSet() = default;

// Created on the first call and owned through m_detail, so it has no QObject parent. A line set
// returns null, so nesting stops at one level.
ClientDataSet *ClientDataSet::detail()
{
    if (m_lines || m_provider.detailTable.isEmpty())
        return nullptr;
    if (!m_detail)
        m_detail.reset(new ClientDataSet(m_server, m_provider, true, nullptr));
    return m_detail.get();
}

void ClientDataSet::setCommandText(const QString &sql, const QVariantList &values)
{
    m_sql = sql;
    m_values = values;
}

// A line set writes the provider's detail table, a header set its declared table, else the table
// parsed from the SELECT; the result may be empty.
QString ClientDataSet::targetTable() const
{
    if (m_lines)
        return m_provider.detailTable;
    if (!m_provider.table.isEmpty())
        return m_provider.table;
    return singleTable(m_sql);
}

void ClientDataSet::open()
{
    QString sql = m_sql;
    // Without command text the whole target table is read and the bound values are ignored; with
    // no declared table this throws.
    if (sql.trimmed().isEmpty()) {
        const db::TableDef *table = db::findTable(targetTable());
        if (!table)
            throw db::DbError(u"数据提供者“%1”没有设置查询语句"_s.arg(m_provider.name));
        sql = u"SELECT * FROM "_s + QString::fromLatin1(table->name);
    }
    // A failing query throws here, before the model reset, so the held rows and state stay as they
    // were.
    QSqlQuery q = m_server.database().query(sql, m_sql.trimmed().isEmpty() ? QVariantList() : m_values);
    const QSqlRecord record = q.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields.append(record.fieldName(i));
    QList<Row> rows;
    while (q.next()) {
        Row row;
        row.values.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row.values.append(q.value(i));
        // The copy is what writeRow later uses to find the row and to see which columns changed.
        row.original = row.values;
        rows.append(row);
    }

    // Every pending change is dropped: edited rows, inserted rows and m_deleted. bof is set even
    // with rows; eof only when empty.
    beginResetModel();
    m_fields = fields;
    m_rows = rows;
    m_deleted.clear();
    m_open = true;
    m_state = State::Browse;
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    endResetModel();
}

void ClientDataSet::refresh()
{
    // Keeps the row number, not the record: after re-reading, row 3 may hold another record. A
    // number past the new end leaves open()'s choice.
    const int row = m_current;
    open();
    if (row >= 0 && row < m_rows.size())
        m_current = row;
}

void ClientDataSet::close()
{
    beginResetModel();
    m_open = false;
    m_fields.clear();
    m_rows.clear();
    m_deleted.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_state = State::Browse;
    endResetModel();
}

int ClientDataSet::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Posts any pending edit before leaving the row. Clamps into range: with 5 rows, move(7) lands on
// 4 and move(-1) on 0. It clears bof and eof, and callers set them afterwards.
void ClientDataSet::move(int row)
{
    post();
    m_current = m_rows.isEmpty() ? -1 : std::clamp(row, 0, int(m_rows.size()) - 1);
    m_bof = m_eof = false;
}

void ClientDataSet::setRecNo(int row)
{
    move(row);
}

void ClientDataSet::first()
{
    move(0);
    m_bof = true;
}

void ClientDataSet::last()
{
    move(int(m_rows.size()) - 1);
    m_eof = true;
}

void ClientDataSet::next()
{
    // eof is set only by a call made on the last row. With 3 rows, next() from row 1 reaches row 2
    // with eof false, and the following call stays on row 2 and sets eof, so a while(!eof()) loop
    // visits each row once.
    const bool atEnd = m_current >= int(m_rows.size()) - 1;
    move(m_current + 1);
    m_eof = atEnd;
}

void ClientDataSet::prior()
{
    // Mirrors next(): a call on row 0 stays there and sets bof.
    const bool atStart = m_current <= 0;
    move(m_current - 1);
    m_bof = atStart;
}

QVariant ClientDataSet::value(const QString &field) const
{
    return value(m_current, field);
}

QVariant ClientDataSet::value(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    // values.value() gives an invalid QVariant instead of failing when the row holds fewer values
    // than fields.
    return m_rows.at(row).values.value(column);
}

void ClientDataSet::requireRow() const
{
    if (m_current < 0 || m_current >= m_rows.size())
        throw db::DbError(u"数据集“%1”没有当前记录"_s.arg(m_provider.name));
}

// Posts the current edit, then adds a row of nulls sized to the fields. Its original is the same
// nulls; only the Inserted status marks it as pending.
void ClientDataSet::append()
{
    post();
    Row row;
    row.values = QVariantList(m_fields.size());
    row.original = row.values;
    row.status = RowStatus::Inserted;
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.append(row);
    endInsertRows();
    m_current = at;
    m_bof = m_eof = false;
    m_state = State::Insert;
}

// A no-op while editing or inserting, so m_beforeEdit keeps the snapshot taken before the first
// change, status included.
void ClientDataSet::edit()
{
    if (m_state != State::Browse)
        return;
    requireRow();
    m_beforeEdit = m_rows.at(m_current);
    m_state = State::Edit;
}

void ClientDataSet::setDisplayLabel(const QString &field, const QString &label)
{
    // Keys are lower-cased to match the case-insensitive field lookup.
    m_labels.insert(field.toLower(), label);
}

QString ClientDataSet::displayLabel(const QString &field) const
{
    return m_labels.value(field.toLower(), field);
}

// Only a declared column of the target table counts; fields of a set without a declared table are
// never numbers.
bool ClientDataSet::isNumberField(const QString &field) const
{
    const db::TableDef *table = db::findTable(targetTable());
    if (!table)
        return false;
    for (const db::ColumnDef &c : table->columns)
        if (field.compare(QLatin1StringView(c.name), Qt::CaseInsensitive) == 0)
            return c.type == db::ColumnType::Number;
    return false;
}

void ClientDataSet::setValue(const QString &field, const QVariant &value)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw db::DbError(u"数据集“%1”没有字段“%2”"_s.arg(m_provider.name, field));
    QVariant held = value;
    // The number is checked before requireRow and edit(), so a refused value leaves the row and
    // the state untouched.
    if (isNumberField(m_fields.at(column))) {
        // Read here, as every number of the program is read, so that both engines store the same
        // value and a refused one never reaches the table as null, NaN or an overflow.
        const DecimalInput::Reading number = DecimalInput::readValue(value);
        if (number.isRefused())
            throw db::DbError(DecimalInput::refusal(number, displayLabel(field)));
        held = number.stored();
    }
    requireRow();
    // Starts an edit only when browsing, taking the snapshot cancel() restores.
    edit();
    m_rows[m_current].values[column] = held;
    const QModelIndex cell = index(m_current, column);
    Q_EMIT dataChanged(cell, cell);
}

void ClientDataSet::post()
{
    if (m_state == State::Edit) {
        Row &row = m_rows[m_current];
        // Only an Unchanged row becomes Modified. An Inserted row stays Inserted. A Modified row
        // edited back to its read values keeps its status.
        if (row.status == RowStatus::Unchanged && row.values != row.original)
            row.status = RowStatus::Modified;
    }
    m_state = State::Browse;
}

void ClientDataSet::cancel()
{
    // Cancelling an insert removes the appended row; the current row moves to the new last row, or
    // to -1 when none is left.
    if (m_state == State::Insert) {
        beginRemoveRows({}, m_current, m_current);
        m_rows.removeAt(m_current);
        endRemoveRows();
        m_current = std::min(m_current, int(m_rows.size()) - 1);
    } else if (m_state == State::Edit) {
        // Restores the snapshot, status included, so a row first modified in this edit becomes
        // Unchanged again.
        m_rows[m_current] = m_beforeEdit;
        Q_EMIT dataChanged(index(m_current, 0), index(m_current, int(m_fields.size()) - 1));
    }
    m_state = State::Browse;
}

void ClientDataSet::deleteRow()
{
    // Cancels first, so deleting a row being inserted just removes it; inserted rows never enter
    // m_deleted.
    if (m_state != State::Browse)
        cancel();
    if (m_current < 0)
        return;
    const Row row = m_rows.at(m_current);
    if (row.status != RowStatus::Inserted)
        m_deleted.append({row.original, m_current});
    beginRemoveRows({}, m_current, m_current);
    m_rows.removeAt(m_current);
    endRemoveRows();
    // The current row becomes the one that followed, or the new last row.
    m_current = std::min(m_current, int(m_rows.size()) - 1);
}

int ClientDataSet::changeCount() const
{
    int count = int(m_deleted.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        // A row being edited counts before post() marks it Modified, as long as a value differs.
        const bool editing = m_state == State::Edit && i == m_current && row.values != row.original;
        if (row.status != RowStatus::Unchanged || editing)
            ++count;
    }
    if (m_detail)
        count += m_detail->changeCount();
    return count;
}

int ClientDataSet::applyUpdates(int maxErrors)
{
    QList<ClientDataSet *> sets{this};
    if (m_detail)
        sets.prepend(m_detail.get()); // lines go before their header when deleting
    // Deletes come first, detail before header; then each row of the header and of the detail in
    // row order, updates and inserts mixed.
    QList<Change> changes;
    for (ClientDataSet *set : sets) {
        // Posting first turns a pending edit into a Modified row so it is collected.
        set->post();
        for (int i = 0; i < set->m_deleted.size(); ++i)
            changes.append({set, Change::Delete, i});
    }
    std::reverse(sets.begin(), sets.end()); // and after it when writing
    for (ClientDataSet *set : sets)
        for (int i = 0; i < set->m_rows.size(); ++i) {
            const RowStatus status = set->m_rows.at(i).status;
            if (status != RowStatus::Unchanged)
                changes.append({set, status == RowStatus::Inserted ? Change::Insert : Change::Update, i});
        }
    // Nothing pending: no transaction is opened.
    if (changes.isEmpty())
        return 0;

    QHash<ClientDataSet *, Target> targets;
    for (ClientDataSet *set : sets) {
        Target target;
        target.table = db::findTable(set->targetTable());
        for (const QString &field : set->m_fields) {
            // Fields that match no declared column stay empty and are never written.
            QString column;
            if (target.table)
                for (const db::ColumnDef &c : target.table->columns)
                    if (field.compare(QLatin1StringView(c.name), Qt::CaseInsensitive) == 0)
                        column = QString::fromLatin1(c.name);
            target.columnOfField.append(column);
        }
        targets.insert(set, target);
    }

    // Each row is written behind a savepoint of its own, so that a refused row is undone alone and,
    // on PostgreSQL, leaves the surrounding transaction usable for the rows after it.
    db::Database &db = m_server.database();
    int errors = 0;
    bool undone = false;
    try {
        db.begin();
    } catch (const db::DbError &) {
        // Nothing was written, so every change is counted as refused and stays pending.
        return int(changes.size());
    }
    try {
        db.exec(u"SAVEPOINT zivo_apply"_s);
        for (Change &change : changes) {
            change.done = change.set->writeRow(targets.value(change.set), change);
            // maxErrors 0 stops at the first refusal; maxErrors 2 stops at the third. With a
            // negative limit errors still counts, but the loop never stops.
            if (!change.done && ++errors > maxErrors && maxErrors >= 0) {
                undone = true;
                break;
            }
        }
        if (undone)
            db.exec(u"ROLLBACK TO SAVEPOINT zivo_apply"_s);
        db.exec(u"RELEASE SAVEPOINT zivo_apply"_s);
        db.commit();
    } catch (const db::DbError &) {
        // A failing savepoint statement or commit undoes everything and reports all changes
        // refused; merge is not reached, so the held data is unchanged.
        db.rollback();
        return int(changes.size());
    }
    if (undone)
        return errors;

    for (ClientDataSet *set : sets) {
        set->merge(changes);
        // Only a set with at least one accepted row is reported. writeRow refuses every row of a
        // set without a table, so table is non-null here.
        const bool wrote = std::any_of(changes.begin(), changes.end(),
                                       [set](const Change &c) { return c.set == set && c.done; });
        if (wrote)
            m_server.noteWritten(QString::fromLatin1(targets.value(set).table->name));
    }
    return errors;
}

// Returns true when the statement affects at least one row. An update that changes no written
// column returns true without running anything.
bool ClientDataSet::writeRow(const Target &target, const Change &change)
{
    if (!target.table)
        return false;
    const QString table = QString::fromLatin1(target.table->name);
    const QVariantList &original = change.kind == Change::Delete ? m_deleted.at(change.index).original
                                                                 : m_rows.at(change.index).original;

    QString sql;
    QVariantList values;
    if (change.kind == Change::Insert) {
        // Null fields are left out, so that column defaults and identities the database gives apply.
        QStringList columns;
        const QVariantList &row = m_rows.at(change.index).values;
        for (int i = 0; i < row.size(); ++i)
            if (!target.columnOfField.at(i).isEmpty() && !row.at(i).isNull()) {
                columns.append(target.columnOfField.at(i));
                values.append(row.at(i));
            }
        if (columns.isEmpty())
            sql = u"INSERT INTO "_s + table + u" DEFAULT VALUES"_s;
        else
            sql = u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s +
                  QStringList(columns.size(), u"?"_s).join(u", "_s) + u")"_s;
    } else {
        // The row is found by its key; in a table without one by every value it was read with, and
        // then only one of several identical rows is touched.
        QStringList conditions;
        QVariantList where;
        const auto condition = [&](const QString &column, const QVariant &v) {
            // "= NULL" never matches, so a null read value becomes IS NULL and binds nothing.
            if (v.isNull()) {
                conditions.append(column + u" IS NULL"_s);
            } else {
                conditions.append(column + u" = ?"_s);
                where.append(v);
            }
        };
        if (!target.table->primaryKey.empty()) {
            // The original key values find the row even after its key was edited. A key column
            // missing from the fields refuses the row.
            for (const char *key : target.table->primaryKey) {
                const int field = fieldIndex(QString::fromLatin1(key));
                if (field < 0)
                    return false;
                condition(QString::fromLatin1(key), original.at(field));
            }
        } else {
            for (int i = 0; i < original.size(); ++i)
                if (!target.columnOfField.at(i).isEmpty())
                    condition(target.columnOfField.at(i), original.at(i));
        }
        // 1 = 1 stands in when no field maps to a column.
        QString filter = conditions.isEmpty() ? u"1 = 1"_s : conditions.join(u" AND "_s);
        if (target.table->primaryKey.empty()) {
            // The row identity of the dialect picks one matching row: identity = (SELECT identity
            // FROM t WHERE … LIMIT 1).
            const QString rowId = m_server.database().dialect().rowIdentity();
            filter = rowId + u" = (SELECT "_s + rowId + u" FROM "_s + table + u" WHERE "_s + filter +
                     u" LIMIT 1)"_s;
        }

        if (change.kind == Change::Delete) {
            sql = u"DELETE FROM "_s + table + u" WHERE "_s + filter;
        } else {
            QStringList assignments;
            const QVariantList &row = m_rows.at(change.index).values;
            for (int i = 0; i < row.size(); ++i)
                if (!target.columnOfField.at(i).isEmpty() && row.at(i) != original.at(i)) {
                    assignments.append(target.columnOfField.at(i) + u" = ?"_s);
                    values.append(row.at(i));
                }
            if (assignments.isEmpty())
                return true;
            sql = u"UPDATE "_s + table + u" SET "_s + assignments.join(u", "_s) + u" WHERE "_s + filter;
        }
        // The SET placeholders come first in the text, so their values precede the WHERE values.
        values += where;
    }

    db::Database &db = m_server.database();
    // A statement that throws or affects no row, because the row was changed or removed meanwhile,
    // is rolled back alone and reported as refused.
    db.exec(u"SAVEPOINT zivo_row"_s);
    bool ok = false;
    try {
        ok = db.exec(sql, values) > 0;
    } catch (const db::DbError &) {
        ok = false;
    }
    if (!ok)
        db.exec(u"ROLLBACK TO SAVEPOINT zivo_row"_s);
    db.exec(u"RELEASE SAVEPOINT zivo_row"_s);
    return ok;
}

// Accepted updates and inserts take their current values as the read ones; refused changes stay
// pending.
void ClientDataSet::merge(const QList<Change> &changes)
{
    QList<int> written;
    for (const Change &change : changes) {
        if (change.set != this || !change.done)
            continue;
        if (change.kind == Change::Delete) {
            written.append(change.index);
        } else {
            Row &row = m_rows[change.index];
            row.original = row.values;
            row.status = RowStatus::Unchanged;
        }
    }
    // Removing from the highest index first keeps lower indexes valid: indexes 0 and 2 are removed
    // as 2, then 0.
    std::sort(written.begin(), written.end(), std::greater<int>());
    for (int i : written)
        m_deleted.removeAt(i);
}

void ClientDataSet::cancelOwnUpdates()
{
    if (m_state != State::Browse)
        cancel();
    // Inserted rows are dropped and every other row returns to its read values.
    QList<Row> rows;
    for (const Row &row : std::as_const(m_rows)) {
        if (row.status == RowStatus::Inserted)
            continue;
        rows.append(row);
        rows.last().values = row.original;
        rows.last().status = RowStatus::Unchanged;
    }
    // Deleted rows come back where they were, as near as the remaining rows allow.
    for (auto it = m_deleted.crbegin(); it != m_deleted.crend(); ++it)
        rows.insert(std::clamp(it->position, 0, int(rows.size())), Row{it->original, it->original});
    beginResetModel();
    m_rows = rows;
    m_deleted.clear();
    // The current row number is kept where it still exists, else clamped.
    m_current = m_rows.isEmpty() ? -1 : std::clamp(m_current, 0, int(m_rows.size()) - 1);
    endResetModel();
}

void ClientDataSet::cancelUpdates()
{
    cancelOwnUpdates();
    if (m_detail)
        m_detail->cancelOwnUpdates();
}

int ClientDataSet::execute()
{
    // The held rows are not touched. The written table is reported only when the statement's first
    // words name it.
    const int affected = m_server.database().exec(m_sql, m_values);
    const QString table = writtenTable(m_sql);
    if (!table.isEmpty())
        m_server.noteWritten(table);
    return affected;
}

int ClientDataSet::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ClientDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant ClientDataSet::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // An out-of-range row or column gives an invalid value instead of failing.
    return m_rows.value(index.row()).values.value(index.column());
}

QVariant ClientDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_fields.value(section);
}

void ClientDataSet::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_fields.size())
        return;
    post();
    // Sorts positions, not rows. The stable sort keeps equal values in their previous order.
    QList<int> positions(m_rows.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const QVariant &x = m_rows.at(a).values.at(column);
        const QVariant &y = m_rows.at(b).values.at(column);
        return order == Qt::AscendingOrder ? lessThan(x, y) : lessThan(y, x);
    });
    QList<Row> rows;
    rows.reserve(m_rows.size());
    for (int position : positions)
        rows.append(m_rows.at(position));
    beginResetModel();
    // The current record is followed: with positions [2, 0, 1], old row 0 becomes row 1.
    m_current = m_current < 0 ? -1 : int(positions.indexOf(m_current));
    m_rows = rows;
    endResetModel();
}

} // namespace zivo::outside
