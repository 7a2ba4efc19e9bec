#include "DocumentBatch.h"

#include "DocumentEvents.h"
#include "StoredValue.h"
#include "core/common/BatchInsert.h"
#include "core/common/DecimalInput.h"
#include "core/common/Numbering.h"
#include "database/Database.h"
#include "database/SchemaDef.h"

#include <QDate>
#include <QHash>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace zivo::documents {

namespace {

const db::TableDef &declared(const QString &table)
{
    const db::TableDef *def = db::findTable(table);
    if (!def)
        throw db::DbError(u"没有声明的表 "_s + table);
    return *def;
}

// A declared column with its name in both spellings, looked up once per write.
struct Column {
    const db::ColumnDef *def;
    QString name;  // as declared
    QString lower; // as Row holds it
};

std::vector<Column> columnsOf(const db::TableDef &table)
{
    std::vector<Column> columns;
    for (const db::ColumnDef &c : table.columns) {
        const QString name = QString::fromLatin1(c.name);
        columns.push_back({&c, name, name.toLower()});
    }
    return columns;
}

// The caption a refused number is named by, as a save names it.
QString captionOf(const DocumentType &type, const QString &column)
{
    for (const LineColumn &c : type.lineColumns)
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            return c.title;
    for (const HeaderField &f : type.headerFields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return f.label;
    return column;
}

// The rows of one table, one INSERT per set of columns: a row holds the columns its document holds,
// as a save writes them, and leaves the others to their defaults. Documents made alike share one.
class TableRows
{
public:
    TableRows(db::Database &db, const DocumentType &type, const QString &table)
        : m_db(db), m_type(type), m_table(table), m_columns(columnsOf(declared(table)))
    {
        // A set of columns is a bit per column.
        if (m_columns.size() > 64)
            throw db::DbError(u"数据表 %1 的字段太多"_s.arg(table));
        const QString key = m_type.keyColumn.toLower();
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].lower == key)
                m_key = int(i);
            else if (m_columns[i].lower == u"dno")
                m_line = int(i);
        }
    }

    // The row's values for every declared column it holds; the key column takes number and, when
    // given, DNo takes line.
    void add(const Row &row, const QString &number, int line = 0)
    {
        quint64 held = 0;
        QVariantList &values = m_values;
        values.clear();
        for (int i = 0; i < int(m_columns.size()); ++i) {
            const Column &c = m_columns[size_t(i)];
            QVariant value;
            if (i == m_key) {
                value = number;
            } else if (i == m_line && line > 0) {
                value = line;
            } else {
                value = row.value(c.lower);
                // A value set empty is held; a column never set is not.
                if (!value.isValid() && !row.has(c.lower))
                    continue;
                if (c.def->type == db::ColumnType::Number) {
                    value = numberOf(value, c);
                } else {
                    value = storedValue(*c.def, value);
                }
            }
            held |= quint64(1) << i;
            values.append(std::move(value));
        }
        insertFor(held).add(values);
    }

    void flush()
    {
        for (const auto &insert : m_inserts)
            insert->flush();
    }

    // The numbers read so far are not kept past a write.
    void forgetNumbers() { m_doubles.clear(); }

private:
    // The number as a save stores it. A number handed over as a double reads the same every time,
    // and quantities and prices repeat from line to line: each is read once per write.
    QVariant numberOf(const QVariant &value, const Column &c)
    {
        const bool isDouble = value.typeId() == QMetaType::Double;
        const double d = isDouble ? value.toDouble() : 0;
        if (isDouble)
            if (const auto found = m_doubles.constFind(d); found != m_doubles.cend())
                return found.value();
        const DecimalInput::Reading reading = DecimalInput::readValue(value);
        if (reading.isRefused())
            throw db::DbError(DecimalInput::refusal(reading, captionOf(m_type, c.name)));
        if (isDouble)
            m_doubles.insert(d, reading.stored());
        return reading.stored();
    }

    BatchInsert &insertFor(quint64 held)
    {
        if (held == m_lastHeld && m_last)
            return *m_last;
        BatchInsert *&insert = m_byColumns[held];
        if (!insert) {
            QStringList names;
            for (size_t i = 0; i < m_columns.size(); ++i)
                if (held & (quint64(1) << i))
                    names << m_columns[i].name;
            m_inserts.push_back(std::make_unique<BatchInsert>(m_db, m_table, names));
            insert = m_inserts.back().get();
        }
        m_lastHeld = held;
        m_last = insert;
        return *insert;
    }

    db::Database &m_db;
    const DocumentType &m_type;
    QString m_table;
    std::vector<Column> m_columns;
    int m_key = -1;
    int m_line = -1;
    std::vector<std::unique_ptr<BatchInsert>> m_inserts;
    QHash<quint64, BatchInsert *> m_byColumns;
    quint64 m_lastHeld = 0;
    BatchInsert *m_last = nullptr;
    QVariantList m_values; // the row being added, kept to spare an allocation per row
    QHash<double, QVariant> m_doubles;
};

