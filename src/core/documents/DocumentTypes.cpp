/*
 * Builds the fixed table of warehouse document types once, on the first call to
 * DocumentTypes::all(), and answers look-ups by key, by function code and by stock side over it.
 * Each type starts in base(), which takes its key column, party kind and production-order flag
 * from the database's document kind and derives the window class, tables and goods grid from the
 * key. A group helper (supplier, customer, department, processor, adjustment or stocktaking sheet)
 * then sets the party columns, header fields, save checks, remembered ids, party record and find
 * dialog. buildTypes() then sets the loan and consumables flags and marks mandatory header fields
 * from the final save checks.
 */
#include "DocumentTypes.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zivo::documents {

namespace {

using P = PartyKind;

// The pieces several types share.
const HeaderField warehouseField{u"仓库名称"_s, u"ck"_s, u"ckid"_s, u"GetCkName"_s};
const HeaderField employeeField{u"经办人"_s, u"Jbr"_s, u"ygid"_s, u"GetJbrUserName"_s};
// An empty id column and pick key make a typed field, as for yqdh, DinJin and bz.
const HeaderField sourceNumberField{u"原始单号"_s, u"yqdh"_s, {}, {}};
const HeaderField currencyField{u"币别"_s, u"bbcnname"_s, u"bbid"_s, u"GetBBName"_s};
const HeaderField taxField{u"税别"_s, u"sbmc"_s, u"sbid"_s, u"GetShuiBieName"_s};
const HeaderField paymentField{u"付款方式"_s, u"fkbz"_s, u"fkid"_s, u"GetfukuanName"_s};
const HeaderField deliveryField{u"交货方式"_s, u"shbz"_s, u"shid"_s, u"GetSongHuoName"_s};
const HeaderField depositField{u"预交订金"_s, u"DinJin"_s, {}, {}};
const HeaderField remarkField{u"备注(Top)"_s, u"bz"_s, {}, {}};

// Listing the shown column (ck) alongside its id is also what lets markMandatory flag the
// warehouse header field.
const SaveCheck warehouseCheck{{u"ck"_s, u"ckid"_s}, u"仓库名称 不能为空"_s};
const SaveCheck employeeCheck{{u"Jbr"_s, u"ygid"_s}, u"经办人 不能为空"_s};
const SaveCheck currencyCheck{{u"bbid"_s, u"bbcnname"_s}, u"币别 不能为空"_s};
// Uses the capitalised Zdr; the stocktaking sheet builds its own check on the lower-case zdr
// instead.
const SaveCheck creatorCheck{{u"Zdr"_s, u"user_name_bh"_s}, u"制单人 不能为空"_s};

// Checks only the key column. A tight check picks numberMissingTight, the message without the
// blank: departmentType passes it for cfd, adjustmentType for dzd, and sheetType always.
SaveCheck numberCheck(const QString &keyColumn, bool tight)
{
    return {{keyColumn},
            QString::fromUtf16(tight ? DocumentTypes::numberMissingTight : DocumentTypes::numberMissing)};
}

// The message is the label plus the suffix, so label 部门 gives "部门 不能为空"; jiechu, hairu and cfd
// pass the shared dept word here rather than their own party label.
SaveCheck partyCheck(const QString &label, const QString &nameColumn, const QString &idColumn)
{
    return {{nameColumn, idColumn}, label + u" 不能为空"_s};
}

// Columns are in grid order; with productionOrder the editable shchdanhao column goes between dw
// and shl, giving 11 columns instead of 10.
QList<LineColumn> goodsLines(bool productionOrder)
{
    QList<LineColumn> c{{u"DNoJs"_s, u"No."_s},
                        {u"bm"_s, u"货品编码"_s},
                        {u"mcxh"_s, u"货品名称"_s},
                        {u"gg"_s, u"货品规格"_s},
                        {u"dw"_s, u"单位"_s}};
    if (productionOrder)
        c << LineColumn{u"shchdanhao"_s, u"生产单号"_s, true};
    c << LineColumn{u"shl"_s, u"数量"_s, true} << LineColumn{u"jj"_s, u"单价"_s, true}
      << LineColumn{u"jejs"_s, u"合计金额"_s} << LineColumn{u"Jshljs"_s, u"基本单位数量"_s}
      << LineColumn{u"bz"_s, u"备注(Main)"_s, true};
    return c;
}

// No price or amount column and a per-line ck; only shl and bz are editable.
QList<LineColumn> adjustmentLines()
{
    return {{u"DNoJs"_s, u"No."_s},      {u"ck"_s, u"仓库"_s},
            {u"bm"_s, u"货品编码"_s},    {u"mcxh"_s, u"货品名称"_s},
            {u"gg"_s, u"货品规格"_s},    {u"dw"_s, u"单位"_s},
            {u"shl"_s, u"数量"_s, true}, {u"bz"_s, u"备注(Main)"_s, true}};
}

// The book quantity kushl and the difference cyshl are read-only; only pdshl, pdr and bz can be
// edited.
QList<LineColumn> sheetLines()
{
    return {{u"DNoJs"_s, u"No."_s},        {u"ck"_s, u"仓库名称"_s},          {u"bm"_s, u"货品编码"_s},
            {u"mcxh"_s, u"货品名称"_s},    {u"gg"_s, u"货品规格"_s},          {u"dw"_s, u"单位"_s},
            {u"kushl"_s, u"帐本数量"_s},   {u"pdshl"_s, u"实盘数量"_s, true}, {u"cyshl"_s, u"差异数"_s},
            {u"pdr"_s, u"盘点人"_s, true}, {u"bz"_s, u"备注(Main)"_s, true}};
}

// Find dialog grids: the number, date and party columns differ by group.
QList<FindColumn> findColumns(const QString &dateTitle, const QString &partyField, const QString &partyTitle,
                              const QString &warehouseTitle = u"仓库名称"_s)
{
    // Six columns in a fixed order; only cfd overrides the default warehouse title.
    return {{u"yqdh"_s, u"原始单号"_s}, {u"jhbh"_s, u"单据编号"_s}, {u"rq"_s, dateTitle},
            {partyField, partyTitle},   {u"jbr"_s, u"经办人"_s},    {u"ck"_s, warehouseTitle}};
}

FindDialogDef findDialog(const QString &className, const QString &captionName, const QString &selectList,
                         const QList<FindColumn> &columns)
{
    // Every dialog built here lists the newest number first; the sheet's dialog is built directly
    // with its own pddh ordering.
    return {className, captionName, selectList, columns, u" order by jhbh DESC"_s};
}

// Each select list names the party column its group's header table carries: GysName for suppliers,
// bm_name for departments, gy_name for customers and processors.
const QString supplierSelect = u"jhbh,rq,zt,zf,yqdh,GysName,ck,jbr"_s;
const QString departmentSelect = u"jhbh,rq,zt,zf,yqdh,bm_name,ck,jbr"_s;
const QString partnerSelect = u"jhbh,rq,zt,zf,yqdh,gy_name,ck,jbr"_s;
// No party, ck or yqdh: adjustment documents have none of these in their header.
const QString adjustmentSelect = u"jhbh,rq,zdr,pdr,zf,zt"_s;

// The columns, pick and checks that come with the party kind; the labels are the type's own.
DocumentType base(const QString &key, const QString &caption, const QString &code, const QString &prefix,
                  int stockEffect, const QString &dateLabel)
{
    // Throws when the key has no database document kind; the exception then leaves the first call
    // to all() and anything that uses it.
    const db::DocumentKind *kind = db::findDocumentKind(key);
    if (!kind)
        throw std::logic_error("document type without tables: " + key.toStdString());
    DocumentType t;
    t.key = key;
    t.caption = caption;
    t.functionCode = code;
    // For key jhd this gives Twdj_jhd, wwl_jhd_top and wwl_jhd_main; sheetType overrides the
    // window class afterwards.
    t.windowClass = u"Twdj_"_s + key;
    t.headerTable = u"wwl_"_s + key + u"_top"_s;
    t.lineTable = u"wwl_"_s + key + u"_main"_s;
    t.prefix = prefix;
    t.keyColumn = QString::fromLatin1(kind->keyColumn);
    t.party = kind->party;
    t.productionOrder = kind->productionOrder;
    t.stockEffect = stockEffect;
    t.dateLabel = dateLabel;
    // The goods grid is the default; adjustmentType and sheetType replace it.
    t.lineColumns = goodsLines(t.productionOrder);
    return t;
}

// Supplier and customer documents: currency, tax, payment and delivery, the remembered currency,
// tax and employee, and the partner's defaults.
void withTerms(DocumentType &t, const QString &rateColumn, const QList<HeaderField> &middle,
               bool currencyNeeded, const QString &partyLabel)
{
    t.rateColumn = rateColumn;
    // Panel order is source number, warehouse, employee, currency, tax, the type's middle field,
    // then deposit, payment, delivery and remark; for jhd the middle field is HKPONO.
    t.headerFields = {sourceNumberField, warehouseField, employeeField, currencyField, taxField};
    t.headerFields += middle;
    t.headerFields << depositField << paymentField << deliveryField << remarkField;
    // Reads t.partyNameColumn and t.partyIdColumn, so callers must set the party columns before
    // calling withTerms.
    t.saveChecks = {numberCheck(t.keyColumn, false), warehouseCheck,
                    partyCheck(partyLabel, t.partyNameColumn, t.partyIdColumn)};
    // The order decides which message a save shows first: suppliers check the employee before the
    // currency, xsd checks the currency first, and xsthd, passing currencyNeeded false, has no
    // currency check at all.
    if (t.party == P::Supplier)
        t.saveChecks << employeeCheck << currencyCheck;
    else if (currencyNeeded)
        t.saveChecks << currencyCheck << employeeCheck;
    else
        t.saveChecks << employeeCheck;
    t.saveChecks << creatorCheck;
    // Currency, tax and employee ids are all written after a save and all three applied to a new
    // document.
    t.remembered = {u"bbid"_s, u"sbid"_s, u"ygid"_s, true, true, true};
    t.copiesPartyDefaults = true;
}

DocumentType supplierType(const QString &key, const QString &caption, const QString &code,
                          const QString &prefix, int stockEffect, DepositField deposit,
                          const FindDialogDef &find)
{
    DocumentType t = base(key, caption, code, prefix, stockEffect, u"进货日期"_s);
    t.partyLabel = u"供应厂商"_s;
    t.partyNameColumn = u"GysName"_s;
    t.partyIdColumn = u"gy_bh"_s;
    t.partyPickKey = u"GetGYSName"_s;
    // Suppliers always need a currency and read the bbru rate; partyLabel is passed after being
    // set above.
    withTerms(t, u"bbru"_s, {{u"其它单号"_s, u"HKPONO"_s, {}, {}}}, true, t.partyLabel);
    t.deposit = deposit;
    // The printed party is the wwl_gys_main row whose bm equals the header's gy_bh.
    t.partyRecord = {u"wwl_gys_main"_s, u"bm"_s, u"gy_bh"_s};
    t.find = find;
    return t;
}

DocumentType customerType(const QString &key, const QString &caption, const QString &code,
                          const QString &prefix, int stockEffect, const QString &dateLabel,
                          bool currencyNeeded, DepositField deposit, const FindDialogDef &find)
{
    DocumentType t = base(key, caption, code, prefix, stockEffect, dateLabel);
    t.partyLabel = u"客户名称"_s;
    t.partyNameColumn = u"gy_name"_s;
    t.partyIdColumn = u"gy_bh"_s;
    t.partyPickKey = u"GetGYSName"_s;
    // Customers read the bbchu rate and carry cshang_dh as their middle field; whether a currency
    // is required is the caller's choice.
    withTerms(t, u"bbchu"_s, {{u"客户单号"_s, u"cshang_dh"_s, {}, {}}}, currencyNeeded, t.partyLabel);
    t.deposit = deposit;
    t.partyRecord = {u"wwl_gys_main"_s, u"bm"_s, u"gy_bh"_s};
    t.find = find;
    return t;
}

DocumentType departmentType(const QString &key, const QString &caption, const QString &code,
                            const QString &prefix, int stockEffect, const QString &dateLabel,
                            const QString &partyLabel, const QString &checkLabel, bool tightNumberCheck,
                            const FindDialogDef &find)
{
    DocumentType t = base(key, caption, code, prefix, stockEffect, dateLabel);
    t.partyLabel = partyLabel;
    t.partyNameColumn = u"bm_name"_s;
    t.partyIdColumn = u"bm_bh"_s;
    t.partyPickKey = u"GetBuMen"_s;
    // No terms: rateColumn stays empty and deposit stays None, so nameSources adds no currency,
    // tax, payment or delivery source.
    t.headerFields = {sourceNumberField, warehouseField, employeeField, remarkField};
    // checkLabel can differ from partyLabel, so the refusal may name the party differently from
    // the panel.
    t.saveChecks = {numberCheck(t.keyColumn, tightNumberCheck), warehouseCheck,
                    partyCheck(checkLabel, t.partyNameColumn, t.partyIdColumn), employeeCheck, creatorCheck};
    // The department id is written after a save but not put back on a new document; the warehouse
    // and employee ids are.
    t.remembered = {u"bm_bh"_s, u"ckid"_s, u"ygid"_s, false, true, true};
    t.partyRecord = {u"wwl_bm"_s, u"bmid"_s, u"bm_bh"_s};
    t.find = find;
    return t;
}

DocumentType processorType(const QString &key, const QString &caption, const QString &code,
                           const QString &prefix, int stockEffect, const QString &dateLabel,
                           const FindDialogDef &find)
{
    DocumentType t = base(key, caption, code, prefix, stockEffect, dateLabel);
    t.partyLabel = u"厂商名称"_s;
    t.partyNameColumn = u"gy_name"_s;
    t.partyIdColumn = u"gy_bh"_s;
    t.partyPickKey = u"GetGYSName"_s;
    // Processors have cshang_dh after the employee but no terms fields and no deposit.
    t.headerFields = {sourceNumberField,
                      warehouseField,
                      employeeField,
                      {u"厂商单号"_s, u"cshang_dh"_s, {}, {}},
                      remarkField};
    t.saveChecks = {numberCheck(t.keyColumn, false), warehouseCheck,
                    partyCheck(t.partyLabel, t.partyNameColumn, t.partyIdColumn), employeeCheck,
                    creatorCheck};
    // As for departments, the party id is remembered but not applied; the warehouse and employee
    // ids are.
    t.remembered = {u"gy_bh"_s, u"ckid"_s, u"ygid"_s, false, true, true};
    t.partyRecord = {u"wwl_gys_main"_s, u"bm"_s, u"gy_bh"_s};
    t.find = find;
    return t;
}

// Adjustment documents: lines made from a stocktaking sheet, no warehouse, employee or party field.
DocumentType adjustmentType(const QString &key, const QString &caption, const QString &code,
                            const QString &prefix, int stockEffect, const QString &reason,
                            bool tightNumberCheck, const FindDialogDef &find)
{
    DocumentType t = base(key, caption, code, prefix, stockEffect, u"调整日期"_s);
    // The sheet number is picked through its look-up with no id column; the counter fills ygid
    // like an employee pick.
    t.headerFields = {{u"盘点单号"_s, u"pddh"_s, {}, u"GetPanDianHuoPin"_s},
                      {u"盘点人"_s, u"pdr"_s, u"ygid"_s, u"GetJbrUserName"_s},
                      {u"调整原因"_s, u"dzyy"_s, {}, {}},
                      remarkField};
    // The counter check lists only pdr, so an empty ygid does not stop the save; pddh, pdr and
    // dzyy all become mandatory through markMandatory.
    t.saveChecks = {numberCheck(t.keyColumn, tightNumberCheck),
                    {{u"pddh"_s}, u"盘点单号 不能为空"_s},
                    {{u"pdr"_s}, u"盘点人 不能为空"_s},
                    {{u"dzyy"_s}, u"调整原因 不能为空"_s},
                    creatorCheck};
    // partyRecord stays empty, so no party record is printed for adjustments, and nothing is
    // remembered after a save.
    t.adjustmentReason = reason;
    t.adjustmentLines = true;
    t.lineColumns = adjustmentLines();
    // The sheet column carries the type's own key, so dzd documents are recorded in the sheet's
    // dzd column and djd documents in djd.
    t.sheetLinkColumn = key;
    t.find = find;
    t.find.readOnlyGrid = true;
    return t;
}

DocumentType sheetType()
{
    // stockEffect 0 keeps the sheet out of inflow(), outflow() and the stock formula.
    DocumentType t = base(u"pdzy"_s, u"货品资料盘点单录入"_s, u"3006"_s, u"PD"_s, 0, u"盘点日期"_s);
    t.windowClass = u"Tw_pdzy"_s;
    t.headerFields = {{u"盘点人"_s, u"pdr"_s, u"ygid"_s, u"GetJbrUserName"_s}, remarkField};
    // Its creator check uses the lower-case zdr, matching the column creatorColumn() returns for
    // the sheet.
    t.saveChecks = {numberCheck(t.keyColumn, true),
                    {{u"pdr"_s, u"ygid"_s}, u"盘点人 不能为空"_s},
                    {{u"zdr"_s, u"user_name_bh"_s}, u"制单人 不能为空"_s}};
    t.lineColumns = sheetLines();
    // The sheet's dialog selects and orders by pddh, not jhbh, and shows four columns.
    t.find = {u"Tw_fd_pd"_s,
              u"盘点单"_s,
              u"pddh,rq,zt,zf,pdr"_s,
              {{u"pddh"_s, u"盘点单单编号"_s},
               {u"rq"_s, u"盘点日期"_s},
               {u"pdr"_s, u"盘点人"_s},
               {u"zt"_s, u"状态"_s}},
              u" order by pddh DESC"_s};
    return t;
}

// A header field is mandatory when a save check names its column.
void markMandatory(DocumentType &t)
{
    // Compares without regard to case. Employee field Jbr matches employeeCheck's Jbr and becomes
    // mandatory, while yqdh, named by no check, stays optional.
    for (HeaderField &field : t.headerFields)
        for (const SaveCheck &check : t.saveChecks)
            if (check.columns.contains(field.column, Qt::CaseInsensitive))
                field.mandatory = true;
}

std::vector<DocumentType> buildTypes()
{
    // The shared department word, used as the label for jiechu, hairu and cfd.
    const QString dept = u"部门"_s;
    // The order of this list is the order of all(), inflow(), outflow() and of the first match in
    // find() and findByCode(); it holds fifteen types, of which cfd and pdzy have stockEffect 0.
    std::vector<DocumentType> types{
        supplierType(u"jhd"_s, u"采购进货单"_s, u"4003"_s, u"JH"_s, +1, DepositField::DigitsOnly,
                     findDialog(u"Twfind1"_s, {}, supplierSelect,
                                findColumns(u"进货日期"_s, u"GysName"_s, u"供应厂商"_s))),
        supplierType(u"thd"_s, u"采购退货单"_s, u"4004"_s, u"TH"_s, -1, DepositField::Hidden,
                     findDialog(u"Twfind2"_s, {}, supplierSelect,
                                findColumns(u"退货日期"_s, u"GysName"_s, u"供应厂商"_s))),
        departmentType(u"lld"_s, u"部门领料单"_s, u"3000"_s, u"LL"_s, -1, u"领料日期"_s, u"领料部门"_s,
                       u"领料部门"_s, false,
                       findDialog(u"Twfind3"_s, {}, departmentSelect,
                                  findColumns(u"领料日期"_s, u"bm_name"_s, u"领料部门"_s))),
        departmentType(u"tld"_s, u"部门退料单"_s, u"3001"_s, u"TL"_s, +1, u"退料日期"_s, u"退料部门"_s,
                       u"退料部门"_s, false,
                       findDialog(u"Twfind4"_s, {}, departmentSelect,
                                  findColumns(u"退料日期"_s, u"bm_name"_s, u"退料部门"_s))),
        departmentType(u"jcd"_s, u"产品交仓单"_s, u"3002"_s, u"JC"_s, +1, u"交仓日期"_s, u"交仓部门"_s,
                       u"交仓部门"_s, false,
                       findDialog(u"Twfind9"_s, {}, departmentSelect,
                                  findColumns(u"交仓日期"_s, u"bm_name"_s, u"交仓部门"_s))),
        departmentType(u"jiechu"_s, u"货品借出单"_s, u"3003"_s, u"JJ"_s, -1, u"借出日期"_s, u"借出部门"_s,
                       dept, false,
                       findDialog(u"Twfind5"_s, {}, departmentSelect,
                                  findColumns(u"借出日期"_s, u"bm_name"_s, u"借出部门"_s))),
        departmentType(u"hairu"_s, u"货品还入单"_s, u"3004"_s, u"HH"_s, +1, u"还入日期"_s, u"还入部门"_s,
                       dept, false,
                       findDialog(u"Twfind6"_s, {}, departmentSelect,
                                  findColumns(u"还入日期"_s, u"bm_name"_s, u"还入部门"_s))),
        departmentType(u"cfd"_s, u"次品(废品)单(不计入库存量)"_s, u"3005"_s, u"CF"_s, 0, u"日期"_s, dept,
                       dept, true,
                       findDialog(u"Twfind10"_s, {}, departmentSelect,
                                  findColumns(u"日期"_s, u"bm_name"_s, dept, u"仓库"_s))),
        adjustmentType(u"dzd"_s, u"调增单"_s, u"3007"_s, u"DZ"_s, +1, u"盘盈"_s, true,
                       findDialog(u"Twfind12"_s, {}, adjustmentSelect,
                                  {{u"jhbh"_s, u"调增单编号"_s},
                                   {u"rq"_s, u"调增日期"_s},
                                   {u"pdr"_s, u"盘点人"_s},
                                   {u"zdr"_s, u"制单人"_s}})),
        adjustmentType(u"djd"_s, u"调减单"_s, u"3008"_s, u"DJ"_s, -1, u"盘亏"_s, false,
                       findDialog(u"Twfind13"_s, u"调减单"_s, adjustmentSelect,
                                  {{u"jhbh"_s, u"调整单号"_s},
                                   {u"rq"_s, u"调整日期"_s},
                                   {u"pdr"_s, u"盘点人"_s},
                                   {u"zdr"_s, u"制单人"_s}})),
        processorType(u"chuku"_s, u"出库单"_s, u"3009"_s, u"CH"_s, -1, u"出库日期"_s,
                      findDialog(u"Twfind14"_s, {}, partnerSelect,
                                 findColumns(u"出库日期"_s, u"gy_name"_s, u"厂商名称"_s))),
        processorType(u"ruku"_s, u"入库单"_s, u"3010"_s, u"RK"_s, +1, u"入库日期"_s,
                      findDialog(u"Twfind15"_s, {}, partnerSelect,
                                 findColumns(u"入库日期"_s, u"gy_name"_s, u"厂商名称"_s))),
        customerType(u"xsd"_s, u"货品销售单"_s, u"5003"_s, u"XS"_s, -1, u"销售日期"_s, true,
                     DepositField::DigitsOnly,
                     findDialog(u"Twfind7"_s, u"销售单"_s, partnerSelect,
                                findColumns(u"销售日期"_s, u"gy_name"_s, u"客户名称"_s))),
        customerType(u"xsthd"_s, u"销售退回单"_s, u"5004"_s, u"XT"_s, +1, u"退回日期"_s, false,
                     DepositField::AnyText,
                     findDialog(u"Twfind8"_s, u"退回单"_s, partnerSelect,
                                findColumns(u"退回日期"_s, u"gy_name"_s, u"客户名称"_s))),
        sheetType(),
    };
    for (DocumentType &t : types) {
        t.loan = t.key == u"jiechu" || t.key == u"hairu";
        // Loans move goods of every warehouse, consumables included.
        t.acceptsConsumables = t.loan;
        // Runs after every group helper has finished, so the save checks it reads are final.
        markMandatory(t);
    }
    // The department-return dialog lists all its documents in table order.
    for (DocumentType &t : types)
        if (t.key == u"tld")
            t.find.orderAll = false;
    return types;
}

// The pointers point into the static vector of all(), which is never changed after it is built, so
// they stay valid; loans appear in these lists, and types with stockEffect 0 appear in neither.
QList<const DocumentType *> withEffect(bool inflow)
{
    QList<const DocumentType *> result;
    for (const DocumentType &t : DocumentTypes::all())
        if (inflow ? t.isInflow() : t.isOutflow())
            result.append(&t);
    return result;
}

} // namespace

