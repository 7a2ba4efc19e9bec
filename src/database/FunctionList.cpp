/*
 * Supplies the function groups and function entries that a new installation stores. Both are
 * static tables, built on the first call and returned by reference. The warehouse document entries
 * are not written out here: documentFunction makes them from documentKinds(), so their codes and
 * names follow that table. Each entry names its group through a FunctionGroup id, and the order of
 * both lists is the order of the main menu.
 */
#include "FunctionList.h"

#include "DocumentKinds.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zivo::db {

namespace {

// A warehouse document's function: its code and name are those of the type's row of documentKinds().
FunctionEntry documentFunction(const char *key)
{
    // The key is looked up without regard to letter case, as findDocumentKind does.
    const DocumentKind *kind = findDocumentKind(QString::fromLatin1(key));
    // This is thrown while the entries table is being built, so the exception leaves the first
    // call of functionEntries. The static is then left uninitialised, and the next call tries
    // again.
    if (!kind)
        throw std::logic_error(std::string("function list: no document type ") + key);
    // Every document function goes in group 3 and is shown. Key "jhd", for example, gives code
    // "4003" with that kind's menu name.
    return {QString::fromLatin1(kind->functionCode), QString::fromUtf8(kind->menuName), 3, false};
}

} // namespace

// Nine groups with ids 1 to 9. The bool is the hidden flag, true for groups 4, 5, 6, 7 and 9.
const std::vector<FunctionGroup> &functionGroups()
{
    // Built once. Entries refer to these ids through groupId, so changing an id here means
    // changing the matching entries too.
    static const std::vector<FunctionGroup> groups = {
        {1, u"系统信息"_s, false}, {2, u"基础资料"_s, false}, {3, u"仓库管理"_s, false},
        {4, u"采购管理"_s, true},  {5, u"销售管理"_s, true},  {6, u"生产管理"_s, true},
        {7, u"财务管理"_s, true},  {8, u"报表中心"_s, false}, {9, u"其它管理"_s, true},
    };
    return groups;
}

