#include "DocumentTypes.h"

using namespace Qt::StringLiterals;

namespace zivo::documents {

namespace {

// Header and line tables follow one pattern: wwl_ + key + _top / _main.
DocumentType row(const QString &key, const QString &caption, const QString &code, const QString &prefix,
                 PartyKind party, int stockEffect)
{
    DocumentType t;
    t.key = key;
    t.caption = caption;
    t.functionCode = code;
    t.headerTable = u"wwl_"_s + key + u"_top"_s;
    t.lineTable = u"wwl_"_s + key + u"_main"_s;
    t.prefix = prefix;
    t.party = party;
    t.stockEffect = stockEffect;
    return t;
}

std::vector<DocumentType> buildTypes()
{
    using P = PartyKind;
    std::vector<DocumentType> types{
        row(u"jhd"_s, u"采购进货单"_s, u"4003"_s, u"JH"_s, P::Supplier, +1),
        row(u"thd"_s, u"采购退货单"_s, u"4004"_s, u"TH"_s, P::Supplier, -1),
        row(u"lld"_s, u"部门领料单"_s, u"3000"_s, u"LL"_s, P::Department, -1),
        row(u"tld"_s, u"部门退料单"_s, u"3001"_s, u"TL"_s, P::Department, +1),
        row(u"jcd"_s, u"产品交仓单"_s, u"3002"_s, u"JC"_s, P::Department, +1),
        row(u"jiechu"_s, u"货品借出单"_s, u"3003"_s, u"JJ"_s, P::Department, -1),
        row(u"hairu"_s, u"货品还入单"_s, u"3004"_s, u"HH"_s, P::Department, +1),
        row(u"cfd"_s, u"次品(废品)单(不计入库存量)"_s, u"3005"_s, u"CF"_s, P::Department, 0),
        row(u"dzd"_s, u"调增单"_s, u"3007"_s, u"DZ"_s, P::StocktakingSheet, +1),
        row(u"djd"_s, u"调减单"_s, u"3008"_s, u"DJ"_s, P::StocktakingSheet, -1),
        row(u"chuku"_s, u"出库单"_s, u"3009"_s, u"CH"_s, P::Processor, -1),
        row(u"ruku"_s, u"入库单"_s, u"3010"_s, u"RK"_s, P::Processor, +1),
        row(u"xsd"_s, u"货品销售单"_s, u"5003"_s, u"XS"_s, P::Customer, -1),
        row(u"xsthd"_s, u"销售退回单"_s, u"5004"_s, u"XT"_s, P::Customer, +1),
        row(u"pdzy"_s, u"货品资料盘点单录入"_s, u"3006"_s, u"PD"_s, P::None, 0),
    };
    // The stocktaking sheet is keyed by its own number column.
    types.back().keyColumn = u"pddh"_s;
    return types;
}

QList<const DocumentType *> withEffect(bool inflow)
{
    QList<const DocumentType *> result;
    for (const DocumentType &t : DocumentTypes::all())
        if (inflow ? t.isInflow() : t.isOutflow())
            result.append(&t);
    return result;
}

} // namespace

const std::vector<DocumentType> &DocumentTypes::all()
{
    static const std::vector<DocumentType> types = buildTypes();
    return types;
}

const DocumentType *DocumentTypes::find(QStringView key)
{
    for (const DocumentType &t : all())
        if (key.compare(t.key, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const DocumentType *DocumentTypes::findByCode(QStringView functionCode)
{
    for (const DocumentType &t : all())
        if (functionCode == t.functionCode)
            return &t;
    return nullptr;
}

QList<const DocumentType *> DocumentTypes::inflow()
{
    return withEffect(true);
}

QList<const DocumentType *> DocumentTypes::outflow()
{
    return withEffect(false);
}

} // namespace zivo::documents