QString DocumentType::creatorColumn() const
{
    // Its result is compared without regard to case in headerLabel.
    return isSheet() ? u"zdr"_s : u"Zdr"_s;
}

QString DocumentType::headerLabel(const QString &column) const
{
    // Empty names never match, so a type without a party column never labels an empty column as
    // its party.
    const auto is = [&](const QString &name) {
        return !name.isEmpty() && column.compare(name, Qt::CaseInsensitive) == 0;
    };
    // The order matters: the key column, date and party are tested before the header fields, so a
    // header field on one of those columns would never supply the label.
    if (is(keyColumn))
        return isSheet() ? u"盘点单号"_s : adjustmentLines ? u"调整单号"_s : u"单据编号"_s;
    if (is(u"rq"_s))
        return dateLabel;
    if (isSheet() && is(u"JSDate"_s))
        return u"截止日期"_s;
    if (is(partyNameColumn))
        return partyLabel;
    for (const HeaderField &f : headerFields)
        if (is(f.column))
            return f.label;
    if (is(creatorColumn()))
        return u"制单人"_s;
    if (is(u"JianDanRQ"_s))
        return u"建单日期"_s;
    if (is(u"bz"_s))
        return u"备注(Top)"_s;
    return {};
}

const std::vector<DocumentType> &DocumentTypes::all()
{
    // Built once on first use; C++ makes this initialisation thread-safe, and if base() throws,
    // the next call tries again.
    static const std::vector<DocumentType> types = buildTypes();
    return types;
}

const DocumentType *DocumentTypes::find(QStringView key)
{
    // Linear search; "JHD" finds jhd.
    for (const DocumentType &t : all())
        if (key.compare(t.key, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const DocumentType *DocumentTypes::findByCode(QStringView functionCode)
{
    // Exact, case-sensitive match on codes such as "4003".
    for (const DocumentType &t : all())
        if (functionCode == t.functionCode)
            return &t;
    return nullptr;
}

QList<const DocumentType *> DocumentTypes::inflow()
{
    return withEffect(true);
}

QList<const DocumentType *> DocumentTypes::outflow()
{
    return withEffect(false);
}

} // namespace zivo::documents
