#include "database/SchemaDef.h"

namespace zivo::db {

std::vector<TableDef> purchasingTables()
{
    // A requisition or order stays open while Falt is "F"; a requisition line may still be ordered while
    // SQFalt is "0". The order save keeps both, so new rows must start open.
    const ColumnDef openDocument = {"Falt", ColumnType::Text, "F"};
    const ColumnDef openRequisitionLine = {"SQFalt", ColumnType::Text, "0"};
    const ColumnDef openOrderLine = {"POFalt", ColumnType::Text, "0"};

    return {
        // Purchase requisitions: what a department asks purchasing to buy, usually for a production order.
        {"P_QGD_TOP",
         {text("SQ_NO"),       date("Q_Ri"),       stamp("JianDanRQ"), text("QGDX"),     text("QGDX_BH"),
          text("QGBM"),        integer("QGBMID"),  text("CGBM"),       integer("bm_bh"), text("JBR"),
          integer("ygid"),     text("zdr"),        text("zdr_bh"),     text("bz"),       date("Top_Y_Ri"),
          text("SHCH_DanHao"), number("SHCH_SHL"), integer("bbid"),    text("bbcnname"), number("bbru"),
          integer("sbid"),     text("sbmc"),       number("sblv"),     text("SBFalt"),   text("PLiao"),
          openDocument,        flagN("zt"),        flagN("zf")},
         {"SQ_NO"},
         {{"P_QGD_TOP_Q_Ri", {"Q_Ri"}}, {"P_QGD_TOP_zf", {"zf"}}}},

        // Requisition lines. PO_SHL is what orders have taken so far; sqshl - PO_SHL is still to order.
        {"P_QGD_Main",
         {text("SQ_NO"),    text("PO_NO"),    text("BM"),         text("MCXH"),        text("GG"),
          text("DW"),       number("DJ_SHL"), number("SJSHL"),    number("KU_SHL"),    number("sqshl_y"),
          number("HXL"),    number("sqshl"),  number("jj"),       number("je"),        date("Y_Ri"),
          number("PO_SHL"), memo("BZ"),       memo("BZ1"),        stamp("PODatetime"), number("Jshl"),
          number("Jshlh"),  number("HSje"),   openRequisitionLine},
         {},
         {{"P_QGD_Main_SQ_NO", {"SQ_NO"}}, {"P_QGD_Main_BM", {"BM"}}}},

        // Purchase orders. ZRDH names the requisition the lines were taken from; JiaoYiFangS is the
        // terms-of-trade text shown on the purchase reconciliation.
        {"P_CGD_Top",
         {text("PO_NO"),   date("C_Ri"),       stamp("JianDanRQ"), text("QGDX_BH"),   text("QGDX"),
          integer("ygid"), text("JBR"),        integer("bm_bh"),   integer("SYBMID"), text("zdr_bh"),
          text("zdr"),     text("bz"),         date("Top_Y_Ri"),   text("ZRDH"),      text("PO"),
          text("HKPONO"),  integer("bbid"),    integer("sbid"),    text("SBFalt"),    integer("fkid"),
          integer("shid"), number("Djin_Shl"), number("Hj_Je"),    number("Hj_HSJe"), text("JiaoYiFangS"),
          openDocument,    flagN("zt"),        flagN("zf")},
         {"PO_NO"},
         {{"P_CGD_Top_C_Ri", {"C_Ri"}}, {"P_CGD_Top_zf", {"zf"}}}},

        // Order lines. Jiao_Shl is the quantity received against the line; zk the percentage of the price
        // paid (0 for none).
        {"P_CGD_Main",
         {text("PO_NO"),      text("JH_NO"),        text("SQ_NO"),  text("BM"),     text("MCXH"),
          text("GG"),         text("DW"),           number("shl"),  number("jj"),   number("zk"),
          number("je"),       number("Jiao_Shl"),   date("Y_Ri"),   date("Yao_Ri"), number("Y_SHL"),
          number("Qing_SHL"), stamp("JH_Datetime"), number("SHL2"), memo("BZ"),     number("Jshl"),
          number("Jshlh"),    number("HSje"),       openOrderLine},
         {},
         {{"P_CGD_Main_PO_NO", {"PO_NO"}}, {"P_CGD_Main_BM", {"BM"}}, {"P_CGD_Main_SQ_NO", {"SQ_NO"}}}},
    };
}

} // namespace zivo::db
