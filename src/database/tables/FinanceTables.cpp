#include "database/SchemaDef.h"

namespace zivo::db {

std::vector<TableDef> financeTables()
{
    // The purchase reconciliation only reads: purchase receipts, purchase orders (with their terms of
    // trade, JiaoYiFangS) and the suppliers, all declared with their own subsystems.
    return {};
}

} // namespace zivo::db
