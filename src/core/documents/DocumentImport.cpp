/*
 * Reads documents from a parsed table and stores them one at a time. run first checks the column
 * names with columnRefusal, then groups the rows into Pending documents by the trimmed doc value,
 * reading date and integer cells on the way. It then collects the warehouse names, master ids and
 * goods codes of every unrefused document and looks each set up with readMaster, a few hundred
 * keys per statement. Each document that still passes gets its date, creator and number and goes
 * through DocumentStore::saveCheck and DocumentStore::save. Every outcome, stored or refused, is
 * added to the returned list and passed to the optional callback, in the order of pending.
 */
#include "DocumentImport.h"

#include "NameSources.h"
#include "core/common/Clock.h"
#include "core/common/DecimalInput.h"
#include "core/common/LoginContext.h"
#include "core/common/Numbering.h"
#include "core/common/TableFile.h"
#include "database/Database.h"
#include "database/SchemaDef.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QThread>

using namespace Qt::StringLiterals;

namespace zivo::documents {

namespace {

// The grouping column; every comparison with it ignores case, so "DOC" and "Doc" name it too.
const QString docColumn = u"doc"_s;
// Marks a column of the line table; the rest of the name, after the prefix, is the line column,
// matched without regard to case.
const QString linePrefix = u"line."_s;
// Codes per look-up statement: well below every engine's limit of bound values.
constexpr int codesPerStatement = 400;
// The longest pause between two imported documents.
constexpr qint64 maxPauseMs = 50;

// Searches the declared columns in order, ignoring case, and returns a pointer into table.columns,
// or nullptr when no column has that name.
const db::ColumnDef *columnOf(const db::TableDef &table, const QString &name)
{
    for (const db::ColumnDef &c : table.columns)
        if (QString::fromLatin1(c.name).compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Header columns that the import sets itself or leaves to audit and void, so a table may not
// supply them; columnRefusal reports them as unknown even though the header table declares them.
bool isSystemHeaderColumn(const DocumentType &type, const QString &name)
{
    for (const QString &c :
         {type.keyColumn, u"zt"_s, u"zf"_s, type.creatorColumn(), u"user_name_bh"_s, u"JianDanRQ"_s})
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Line columns a table may not supply: the key, which run sets from the document number, DNo,
// which save renumbers, and jhd_name.
bool isSystemLineColumn(const DocumentType &type, const QString &name)
{
    for (const QString &c : {type.keyColumn, u"DNo"_s, u"jhd_name"_s})
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A date as people type it in a table: 2026-12-01, 2026/12/1, with or without a time of day.
QDate readDate(const QString &text)
{
    // Keeps only the text before the first space or 'T', so "2026-12-01 08:30" and
    // "2026-12-01T08:30" both become "2026-12-01".
    const QString day = text.trimmed().section(u' ', 0, 0).section(u'T', 0, 0);
    // Slashes and dots become dashes, so "2026/12/1" and "2026.12.1" split into the same three
    // parts.
    const QStringList parts = QString(day).replace(u'/', u'-').replace(u'.', u'-').split(u'-');
    if (parts.size() != 3)
        return {};
    bool y = false, m = false, d = false;
    // QDate itself rejects an impossible day: "2026-2-30" gives three whole numbers, yet the date
    // is invalid, and the caller's isValid check refuses it.
    const QDate date(parts[0].toInt(&y), parts[1].toInt(&m), parts[2].toInt(&d));
    // The year must have four digits, so "26-12-01" is refused instead of being read as the year
    // 26.
    return y && m && d && parts[0].size() == 4 ? date : QDate();
}

// The label a column is named by in a refusal: the field a picked id fills, the header panel's
// label, the line grid's title.
QString labelOf(const DocumentType &type, const QString &column)
{
    // Searched in this order: the party field, the header fields' id columns, the header labels,
    // then the line grid's titles. The raw column name is the fallback.
    if (column.compare(type.partyIdColumn, Qt::CaseInsensitive) == 0)
        return type.partyLabel;
    for (const HeaderField &f : type.headerFields)
        if (f.idColumn.compare(column, Qt::CaseInsensitive) == 0)
            return f.label;
    if (const QString label = type.headerLabel(column); !label.isEmpty())
        return label;
    for (const LineColumn &c : type.lineColumns)
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            return c.title;
    return column;
}

// Master rows by key, read a few hundred keys at a time: key text -> the fill columns' values.
QHash<QString, QVariantList> readMaster(db::Database &db, const QString &table, const QString &keyColumn,
                                        bool integerKey, const QStringList &columns,
                                        const QSet<QString> &keys)
{
    QHash<QString, QVariantList> found;
    // The set becomes a list so that it can be cut into slices. For example, 1000 keys give three
    // statements of 400, 400 and 200 keys.
    const QStringList all(keys.begin(), keys.end());
    for (qsizetype i = 0; i < all.size(); i += codesPerStatement) {
        QVariantList values;
        for (qsizetype j = i; j < std::min<qsizetype>(i + codesPerStatement, all.size()); ++j)
            values << (integerKey ? QVariant(all.at(j).toLongLong()) : QVariant(all.at(j)));
        // Table, key and column names come from the caller's fixed definitions; only the key
        // values are bound as parameters.
        const QString sql = u"SELECT "_s + keyColumn + u", "_s + columns.join(u", "_s) + u" FROM "_s + table +
                            u" WHERE "_s + keyColumn + u" IN ("_s +
                            QStringList(values.size(), u"?"_s).join(u", "_s) + u")"_s;
        for (const QVariantList &row : db.rows(sql, values)) {
            // Keys are stored trimmed, which is how the callers trim codes before looking them up.
            // When a key has more than one row, the first row read wins.
            const QString key = db::valueText(row.first()).trimmed();
            if (!found.contains(key))
                found.insert(key, row.mid(1));
        }
    }
    return found;
}

// A value as a document shows it, so that 2026-12-01 and 2026/12/1 read as one date.
QString shownText(const QString &column, const QVariant &value)
{
    // Both sides of a comparison pass through Row::text, so two spellings of one value, such as a
    // date typed differently on two rows, compare by what a document shows.
    Row row;
    row.set(column, value);
    return row.text(column);
}

// One document of the table as read, before its codes are looked up.
struct Pending {
    QString doc;
    int line = 0;
    Document document;
    // Parallel to document.lines, so a refusal about the i-th line can name the file line it came
    // from.
    QList<int> lineNumbers; // the file line of each document line
    QString refusal;
    int refusalLine = 0;
};

} // namespace

// Keeps references only: the database and the type must outlive the import.
DocumentImport::DocumentImport(db::Database &db, const DocumentType &type) : m_db(db), m_type(type) {}

bool DocumentImport::importable(const DocumentType &type)
{
    // Stocktaking sheets and adjustment types take their lines from a sheet, so a table cannot
    // supply them.
    return !type.isSheet() && !type.adjustmentLines;
}

// Returns the first problem found: an undeclared table or a type that cannot be imported, an empty
// name, a name repeated without regard to case, all unknown names listed together, then a missing
// doc column, then a missing line.bm column.
QString DocumentImport::columnRefusal(const QStringList &names) const
{
    const db::TableDef *header = db::findTable(m_type.headerTable);
    const db::TableDef *lines = db::findTable(m_type.lineTable);
    if (!header || !lines || !importable(m_type))
        return u"%1 不能导入"_s.arg(m_type.caption);
    QStringList unknown;
    QSet<QString> seen;
    bool hasDoc = false, hasGoods = false;
    for (const QString &name : names) {
        if (name.isEmpty())
            return u"第一行有空的列名"_s;
        // Case is ignored, so "BZ" and "bz" count as the same column.
        if (seen.contains(name.toLower()))
            return u"列名重复：%1"_s.arg(name);
        seen.insert(name.toLower());
        if (name.compare(docColumn, Qt::CaseInsensitive) == 0) {
            hasDoc = true;
        } else if (name.startsWith(linePrefix, Qt::CaseInsensitive)) {
            const QString column = name.mid(linePrefix.size());
            if (!columnOf(*lines, column) || isSystemLineColumn(m_type, column))
                unknown << name;
            // Only the presence of line.bm is required here; blank codes are refused later, line
            // by line.
            hasGoods = hasGoods || column.compare(u"bm"_s, Qt::CaseInsensitive) == 0;
        } else if (!columnOf(*header, name) || isSystemHeaderColumn(m_type, name)) {
            unknown << name;
        }
    }
    // Unknown names are reported before missing ones, so a misspelt "dco" shows up as unknown
    // rather than as a missing doc.
    if (!unknown.isEmpty())
        return u"%1 没有这些列：%2"_s.arg(m_type.caption, unknown.join(u", "_s));
    if (!hasDoc)
        return u"缺少列 doc"_s;
    if (!hasGoods)
        return u"缺少列 line.bm"_s;
    return {};
}

QList<DocumentImport::Outcome> DocumentImport::run(const TableFile &table, const DocumentStore::LogEntry &log,
                                                   const std::function<void(const Outcome &)> &each)
{
    QList<Outcome> outcomes;
    // Each outcome is recorded and forwarded at once, so a caller can show progress while later
    // documents are still being saved.
    const auto tell = [&](const Outcome &o) {
        outcomes << o;
        if (each)
            each(o);
    };
    if (const QString refusal = columnRefusal(table.names); !refusal.isEmpty()) {
        tell({{}, 1, false, {}, 0, refusal});
        return outcomes;
    }
    // columnRefusal returns empty only when both tables are declared, so these look-ups find them.
    const db::TableDef &headerDef = *db::findTable(m_type.headerTable);
    const db::TableDef &lineDef = *db::findTable(m_type.lineTable);

    // Group the rows into documents, in the order of their first rows.
    QList<Pending> pending;
    QHash<QString, qsizetype> byDoc;
    QHash<QString, int> headerLine; // doc + column -> the line that set it
    // Repeated names are refused, so after the columns are accepted exactly one column is doc and
    // docAt ends up at or above zero.
    int docAt = -1;
    for (int c = 0; c < table.names.size(); ++c)
        if (table.names[c].compare(docColumn, Qt::CaseInsensitive) == 0)
            docAt = c;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList &row = table.rows[r];
        const int line = table.lineNumbers.value(r, int(r) + 2);
        const QString doc = row[docAt].trimmed();
        // A row without doc cannot join any document, so it becomes a refused entry of its own
        // rather than being grouped.
        if (doc.isEmpty()) {
            Pending p;
            p.line = line;
            p.refusal = u"doc 不能为空"_s;
            p.refusalLine = line;
            pending << p;
            continue;
        }
        // Rows are grouped by the exact trimmed text, so "A1" and "a1" form two documents.
        qsizetype at = byDoc.value(doc, -1);
        if (at < 0) {
            at = pending.size();
            byDoc.insert(doc, at);
            Pending p;
            p.doc = doc;
            p.line = line;
            p.document.type = &m_type;
            pending << p;
        }
        Pending &p = pending[at];
        // A document refused on an earlier row ignores its later rows.
        if (!p.refusal.isEmpty())
            continue;
        DocumentLine documentLine;
        // The loop stops at the first refusal in the row, so a row produces at most one refusal.
        for (int c = 0; c < table.names.size() && p.refusal.isEmpty(); ++c) {
            if (c == docAt)
                continue;
            const QString name = table.names[c];
            const QString text = row[c].trimmed();
            const bool isLine = name.startsWith(linePrefix, Qt::CaseInsensitive);
            const QString column = isLine ? name.mid(linePrefix.size()) : name;
            // Never null here: columnRefusal accepted every name against these same tables.
            const db::ColumnDef *def = columnOf(isLine ? lineDef : headerDef, column);
            // A valid date is stored as a QDate. An integer cell is only checked and stays text,
            // as does every other cell.
            QVariant value = text;
            if (!text.isEmpty() && def->type == db::ColumnType::Date) {
                const QDate date = readDate(text);
                if (!date.isValid()) {
                    p.refusal = u"%1 不是有效的日期：%2"_s.arg(labelOf(m_type, column), text);
                    p.refusalLine = line;
                    break;
                }
                value = date;
            } else if (!text.isEmpty() && def->type == db::ColumnType::Integer) {
                bool ok = false;
                text.toLongLong(&ok);
                if (!ok) {
                    p.refusal = u"%1 不是有效的编号：%2"_s.arg(labelOf(m_type, column), text);
                    p.refusalLine = line;
                    break;
                }
            }
            // Blank line cells are left unset, so the goods picker's values for those columns
            // survive the merge below.
            if (isLine) {
                if (!text.isEmpty())
                    documentLine.set(column, value);
                continue;
            }
            // A header value may stand on every row of its document or on the first only; rows that
            // disagree refuse the document rather than guess which is meant.
            if (text.isEmpty())
                continue;
            if (p.document.header.has(column)) {
                if (p.document.header.text(column) != shownText(column, value)) {
                    p.refusal = u"%1 与第 %2 行不一致"_s.arg(labelOf(m_type, column))
                                    .arg(headerLine.value(doc + u'\n' + column.toLower()));
                    p.refusalLine = line;
                }
                continue;
            }
            p.document.header.set(column, value);
            headerLine.insert(doc + u'\n' + column.toLower(), line);
        }
        // Lines and their file lines are appended together, only while the document is unrefused.
        if (p.refusal.isEmpty()) {
            p.document.lines << documentLine;
            p.lineNumbers << line;
        }
    }

    // Look every code up once for the whole table.
    const QList<NameSource> sources = nameSources(m_type);
    QHash<QString, QHash<QString, QVariantList>> masters; // id column -> key -> values
    QSet<QString> goodsCodes, warehouseNames;
    // Only unrefused documents contribute keys, so a refused document causes no look-ups.
    for (const Pending &p : std::as_const(pending)) {
        if (!p.refusal.isEmpty())
            continue;
        for (const DocumentLine &l : p.document.lines)
            goodsCodes.insert(l.text(u"bm"_s).trimmed());
        // A warehouse name is looked up only when no ckid is given; a given ckid wins over the
        // name.
        if (!p.document.header.has(u"ckid"_s) && p.document.header.has(u"ck"_s))
            warehouseNames.insert(p.document.header.text(u"ck"_s).trimmed());
    }
    QHash<QString, QVariantList> goods;
    // A database error in any look-up ends the run with its message as the single outcome. No
    // document has been reported or stored at that point.
    try {
        // A warehouse named rather than coded takes its code first; the names come with the codes.
        const QHash<QString, QVariantList> warehouses =
            readMaster(m_db, u"wwl_ck"_s, u"ck"_s, false, {u"ckid"_s}, warehouseNames);
        for (Pending &p : pending) {
            Document &d = p.document;
            if (!p.refusal.isEmpty() || d.header.has(u"ckid"_s) || !d.header.has(u"ck"_s))
                continue;
            const QString name = d.header.text(u"ck"_s).trimmed();
            if (!warehouses.contains(name)) {
                p.refusal = u"仓库名称 %1 不存在"_s.arg(name);
                p.refusalLine = p.line;
            } else {
                // readMaster returns ckid as the only fill value, so first() is the warehouse
                // code.
                d.header.set(u"ckid"_s, warehouses.value(name).first());
            }
        }
        // One readMaster call per name source, with only the ids that documents actually give.
        for (const NameSource &s : sources) {
            QSet<QString> keys;
            for (const Pending &p : std::as_const(pending))
                if (p.refusal.isEmpty() && p.document.header.has(s.idColumn))
                    keys.insert(p.document.header.text(s.idColumn).trimmed());
            QStringList columns;
            for (const auto &fill : s.fills)
                columns << fill.first;
            masters.insert(s.idColumn, readMaster(m_db, s.table, s.keyColumn, s.integerKey, columns, keys));
        }
        // The order of these columns fixes the indices 0 to 4 that are read into GoodsPick below.
        goods = readMaster(m_db, u"wwl_main"_s, u"bm"_s, false,
                           {u"mcxh"_s, u"gg"_s, u"dw"_s, u"Hdw"_s, u"ck"_s}, goodsCodes);
    } catch (const db::DbError &e) {
        tell({{}, 1, false, {}, 0, e.message()});
        return outcomes;
    }

    DocumentStore store(m_db, m_type);
    // The import's saves leave the window's remembered defaults as they are, because save writes
    // them only while m_remembers is set.
    store.setRemembersDefaults(false);
    const LoginContext &login = LoginContext::current();
    for (Pending &p : pending) {
        Document &d = p.document;
        // The first id without a master row refuses the whole document, at its first file line.
        for (const NameSource &s : sources) {
            if (!p.refusal.isEmpty() || !d.header.has(s.idColumn))
                continue;
            const QString key = d.header.text(s.idColumn).trimmed();
            const QHash<QString, QVariantList> &rows = masters[s.idColumn];
            if (!rows.contains(key)) {
                p.refusal = u"%1 %2 不存在"_s.arg(s.label, key);
                p.refusalLine = p.line;
                break;
            }
            const QVariantList &values = rows[key];
            // Each fill pairs a master column with the header column it fills. values.value(i)
            // yields an empty QVariant if the row is shorter than the fills.
            for (int i = 0; i < s.fills.size(); ++i)
                d.header.set(s.fills[i].second, values.value(i));
        }
        // applyPartyDefaults may overwrite the payment, delivery and tax groups. The copy taken
        // just before lets the values the row gave put back what the table said.
        if (p.refusal.isEmpty() && m_type.copiesPartyDefaults) {
            // As entering the party field does; what the row gives itself stays.
            Row given = d.header;
            store.applyPartyDefaults(d);
            for (const QString &column :
                 {u"fkid"_s, u"fkbz"_s, u"shid"_s, u"shbz"_s, u"sbid"_s, u"sbmc"_s, u"sblv"_s})
                if (given.has(column))
                    d.header.set(column, given.value(column));
        }
        // Lines are checked in order and the first refusal stops the loop; its file line comes
        // from lineNumbers, or the document's first line as a fallback.
        for (int i = 0; p.refusal.isEmpty() && i < d.lines.size(); ++i) {
            DocumentLine &l = d.lines[i];
            const QString code = l.text(u"bm"_s).trimmed();
            if (code.isEmpty()) {
                p.refusal = u"货品编码 不能为空"_s;
            } else if (!goods.contains(code)) {
                p.refusal = u"货品编码 %1 不存在"_s.arg(code);
            } else {
                const QVariantList &g = goods[code];
                masterdata::GoodsPick pick;
                pick.bm = code;
                pick.mcxh = db::valueText(g.value(0));
                pick.gg = db::valueText(g.value(1));
                pick.dw = db::valueText(g.value(2));
                pick.hdw = g.value(3);
                pick.ck = db::valueText(g.value(4));
                // The line the picker would add, with the table's own values over it.
                std::optional<DocumentLine> picked = goodsLine(m_type, pick, QString());
                if (!picked) {
                    p.refusal = u"货品 %1 属于%2，不能录入%3"_s.arg(
                        code, QString::fromUtf16(DocumentTypes::consumablesWarehouse), m_type.caption);
                } else {
                    // The line the picker adds, the table's values over it; the names always
                    // come from the goods' code.
                    const DocumentLine named = *picked;
                    for (const QString &column : l.columns())
                        picked->set(column, l.value(column));
                    for (const QString &column : {u"mcxh"_s, u"gg"_s, u"dw"_s, u"Jshlh"_s})
                        picked->set(column, named.value(column));
                    // Checked on the table's own line before the merge, so a quantity supplied by
                    // the picker does not count as given.
                    if (!l.has(u"shl"_s))
                        p.refusal = u"数量 不能为空"_s;
                    l = *picked;
                    // Number columns are checked on the merged line, so a value typed by the user
                    // or supplied by the picker must read as a number; the first refused reading
                    // gives the message.
                    for (const db::ColumnDef &column : lineDef.columns) {
                        const QString name = QString::fromLatin1(column.name);
                        if (p.refusal.isEmpty() && column.type == db::ColumnType::Number && l.has(name)) {
                            const DecimalInput::Reading reading = DecimalInput::readValue(l.value(name));
                            if (reading.isRefused())
                                p.refusal = DecimalInput::refusal(reading, labelOf(m_type, name));
                        }
                    }
                }
            }
            if (!p.refusal.isEmpty())
                p.refusalLine = p.lineNumbers.value(i, p.line);
        }
        if (!p.refusal.isEmpty()) {
            tell({p.doc, p.refusalLine, false, {}, 0, p.refusal});
            continue;
        }

        // What a new document holds besides the table's values.
        if (!d.header.has(u"rq"_s))
            d.header.set(u"rq"_s, Clock::today());
        d.header.set(m_type.creatorColumn(), login.userName);
        d.header.set(u"user_name_bh"_s, login.userCode);
        d.header.set(u"JianDanRQ"_s, Clock::nowText());
        // This number is what the outcome shows as the document's number. save draws the stored
        // number again inside its transaction and may replace this one if it is taken. An empty
        // result leaves the prefix as the number.
        const QString shown =
            Numbering::nextDocumentNumber(m_db, m_type.headerTable, m_type.keyColumn, m_type.prefix);
        d.header.set(m_type.keyColumn, shown.isEmpty() ? m_type.prefix : shown);
        for (DocumentLine &l : d.lines)
            l.set(m_type.keyColumn, d.number());
        // Checked before the save so that the refusal is reported at the document's first file
        // line.
        const QString check = DocumentStore::saveCheck(d);
        if (!check.isEmpty()) {
            tell({p.doc, p.line, false, {}, 0, check});
            continue;
        }
        QElapsedTimer saving;
        saving.start();
        const DocumentStore::Result result = store.save(d, log);
        // An import shares the database with people saving at their windows: after each document
        // it leaves the database alone for as long as the save took, so that their saves come in
        // between its documents rather than queue behind a run of them.
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(saving.elapsed(), maxPauseMs)));
        // result.number is the number the document was stored under, which can differ from the one
        // drawn above.
        if (result.ok())
            tell({p.doc, p.line, true, result.number, int(d.lines.size()), {}});
        else
            tell({p.doc,
                  p.line,
                  false,
                  {},
                  0,
                  result.message.isEmpty() ? result.refusal.text : result.message});
    }
    return outcomes;
}

} // namespace zivo::documents
