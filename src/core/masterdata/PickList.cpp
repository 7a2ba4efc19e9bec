/*
 * Turns a PickList description into a grid query, and defines two such lists. The factory
 * functions fill in the table, the rows offered, the order, the grid and the searchable columns.
 * query() then chooses the starting condition, narrows it with a contains-search when text is
 * given, and copies everything into a GridQuery.
 */
#include "PickList.h"

using namespace Qt::StringLiterals;
using zivo::gridtools::ColumnKind;
using zivo::gridtools::GridColumn;

namespace zivo::masterdata {

gridtools::GridQuery PickList::query(const QString &field, const QString &text, db::Engine engine) const
{
    // searchBase is used only when a field is named. With no field, base applies even to a list
    // that has a searchBase.
    gridtools::SqlCondition where = !field.isEmpty() && searchBase ? *searchBase : base;
    if (!text.isEmpty()) {
        if (const auto filter = gridtools::FilterCondition::searchSql(
                searchFields, field, gridtools::FilterCondition::Contains, text, engine))
            where = where && *filter;
    }
    gridtools::GridQuery query;
    query.from = table;
    query.where = where.sql;
    query.values = where.values;
    query.orderBy = orderBy;
    query.columns = columns;
    return query;
}

PickList PickList::substitutes()
{
    const GridColumn bm{u"bm"_s, u"货品编码"_s}, bm2{u"bm2"_s, u"特性代码"_s}, mcxh{u"mcxh"_s, u"货品名称"_s},
        gg{u"gg"_s, u"货品规格"_s}, dw{u"dw"_s, u"单位"_s}, lb{u"lb"_s, u"ABC类"_s},
        leibie{u"leibie"_s, u"中分类"_s}, creator{u"user_name_bh"_s, u"创建人代码"_s}, bz{u"bz"_s, u"备注"_s};
    PickList list;
    list.table = u"wwl_main"_s;
    list.base = {u"HPZTai = ?"_s, {u"Y"_s}};
    list.orderBy = u"dtime DESC, bm"_s;
    list.columns = {bm, bm2, mcxh, gg, dw, lb, leibie, creator, bz};
    // The ABC class and the creator code are shown in the grid but cannot be searched.
    list.searchFields = {bm, bm2, mcxh, gg, dw, leibie, bz};
    list.handedField = u"bm"_s;
    return list;
}

PickList PickList::stocktakingSheets()
{
    const QList<GridColumn> columns{{u"pddh"_s, u"盘点单号"_s},
                                    {u"rq"_s, u"日期"_s, ColumnKind::Date},
                                    {u"pdr"_s, u"盘点人"_s},
                                    {u"zdr"_s, u"制单人"_s}};
    PickList list;
    list.table = u"wwl_pdzy_top"_s;
    list.base = {u"zt = ?"_s, {u"Y"_s}};
    // A search finds a sheet whatever its audit state.
    list.searchBase = gridtools::SqlCondition{};
    list.orderBy = u"pddh DESC"_s;
    list.columns = columns;
    // Every grid column can be searched, including the date.
    list.searchFields = columns;
    list.handedField = u"pddh"_s;
    return list;
}

} // namespace zivo::masterdata
