#pragma once

#include "database/DocumentKinds.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace zivo::documents {

// Who a document is made out to; each kind brings its own group of header columns. The schema
// shapes the tables after the same kinds.
using PartyKind = db::PartyKind;

// A header field beside the number, the date and the party: its label in the header panel, the
// column it shows, the hidden id column a pick fills with it and the named look-up that picks it.
struct HeaderField {
    QString label;    // "仓库名称"
    QString column;   // "ck"
    QString idColumn; // "ckid"; empty for a typed field
    QString pickKey;  // "GetCkName"; empty for a typed field
    bool mandatory = false;
};

// One save check: fails when any of its columns is empty, and then stops the save with its message.
struct SaveCheck {
    QStringList columns;
    QString message;
};

// The three ids remembered in BaoBiaoConfig.Ini (keys ComName, ComName2, ComName3) after a save,
// and which of them a new document takes back. An empty column is not written.
struct RememberedDefaults {
    QString comName, comName2, comName3;
    bool applyComName = false, applyComName2 = false, applyComName3 = false;

    bool writes() const { return !comName.isEmpty() || !comName2.isEmpty() || !comName3.isEmpty(); }
};

// A column of the line grid, in grid order.
struct LineColumn {
    QString column; // stored column, or a calculated value (DNoJs, jejs, Jshljs)
    QString title;
    bool editable = false; // while editing
};

// The record handed to the report engine as the party ("OtherDanJuName"): the row of table whose
// key column equals the header's column.
struct PartyRecord {
    QString table;        // "wwl_gys_main"; empty: no party record is printed
    QString keyColumn;    // "bm"
    QString headerColumn; // "gy_bh"
};

// A column of a find dialog's grid.
struct FindColumn {
    QString field;
    QString title;
};

// The find dialog of a type: one dialog design, these constants per member.
struct FindDialogDef {
    QString className;   // "Twfind1"
    QString captionName; // between "查找" and "(共": "销售单", or empty
    QString selectList;  // "jhbh,rq,zt,zf,yqdh,GysName,ck,jbr"
    QList<FindColumn> columns;
    QString ordering;          // " order by jhbh DESC"
    bool orderAll = true;      // the department-return dialog lists "全部" unordered
    bool readOnlyGrid = false; // the adjustment dialogs' grids
};

// How the deposit field (DinJin) takes input.
enum class DepositField { None, Hidden, DigitsOnly, AnyText };

// One kind of warehouse document. Every window, find dialog, report and the stock formula reads its
// constants from here, so a new type is a new row of DocumentTypes::all() (and, for its tables, a
// row of db::documentKinds()).
struct DocumentType {
    QString key;          // "jhd"
    QString caption;      // "采购进货单"
    QString functionCode; // "4003": menu, rights, report layouts and BaoBiaoConfig.Ini section
    QString windowClass;  // "Twdj_jhd"
    QString headerTable;  // "wwl_jhd_top"
    QString lineTable;    // "wwl_jhd_main"
    QString prefix;       // "JH": numbers are prefix + yymm + four-digit sequence
    QString keyColumn = QStringLiteral("jhbh");
    PartyKind party = PartyKind::None;
    int stockEffect = 0; // +1 adds its quantities to stock, -1 takes them off, 0 never counts

    // Header panel.
    QString dateLabel;               // "进货日期"
    QString partyLabel;              // "供应厂商"; empty without a party field
    QString partyNameColumn;         // "GysName"
    QString partyIdColumn;           // "gy_bh"
    QString partyPickKey;            // "GetGYSName"
    QList<HeaderField> headerFields; // in panel order, after the party
    QString rateColumn; // the currency rate column, bbru (purchase) or bbchu (sales); empty without
    DepositField deposit = DepositField::None;
    QString adjustmentReason; // what the reason drop-down offers: "盘盈" (dzd) or "盘亏" (djd)

    // The checks of "保存", in order, the number first.
    QList<SaveCheck> saveChecks;
    RememberedDefaults remembered;
    // Party defaults (payment, delivery, tax) are copied from the partner on entering the party field.
    bool copiesPartyDefaults = false;

    // Lines.
    QList<LineColumn> lineColumns;
    bool productionOrder = false;    // lines carry shchdanhao ("生产单号")
    bool adjustmentLines = false;    // lines from a stocktaking sheet: ck, no price, only DNoJs calculated
    bool acceptsConsumables = false; // the goods picker may add goods of "易耗品仓"
    // Loans out and back (jiechu, hairu): the stocktaking book quantities may leave them out.
    bool loan = false;
    // The stocktaking sheet's column that records an audited adjustment document (dzd, djd).
    QString sheetLinkColumn;

    PartyRecord partyRecord;
    FindDialogDef find;

    bool isInflow() const { return stockEffect > 0; }
    bool isOutflow() const { return stockEffect < 0; }
    bool isSheet() const { return party == PartyKind::None; }
    // "QDJ4003T" / "QDJ4003M": the header dataset of the data module and the window's line dataset.
    QString headerDataset() const { return QStringLiteral("QDJ") + functionCode + QStringLiteral("T"); }
    QString lineDataset() const { return QStringLiteral("QDJ") + functionCode + QStringLiteral("M"); }
    // The name of the creator column ("Zdr" on documents, "zdr" on the stocktaking sheet).
    QString creatorColumn() const;
    // The label a header column shows under in the header panel ("进货日期", "供应厂商", "制单人");
    // empty for the hidden columns (ids, rates, flags).
    QString headerLabel(const QString &column) const;
};

class DocumentTypes
{
public:
    // The message of the number check: " 单据编号" + " 不能为空", or without the blank.
    static constexpr auto numberMissing = u" 单据编号 不能为空";
    static constexpr auto numberMissingTight = u" 单据编号不能为空";
    // Goods of this warehouse are consumables, kept by documents of their own.
    static constexpr auto consumablesWarehouse = u"易耗品仓";

    // Every type, in the order of the type table (the thirteen stock-moving types, the defective
    // goods document and the stocktaking sheet).
    static const std::vector<DocumentType> &all();

    // nullptr when there is no such type. Keys compare without regard to case.
    static const DocumentType *find(QStringView key);
    static const DocumentType *findByCode(QStringView functionCode);

    // The types whose lines the stock formula adds (jhd, xsthd, tld, jcd, dzd, ruku, hairu) and
    // subtracts (lld, thd, xsd, djd, chuku, jiechu), in the order of all().
    static QList<const DocumentType *> inflow();
    static QList<const DocumentType *> outflow();
};

} // namespace zivo::documents
