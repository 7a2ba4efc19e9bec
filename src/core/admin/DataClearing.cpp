#include "DataClearing.h"

#include "core/documents/DocumentTypes.h"
#include "database/Database.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zivo::admin {

namespace {

// The administrator of every installation, whose account and rights a clearing never takes.
constexpr auto administrator = u"QZ508";

ClearingGroup whole(const QString &caption, const QStringList &tables, bool hidden = false)
{
    ClearingGroup group{caption, hidden, {}, {}};
    for (const QString &table : tables)
        group.tables.append({table, {}, {}});
    return group;
}

// A document type's header table, then its line table.
ClearingGroup documents(const QString &caption, const QString &typeKey)
{
    const documents::DocumentType *type = documents::DocumentTypes::find(typeKey);
    if (!type)
        qFatal("DataClearing: no document type %s", qPrintable(typeKey));
    ClearingGroup group = whole(caption, {type->headerTable, type->lineTable});
    group.documentType = type->key;
    return group;
}

QList<ClearingGroup> build()
{
    QList<ClearingGroup> list{
        whole(u"供应商\\客户信息"_s, {u"wwl_gys_main"_s}),
        whole(u"仓库信息"_s, {u"wwl_ck"_s}),
        whole(u"货款付款条件维护"_s, {u"wahuokuanfk"_s}),
        whole(u"运送方式数据维护"_s, {u"wasonghuo"_s}),
        whole(u"币别与汇率资料"_s, {u"wabibiehehuilv"_s}),
        whole(u"税别数据维护"_s, {u"waShuiBie"_s}),
        whole(u"部门信息"_s, {u"wwl_bm"_s}),
        whole(u"员工资料"_s, {u"wwl_yuangong"_s}),
        // The company record is never cleared.
        whole(u"公司信息"_s, {}),
        whole(u"货品分类"_s, {u"wwl_leibie"_s}),
        whole(u"货品单位"_s, {u"wwl_dw"_s}),
        whole(u"货品资料"_s, {u"wwl_main"_s}),
    };
    // The administrator's account and its rights stay, so someone can still log in.
    const QString others = u" WHERE bm <> ?"_s;
    const QString admin = QString::fromUtf16(administrator);
    list.append(
        {u"操作用户"_s, false, {{u"wwl_user"_s, others, {admin}}, {u"wwl_user1"_s, others, {admin}}}, {}});
    list.append(whole(u"系统日记"_s, {u"wwl_xtrj_log"_s}, true));
    list << documents(u"采购进货单"_s, u"jhd"_s) << documents(u"采购退货单"_s, u"thd"_s)
         << documents(u"货品销售单"_s, u"xsd"_s) << documents(u"销售退回单"_s, u"xsthd"_s)
         << documents(u"部门领料单"_s, u"lld"_s) << documents(u"部门退料单"_s, u"tld"_s)
         << documents(u"产品交仓单"_s, u"jcd"_s) << documents(u"次品(废品)单"_s, u"cfd"_s)
         << documents(u"货品借出单"_s, u"jiechu"_s) << documents(u"货品还入单"_s, u"hairu"_s)
         << documents(u"盘点单"_s, u"pdzy"_s) << documents(u"调增单"_s, u"dzd"_s)
         << documents(u"调减单"_s, u"djd"_s) << documents(u"委外出库单"_s, u"chuku"_s)
         << documents(u"委外入库单"_s, u"ruku"_s);
    // The site registers keep their own data: their boxes are there, hidden, and delete nothing.
    for (const QString &site :
         {u"总机转外线到分机"_s, u"后勤货品资料"_s, u"后勤单据录入"_s, u"宿舍电水管理"_s, u"厂房电水管理"_s,
          u"来访登记表管理"_s, u"车辆放行单录入"_s, u"车辆进出登记管理"_s, u"样板通知单"_s})
        list.append(whole(site, {}, true));
    return list;
}

} // namespace

const QList<ClearingGroup> &DataClearing::groups()
{
    static const QList<ClearingGroup> list = build();
    return list;
}

void DataClearing::run(db::Database &db, const QStringList &ticked)
{
    if (db.transactionDepth() != 0)
        throw db::DbError(u"数据清空须在事务之外开始"_s);
    for (const QString &caption : ticked) {
        const bool known = std::any_of(groups().begin(), groups().end(),
                                       [&](const ClearingGroup &g) { return g.caption == caption; });
        if (!known)
            throw db::DbError(u"没有这个清除项：%1"_s.arg(caption));
    }
    // One transaction: a failure halfway leaves no table emptied while the others around it stay.
    db::Transaction transaction(db);
    bool cleared = false;
    for (const ClearingGroup &group : groups()) {
        if (!ticked.contains(group.caption))
            continue;
        for (const ClearedTable &t : group.tables) {
            db.exec(u"DELETE FROM "_s + t.table + t.condition, t.values);
            cleared = true;
        }
    }
    transaction.commit();
    if (cleared)
        db.afterBulkChanges();
}

} // namespace zivo::admin
