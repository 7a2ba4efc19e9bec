#include "DocumentKinds.h"

namespace zivo::db {

const std::vector<DocumentKind> &documentKinds()
{
    using P = PartyKind;
    static const std::vector<DocumentKind> list = {
        {"jhd", "jhbh", P::Supplier, "采购进货单", {text("zrdh"), text("cshang_dh")}},
        {"thd", "jhbh", P::Supplier, "采购退货单", {text("zrdh")}},
        {"lld", "jhbh", P::Department, "部门领料单"},
        {"tld", "jhbh", P::Department, "部门退料单"},
        {"jcd", "jhbh", P::Department, "产品交仓单", {}, true},
        {"jiechu", "jhbh", P::Department, "货品借出单"},
        {"hairu", "jhbh", P::Department, "货品还入单"},
        {"cfd", "jhbh", P::Department, "次品(废品)单"},
        {"dzd", "jhbh", P::StocktakingSheet, "调增单"},
        {"djd", "jhbh", P::StocktakingSheet, "调减单"},
        {"chuku", "jhbh", P::Processor, "委外出库单"},
        {"ruku", "jhbh", P::Processor, "委外入库单", {text("Falt")}},
        {"xsd", "jhbh", P::Customer, "货品销售单", {}, true},
        {"xsthd", "jhbh", P::Customer, "销售退回单"},
        {"pdzy", "pddh", P::None, "货品资料盘点单"},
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
