#pragma once

#include <QString>
#include <vector>

namespace zivo::db {

// Column kinds of the schema. Dates hold the date alone ("yyyy-mm-dd"); stamps are text
// "yyyy-mm-dd hh:mm:ss"; numbers are quantities, prices and amounts.
// Serial is an integer key the database assigns to each new row.
enum class ColumnType { Text, Memo, Integer, Number, Date, Stamp, Serial };

struct ColumnDef {
    const char *name;
    ColumnType type = ColumnType::Text;
    const char *defaultText = nullptr; // a text default such as "N"; numbers are given as text too
};

struct IndexDef {
    const char *name;
    std::vector<const char *> columns;
    bool unique = false;
};

struct TableDef {
    const char *name;
    std::vector<ColumnDef> columns;
    std::vector<const char *> primaryKey; // may be empty
    std::vector<IndexDef> indexes = {};
};

// Shorthands for the declarations.
inline ColumnDef text(const char *name)
{
    return {name, ColumnType::Text};
}
inline ColumnDef memo(const char *name)
{
    return {name, ColumnType::Memo};
}
inline ColumnDef integer(const char *name)
{
    return {name, ColumnType::Integer};
}
inline ColumnDef number(const char *name)
{
    return {name, ColumnType::Number};
}
inline ColumnDef date(const char *name)
{
    return {name, ColumnType::Date};
}
inline ColumnDef stamp(const char *name)
{
    return {name, ColumnType::Stamp};
}
inline ColumnDef serial(const char *name)
{
    return {name, ColumnType::Serial};
}
// A "Y"/"N" flag column; new rows get "N".
inline ColumnDef flagN(const char *name)
{
    return {name, ColumnType::Text, "N"};
}

// The table declarations, one function per subsystem (files under tables/).
std::vector<TableDef> masterTables();     // goods, partners, code tables, users, rights, settings
std::vector<TableDef> commonTables();     // operation log
std::vector<TableDef> documentTables();   // warehouse documents, stocktaking, consumables, material control
std::vector<TableDef> purchasingTables(); // requisitions and purchase orders
std::vector<TableDef> productionTables(); // manufacturing orders and weekly plans
std::vector<TableDef> financeTables();    // purchase reconciliation
std::vector<TableDef> siteTables();       // site registers

// Every table of the current schema version, in creation order.
const std::vector<TableDef> &allTables();
// Case-insensitive, as the engines treat unquoted names.
const TableDef *findTable(const QString &name);

} // namespace zivo::db
