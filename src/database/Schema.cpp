/*
 * Brings a database up to the declared schema and reports how far it is from it. upgrade reads the
 * version, creates the version table when needed, then runs each newer step in its own transaction
 * and records it. Steps that use syncDeclaredTables create whatever allTables() declares and the
 * database lacks, building the SQL with createTableSql and createIndexSql. check reads the same
 * declarations to list what is missing, and changes nothing.
 */
#include "Schema.h"

#include "SchemaDef.h"
#include "Seed.h"

#include <QDateTime>
#include <QSet>
#include <functional>

using namespace Qt::StringLiterals;

namespace zivo::db {

namespace {

const QString versionTable = u"zivo_schema_version"_s;

QString name(const char *n)
{
    return QString::fromUtf8(n);
}

// Creates what the declarations hold and the database lacks: tables, columns, indexes.
// Running it on a sound database changes nothing.
void syncDeclaredTables(Database &db)
{
    const QStringList tables = db.tableNames();
    for (const TableDef &table : allTables()) {
        // Names from tableNames() and columnNames() are compared in lower case, so a declared name
        // in mixed case still matches.
        if (!tables.contains(name(table.name).toLower())) {
            db.exec(Schema::createTableSql(db.dialect(), table));
        } else {
            const QStringList columns = db.columnNames(name(table.name));
            for (const ColumnDef &column : table.columns) {
                if (columns.contains(name(column.name).toLower()))
                    continue;
                // A missing column is added with the type and default it would get in CREATE
                // TABLE. A column that is present but has another type is left alone.
                QString sql = u"ALTER TABLE "_s + name(table.name) + u" ADD COLUMN "_s + name(column.name) +
                              u" "_s + db.dialect().columnType(column.type);
                if (column.defaultText)
                    sql += u" DEFAULT '"_s + name(column.defaultText) + u"'"_s;
                db.exec(sql);
            }
        }
        // Runs for new and existing tables alike. IF NOT EXISTS makes a run over a database that
        // already has the indexes do nothing.
        for (const QString &sql : Schema::createIndexSql(table))
            db.exec(sql);
    }
}

struct Step {
    int version;
    std::function<void(Database &)> apply;
};

// Forward-only upgrade steps. A step that adds tables or columns declares them in tables/ and calls
// syncDeclaredTables; a step that moves data does so here.
const std::vector<Step> &steps()
{
    // Versions must rise in list order, and the last one must equal Schema::currentVersion.
    // upgrade records each step's number and version() takes the highest, so a step numbered 4
    // while currentVersion is still 3 makes the next open refuse the database as newer.
    static const std::vector<Step> list = {
        {1, syncDeclaredTables},
        // The goods' stored balances brought forward and closing balances (syjc, qmjc) and the
        // adjustment lines' amount (je).
        {2, syncDeclaredTables},
        // Functions added to the list since (2008, the goods selection of a stocktaking).
        {3, addMissingFunctions},
    };
    return list;
}

} // namespace

QString Schema::createTableSql(const Dialect &dialect, const TableDef &table)
{
    QStringList parts;
    for (const ColumnDef &column : table.columns) {
        QString part = name(column.name) + u" "_s + dialect.columnType(column.type);
        if (column.defaultText)
            part += u" DEFAULT '"_s + name(column.defaultText) + u"'"_s;
        parts.append(part);
    }
    if (!table.primaryKey.empty()) {
        QStringList key;
        for (const char *column : table.primaryKey)
            key.append(name(column));
        parts.append(u"PRIMARY KEY ("_s + key.join(u", "_s) + u")"_s);
    }
    // Columns a (default 'x') and b with key (a) give "CREATE TABLE t (a <type> DEFAULT 'x', b
    // <type>, PRIMARY KEY (a))".
    return u"CREATE TABLE "_s + name(table.name) + u" ("_s + parts.join(u", "_s) + u")"_s;
}

QStringList Schema::createIndexSql(const TableDef &table)
{
    QStringList result;
    for (const IndexDef &index : table.indexes) {
        QStringList columns;
        for (const char *column : index.columns)
            columns.append(name(column));
        // A unique index u on t(a, b) gives "CREATE UNIQUE INDEX IF NOT EXISTS u ON t (a, b)".
        result.append(u"CREATE "_s + (index.unique ? u"UNIQUE "_s : QString()) + u"INDEX IF NOT EXISTS "_s +
                      name(index.name) + u" ON "_s + name(table.name) + u" ("_s + columns.join(u", "_s) +
                      u")"_s);
    }
    return result;
}

int Schema::version(Database &db)
{
    const QStringList tables = db.tableNames();
    if (!tables.contains(versionTable))
        return tables.isEmpty() ? 0 : -1;
    // A version table that exists but is empty gives a null MAX, which toInt turns into 0. An
    // interrupted set-up therefore counts as empty, and upgrade starts again from step 1.
    return db.scalar(u"SELECT MAX(version) FROM "_s + versionTable).toInt();
}

void Schema::upgrade(Database &db)
{
    const int from = version(db);
    if (from < 0)
        throw DbError(u"该数据库不是 ZiVo 数据库，已拒绝打开，未作任何改动"_s);
    if (from > currentVersion)
        throw DbError(u"数据库版本 %1 比本程序支持的版本 %2 新，请升级程序"_s.arg(from).arg(currentVersion));
    if (from == 0) {
        // An empty version table may be left by a set-up that was interrupted.
        Transaction t(db);
        db.exec(u"CREATE TABLE IF NOT EXISTS "_s + versionTable +
                u" (version INTEGER NOT NULL, applied TEXT)"_s);
        t.commit();
    }
    for (const Step &step : steps()) {
        // With from = 1, only steps 2 and 3 run.
        if (step.version <= from)
            continue;
        Transaction t(db);
        step.apply(db);
        // The row that records the step is written in the same transaction as the step's changes,
        // so one commit covers both.
        db.exec(u"INSERT INTO "_s + versionTable + u" (version, applied) VALUES (?, ?)"_s,
                {step.version, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss")});
        t.commit();
    }
}

QStringList Schema::check(Database &db)
{
    QStringList problems;
    const int v = version(db);
    if (v < 0) {
        problems.append(u"不是 ZiVo 数据库（没有版本记录）"_s);
        return problems;
    }
    if (v == 0) {
        problems.append(u"数据库是空的，请先运行 zivo init"_s);
        return problems;
    }
    // A version mismatch is reported, but the checks go on. Only -1 and 0 stop early.
    if (v != currentVersion)
        problems.append(u"数据库版本为 %1，本程序为 %2"_s.arg(v).arg(currentVersion));

    QSqlQuery integrity = db.query(db.dialect().integrityCheck());
    while (integrity.next()) {
        const QString row = integrity.value(0).toString();
        if (row != u"ok"_s)
            problems.append(u"数据库文件损坏：%1"_s.arg(row));
    }
    const QStringList tables = db.tableNames();
    for (const TableDef &table : allTables()) {
        const QString t = name(table.name);
        if (!tables.contains(t.toLower())) {
            problems.append(u"缺少数据表 %1"_s.arg(t));
            continue;
        }
        const QStringList columns = db.columnNames(t);
        for (const ColumnDef &column : table.columns) {
            if (!columns.contains(name(column.name).toLower()))
                problems.append(u"数据表 %1 缺少字段 %2"_s.arg(t, name(column.name)));
        }
    }
    return problems;
}

const std::vector<TableDef> &allTables()
{
    // Built once by calling each part's table function in this order. The sync and findTable walk
    // the tables in this same order.
    static const std::vector<TableDef> all = [] {
        std::vector<TableDef> list;
        for (auto part : {masterTables, commonTables, documentTables, purchasingTables, productionTables,
                          financeTables, siteTables}) {
            auto tables = part();
            list.insert(list.end(), tables.begin(), tables.end());
        }
        return list;
    }();
    return all;
}

const TableDef *findTable(const QString &tableName)
{
    for (const TableDef &table : allTables()) {
        // Letter case is ignored. The pointer points into the static list, so it stays valid for
        // the life of the program.
        if (name(table.name).compare(tableName, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

} // namespace zivo::db
