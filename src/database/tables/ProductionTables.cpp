#include "database/SchemaDef.h"

namespace zivo::db {

std::vector<TableDef> productionTables()
{
    return {
        // Manufacturing orders. Y_ZT/Y_ZF: audited and void; B_ZT: closed, B_ZF: void copy. A new order is
        // open, unaudited and valid without the window writing any of them.
        {"M_ShChZhiZao_top",
         {text("Top_NO"), text("ShChDHao"), stamp("Top_RQ"), text("Top_LuRuYuan"), text("ShenHeRen"),
          stamp("X_RQ1"), flagN("Y_ZT"), flagN("Y_ZF"), flagN("B_ZT"), flagN("B_ZF")},
         {"Top_NO"}},

        // The order sheet, one row per order. Check boxes hold "True"/"False"; the carton group holds the
        // dimensions (cm), volumes (CBM), carton counts and weights (kg) worked out from the quantity.
        {"M_ShChZhiZao_Main",
         {// order
          text("Top_NO"), text("ShChDHao"), text("A_GMH"), text("A_KMH"), number("A_ShL"), text("A_DW1"),
          date("A_RQ1"), date("A_RQ2"), text("A_MPai"),
          // colours
          text("B_DaPei"), text("B_YanSe"), text("B_bz"), text("B_PYou"), text("B_PSe"), text("B_TmingSe"),
          text("B_Y_Jin"), text("B_Y_Yin"), text("B_Y_Hong"), text("B_Y_Lv"), text("B_Y_Lian"),
          text("B_Y_Huang"), text("B_Y_Cheng"), text("B_Y_TT"), text("B_Y_Hui"), text("B_Y_Ke"),
          text("B_Y_Bai"), text("B_Y_ShanJin"), text("B_Y_ShanYin"), text("B_Y_ShanHong"), text("B_Y_ShanLv"),
          text("B_Y_ShanLian"), text("B_Y_QiTa"),
          // product kind, with the model of each kind, and its parts
          text("C_Game"), text("C_JiSuanJi"), text("C_JiSuanJi_M"), text("C_ShYingZhong"),
          text("C_ShYingZhong_M"), text("C_JiSuanGame"), text("C_JiSuanGame_M"), text("C_ShouBiao"),
          text("C_ShouBiao_M"), text("C_LeiXieBi"), text("C_LeiXieBi_M"), text("C_WanNianLi"),
          text("C_WanNianLi_M"), text("C_ShouYinJi"), text("C_ShouYinJi_M"), text("C_WangYuan"),
          text("C_WangYuan_M"), text("C_QiTa"), text("C_QiTa_M"), text("C_MH"), text("C_ICMH"), text("C_GG"),
          text("C_XS"), text("C_JiShen"), text("C_BZ1"), text("C_KeRenTiG"), text("C_XiangGTiG"),
          text("C_DaLu"), memo("C_BZ2"),
          // packaging and carton marks
          memo("D_BaoZhuang"), memo("E_Xiang_Z"), memo("E_Xiang_C"), text("E_BenChGG"), text("E_XiS"),
          text("E_ZhiHe"), text("E_ChuangHe"), text("E_Ke_A"), text("E_Ke_B"), text("E_Ke_C"), text("E_Ke_D"),
          text("E_Nei"), number("E_Ke_E"), text("E_Wai"), number("E_Ke_F"),
          // inner carton (_N), outer carton (_W), gross (_M) and net (_J) weight
          number("E_ZhiX_C_N"), number("E_ZhiX_K_N"), number("E_ZhiX_G_N"), number("E_ZhiX_TJ_N"),
          number("E_ZhiX_SHL_N"), number("E_ZhiX_CBM_N"), number("E_ZhiX_C_W"), number("E_ZhiX_K_W"),
          number("E_ZhiX_G_W"), number("E_ZhiX_TJ_W"), number("E_ZhiX_SHL_W"), number("E_ZhiX_CBM_W"),
          number("E_ZhiX_D_M"), number("E_ZhiX_G_M"), number("E_ZhiX_DG_M"), number("E_ZhiX_D_J"),
          number("E_ZhiX_G_J"), number("E_ZhiX_DG_J"),
          // other
          text("F_XiangHao"), text("F_XiangGuanDanHao"), memo("F_BZ"), text("G_ZhiBiao"), text("G_PiZhen")},
         {},
         {{"M_ShChZhiZao_Main_Top_NO", {"Top_NO"}}}},

        // Packaging materials of an order. Deleting an order leaves this row, the attachments and the note.
        {"M_ShChZhiZao_BaoZH",
         {text("Top_NO"), text("CH"), text("KZ"), text("SHM"), text("XS"), text("TZ"), text("QT")},
         {},
         {{"M_ShChZhiZao_BaoZH_Top_NO", {"Top_NO"}}}},

        // Attachment references of an order; TOPID names its picture page on the intranet server.
        {"M_ShChZhiZao_IMG",
         {text("Top_NO"), integer("TOPID"), text("PIC"), text("PIC2"), text("PIC3"), text("PIC4"),
          text("PIC5"), text("PIC6")},
         {},
         {{"M_ShChZhiZao_IMG_Top_NO", {"Top_NO"}}}},

        // Special note of an order.
        {"M_ShChZhiZao_BZ", {text("TOP_NO"), memo("TOP_BZ")}, {}, {{"M_ShChZhiZao_BZ_TOP_NO", {"TOP_NO"}}}},

        // Weekly assembly plans: one workshop, one week. Flags as on the manufacturing order.
        {"M_ZhShChJH_TOP",
         {text("Top_NO"), stamp("Top_RQ"), text("Top_LuRuYuan"), text("ShenHeRen"), stamp("X_RQ1"),
          flagN("ZT"), flagN("ZF"), flagN("B_ZT"), flagN("B_ZF"), text("TOP_BUMEN"), text("TOP_ZHUGUAN"),
          date("Top_RQ1"), integer("TOP_Zhou"), number("TOP_RenShl"), text("TOP_TO"), text("TOP_CC"),
          text("TOP_From"), text("jbr"), memo("X_BZ")},
         {"Top_NO"}},

        // Plan lines: a production order with a figure for each day, Monday (M_RQ1) to Sunday (M_RQ7).
        {"M_ZhShChJH_Main",
         {text("TOP_NO"), text("M_XH"), text("M_DanHao"), text("M_NAME"), text("M_LeiBie"), number("M_SHL"),
          text("M_WL"), date("M_JiaoH"), text("M_YeWu"), text("M_SHCHZ"), text("M_CheJ"), number("M_RQ1"),
          number("M_RQ2"), number("M_RQ3"), number("M_RQ4"), number("M_RQ5"), number("M_RQ6"),
          number("M_RQ7"), text("M_BZ")},
         {},
         {{"M_ZhShChJH_Main_TOP_NO", {"TOP_NO"}}}},
    };
}

} // namespace zivo::db
