/*
 * Holds the whole main menu as one ordered table of entries and turns that table into the window's
 * menu bar. mainMenuEntries() builds the table once, on its first call, with document() filling
 * each warehouse document entry from the document-type and document-kind tables. findMenuEntry()
 * indexes the same table by name. buildMainMenu() walks it in order, creating a QMenu for each
 * group or submenu and an action for every other entry. Each action keeps a reference to its table
 * entry and passes it to the caller's callback when chosen, so the table must outlive the menu
 * bar; its function-local static storage gives that.
 */
#include "MainMenu.h"

#include "core/documents/DocumentTypes.h"
#include "database/DocumentKinds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

// The entry of a warehouse document type: it opens the type's window under the type's function code
// and is named as the type is named in menus, which for a few types is not the window's own caption
// ("委外出库单" opens the window "出库单").
MenuEntry document(const QString &name, const QString &hotLetter, const QString &parent, QStringView key)
{
    // Both tables are searched with the same key: the document type supplies the function code and
    // the window to open, and the document kind supplies the caption text shown in menus.
    const documents::DocumentType *type = documents::DocumentTypes::find(key);
    const db::DocumentKind *kind = db::findDocumentKind(key);
    // A key missing from either table throws instead of producing a blank entry. The throw happens
    // while the static table in mainMenuEntries() is being built, so that first call throws;
    // because the static was never initialised, the next call tries again.
    if (!type || !kind)
        throw std::logic_error("main menu: no document type " + key.toString().toStdString());
    // The caption joins the hot letter and the kind's menu name with a space: "&C" and a menu name
    // N give "&C N", which title() strips back to N. The function code is parsed with
    // QString::toInt, which yields 0 for text that is not a number, and 0 means the entry opens
    // without a view check. Flags and command keep their defaults, so the entry is visible,
    // enabled and has no command.
    return {name,
            hotLetter + u' ' + QString::fromUtf8(kind->menuName),
            parent,
            MenuKind::Child,
            type->functionCode.toInt(),
            type->windowClass};
}

} // namespace