// The checks of "保存" but the number's, which the batch draws itself.
void check(const DocumentType &type, const Document &document)
{
    for (const SaveCheck &c : type.saveChecks) {
        if (c.columns.contains(type.keyColumn, Qt::CaseInsensitive))
            continue;
        for (const QString &column : c.columns)
            if (document.header.text(column).trimmed().isEmpty())
                throw db::DbError(c.message);
    }
}

// "yymm" of the document's date; of the login date for a document without one.
QString yearMonth(const Document &document)
{
    const QVariant date =
        storedValue(db::ColumnDef{"rq", db::ColumnType::Date}, document.header.value(u"rq"_s));
    return date.isNull() ? Numbering::loginYearMonth() : date.toDate().toString(u"yyMM");
}

} // namespace

struct DocumentBatch::Tables {
    Tables(db::Database &db, const DocumentType &type)
        : headers(db, type, type.headerTable), lines(db, type, type.lineTable)
    {}
    TableRows headers;
    TableRows lines;
};

DocumentBatch::DocumentBatch(db::Database &db, const DocumentType &type) : m_db(db), m_type(type) {}

DocumentBatch::~DocumentBatch() = default;

void DocumentBatch::add(Document document)
{
    if (document.type != &m_type)
        throw db::DbError(u"单据类型不符"_s);
    if (!document.isNew)
        throw db::DbError(u"单据 "_s + document.number() + u" 已保存"_s);
    m_lines += document.lines.size();
    m_documents.append(std::move(document));
}

QStringList DocumentBatch::write(Statistics statistics)
{
    if (m_documents.isEmpty())
        return {};
    for (const Document &document : std::as_const(m_documents))
        check(m_type, document);

    const DocumentType *sheet = DocumentTypes::find(u"pdzy");
    QStringList numbers;
    QStringList linkedSheets;
    if (!m_tables)
        m_tables = std::make_unique<Tables>(m_db, m_type);
    TableRows &headers = m_tables->headers;
    TableRows &lines = m_tables->lines;
    try {
        db::Transaction transaction(m_db);
        // The next sequence of each month, read once under its lock and counted on from there: the
        // lock holds until commit, so no other computer draws from it meanwhile.
        QHash<QString, qlonglong> next;
        for (const Document &document : std::as_const(m_documents)) {
            const QString prefix = m_type.prefix + yearMonth(document);
            auto found = next.find(prefix);
            if (found == next.end()) {
                const QString first = Numbering::nextInSequence(m_db, m_type.headerTable, m_type.keyColumn,
                                                                prefix, Numbering::documentDigits);
                found = next.insert(prefix, first.mid(prefix.size()).toLongLong());
            }
            const QString number =
                prefix + QString::number(found.value()++).rightJustified(Numbering::documentDigits, u'0');
            numbers.append(number);

            headers.add(document.header, number);
            for (int i = 0; i < document.lines.size(); ++i)
                lines.add(document.lines[i], number, i + 1);
        }
        headers.flush();
        lines.flush();

        // An audited adjustment is recorded on the sheet it was made from.
        if (!m_type.sheetLinkColumn.isEmpty() && sheet) {
            for (int i = 0; i < m_documents.size(); ++i) {
                const Row &header = m_documents[i].header;
                if (header.text(u"zt"_s) != u"Y")
                    continue;
                const QString sheetNumber = header.text(u"pddh"_s).trimmed();
                m_db.exec(u"UPDATE "_s + sheet->headerTable + u" SET "_s + m_type.sheetLinkColumn +
                              u" = ? WHERE "_s + sheet->keyColumn + u" = ?"_s,
                          {numbers[i], sheetNumber});
                linkedSheets.append(sheetNumber);
            }
        }
        transaction.commit();
    } catch (...) {
        // Rows of the failed write may still wait in the statements; they go with them.
        m_tables.reset();
        throw;
    }
    headers.forgetNumbers();
    lines.forgetNumbers();
    m_documents.clear();
    m_lines = 0;
    if (statistics == Statistics::Gather)
        m_db.afterBulkChanges();
    DocumentEvents::instance().announce(m_type.key, QString());
    if (!linkedSheets.isEmpty())
        DocumentEvents::instance().announce(sheet->key, QString());
    return numbers;
}

} // namespace zivo::documents
