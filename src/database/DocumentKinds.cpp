/*
 * Holds the fixed table of warehouse document kinds and finds one by its key. findDocumentKind
 * walks documentKinds() and returns a pointer into that list.
 */
#include "DocumentKinds.h"

namespace zivo::db {

const std::vector<DocumentKind> &documentKinds()
{
    using P = PartyKind;
    // Built once on the first call and kept for the life of the program, so pointers from
    // findDocumentKind stay valid. The order here is the order every caller sees.
    static const std::vector<DocumentKind> list = {
        {"jhd", "jhbh", P::Supplier, "4003", "采购进货单", {text("zrdh"), text("cshang_dh")}},
        {"thd", "jhbh", P::Supplier, "4004", "采购退货单", {text("zrdh")}},
        {"lld", "jhbh", P::Department, "3000", "部门领料单"},
        {"tld", "jhbh", P::Department, "3001", "部门退料单"},
        {"jcd", "jhbh", P::Department, "3002", "产品交仓单", {}, true},
        {"jiechu", "jhbh", P::Department, "3003", "货品借出单"},
        {"hairu", "jhbh", P::Department, "3004", "货品还入单"},
        {"cfd", "jhbh", P::Department, "3005", "次品(废品)单"},
        {"dzd", "jhbh", P::StocktakingSheet, "3007", "调增单"},
        {"djd", "jhbh", P::StocktakingSheet, "3008", "调减单"},
        {"chuku", "jhbh", P::Processor, "3009", "委外出库单"},
        {"ruku", "jhbh", P::Processor, "3010", "委外入库单", {text("Falt")}},
        {"xsd", "jhbh", P::Customer, "5003", "货品销售单", {}, true},
        {"xsthd", "jhbh", P::Customer, "5004", "销售退回单"},
        {"pdzy", "pddh", P::None, "3006", "盘点作业"},
    };
    return list;
}

const DocumentKind *findDocumentKind(QStringView key)
{
    for (const DocumentKind &kind : documentKinds())
        if (key.compare(QLatin1StringView(kind.key), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

} // namespace zivo::db
