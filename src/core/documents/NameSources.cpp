/*
 * Lists, for one document type, the master tables that turn codes in its header into names. Each
 * source names the header's code column, the table and key to look up, and which master columns
 * fill which header columns. Warehouse and employee come first for every type, then the four terms
 * sources only when the type has a rate column, then the party source chosen by party kind.
 */
#include "NameSources.h"

using namespace Qt::StringLiterals;

namespace zivo::documents {

QList<NameSource> nameSources(const DocumentType &type)
{
    QList<NameSource> sources{
        {u"ckid"_s, u"wwl_ck"_s, u"ckid"_s, true, {{u"ck"_s, u"ck"_s}}, u"仓库名称"_s},
        {u"ygid"_s, u"wwl_yuangong"_s, u"ygid"_s, true, {{u"name"_s, u"Jbr"_s}}, u"经办人"_s},
    };
    // Only withTerms sets rateColumn, so only supplier and customer types get these; the currency
    // pick also fills that type's rate column, bbru or bbchu.
    if (!type.rateColumn.isEmpty()) {
        sources << NameSource{u"bbid"_s,
                              u"wabibiehehuilv"_s,
                              u"bbid"_s,
                              true,
                              {{u"bbcnname"_s, u"bbcnname"_s}, {type.rateColumn, type.rateColumn}},
                              u"币别"_s}
                << NameSource{u"sbid"_s,
                              u"waShuiBie"_s,
                              u"sbid"_s,
                              true,
                              {{u"sbmc"_s, u"sbmc"_s}, {u"sblv"_s, u"sblv"_s}},
                              u"税别"_s}
                << NameSource{u"fkid"_s, u"wahuokuanfk"_s,         u"fkid"_s,
                              true,      {{u"fkbz"_s, u"fkbz"_s}}, u"付款方式"_s}
                << NameSource{u"shid"_s, u"wasonghuo"_s,           u"shid"_s,
                              true,      {{u"shbz"_s, u"shbz"_s}}, u"交货方式"_s};
    }
    switch (type.party) {
    case PartyKind::Supplier:
    case PartyKind::Customer:
    case PartyKind::Processor:
        // Partners are looked up by the non-integer bm key of wwl_gys_main, and departments by the
        // integer bmid.
        sources << NameSource{
            type.partyIdColumn, u"wwl_gys_main"_s, u"bm"_s, false, {{u"mc"_s, type.partyNameColumn}},
            type.partyLabel};
        break;
    case PartyKind::Department:
        sources << NameSource{
            type.partyIdColumn, u"wwl_bm"_s, u"bmid"_s, true, {{u"bm"_s, type.partyNameColumn}},
            type.partyLabel};
        break;
    case PartyKind::None:
    case PartyKind::StocktakingSheet:
        break;
    }
    return sources;
}

} // namespace zivo::documents