// The table is built on first call and kept for the program's life, so the pointers held by
// findMenuEntry() and the references captured by buildMainMenu() stay valid. Order matters in two
// ways. It is the order in which entries appear in their menus. Also, each entry's parent must
// come before it, because buildMainMenu() looks the parent menu up while walking. A Presses
// entry's target is resolved only when the entry is chosen, so it may point further down, as the
// entries under ZiVoD04 point into ZiVoH01. Hidden entries still get actions.
const std::vector<MenuEntry> &mainMenuEntries()
{
    using K = MenuKind;
    using C = MenuCommand;
    // name, caption, parent, kind, function code, window or pressed entry, flags, command; a
    // document type's entry: name, hot letter, parent, type key
    // clang-format off
    static const std::vector<MenuEntry> entries = {
        {u"ZiVoA00"_s, u"系统信息(&A)"_s, {}, K::Menu, 0, {}, 0},
        {u"ZiVoA01"_s, u"&A 密码修改"_s, u"ZiVoA00"_s, K::Dialog, 0, u"Tw_mp"_s, 0},
        {u"ZiVoA03"_s, u"&B 单据审核"_s, u"ZiVoA00"_s, K::Child, 1000, u"Tw_dj_shh"_s, Hidden | Disabled},
        {u"ZiVoA04"_s, u"&C 系统日记"_s, u"ZiVoA00"_s, K::Child, 1001, u"Tw_xtrj"_s, Hidden | Disabled},
        {u"ZiVoA05"_s, u"&B 系统设置"_s, u"ZiVoA00"_s, K::Dialog, 1002, u"Tw_xt_sz"_s, 0},
        {u"ZiVoA06"_s, u"&E 打印报表设计"_s, u"ZiVoA00"_s, K::Nothing, 0, {}, Hidden | Disabled},
        {u"ZiVoA07"_s, u"&C 用户与权限配置"_s, u"ZiVoA00"_s, K::Child, 1003, u"TWqx"_s, 0},
        {u"ZiVoA08"_s, u"&D 数据备份"_s, u"ZiVoA00"_s, K::Dialog, 1004, u"Twbeifen"_s, 0},
        {u"ZiVoA09"_s, u"&E 数据恢复"_s, u"ZiVoA00"_s, K::Dialog, 1005, u"Tw_hf"_s, 0},
        {u"ZiVoA10"_s, u"&F 数据清空"_s, u"ZiVoA00"_s, K::Dialog, 1006, u"Tw_data_cl"_s, 0},
        {u"ZiVoA11"_s, u"权限配置"_s, u"ZiVoA00"_s, K::Nothing, 0, {}, Hidden | Disabled},
        {u"ZiVoA12"_s, u"单据配置"_s, u"ZiVoA00"_s, K::Nothing, 0, {}, Hidden | Disabled},
        {u"ZiVoA13"_s, u"&G 年终转结"_s, u"ZiVoA00"_s, K::Dialog, 1007, u"Tw_n_zhj"_s, 0},
        {u"ZiVoA14"_s, u"重新登陆"_s, u"ZiVoA00"_s, K::Nothing, 0, {}, Hidden | Disabled},
        {u"ZiVoA16"_s, u"&H 数据库压缩与修复"_s, u"ZiVoA00"_s, K::Command, 0, {}, 0, C::Compact},
        {u"ZiVoA15"_s, u"&J 退出系统"_s, u"ZiVoA00"_s, K::Command, 0, {}, 0, C::Quit},
        {u"ZiVoB00"_s, u"基础资料(&B)"_s, {}, K::Menu, 0, {}, 0},
        {u"ZiVoB01"_s, u"&A 货品资料 "_s, u"ZiVoB00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoB0101"_s, u"&A 货品分类"_s, u"ZiVoB01"_s, K::Dialog, 2001, u"Twaddzizu1"_s, 0},
        {u"ZiVoB0102"_s, u"&B 货品资料(带审核与反审核功能)"_s, u"ZiVoB01"_s, K::Child, 2000, u"TWmainEgGL"_s, Hidden},
        {u"ZiVoB0103"_s, u"&C 货品资料"_s, u"ZiVoB01"_s, K::Child, 2000, u"Twlmain"_s, 0},
        {u"ZiVoB02"_s, u"&B 客户/厂商资料"_s, u"ZiVoB00"_s, K::Child, 2002, u"Twgongyingshang"_s, 0},
        {u"ZiVoB03"_s, u"&C 仓库资料"_s, u"ZiVoB00"_s, K::Dialog, 2003, u"Twck"_s, 0},
        {u"ZiVoB04"_s, u"&D 部门资料"_s, u"ZiVoB00"_s, K::Dialog, 2004, u"Twbm"_s, 0},
        {u"ZiVoB05"_s, u"&E 员工资料"_s, u"ZiVoB00"_s, K::Dialog, 2005, u"Twyg"_s, 0},
        {u"ZiVoB06"_s, u"&F 单位资料"_s, u"ZiVoB00"_s, K::Dialog, 2006, u"TWDW"_s, 0},
        {u"ZiVoB08"_s, u"&G 货款付款条件维护"_s, u"ZiVoB00"_s, K::Dialog, 2010, u"Twfk"_s, 0},
        {u"ZiVoB09"_s, u"&H 运送方式数据维护"_s, u"ZiVoB00"_s, K::Dialog, 2011, u"Twsongh"_s, 0},
        {u"ZiVoB10"_s, u"&I 币别与汇率资料"_s, u"ZiVoB00"_s, K::Dialog, 2009, u"Twbbie"_s, 0},
        {u"ZiVoB11"_s, u"&K 加工中心基本数据维护"_s, u"ZiVoB00"_s, K::Dialog, 2012, u"TwJiaGong"_s, Hidden},
        {u"ZiVoB12"_s, u"&J 税别数据维护"_s, u"ZiVoB00"_s, K::Dialog, 2013, u"TwShuiBie"_s, 0},
        {u"ZiVoB07"_s, u"&K 公司概况"_s, u"ZiVoB00"_s, K::Dialog, 2007, u"Twgs"_s, 0},
        {u"ZiVoC00"_s, u"仓库管理(&C)"_s, {}, K::Menu, 0, {}, 0},
        document(u"ZiVoD0401"_s, u"&A"_s, u"ZiVoC00"_s, u"jhd"),
        document(u"ZiVoD0402"_s, u"&B"_s, u"ZiVoC00"_s, u"thd"),
        document(u"ZiVoC01"_s, u"&C"_s, u"ZiVoC00"_s, u"lld"),
        document(u"ZiVoC02"_s, u"&D"_s, u"ZiVoC00"_s, u"tld"),
        document(u"ZiVoC03"_s, u"&E"_s, u"ZiVoC00"_s, u"jcd"),
        document(u"ZiVoE04"_s, u"&F"_s, u"ZiVoC00"_s, u"xsd"),
        document(u"ZiVoE05"_s, u"&G"_s, u"ZiVoC00"_s, u"xsthd"),
        document(u"ZiVoC04"_s, u"&H"_s, u"ZiVoC00"_s, u"jiechu"),
        document(u"ZiVoC05"_s, u"&I"_s, u"ZiVoC00"_s, u"hairu"),
        document(u"ZiVoC06"_s, u"&J"_s, u"ZiVoC00"_s, u"cfd"),
        {u"ZiVoC07"_s, u"&K 货品盘点"_s, u"ZiVoC00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoC0705"_s, u"&A 盘点卡打印"_s, u"ZiVoC07"_s, K::Child, 300601, u"TwmsPanDianPrint"_s, 0},
        document(u"ZiVoC0701"_s, u"&B"_s, u"ZiVoC07"_s, u"pdzy"),
        {u"ZiVoC0706"_s, u"&C 盘点单明细表"_s, u"ZiVoC07"_s, K::Child, 300602, u"TwmsPanDianView"_s, 0},
        document(u"ZiVoC0702"_s, u"&D"_s, u"ZiVoC07"_s, u"dzd"),
        document(u"ZiVoC0703"_s, u"&E"_s, u"ZiVoC07"_s, u"djd"),
        {u"ZiVoC0704"_s, u"&F 调增\\调减单明细表"_s, u"ZiVoC07"_s, K::Child, 300701, u"Twmsdzddjd"_s, 0},
        {u"ZiVoC08"_s, u"&N 委外管理"_s, u"ZiVoC00"_s, K::Submenu, 0, {}, 0},
        document(u"ZiVoC0801"_s, u"&A"_s, u"ZiVoC08"_s, u"chuku"),
        document(u"ZiVoC0802"_s, u"&B"_s, u"ZiVoC08"_s, u"ruku"),
        {u"ZiVoC09"_s, u"物料控制"_s, u"ZiVoC00"_s, K::Submenu, 0, {}, Hidden | Disabled},
        {u"ZiVoC0901"_s, u"物料资料"_s, u"ZiVoC09"_s, K::Dialog, 0, u"TW_jchzl"_s, 0},
        {u"ZiVoC0902"_s, u"货品清单"_s, u"ZiVoC09"_s, K::Dialog, 0, u"TW_jchzl_qd"_s, 0},
        {u"ZiVoC0903"_s, u"物料控制"_s, u"ZiVoC09"_s, K::Dialog, 0, u"Twdj_llkz"_s, 0},
        {u"ZiVoC10"_s, u"&G 易耗品请购单"_s, u"ZiVoC00"_s, K::Child, 8020, u"TwdjYHPSQ"_s, Hidden},
        {u"ZiVoC11"_s, u"&H 易耗品入库单"_s, u"ZiVoC00"_s, K::Child, 8021, u"TwdjYHPRuKu"_s, Hidden},
        {u"ZiVoC12"_s, u"&I 易耗品出库单"_s, u"ZiVoC00"_s, K::Child, 8022, u"TwdjYHPChuKu"_s, Hidden},
        {u"ZiVoA02"_s, u"辅助功能(&D)"_s, {}, K::Menu, 0, {}, 0},
        {u"Word2"_s, u"&A 启动Word"_s, u"ZiVoA02"_s, K::Command, 0, {}, 0, C::StartWord},
        {u"Excel2"_s, u"&B 启动Excel"_s, u"ZiVoA02"_s, K::Command, 0, {}, 0, C::StartExcel},
        {u"NJS"_s, u"&C 启动计算器"_s, u"ZiVoA02"_s, K::Command, 0, {}, 0, C::StartCalculator},
        {u"ZiVoD00"_s, u"采购管理(&D)"_s, {}, K::Menu, 0, {}, Hidden},
        {u"ZiVoD01"_s, u"询价单"_s, u"ZiVoD00"_s, K::InDevelopment, 4000, {}, Hidden | Disabled},
        {u"ZiVoD02"_s, u"&A 请购相关"_s, u"ZiVoD00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoD0201"_s, u"&A 请购单 "_s, u"ZiVoD02"_s, K::Child, 4001, u"TW_QG"_s, 0},
        {u"ZiVoD0202"_s, u"&B 请购单明细表 "_s, u"ZiVoD02"_s, K::Child, 400101, u"TWQGDMS"_s, 0},
        {u"ZiVoD0203"_s, u"&C 请购单统计表 "_s, u"ZiVoD02"_s, K::Child, 400102, u"TWQGDTJ"_s, 0},
        {u"ZiVoD03"_s, u"&B 采购相关 "_s, u"ZiVoD00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoD0301"_s, u"&A 采购单"_s, u"ZiVoD03"_s, K::Child, 4002, u"TW_PO"_s, 0},
        {u"ZiVoD0302"_s, u"&B 采购单明细表"_s, u"ZiVoD03"_s, K::Child, 400201, u"TWCGDMS"_s, 0},
        {u"ZiVoD0303"_s, u"&C 采购统计表"_s, u"ZiVoD03"_s, K::Child, 400202, u"TWCGDTJ"_s, 0},
        {u"ZiVoD0304"_s, u"&D 采购未交反应表"_s, u"ZiVoD03"_s, K::Child, 400203, u"TWCGDWJ"_s, 0},
        {u"ZiVoD0305"_s, u"&E 采购已交反应表"_s, u"ZiVoD03"_s, K::Child, 400204, u"TWCGDYJ"_s, 0},
        {u"ZiVoD0306"_s, u"&F 采购退回明细表"_s, u"ZiVoD03"_s, K::Presses, 0, u"ZiVoH0102"_s, 0},
        {u"ZiVoD0307"_s, u"&G 采购退回统计表"_s, u"ZiVoD03"_s, K::Nothing, 0, {}, Hidden},
        {u"ZiVoD04"_s, u"&C 进\\退货相关 "_s, u"ZiVoD00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoD0403"_s, u"&C 进货单明细表"_s, u"ZiVoD04"_s, K::Presses, 0, u"ZiVoH0101"_s, 0},
        {u"ZiVoD0404"_s, u"&D 退货单明细表"_s, u"ZiVoD04"_s, K::Presses, 0, u"ZiVoH0102"_s, 0},
        {u"ZiVoD0405"_s, u"&E 进\\退单明细表"_s, u"ZiVoD04"_s, K::Presses, 0, u"ZiVoH0103"_s, 0},
        {u"ZiVoD0406"_s, u"&F 供应商供\\退统计表"_s, u"ZiVoD04"_s, K::Presses, 0, u"ZiVoH0105"_s, 0},
        {u"ZiVoD0407"_s, u"&G 供应商供\\退汇总表"_s, u"ZiVoD04"_s, K::Presses, 0, u"ZiVoH0106"_s, 0},
        {u"ZiVoD05"_s, u"&D 请购\\采购\\进货综合表"_s, u"ZiVoD00"_s, K::Child, 400207, u"TWQCD"_s, 0},
        {u"ZiVoE00"_s, u"销售管理(&E)"_s, {}, K::Menu, 0, {}, Hidden},
        {u"ZiVoE01"_s, u"报价单"_s, u"ZiVoE00"_s, K::InDevelopment, 5000, {}, Hidden | Disabled},
        {u"ZiVoE02"_s, u"受订单"_s, u"ZiVoE00"_s, K::InDevelopment, 5001, {}, Hidden},
        {u"ZiVoE03"_s, u"出库单"_s, u"ZiVoE00"_s, K::InDevelopment, 5002, {}, Hidden},
        {u"ZiVoF00"_s, u"生产管理(&F)"_s, {}, K::Menu, 0, {}, Hidden},
        {u"A1"_s, u"&A 生产制造单查询"_s, u"ZiVoF00"_s, K::Child, 0, u"TM_ZhiZDanView"_s, 0},
        {u"ZiVoF01"_s, u"&B 生产制造单录入"_s, u"ZiVoF00"_s, K::Child, 9000, u"TM_ZhiZDan"_s, 0},
        {u"ZiVoF02"_s, u"&C 周生产计划单"_s, u"ZiVoF00"_s, K::Child, 9001, u"TM_ZhShChJH"_s, 0},
        {u"ZiVoF03"_s, u"&D 生产日报单录入"_s, u"ZiVoF00"_s, K::Nothing, 0, {}, Hidden},
        {u"ZiVoF04"_s, u"&E 生产日报明细表"_s, u"ZiVoF00"_s, K::Nothing, 0, {}, Hidden},
        {u"ZiVoG00"_s, u"财务管理(&E)"_s, {}, K::Menu, 0, {}, Hidden},
        {u"ZiVoG01"_s, u"&A 进货对帐单"_s, u"ZiVoG00"_s, K::Child, 0, u"TCDZhD"_s, 0},
        {u"ZiVoG02"_s, u"&B 应付款单维护"_s, u"ZiVoG00"_s, K::Nothing, 0, {}, 0},
        {u"ZiVoG03"_s, u"&C 应收款单维护"_s, u"ZiVoG00"_s, K::Nothing, 0, {}, 0},
        {u"ZiVoG04"_s, u"&D 记帐管理"_s, u"ZiVoG00"_s, K::Nothing, 0, {}, 0},
        {u"ZiVoG05"_s, u"&E 成本计算录入单"_s, u"ZiVoG00"_s, K::InDevelopment, 6004, {}, Hidden},
        {u"ZiVoG06"_s, u"&F 成本计算明细表"_s, u"ZiVoG00"_s, K::InDevelopment, 6005, {}, Hidden},
        {u"ZiVoG07"_s, u"&G 成本计算统计表"_s, u"ZiVoG00"_s, K::InDevelopment, 6006, {}, Hidden},
        {u"ZiVoH00"_s, u"报表中心(&F)"_s, {}, K::Menu, 0, {}, 0},
        {u"ZiVoH01"_s, u"&A 货品采购报表"_s, u"ZiVoH00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoH0101"_s, u"&A 进货单明细表"_s, u"ZiVoH01"_s, K::Child, 7000, u"Twms_jhd1"_s, 0},
        {u"ZiVoH0102"_s, u"&B 退货单明细表"_s, u"ZiVoH01"_s, K::Child, 7001, u"Twms_thd"_s, 0},
        {u"ZiVoH0103"_s, u"&C 供应商供货统计表"_s, u"ZiVoH01"_s, K::Child, 7002, u"Twms_jhd"_s, 0},
        {u"ZiVoH0105"_s, u"&D 供应商供货明细表"_s, u"ZiVoH01"_s, K::Child, 7003, u"Tw_jhd_thd_hzb"_s, 0},
        {u"ZiVoH0104"_s, u"&E 货品采购汇总表"_s, u"ZiVoH01"_s, K::Child, 7005, u"Tw_jhd_thd_hpchz"_s, 0},
        {u"ZiVoH0106"_s, u"&F 供应商供货汇总表"_s, u"ZiVoH01"_s, K::Child, 7004, u"Twgys_hzbiao"_s, 0},
        {u"ZiVoH02"_s, u"&B 货品销售报表"_s, u"ZiVoH00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoH0201"_s, u"&A 销售单明细表"_s, u"ZiVoH02"_s, K::Child, 7030, u"Twms_xsd"_s, 0},
        {u"ZiVoH0202"_s, u"&B 退回单明细表"_s, u"ZiVoH02"_s, K::Child, 7031, u"Twms_xsthd"_s, 0},
        {u"ZiVoH0203"_s, u"&C 商品销售统计表"_s, u"ZiVoH02"_s, K::Child, 7032, u"Twms_xtd"_s, 0},
        {u"ZiVoH0204"_s, u"&D 商品销售汇总表"_s, u"ZiVoH02"_s, K::Child, 7033, u"Tw_xsd_xsthd_hzb"_s, 0},
        {u"ZiVoH0205"_s, u"&E 客户销售汇总表"_s, u"ZiVoH02"_s, K::Child, 7034, u"Twhzb_xtd"_s, 0},
        {u"ZiVoH03"_s, u"&C 货品领用报表"_s, u"ZiVoH00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoH0301"_s, u"&A 领料单明细表"_s, u"ZiVoH03"_s, K::Child, 7060, u"Twms_lld"_s, 0},
        {u"ZiVoH0302"_s, u"&B 退料单明细表"_s, u"ZiVoH03"_s, K::Child, 7061, u"Twms_tld"_s, 0},
        {u"ZiVoH0303"_s, u"&C 物料领用统计表"_s, u"ZiVoH03"_s, K::Child, 7062, u"Twms_ltd"_s, 0},
        {u"ZiVoH0304"_s, u"&D 物料领用汇总表"_s, u"ZiVoH03"_s, K::Child, 7063, u"Tw_lld_tld_hzb"_s, 0},
        {u"ZiVoH0305"_s, u"&E 部门领用汇总表"_s, u"ZiVoH03"_s, K::Child, 7064, u"Twbm_hzb"_s, 0},
        {u"ZiVoH04"_s, u"&D 产品入库报表"_s, u"ZiVoH00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoH0401"_s, u"&A 产品入库单明细表"_s, u"ZiVoH04"_s, K::Child, 7080, u"Twms_jcd"_s, 0},
        {u"ZiVoH0402"_s, u"&B 产品入库统计表"_s, u"ZiVoH04"_s, K::Child, 7081, u"Tw_jcd_hzb"_s, 0},
        {u"ZiVoH0403"_s, u"&C 产品入库汇总表"_s, u"ZiVoH04"_s, K::Child, 7082, u"Tw_jcd_hzb1"_s, 0},
        {u"ZiVoH0404"_s, u"&D 产品统计表(按货品型号)"_s, u"ZiVoH04"_s, K::Child, 7083, u"Tw_chp_hz"_s, Hidden},
        {u"ZiVoH0405"_s, u"&E 产品统计表(按货品型号+月份)"_s, u"ZiVoH04"_s, K::Child, 7084, u"Tw_chp_tj"_s, Hidden},
        {u"ZiVoH0406"_s, u"&F 销\\退\\交统计表(按货品编码)"_s, u"ZiVoH04"_s, K::Child, 7085, u"Tw_xtj_hzb"_s, Hidden},
        {u"ZiVoH0407"_s, u"&D 部门入库汇总表"_s, u"ZiVoH04"_s, K::Child, 7086, u"Twchpru_hzb"_s, 0},
        {u"ZiVoH05"_s, u"&E 委外加工报表"_s, u"ZiVoH00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoH0501"_s, u"&A 委外出库单明细表"_s, u"ZiVoH05"_s, K::Child, 7050, u"Twms_chuku"_s, 0},
        {u"ZiVoH0502"_s, u"&B 委外入库单明细表"_s, u"ZiVoH05"_s, K::Child, 7051, u"Twms_ruku"_s, 0},
        {u"ZiVoH0503"_s, u"&C 出库\\入库单统计表"_s, u"ZiVoH05"_s, K::Child, 7052, u"Tw_chuku_ruku_tjb"_s, 0},
        {u"ZiVoH06"_s, u"&F 借\\还单报表"_s, u"ZiVoH00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoH0601"_s, u"&A 借出单明细表"_s, u"ZiVoH06"_s, K::Child, 7100, u"Twms_jiechu"_s, 0},
        {u"ZiVoH0602"_s, u"&B 还入单明细表"_s, u"ZiVoH06"_s, K::Child, 7101, u"Twms_hairu"_s, 0},
        {u"ZiVoH0603"_s, u"借\\还单明细表"_s, u"ZiVoH06"_s, K::Nothing, 0, {}, Hidden | Disabled},
        {u"ZiVoH0604"_s, u"&C 借出\\还入单汇总表"_s, u"ZiVoH06"_s, K::Child, 7102, u"Twhzb_churu"_s, Hidden},
        {u"ZiVoH07"_s, u"&G 次品\\废品单报表"_s, u"ZiVoH00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoH0701"_s, u"&A 次品\\废品单明细表"_s, u"ZiVoH07"_s, K::Child, 7150, u"Twms_cfd"_s, 0},
        {u"ZiVoH0702"_s, u"&B 次品\\废品单统计表"_s, u"ZiVoH07"_s, K::Child, 7151, u"Tw_cfd_hzb"_s, Hidden},
        {u"ZiVoH13"_s, u"&P 易耗品报表"_s, u"ZiVoH00"_s, K::Submenu, 0, {}, Hidden},
        {u"ZiVoH1301"_s, u"&A 易耗品请购单明细表"_s, u"ZiVoH13"_s, K::Child, 802001, u"TwmsYHPSQ"_s, 0},
        {u"ZiVoH1302"_s, u"&B 易耗品入库单明细表"_s, u"ZiVoH13"_s, K::Child, 802101, u"TwmsYHPRuKu"_s, 0},
        {u"ZiVoH1303"_s, u"&C 易耗品出库单明细表"_s, u"ZiVoH13"_s, K::Child, 802201, u"TwmsYHPChuKu"_s, 0},
        {u"ZiVoH08"_s, u"&H 库存查询表"_s, u"ZiVoH00"_s, K::Child, 7800, u"Twkccx"_s, 0},
        {u"ZiVoH09"_s, u"&I 库存明细表"_s, u"ZiVoH00"_s, K::Child, 7801, u"Tw_kc_hzb"_s, 0},
        {u"ZiVoH10"_s, u"&J 库存汇总表"_s, u"ZiVoH00"_s, K::Child, 7802, u"Twhz_kucun"_s, 0},
        {u"ZiVoH11"_s, u"&K 月结报表"_s, u"ZiVoH00"_s, K::Child, 7803, u"Tw_yjbb"_s, 0},
        {u"ZiVoH12"_s, u"&L 库存报警表"_s, u"ZiVoH00"_s, K::Child, 7804, u"Twkcbj_kucunbaojing"_s, 0},
        {u"ZiVoI00"_s, u"其它管理(&I)"_s, {}, K::Menu, 0, {}, Hidden},
        {u"ZiVoI01"_s, u"&A 来访登记"_s, u"ZiVoI00"_s, K::Nothing, 0, {}, Hidden},
        {u"ZiVoI02"_s, u"&B 总机转外线到分机"_s, u"ZiVoI00"_s, K::Child, 8001, u"Tw_qtg_wai"_s, 0},
        {u"ZiVoI03"_s, u"&C 后勤管理"_s, u"ZiVoI00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoI0301"_s, u"&A 后勤货品资料"_s, u"ZiVoI03"_s, K::Dialog, 8008, u"TH_HPZL"_s, 0},
        {u"ZiVoI0302"_s, u"&B 后勤单据录入"_s, u"ZiVoI03"_s, K::Child, 8002, u"TH_dj_lr"_s, 0},
        {u"ZiVoI0303"_s, u"&C 后勤单据明细表"_s, u"ZiVoI03"_s, K::Child, 8003, u"TH_view_hqlu"_s, 0},
        {u"ZiVoI0304"_s, u"&D 后勤单据统计表"_s, u"ZiVoI03"_s, K::InDevelopment, 8004, {}, Hidden},
        {u"ZiVoI0305"_s, u"&E 宿舍电水管理"_s, u"ZiVoI03"_s, K::Child, 8005, u"TW_SShe_SDian"_s, 0},
        {u"ZiVoI0306"_s, u"&F 厂房电水管理"_s, u"ZiVoI03"_s, K::Child, 8006, u"TW_ChFDSh_GL"_s, 0},
        {u"ZiVoI0307"_s, u"&G 宿舍电水管理报表"_s, u"ZiVoI03"_s, K::Child, 8007, u"TH_SShe_SuiDian_BB"_s, 0},
        {u"ZiVoI04"_s, u"&D 来访登记管理"_s, u"ZiVoI00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoI0401"_s, u"&A 来访登记表管理"_s, u"ZiVoI04"_s, K::Child, 8010, u"TB_CHLGL"_s, 0},
        {u"ZiVoI0402"_s, u"&B 来访登记明细报表"_s, u"ZiVoI04"_s, K::Child, 8012, u"TB_laiF"_s, 0},
        {u"ZiVoI0403"_s, u"&C 车辆放行单录入"_s, u"ZiVoI04"_s, K::ChildUnsized, 8009, u"TB_FXTiao"_s, 0},
        {u"ZiVoI0404"_s, u"&D 车辆进出登记管理"_s, u"ZiVoI04"_s, K::Child, 8011, u"TB_CLJC"_s, 0},
        {u"ZiVoI0405"_s, u"&E 车辆进出明细报表"_s, u"ZiVoI04"_s, K::Child, 8013, u"TB_CheLiang_View"_s, 0},
        {u"ZiVoI05"_s, u"&E 工程相关管理"_s, u"ZiVoI00"_s, K::Submenu, 0, {}, 0},
        {u"ZiVoI0501"_s, u"&A 样板通知单"_s, u"ZiVoI05"_s, K::Child, 8015, u"TE_YangBTong"_s, 0},
        {u"ZiVoI0502"_s, u"&B 工程出板登记"_s, u"ZiVoI05"_s, K::Child, 8014, u"TE_YBJCHDJ"_s, 0},
        {u"ZiVoI0503"_s, u"&C 工程资料外发登记"_s, u"ZiVoI05"_s, K::Nothing, 0, {}, Hidden},
        {u"ZiVoI06"_s, u"&F 厂车进出管理"_s, u"ZiVoI00"_s, K::Child, 8016, u"TCCJC"_s, 0},
        {u"ZiVoI07"_s, u"&G 用油管理"_s, u"ZiVoI00"_s, K::Child, 8017, u"TFDDJ"_s, 0},
        {u"ZiVoJ20"_s, u"关于系统(&H)"_s, {}, K::Menu, 0, {}, 0},
        {u"ZiVoJ00"_s, u"&A 版本信息"_s, u"ZiVoJ20"_s, K::Dialog, 0, u"Tw_soft_i"_s, 0},
        {u"ZiVoJ01"_s, u"&B 系统帮助"_s, u"ZiVoJ20"_s, K::Command, 0, {}, 0, C::Help},
        {u"ZiVoJ03"_s, u"&C 公司网站"_s, u"ZiVoJ20"_s, K::Command, 0, {}, 0, C::Website},
        {u"ZiVoJ06"_s, u"&E 视频教程"_s, u"ZiVoJ20"_s, K::Command, 0, {}, 0, C::VideoTutorials},
        {u"ZiVoJ05"_s, u"&E 功能测试"_s, u"ZiVoJ20"_s, K::Dialog, 0, u"Tw_gn_test"_s, Hidden},
        {u"Win0"_s, u"窗口(&W)"_s, {}, K::WindowMenu, 0, {}, 0},
        {u"Win1"_s, u"&A 层叠排列"_s, u"Win0"_s, K::Command, 0, {}, 0, C::Cascade},
        {u"Win2"_s, u"&B 横向排列"_s, u"Win0"_s, K::Command, 0, {}, 0, C::TileHorizontally},
        {u"Win3"_s, u"&C 竖向排列"_s, u"Win0"_s, K::Command, 0, {}, 0, C::TileVertically},
        {u"Win4"_s, u"&D 还原窗口"_s, u"Win0"_s, K::Command, 0, {}, 0, C::ArrangeIcons},
    };
    // clang-format on
    return entries;
}

