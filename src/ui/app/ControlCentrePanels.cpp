/*
 * Describes the control centre's picture panels as fixed data, and builds that data only on first
 * use. buildPanels() puts together each panel's name, navigation button, caption and pictures, and
 * controlCentrePanels() builds the list once and returns the same reference on every later call.
 * Several pictures share report lists, so helper functions supply them, and with() puts a
 * picture's own detail report in front of a shared list. Panels come out in the order listed,
 * which the window uses as stack order. controlCentreStartPanel() must name one of these panels,
 * because the window looks the start page up by that name.
 */
#include "ControlCentrePanels.h"

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

using Reports = QList<CentreReport>;

// The purchase reports every purchase picture offers after its own detail report.
Reports purchaseReports()
{
    // Each call returns a new list, so every picture gets its own copy. The &-letters start at &B
    // because with() puts the picture's own &A detail report first.
    return {{u"&B 供应商供货统计表"_s, u"ZiVoH0103"_s},
            {u"&C 供应商供货明细表"_s, u"ZiVoH0105"_s},
            {u"&D 货品采购汇总表"_s, u"ZiVoH0104"_s},
            {u"&E 供应商供货汇总表"_s, u"ZiVoH0106"_s}};
}

// Shared the same way by the documents panel's ZiVoC01 and ZiVoC02 pictures, after their own &A
// detail report.
Reports requisitionReports()
{
    return {{u"&B 物料领用统计表"_s, u"ZiVoH0303"_s},
            {u"&C 物料领用汇总表"_s, u"ZiVoH0304"_s},
            {u"&D 部门领用汇总表"_s, u"ZiVoH0305"_s}};
}

// Shared by salesPicture() and salesReturnPicture(), so both pop-ups list these three reports
// after their own detail report.
Reports salesReports()
{
    return {{u"&B 商品销售统计表"_s, u"ZiVoH0203"_s},
            {u"&C 商品销售汇总表"_s, u"ZiVoH0204"_s},
            {u"&D 客户销售汇总表"_s, u"ZiVoH0205"_s}};
}

// Returns first followed by rest in rest's order. For example, a detail report plus
// purchaseReports()' four entries gives five, with first at index 0.
Reports with(CentreReport first, const Reports &rest)
{
    Reports all{std::move(first)};
    all << rest;
    return all;
}

// Placed on both the documents panel and the sales panel, so the two show the same picture and
// pop-up. The three trailing entries have empty captions and are hidden: they become menu actions
// that are not shown.
CentrePicture salesPicture()
{
    return {u"xsd.bmp"_s, u"ZiVoE04"_s,
            with({u"&A 销售单明细表"_s, u"ZiVoH0201"_s}, salesReports()) +
                Reports{{{}, u"ZiVoH0406"_s, true}, {{}, u"ZiVoH0404"_s, true}, {{}, u"ZiVoH0405"_s, true}}};
}

// Built like salesPicture() but without the hidden entries, and placed on the same two panels.
CentrePicture salesReturnPicture()
{
    return {u"xsthd.bmp"_s, u"ZiVoE05"_s, with({u"&A 退回单明细表"_s, u"ZiVoH0202"_s}, salesReports())};
}

// The stocktaking panel's two adjustment pictures differ only in file and entry, and both pop up
// the same single detail report.
CentrePicture adjustmentPicture(const QString &file, const QString &entry)
{
    return {file, entry, {{u"&A 调增\\调减单明细表"_s, u"ZiVoC0704"_s}}};
}