// The list follows the menu, not the order of the codes ("2001" comes before "2000") and not the
// order of documentKinds() (xsd comes before jiechu here). A new document kind reaches this list
// only through a documentFunction call placed where its menu entry sits.
const std::vector<FunctionEntry> &functionEntries()
{
    // Every function code of the main menu; a code shared by two entries is listed once. The
    // warehouse documents are named as the document types name them.
    static const std::vector<FunctionEntry> entries = {
        {u"1000"_s, u"单据审核"_s, 1, true},
        {u"1001"_s, u"系统日记"_s, 1, true},
        {u"1002"_s, u"系统设置"_s, 1, false},
        {u"1003"_s, u"用户与权限配置"_s, 1, false},
        {u"1004"_s, u"数据备份"_s, 1, false},
        {u"1005"_s, u"数据恢复"_s, 1, false},
        {u"1006"_s, u"数据清空"_s, 1, false},
        {u"1007"_s, u"年终转结"_s, 1, false},
        {u"2001"_s, u"货品分类"_s, 2, false},
        {u"2000"_s, u"货品资料"_s, 2, false},
        {u"2002"_s, u"客户/厂商资料"_s, 2, false},
        {u"2003"_s, u"仓库资料"_s, 2, false},
        {u"2004"_s, u"部门资料"_s, 2, false},
        {u"2005"_s, u"员工资料"_s, 2, false},
        {u"2006"_s, u"单位资料"_s, 2, false},
        {u"2010"_s, u"货款付款条件维护"_s, 2, false},
        {u"2011"_s, u"运送方式数据维护"_s, 2, false},
        {u"2009"_s, u"币别与汇率资料"_s, 2, false},
        {u"2012"_s, u"加工中心基本数据维护"_s, 2, true},
        {u"2013"_s, u"税别数据维护"_s, 2, false},
        {u"2007"_s, u"公司概况"_s, 2, false},
        documentFunction("jhd"),
        documentFunction("thd"),
        documentFunction("lld"),
        documentFunction("tld"),
        documentFunction("jcd"),
        documentFunction("xsd"),
        documentFunction("xsthd"),
        documentFunction("jiechu"),
        documentFunction("hairu"),
        documentFunction("cfd"),
        {u"300601"_s, u"盘点卡打印"_s, 3, false},
        documentFunction("pdzy"),
        // No menu entry opens it: the sheet's "批量导入货品" checks its view right before it opens the
        // goods selection, so the installation must hold rights rows for it.
        {u"2008"_s, u"货品资料盘点筛选"_s, 3, false},
        {u"300602"_s, u"盘点单明细表"_s, 3, false},
        documentFunction("dzd"),
        documentFunction("djd"),
        {u"300701"_s, u"调增\\调减单明细表"_s, 3, false},
        documentFunction("chuku"),
        documentFunction("ruku"),
        {u"8020"_s, u"易耗品请购单"_s, 3, true},
        {u"8021"_s, u"易耗品入库单"_s, 3, true},
        {u"8022"_s, u"易耗品出库单"_s, 3, true},
        {u"4000"_s, u"询价单"_s, 4, true},
        {u"4001"_s, u"请购单"_s, 4, false},
        {u"400101"_s, u"请购单明细表"_s, 4, false},
        {u"400102"_s, u"请购单统计表"_s, 4, false},
        {u"4002"_s, u"采购单"_s, 4, false},
        {u"400201"_s, u"采购单明细表"_s, 4, false},
        {u"400202"_s, u"采购统计表"_s, 4, false},
        {u"400203"_s, u"采购未交反应表"_s, 4, false},
        {u"400204"_s, u"采购已交反应表"_s, 4, false},
        {u"400207"_s, u"请购\\采购\\进货综合表"_s, 4, false},
        {u"5000"_s, u"报价单"_s, 5, true},
        {u"5001"_s, u"受订单"_s, 5, true},
        {u"5002"_s, u"出库单"_s, 5, true},
        {u"9000"_s, u"生产制造单录入"_s, 6, false},
        {u"9001"_s, u"周生产计划单"_s, 6, false},
        {u"6004"_s, u"成本计算录入单"_s, 7, true},
        {u"6005"_s, u"成本计算明细表"_s, 7, true},
        {u"6006"_s, u"成本计算统计表"_s, 7, true},
        {u"7000"_s, u"进货单明细表"_s, 8, false},
        {u"7001"_s, u"退货单明细表"_s, 8, false},
        {u"7002"_s, u"供应商供货统计表"_s, 8, false},
        {u"7003"_s, u"供应商供货明细表"_s, 8, false},
        {u"7005"_s, u"货品采购汇总表"_s, 8, false},
        {u"7004"_s, u"供应商供货汇总表"_s, 8, false},
        {u"7030"_s, u"销售单明细表"_s, 8, false},
        {u"7031"_s, u"退回单明细表"_s, 8, false},
        {u"7032"_s, u"商品销售统计表"_s, 8, false},
        {u"7033"_s, u"商品销售汇总表"_s, 8, false},
        {u"7034"_s, u"客户销售汇总表"_s, 8, false},
        {u"7060"_s, u"领料单明细表"_s, 8, false},
        {u"7061"_s, u"退料单明细表"_s, 8, false},
        {u"7062"_s, u"物料领用统计表"_s, 8, false},
        {u"7063"_s, u"物料领用汇总表"_s, 8, false},
        {u"7064"_s, u"部门领用汇总表"_s, 8, false},
        {u"7080"_s, u"产品入库单明细表"_s, 8, false},
        {u"7081"_s, u"产品入库统计表"_s, 8, false},
        {u"7082"_s, u"产品入库汇总表"_s, 8, false},
        {u"7083"_s, u"产品统计表(按货品型号)"_s, 8, true},
        {u"7084"_s, u"产品统计表(按货品型号+月份)"_s, 8, true},
        {u"7085"_s, u"销\\退\\交统计表(按货品编码)"_s, 8, true},
        {u"7086"_s, u"部门入库汇总表"_s, 8, false},
        {u"7050"_s, u"委外出库单明细表"_s, 8, false},
        {u"7051"_s, u"委外入库单明细表"_s, 8, false},
        {u"7052"_s, u"出库\\入库单统计表"_s, 8, false},
        {u"7100"_s, u"借出单明细表"_s, 8, false},
        {u"7101"_s, u"还入单明细表"_s, 8, false},
        {u"7102"_s, u"借出\\还入单汇总表"_s, 8, true},
        {u"7150"_s, u"次品\\废品单明细表"_s, 8, false},
        {u"7151"_s, u"次品\\废品单统计表"_s, 8, true},
        {u"802001"_s, u"易耗品请购单明细表"_s, 8, true},
        {u"802101"_s, u"易耗品入库单明细表"_s, 8, true},
        {u"802201"_s, u"易耗品出库单明细表"_s, 8, true},
        {u"7800"_s, u"库存查询表"_s, 8, false},
        {u"7801"_s, u"库存明细表"_s, 8, false},
        {u"7802"_s, u"库存汇总表"_s, 8, false},
        {u"7803"_s, u"月结报表"_s, 8, false},
        {u"7804"_s, u"库存报警表"_s, 8, false},
        {u"8001"_s, u"总机转外线到分机"_s, 9, false},
        {u"8008"_s, u"后勤货品资料"_s, 9, false},
        {u"8002"_s, u"后勤单据录入"_s, 9, false},
        {u"8003"_s, u"后勤单据明细表"_s, 9, false},
        {u"8004"_s, u"后勤单据统计表"_s, 9, true},
        {u"8005"_s, u"宿舍电水管理"_s, 9, false},
        {u"8006"_s, u"厂房电水管理"_s, 9, false},
        {u"8007"_s, u"宿舍电水管理报表"_s, 9, false},
        {u"8010"_s, u"来访登记表管理"_s, 9, false},
        {u"8012"_s, u"来访登记明细报表"_s, 9, false},
        {u"8009"_s, u"车辆放行单录入"_s, 9, false},
        {u"8011"_s, u"车辆进出登记管理"_s, 9, false},
        {u"8013"_s, u"车辆进出明细报表"_s, 9, false},
        {u"8015"_s, u"样板通知单"_s, 9, false},
        {u"8014"_s, u"工程出板登记"_s, 9, false},
        {u"8016"_s, u"厂车进出管理"_s, 9, false},
        {u"8017"_s, u"用油管理"_s, 9, false},
    };
    // Doubled backslashes in names such as that of "300701" are C++ escapes, so each stored name
    // holds a single backslash. An entry marked hidden may sit in a group that is shown, as "1000"
    // does in group 1.
    return entries;
}

} // namespace zivo::db