// Only a hot letter in the two shapes the captions use is removed: a leading "&X" followed by
// blanks, or a trailing "(&X)". Any other "&" is then dropped and the surrounding blanks are
// trimmed. So "&A 货品资料 " gives "货品资料", and "&F 调增\调减单明细表" gives "调增\调减单明细表".
QString MenuEntry::title() const
{
    // The expression is compiled once and shared by every call. \S takes exactly one non-blank
    // character as the hot letter, and the anchors stop an "&" in the middle of a caption from
    // matching either branch.
    static const QRegularExpression hotLetter(u"^&\\S\\s+|\\(&\\S\\)$"_s);
    // caption is copied first because QString::remove works in place and the entry is const. A
    // caption with no hot letter passes through unchanged apart from trimming.
    return QString(caption).remove(hotLetter).remove(u'&').trimmed();
}

// Returns nullptr for an unknown name, because QHash::value gives a default-constructed pointer
// for a missing key.
const MenuEntry *findMenuEntry(const QString &name)
{
    // The index is built once, from the static table, on the first lookup. It stores addresses of
    // elements of that vector, which never changes after it is built.
    static const QHash<QString, const MenuEntry *> byName = [] {
        QHash<QString, const MenuEntry *> hash;
        // insert replaces an existing key, so if two entries shared a name, the later one would be
        // the one found.
        for (const MenuEntry &entry : mainMenuEntries())
            hash.insert(entry.name, &entry);
        return hash;
    }();
    return byName.value(name);
}

