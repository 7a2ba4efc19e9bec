#include "database/DocumentKinds.h"
#include "database/SchemaDef.h"

#include <mutex>
#include <set>
#include <string>

namespace zivo::db {

namespace {

// Names built from a type key must outlive every TableDef that points at them.
const char *keep(std::string name)
{
    static std::mutex mutex;
    static std::set<std::string> names;
    const std::lock_guard lock(mutex);
    return names.insert(std::move(name)).first->c_str();
}

void append(std::vector<ColumnDef> &columns, std::initializer_list<ColumnDef> more)
{
    columns.insert(columns.end(), more);
}

// Currency (with the rate column of the type), tax, payment terms and delivery method.
void appendTerms(std::vector<ColumnDef> &columns, const char *rateColumn)
{
    append(columns, {integer("bbid"), text("bbcnname"), number(rateColumn), integer("sbid"), text("sbmc"),
                     number("sblv"), integer("fkid"), text("fkbz"), integer("shid"), text("shbz")});
}

// Stocktaking sheets: book quantity against counted quantity per goods item. dzd and djd hold the
// audited adjustment documents made from the sheet (" " when none).
std::vector<ColumnDef> sheetHeader(const DocumentKind &kind)
{
    return {text(kind.keyColumn), date("rq"),           date("JSDate"), text("pdr"),        integer("ygid"),
            text("zdr"),          text("user_name_bh"), text("bz"),     stamp("JianDanRQ"), flagN("zt"),
            flagN("zf"),          text("dzd"),          text("djd")};
}

std::vector<ColumnDef> sheetLines(const DocumentKind &kind)
{
    return {text(kind.keyColumn), text("ck"), text("bm"),      text("mcxh"),
            text("gg"),           text("dw"), number("kushl"), number("pdshl"),
            text("pdr"),          memo("bz"), integer("DNo"),  number("cyshl")};
}

TableDef header(const DocumentKind &kind)
{
    const std::string table = std::string("wwl_") + kind.key + "_top";
    const std::vector<IndexDef> indexes = {{keep(table + "_rq"), {"rq"}}, {keep(table + "_zf"), {"zf"}}};
    if (kind.party == PartyKind::None)
        return {keep(table), sheetHeader(kind), {kind.keyColumn}, indexes};
    std::vector<ColumnDef> columns = {text(kind.keyColumn), date("rq"), stamp("JianDanRQ"), text("Zdr"),
                                      text("user_name_bh"), text("bz"), flagN("zt"),        flagN("zf")};
    if (kind.party != PartyKind::StocktakingSheet)
        append(columns, {text("yqdh"), text("ck"), integer("ckid"), text("Jbr"), integer("ygid")});
    switch (kind.party) {
    case PartyKind::Supplier:
        append(columns, {text("GysName"), text("gy_bh")});
        appendTerms(columns, "bbru");
        append(columns, {text("HKPONO"), number("DinJin")});
        break;
    case PartyKind::Customer:
        append(columns, {text("gy_name"), text("gy_bh"), text("cshang_dh")});
        appendTerms(columns, "bbchu");
        append(columns, {number("DinJin")});
        break;
    case PartyKind::Department:
        append(columns, {text("bm_name"), integer("bm_bh")});
        break;
    case PartyKind::Processor:
        append(columns, {text("gy_name"), text("gy_bh"), text("cshang_dh")});
        break;
    case PartyKind::None:
        break;
    case PartyKind::StocktakingSheet:
        // The sheet the adjustment was made from, its counter and the reason.
        append(columns, {text("pddh"), text("pdr"), integer("ygid"), text("dzyy")});
        break;
    }
    columns.insert(columns.end(), kind.extraHeader.begin(), kind.extraHeader.end());
    return {keep(table), std::move(columns), {kind.keyColumn}, indexes};
}

TableDef lines(const DocumentKind &kind)
{
    const std::string table = std::string("wwl_") + kind.key + "_main";
    const ColumnDef businessType = {"jhd_name", ColumnType::Text, kind.menuName};
    const std::vector<IndexDef> indexes = {{keep(table + "_" + kind.keyColumn), {kind.keyColumn}},
                                           {keep(table + "_bm"), {"bm"}}};
    if (kind.party == PartyKind::None)
        return {keep(table), sheetLines(kind), {}, indexes};
    std::vector<ColumnDef> columns;
    if (kind.party == PartyKind::StocktakingSheet) {
        // Adjustment lines come from a stocktaking sheet and carry no price; je is the line's
        // value where one is known (the stock reports count an empty one as 0).
        columns = {text("jhbh"),  text("ck"), text("bm"),     text("mcxh"), text("gg"),  text("dw"),
                   number("shl"), memo("bz"), integer("DNo"), businessType, number("je")};
    } else {
        columns = {text("jhbh"),    text("bm"),   text("mcxh"), text("gg"), text("dw"),     number("shl"),
                   number("Jshlh"), number("jj"), number("je"), memo("bz"), integer("DNo"), businessType};
        if (kind.productionOrder)
            columns.push_back(text("shchdanhao"));
    }
    return {keep(table), std::move(columns), {}, indexes};
}

// Consumables documents: requisition, receipt and hand-out, each a header and its lines keyed by Mno.
struct ConsumablesKind {
    const char *header;
    const char *lines;
    bool requisition; // approver columns; receipts and hand-outs have a warehouse and a document kind instead
};

TableDef consumablesHeader(const ConsumablesKind &kind)
{
    const std::string table = kind.header;
    // Mbumid holds a department identity or a supplier code, after the document kind.
    std::vector<ColumnDef> columns = {text("Mno"),  stamp("Mdate"),    text("Mbum"), text("Mbumid"),
                                      text("Mjbr"), integer("Mjbrid"), text("Mzdr"), text("Mzdrid"),
                                      text("yqdh"), flagN("zt"),       flagN("zf"),  stamp("JianDanRQ"),
                                      memo("MBZ")};
    if (kind.requisition)
        append(columns, {text("Mshr"), integer("Mshrid")});
    else
        append(columns, {text("Mck"), integer("Mckid"), text("DJType1"), text("DJType2"), text("DJType3")});
    return {keep(table),
            std::move(columns),
            {"Mno"},
            {{keep(table + "_Mdate"), {"Mdate"}}, {keep(table + "_zf"), {"zf"}}}};
}

TableDef consumablesLines(const ConsumablesKind &kind)
{
    const std::string table = kind.lines;
    return {keep(table),
            {text("Mno"), text("DBM"), text("DMC"), text("DGG"), text("DDW"), number("DNU"), number("DJJ"),
             number("DJE"), memo("DYT"), memo("DBZ")},
            {},
            {{keep(table + "_Mno"), {"Mno"}}, {keep(table + "_DBM"), {"DBM"}}}};
}

} // namespace

std::vector<TableDef> documentTables()
{
    std::vector<TableDef> tables;
    for (const DocumentKind &kind : documentKinds()) {
        tables.push_back(header(kind));
        tables.push_back(lines(kind));
    }

    for (const ConsumablesKind &kind : {ConsumablesKind{"waYiHaoPinSQM", "waYiHaoPinSQD", true},
                                        ConsumablesKind{"waYiHaoPinRuKuM", "waYiHaoPinRuKuD", false},
                                        ConsumablesKind{"waYiHaoPinChuKuM", "waYiHaoPinChuKuD", false}}) {
        tables.push_back(consumablesHeader(kind));
        tables.push_back(consumablesLines(kind));
    }

    // Material control, kept for the server's record layouts: the material list and the bills of
    // materials (usage per product unit and loss rate of each material).
    tables.push_back({"LLKZ_MAIN_JCZL",
                      {text("BM"), text("mcxh"), text("gg"), text("dw"), text("lb"), text("leibie"),
                       text("ck"), text("bz")},
                      {"BM"}});
    tables.push_back(
        {"QD_TOP",
         {text("F_NO"), text("F_NAME"), stamp("RQ"), text("JBR"), text("ZDR"), text("USER_BH"), text("BZ")},
         {"F_NO"}});
    tables.push_back({"QD_MAIN",
                      {text("F_NO"), text("BM"), text("MCXH"), text("GG"), text("DW"), number("D_SHL"),
                       number("H_SHL"), text("BZ")},
                      {},
                      {{"QD_MAIN_F_NO", {"F_NO"}}, {"QD_MAIN_BM", {"BM"}}}});
    return tables;
}

} // namespace zivo::db
