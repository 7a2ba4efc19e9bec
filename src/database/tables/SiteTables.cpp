#include "database/SchemaDef.h"

namespace zivo::db {

std::vector<TableDef> siteTables()
{
    // Business kind of every logistics line; no window writes it.
    const ColumnDef entryKind = {"jhd_name", ColumnType::Text, "录入单"};

    return {
        // Logistics goods, kept apart from the goods catalogue; SHL is the opening quantity.
        {"H_main",
         {text("BM"), text("mcxh"), text("gg"), text("ck"), number("SHL"), text("dw"), text("bz"),
          text("user_name_bh"), text("ZuBie"), date("Datime")},
         {"BM"}},

        // Logistics entry documents. gy_bh holds the identity of the party picked from the departments.
        {"H_hqlu_top",
         {text("jhbh"), date("rq"), text("ck"), text("gy_name"), text("gy_bh"), text("jbr"), text("QGBM"),
          text("Tel"), text("bz"), text("zdr"), text("user_name_bh"), stamp("J_rq"), text("yqdh"),
          flagN("zt"), flagN("zf")},
         {"jhbh"},
         {{"H_hqlu_top_rq", {"rq"}}, {"H_hqlu_top_zf", {"zf"}}}},
        {"H_hqlu_main",
         {text("bm"), text("mcxh"), text("gg"), text("dw"), number("shl"), number("jj"), number("je"),
          text("jhbh"), entryKind, text("YongTu"), text("bz")},
         {},
         {{"H_hqlu_main_jhbh", {"jhbh"}}, {"H_hqlu_main_bm", {"bm"}}}},

        // Dormitory meter sheets: prices per kWh (Dian) and per m³ (Shui) for one building (Dong), and per
        // room the previous and current readings with the stored consumption and charges.
        {"H_SShe_SDian_Top",
         {text("H_NO"), date("RQ"), text("JBR"), text("BZ"), text("ZDR"), text("zdr_bh"), number("Dian"),
          number("Shui"), text("Dong"), number("ZhiBiao_D"), number("ZhiBiao_S"), flagN("ZT"), flagN("ZF")},
         {"H_NO"}},
        {"H_SShe_SDian_Main",
         {text("H_NO"), text("F_Hao"), number("Renshu"), number("bd_sf"), number("sj_sf"), number("bd_df"),
          number("sj_df"), number("chayi_sf"), number("chayi_df"), number("ChaoChu_S_JE_S"),
          number("ChaoChu_D_JE_S"), text("qtfy"), flagN("Falt"), text("wxf"), text("bz")},
         {},
         {{"H_SShe_SDian_Main_H_NO", {"H_NO"}}}},

        // Factory meter sheets: the prices are per meter line.
        {"H_ChangFang_DSH_GL_Top",
         {text("H_NO"), date("RQ"), text("JBR"), text("BZ"), text("zdr"), text("zdr_bh"), flagN("ZT"),
          flagN("ZF")},
         {"H_NO"}},
        {"H_ChangFang_DSH_GL_Main",
         {text("H_NO"), text("F_Hao"), number("Dian"), number("bd_df"), number("sj_df"), number("Shui"),
          number("bd_sf"), number("sj_sf"), text("wxf"), text("qtfy"), text("bz"), number("chayi_df"),
          number("chayi_sf"), number("Dian_Je_X"), number("Shui_Je_X")},
         {},
         {{"H_ChangFang_DSH_GL_Main_H_NO", {"H_NO"}}}},

        // Gate: visitors. F_Fang "N" while the visitor is inside.
        {"B_BAOAN_LURU",
         {serial("B_ID"), stamp("rqtime"), text("B_Name"), text("B_Comp"), text("B_ChePai"),
          text("S_shenfen"), text("F_BM"), text("F_Name"), text("F_YeWu"), stamp("B_LiYaiTime"),
          text("B_jbr"), flagN("F_Fang"), text("F_B"), text("zdr")},
         {"B_ID"}},

        // Gate: outside vehicles. F_Fang "N" while the vehicle is inside.
        {"B_CheLiangJinChuGuanLi",
         {serial("BB_NO"), stamp("rqtime"), text("B_ChePaiHao"), text("B_Name"), text("B_Comp"),
          text("F_YeWu"), text("F_YG"), text("S_shenfen"), text("B_Tel"), stamp("B_LiYaiTime"), text("B_jbr"),
          flagN("F_Fang"), text("F_B")},
         {"BB_NO"}},

        // Vehicle passes, each for one vehicle entry (BB_NO); F_Tong "Y" once the vehicle left on it.
        // The four loads (kongche, jiaoliao, gongmao, chengpin) hold "True"/"False".
        {"B_Fandxingtiao",
         {text("B_NO"), integer("BB_NO"), date("RQ"), text("ChePai"), text("Danwei"), text("bumen"),
          text("kongche"), text("jiaoliao"), text("gongmao"), text("chengpin"), text("bz"), text("jbr"),
          text("shr"), flagN("zt"), flagN("zf"), flagN("F_Tong")},
         {"B_NO"},
         {{"B_Fandxingtiao_BB_NO", {"BB_NO"}}}},

        // Plate prefixes offered when a vehicle is registered.
        {"B_ChePai_Name", {text("Name")}, {"Name"}},

        // Trips of the company vehicle: kilometre readings out and back; Falt "Y" once it is back.
        {"WChuCheGL",
         {stamp("CRQTime"), text("SHR"), text("JiaS"), text("cheName"), text("SY"), number("CGLS"),
          text("BAOAN"), stamp("HRQTime"), number("JGLS"), number("GLS"), text("JBAOAN"), flagN("Falt"),
          text("bz")},
         {}},

        // Sample notices, and the samples handed out against them (YB_NO_T).
        {"E_YangBanT",
         {text("YB_NO"),     text("YB_DH"),   date("YB_LuRuRQ"), date("YB_LaiRQ"), date("YB_ChuBRQ"),
          date("YB_JhRQ"),   text("YB_NAME"), text("YB_GG"),     number("YB_SHL"), text("YB_DW"),
          text("YB_YS"),     text("YB_SY"),   text("YB_BZH"),    text("YB_JY"),    text("YB_ZhiBiao"),
          text("YB_ShenPi"), text("YB_QC"),   text("YB_BZ"),     text("jbr"),      flagN("zt"),
          flagN("zf")},
         {"YB_NO"}},
        {"E_YangBan",
         {text("YB_NO"), text("YB_NO_T"), text("YB_DH"), date("YB_LuRuRQ"), date("YB_LaiRQ"), date("YB_JhRQ"),
          date("YB_ChuBRQ"), text("YB_NAME"), text("YB_GG"), number("YB_SHL"), text("YB_DW"), text("YB_YeWu"),
          text("YB_FZ"), text("YB_BZ"), text("jbr"), flagN("zt"), flagN("zf")},
         {"YB_NO"}},

        // Generator runs: fuel stock (litres) at start and stop, power produced (Du kWh per litre).
        // Flat "Y" once the run is stopped.
        {"WFaDianGL",
         {serial("TOPID"), stamp("SRQTime"), stamp("ERQTime"), number("StrNU"), number("EndNU"),
          number("WCNU"), number("Du"), number("DuSHL"), number("A"), number("PL"), number("YYL"),
          number("JiaYouSHL"), text("SY"), text("JX"), flagN("Flat"), text("BAOAN"), text("JBAOAN"),
          text("CZR"), text("BZ")},
         {"TOPID"}},

        // Fuel deliveries to the canteen tank (LeiXing "F1") or the generator tank ("D1"); a generator
        // delivery stays pending (Flat "N") until the next run counts it.
        {"WFaDianJiaYou",
         {serial("TOPID"), text("LeiXing"), stamp("JRQTime"), text("Comp"), number("DJ"), number("SHL"),
          number("JE"), text("FZR"), text("TEL"), text("WHR"), text("BZ"), text("BAOAN"), flagN("Flat")},
         {"TOPID"}},

        // Outside calls put through by the switchboard to an extension.
        {"wl_wai",
         {serial("id"), date("rq"), text("jh"), text("fj"), text("bumen"), text("d"), stamp("s_time"),
          stamp("e_time"), text("name"), text("comp"), text("dh"), text("addr"), text("yf"), text("bz")},
         {"id"}},
    };
}

} // namespace zivo::db