// Walks the table once, in order, and returns every entry's action keyed by name, including the
// actions of groups and of hidden entries. Pressing an entry by name, as the main window does,
// depends on that map being complete.
QHash<QString, QAction *> buildMainMenu(QMenuBar *bar, const std::function<void(const MenuEntry &)> &chosen)
{
    QHash<QString, QAction *> actions;
    // Holds the menus created so far, by entry name. A later entry finds its parent menu here, so
    // a parent must come before its children in the table.
    QHash<QString, QMenu *> menus;
    for (const MenuEntry &entry : mainMenuEntries()) {
        QAction *action = nullptr;
        switch (entry.kind) {
        case MenuKind::Menu:
        case MenuKind::WindowMenu:
        case MenuKind::Submenu: {
            // An entry with no parent goes on the menu bar itself. Otherwise it nests under its
            // parent's menu, which gives the two-level submenus such as ZiVoB01 under ZiVoB00.
            QMenu *menu = entry.parent.isEmpty() ? bar->addMenu(entry.caption)
                                                 : menus.value(entry.parent)->addMenu(entry.caption);
            menu->setObjectName(entry.name);
            menus.insert(entry.name, menu);
            // A menu's own action stands for the whole group. Hiding or disabling it below
            // therefore hides or disables the group and everything under it, even though the
            // children's actions keep their own state.
            action = menu->menuAction();
            break;
        }
        // Every other kind, Nothing and InDevelopment included, becomes an ordinary action; what
        // choosing it does is left entirely to the callback.
        default:
            action = menus.value(entry.parent)->addAction(entry.caption);
            // chosen is copied into the lambda because the std::function parameter lives only for
            // this call. The entry is held by reference, which stays valid because the table is
            // static and never changes. bar is the context object, so the connection ends when the
            // menu bar is destroyed.
            QObject::connect(action, &QAction::triggered, bar, [chosen, &entry] { chosen(entry); });
            break;
        }
        // Groups get the entry name too, so every entry can be found by objectName as well as
        // through the returned map.
        action->setObjectName(entry.name);
        // Flags are applied after both branches, so groups and plain entries are hidden and
        // disabled the same way.
        if (entry.hidden())
            action->setVisible(false);
        if (entry.disabled())
            action->setEnabled(false);
        actions.insert(entry.name, action);
    }
    return actions;
}

} // namespace zivo::ui