// Brace groups fill CentrePanel in declaration order: name, button, caption, buttonHidden,
// pictures. A picture's brace group gives file, entry, reports and, where present, hidden. An
// empty button gives a panel no navigation button, and an empty entry gives a picture that presses
// nothing.
QList<CentrePanel> buildPanels()
{
    // One report object, used as the second pop-up entry of both outsourcing pictures.
    const CentreReport outsourcingStatistics{u"&B 委外出库\\入库单统计表"_s, u"ZiVoH0503"_s};
    // salesPanel and financePanel set buttonHidden, so their buttons are made but not shown. The
    // two purchasing panels have no button name, so no navigation button is made for them at all.
    return {
        {u"masterDataPanel"_s,
         u"SpeedButton1"_s,
         u"基础资料"_s,
         false,
         {{u"gskh.bmp"_s, u"ZiVoB02"_s},
          {u"ck.bmp"_s, u"ZiVoB03"_s},
          {u"yg.bmp"_s, u"ZiVoB05"_s},
          {u"bm.bmp"_s, u"ZiVoB04"_s},
          {u"gs.bmp"_s, u"ZiVoB07"_s},
          {u"hpfl.bmp"_s, u"ZiVoB0101"_s},
          {u"hpzl.bmp"_s, u"ZiVoB0103"_s},
          {u"dw.bmp"_s, u"ZiVoB06"_s}}},
        {u"documentsPanel"_s,
         u"SpeedButton5"_s,
         u"仓库单据"_s,
         false,
         {{u"jhd.bmp"_s, u"ZiVoD0401"_s, with({u"&A 进货单明细表"_s, u"ZiVoH0101"_s}, purchaseReports())},
          {u"thd.bmp"_s, u"ZiVoD0402"_s, with({u"&A 退货单明细表"_s, u"ZiVoH0102"_s}, purchaseReports())},
          {u"lld.bmp"_s, u"ZiVoC01"_s, with({u"&A 领料单明细表"_s, u"ZiVoH0301"_s}, requisitionReports())},
          {u"tld.bmp"_s, u"ZiVoC02"_s, with({u"&A 退料单明细表"_s, u"ZiVoH0302"_s}, requisitionReports())},
          {u"jcd.bmp"_s,
           u"ZiVoC03"_s,
           {{u"&A 产品入库单明细表"_s, u"ZiVoH0401"_s},
            {u"&B 产品入库统计表"_s, u"ZiVoH0402"_s},
            {u"&C 产品入库汇总表"_s, u"ZiVoH0403"_s},
            {u"&D 部门入库汇总表"_s, u"ZiVoH0407"_s},
            {{}, u"ZiVoH0404"_s, true},
            {{}, u"ZiVoH0405"_s, true},
            {{}, u"ZiVoH0406"_s, true}}},
          salesPicture(),
          salesReturnPicture(),
          {u"cfp.bmp"_s,
           u"ZiVoC06"_s,
           {{u"&A 次品\\废品单明细表"_s, u"ZiVoH0701"_s}, {{}, u"ZiVoH0702"_s, true}}}}},
        {u"outsourcingPanel"_s,
         u"SpeedButton6"_s,
         u"委外加工"_s,
         false,
         {{u"weiwc.bmp"_s,
           u"ZiVoC0801"_s,
           {{u"&A 委外出库单明细表"_s, u"ZiVoH0501"_s}, outsourcingStatistics}},
          {u"weiwr.bmp"_s,
           u"ZiVoC0802"_s,
           {{u"&A 委外入库单明细表"_s, u"ZiVoH0502"_s}, outsourcingStatistics}}}},
        {u"stocktakingPanel"_s,
         u"SpeedButton9"_s,
         u"货品盘点"_s,
         false,
         {{u"pdzy.bmp"_s,
           u"ZiVoC0701"_s,
           {{u"&A 盘点卡打印"_s, u"ZiVoC0705"_s}, {u"&B 盘点单明细表"_s, u"ZiVoC0706"_s}}},
          adjustmentPicture(u"dzd.bmp"_s, u"ZiVoC0702"_s),
          adjustmentPicture(u"djd.bmp"_s, u"ZiVoC0703"_s)}},
        {u"loansPanel"_s,
         u"SpeedButtonYiHaoPin"_s,
         u"借出还入"_s,
         false,
         {{u"jiechu.bmp"_s,
           u"ZiVoC04"_s,
           {{u"&A 借出单明细表"_s, u"ZiVoH0601"_s}, {{}, u"ZiVoH0604"_s, true}}},
          {u"hairu.bmp"_s,
           u"ZiVoC05"_s,
           {{u"&A 还入单明细表"_s, u"ZiVoH0602"_s}, {{}, u"ZiVoH0604"_s, true}}},
          // The consumables documents keep their pictures here, out of sight as their menu
          // entries are.
          {u"YiHaoPinSQ.bmp"_s, u"ZiVoC10"_s, {}, true},
          {u"YiHaoPinRuKu.bmp"_s, u"ZiVoC11"_s, {}, true},
          {u"YiHaoPinChuKu.bmp"_s, u"ZiVoC12"_s, {}, true}}},
        {u"salesPanel"_s, u"SpeedButton4"_s, u"销售管理"_s, true, {salesPicture(), salesReturnPicture()}},
        {u"financePanel"_s,
         u"SpeedButton2"_s,
         u"财务管理"_s,
         true,
         {{u"CW01.bmp"_s, u"ZiVoG01"_s},
          {u"CWYS001.bmp"_s, {}},
          {u"CWYF001.bmp"_s, {}},
          {u"CWJZ001.bmp"_s, {}}}},
        // Purchasing is hidden in the menu; its panels stay without a navigation button.
        {u"requisitionPanel"_s,
         {},
         {},
         true,
         {{u"SQ.bmp"_s,
           u"ZiVoD0201"_s,
           {{u"&A 请购单明细表"_s, u"ZiVoD0202"_s}, {u"&B 请购单统计表"_s, u"ZiVoD0203"_s}}}}},
        {u"purchaseOrderPanel"_s,
         {},
         {},
         true,
         {{u"PO.bmp"_s,
           u"ZiVoD0301"_s,
           {{u"&A 采购单明细表"_s, u"ZiVoD0302"_s},
            {u"&B 采购统计表"_s, u"ZiVoD0303"_s},
            {u"&C 采购未交反应表"_s, u"ZiVoD0304"_s},
            {u"&D 采购已交反应表"_s, u"ZiVoD0305"_s},
            {u"&E 采购退回明细表"_s, u"ZiVoH0102"_s},
            {u"&F 请购\\采购\\进货综合表"_s, u"ZiVoD05"_s}}}}},
    };
}

} // namespace

// A function-local static, initialised on first call and kept for the rest of the program; every
// caller gets a reference to this one list.
const QList<CentrePanel> &controlCentrePanels()
{
    static const QList<CentrePanel> panels = buildPanels();
    return panels;
}

// Has to equal the name of one of the panels built above, since the window finds the start page by
// this name.
QString controlCentreStartPanel()
{
    return u"documentsPanel"_s;
}

} // namespace zivo::ui
