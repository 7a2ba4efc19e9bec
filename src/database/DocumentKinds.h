#pragma once

#include "SchemaDef.h"

#include <QStringView>
#include <vector>

namespace zivo::db {

// Who a warehouse document is made out to; each kind brings its own group of header columns.
enum class PartyKind {
    None,             // stocktaking sheets
    Supplier,         // wwl_gys_main: GysName / gy_bh, currency with rate bbru, tax, payment, delivery
    Customer,         // wwl_gys_main: gy_name / gy_bh, cshang_dh, currency with rate bbchu, tax, ...
    Department,       // wwl_bm: bm_name / bm_bh
    Processor,        // wwl_gys_main: gy_name / gy_bh, cshang_dh
    StocktakingSheet, // wwl_pdzy_top: pddh, pdr, ygid, dzyy
};

// The part of a warehouse document type that the database layer needs: what shapes its tables,
// and its function code and name for the function list of a new installation. The schema builds
// the header and line tables from these rows, the seeded function list names the types' functions
// from them, and the document family in the core (documents::DocumentTypes, the full type table)
// takes its key, key column and party from the same rows, so a type is described once.
struct DocumentKind {
    const char *key;       // tables wwl_<key>_top and wwl_<key>_main
    const char *keyColumn; // the number joining header and lines
    PartyKind party;
    const char *functionCode; // "4003": the menu entry, the rights rows and the function list
    // The name the menu and the function list give the type ("委外出库单"); the window's own caption
    // may say more ("出库单", "次品(废品)单(不计入库存量)"). Also the default of the lines' jhd_name
    // (the business type of the audit overview), which no window writes.
    const char *menuName;
    std::vector<ColumnDef> extraHeader = {}; // read by other subsystems, beyond the party's group
    bool productionOrder = false;            // lines carry the production order number shchdanhao
};

// Every warehouse document type with a header and a line table of its own, in the order of the
// document family (the thirteen stock-moving types, the defective goods document, the stocktaking
// sheet last).
const std::vector<DocumentKind> &documentKinds();
// nullptr when there is none; the key compares without regard to letter case.
const DocumentKind *findDocumentKind(QStringView key);

} // namespace zivo::db
