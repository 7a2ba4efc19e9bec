#include "database/SchemaDef.h"

namespace zivo::db {

std::vector<TableDef> commonTables()
{
    return {
        // Operation log: who did what in which window, and on which record. id is given by the database
        // and orders the rows, newest last.
        {"wwl_xtrj_log",
         {serial("id"), text("user_bh"), text("user_name"), text("caidan"), stamp("in_date"),
          stamp("out_date"), text("jl"), text("jhbh"), text("ip"), text("comp")},
         {"id"}},
    };
}

} // namespace zivo::db
