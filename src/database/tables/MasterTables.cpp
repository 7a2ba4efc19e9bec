#include "database/SchemaDef.h"

namespace zivo::db {

std::vector<TableDef> masterTables()
{
    return {
        // Goods catalogue. Stock is counted in the purchase unit DW; Hdw base units CDW make one DW.
        {"wwl_main",
         {text("bm"),          text("bm2"),        text("mcxh"),          text("gg"),
          text("hpsx"),        text("HPZTai"),     stamp("HPShenHeTime"), text("HPShenHeRen"),
          text("DW"),          number("Hdw"),      text("CDW"),           number("startnu"),
          text("ck"),          text("leibie"),     integer("leibID"),     text("lb"),
          number("InPrice"),   number("OutPrice"), number("Price"),       number("DepotUp"),
          number("DepotDown"), text("tidai"),      text("shchgsh"),       integer("sbid"),
          text("sbmc"),        number("sblv"),     text("user_name_bh"),  date("dtime"),
          stamp("EditTime"),   text("bz"),         number("syjc"),        number("qmjc")},
         {"bm"}},

        // Goods categories; each belongs to one warehouse, which it names.
        {"wwl_leibie", {integer("leibid"), text("leibie"), text("ck")}, {"leibid"}},

        // Text of the root of the catalogue tree (first row).
        {"Wwl_huocang", {text("name1")}, {}},

        // Customers and suppliers, with their default payment, delivery and tax terms.
        {"wwl_gys_main",
         {text("bm"),      text("mc"),           text("lb"),       text("lx"),      text("dh1"),
          text("dh2"),     text("fax1"),         text("fax2"),     text("yd"),      text("adde"),
          text("quhao"),   text("URL"),          text("Email"),    integer("fkid"), text("fkbz"),
          integer("shid"), text("shbz"),         integer("sbid"),  text("sbmc"),    number("sblv"),
          text("Fren"),    memo("bz1"),          text("D1"),       text("D2"),      memo("bz"),
          date("datet"),   text("user_name_bh"), text("user_name")},
         {"bm"},
         {{"wwl_gys_main_mc", {"mc"}, true}}},

        // The code tables: an identity (largest plus one, 1000 for the first row) and a name.
        {"wwl_ck", {integer("ckid"), text("ck")}, {"ckid"}},         // warehouses
        {"wwl_bm", {integer("bmid"), text("bm")}, {"bmid"}},         // departments
        {"wwl_yuangong", {integer("ygid"), text("name")}, {"ygid"}}, // employees
        {"wwl_dw", {integer("dwid"), text("DW")}, {"dwid"}},         // units
        {"wahuokuanfk",                                              // payment terms
         {integer("fkid"), text("fkname"), number("fkday"), number("fktshu"), text("fkbz")},
         {"fkid"}},
        {"wasonghuo", {integer("shid"), text("shbz")}, {"shid"}}, // delivery methods
        {"wabibiehehuilv",                                        // currencies and their rates
         {integer("bbid"), text("bbcnname"), text("bbenname"), text("bbfuhao"), date("bbrq"), number("bbys"),
          number("bbru"), number("bbchu")},
         {"bbid"}},
        {"waShuiBie", {integer("sbid"), text("sbmc"), number("sblv"), text("sbbz")}, {"sbid"}}, // tax types
        {"wajiagongzhongxin", // processing centres
         {integer("jiaid"), text("jianame"), text("jiahr1"), text("jiahr2"), text("jiatel1"), text("jiatel2"),
          text("jiagysbh"), text("jiagysmc"), text("jiabz")},
         {"jiaid"}},

        // Company profile, one row; printed on every report.
        {"wwl_comp",
         {text("comp"), text("lxr"), text("lxadd"), text("lxtel"), text("lxfax"), text("lx_email")},
         {}},

        // Users. Flat "Y" disables an account.
        {"wwl_user",
         {text("bm"), text("name"), text("pass"), text("bumen"), date("ST_time"), stamp("EN_time"),
          flagN("Flat")},
         {"bm"}},

        // Rights: one row of Y/N flags per user and function.
        {"wwl_user1",
         {text("bm"), text("F_ID"), flagN("DSP"), flagN("ADP"), flagN("EDP"), flagN("DLP"), flagN("PRP"),
          flagN("SHP"), flagN("ZFP"), flagN("JJ"), flagN("JE"), flagN("EXE"), flagN("WGB")},
         {"bm", "F_ID"}},

        // Function groups and functions of the rights tree; S_ID "F" hides an entry.
        {"Wwl_dj_leibie", {integer("Y_ID"), text("Y_Name"), text("S_ID")}, {"Y_ID"}},
        {"wwl_dj", {text("F_ID"), text("DJ_Name"), integer("Y_ID"), text("S_ID")}, {"F_ID"}},

        // Settings, one row: decimals shown for quantities, unit prices and amounts.
        {"w_system", {integer("S_SHL"), integer("S_JJ"), integer("S_JE")}, {}},
    };
}

} // namespace zivo::db
