/*
 * Builds, once, the fixed list of code-table descriptions that CodeTableStore and the code-table
 * windows work from. Each CodeTable names its window, caption, rights function, table, identity
 * and name columns, its fields in display order and the texts the window shows. makeTables fills
 * the list using small field builders, and codeTables() keeps it in a function-local static.
 * findCodeTable searches that list by window name, and CodeTable::fieldIndex searches one table's
 * fields by column.
 */
#include "CodeTables.h"

using namespace Qt::StringLiterals;

namespace zivo::masterdata {

namespace {

// Identity fields are always Automatic: CodeTableStore leaves them out of an update and fills them
// in itself on add. gridReadOnly is passed through as the third member.
CodeField identity(const QString &column, bool gridReadOnly = false)
{
    return {column, u"ID号"_s, gridReadOnly, FieldInput::Automatic, {}};
}

// Editable text with no empty rule of its own; the name field is checked through nameEmptyMessage
// instead.
CodeField text(const QString &column, const QString &title)
{
    return {column, title, false, FieldInput::Text, {}};
}

// A non-empty emptyMessage makes the number required, and check() returns it for empty text;
// without one, an empty number is stored as NULL.
CodeField number(const QString &column, const QString &title, const QString &emptyMessage = {})
{
    return {column, title, false, FieldInput::Number, emptyMessage};
}

// Telephone text is stored as typed, since storedValue treats every non-number field as text.
CodeField telephone(const QString &column, const QString &title)
{
    return {column, title, false, FieldInput::Telephone, {}};
}

// Shared texts, assigned to several tables below.
const QString templateNoRowsToEdit = u"没有您要编辑的记录。"_s;
const QString shortNoRowsToEdit = u"没有记录可编辑。"_s;
const QString templateDeleteQuestion = u"请确认是否要删除"_s;

// The push order here is the order codeTables() returns and findCodeTable searches.
std::vector<CodeTable> makeTables()
{
    std::vector<CodeTable> tables;

    // Warehouses. A warehouse names its categories and goods by its name, so deleting or renaming
    // one carries over to them.
    {
        CodeTable t;
        t.windowName = u"Twck"_s;
        t.caption = u"仓库资料"_s;
        t.functionCode = u"2003"_s;
        t.table = u"wwl_ck"_s;
        t.identityColumn = u"ckid"_s;
        t.nameColumn = u"ck"_s;
        // Field order fixes the SELECT column order and the CodeRow index: ckid is index 0, ck is
        // index 1.
        t.fields = {identity(u"ckid"_s), text(u"ck"_s, u"仓库名称"_s)};
        t.nameEmptyMessage = u"仓库名称 不能为空"_s;
        t.nameTakenMessage = u"仓库名称 已经存在。"_s;
        t.choosePrompt = u"请选择仓库"_s;
        // The third member of handedOver stays empty here, as in every table except currencies and
        // taxes.
        t.handedOver = {u"ck"_s, u"ckid"_s, {}};
        t.lookupName = u"GetCkName"_s;
        t.noRowsToEdit = templateNoRowsToEdit;
        // The warehouse sets its own delete question instead of templateDeleteQuestion.
        t.deleteQuestion = u"请确认是否要删除？"_s;
        // With this flag CodeTableStore renames or deletes the warehouse's ck in wwl_leibie and
        // wwl_main along with the warehouse row.
        t.cascadesToGoods = true;
        // escapeCloses is set on this table alone.
        t.escapeCloses = true;
        tables.push_back(t);
    }
    // Departments.
    {
        CodeTable t;
        t.windowName = u"Twbm"_s;
        t.caption = u"部门资料"_s;
        t.functionCode = u"2004"_s;
        t.table = u"wwl_bm"_s;
        t.identityColumn = u"bmid"_s;
        t.nameColumn = u"bm"_s;
        t.fields = {identity(u"bmid"_s), text(u"bm"_s, u"部门名称"_s)};
        t.nameEmptyMessage = u"部门名称 不能为空"_s;
        t.nameTakenMessage = u"部门名称 已经存在。"_s;
        t.choosePrompt = u"请选择 相关部门"_s;
        t.handedOver = {u"bm"_s, u"bmid"_s, {}};
        // The lookup name is stored as text here; nothing in this file uses it.
        t.lookupName = u"GetBuMen"_s;
        t.noRowsToEdit = shortNoRowsToEdit;
        t.deleteQuestion = templateDeleteQuestion;
        tables.push_back(t);
    }
    // Employees (the handlers named on documents).
    {
        CodeTable t;
        t.windowName = u"Twyg"_s;
        t.caption = u"员工资料"_s;
        t.functionCode = u"2005"_s;
        t.table = u"wwl_yuangong"_s;
        t.identityColumn = u"ygid"_s;
        t.nameColumn = u"name"_s;
        t.fields = {identity(u"ygid"_s), text(u"name"_s, u"员工名称"_s)};
        t.nameEmptyMessage = u"员工名称 不能为空"_s;
        t.nameTakenMessage = u"员工名称 已经存在。"_s;
        t.choosePrompt = u"请选择具体经办人姓名"_s;
        t.handedOver = {u"name"_s, u"ygid"_s, {}};
        t.lookupName = u"GetJbrUserName"_s;
        t.noRowsToEdit = shortNoRowsToEdit;
        t.deleteQuestion = templateDeleteQuestion;
        tables.push_back(t);
    }
    // Units of measure. Choosing from an empty list says nothing and hands nothing over.
    {
        // No choosePrompt is set for units, so it keeps its default value.
        CodeTable t;
        t.windowName = u"TWDW"_s;
        t.caption = u"单位资料"_s;
        t.functionCode = u"2006"_s;
        t.table = u"wwl_dw"_s;
        t.identityColumn = u"dwid"_s;
        t.nameColumn = u"DW"_s;
        t.fields = {identity(u"dwid"_s), text(u"DW"_s, u"单位名称"_s)};
        t.nameEmptyMessage = u"单位名称 不能为空"_s;
        t.nameTakenMessage = u"单位名称 已经存在。"_s;
        t.handedOver = {u"DW"_s, u"dwid"_s, {}};
        t.lookupName = u"GetZiLiaoDanWei"_s;
        t.noRowsToEdit = shortNoRowsToEdit;
        t.deleteQuestion = templateDeleteQuestion;
        tables.push_back(t);
    }
    // Payment terms: the template of the family.
    {
        CodeTable t;
        t.windowName = u"Twfk"_s;
        t.caption = u"货款付款条件维护"_s;
        t.functionCode = u"2010"_s;
        t.table = u"wahuokuanfk"_s;
        t.identityColumn = u"fkid"_s;
        t.nameColumn = u"fkname"_s;
        // The name field fkname is built by hand so that its third member is true, as the
        // identity's is.
        t.fields = {identity(u"fkid"_s, true),
                    {u"fkname"_s, u"付款类型"_s, true, FieldInput::Text, {}},
                    number(u"fkday"_s, u"固定付款日"_s),
                    number(u"fktshu"_s, u"付款天数"_s),
                    text(u"fkbz"_s, u"付款条件说明"_s)};
        t.nameEmptyMessage = u"付款类型 不能为空"_s;
        t.nameTakenMessage = u"付款类型 已经存在。"_s;
        t.choosePrompt = u"请选择 货款付款条件"_s;
        // handedOver starts with fkbz, the description column, not the name column fkname.
        t.handedOver = {u"fkbz"_s, u"fkid"_s, {}};
        t.lookupName = u"GetfukuanName"_s;
        t.noRowsToEdit = templateNoRowsToEdit;
        t.deleteQuestion = templateDeleteQuestion;
        tables.push_back(t);
    }
    // Delivery methods.
    {
        CodeTable t;
        t.windowName = u"Twsongh"_s;
        t.caption = u"运送方式数据维护"_s;
        t.functionCode = u"2011"_s;
        t.table = u"wasonghuo"_s;
        t.identityColumn = u"shid"_s;
        t.nameColumn = u"shbz"_s;
        t.fields = {identity(u"shid"_s), text(u"shbz"_s, u"运送方式"_s)};
        t.nameEmptyMessage = u"运送方式 不能为空"_s;
        t.nameTakenMessage = u"运送方式 已经存在。"_s;
        t.choosePrompt = u"请选择 运送方式"_s;
        t.handedOver = {u"shbz"_s, u"shid"_s, {}};
        t.lookupName = u"GetSongHuoName"_s;
        t.noRowsToEdit = shortNoRowsToEdit;
        t.deleteQuestion = templateDeleteQuestion;
        tables.push_back(t);
    }
    // Currencies with their rates; a new currency records the day its rates were set.
    {
        CodeTable t;
        t.windowName = u"Twbbie"_s;
        t.caption = u"币别与汇率资料"_s;
        t.functionCode = u"2009"_s;
        t.table = u"wabibiehehuilv"_s;
        t.identityColumn = u"bbid"_s;
        t.nameColumn = u"bbcnname"_s;
        // bbrq is Automatic yet named in stampOnAdd below, so add() writes today's date into it
        // while update() never touches it.
        t.fields = {identity(u"bbid"_s),
                    text(u"bbcnname"_s, u"币别名称"_s),
                    text(u"bbenname"_s, u"英文名称"_s),
                    text(u"bbfuhao"_s, u"币别符号"_s),
                    {u"bbrq"_s, u"调整日期"_s, true, FieldInput::Automatic, {}},
                    number(u"bbys"_s, u"预设汇率"_s, u"预设汇率 不能为空"_s),
                    number(u"bbru"_s, u"买入汇率"_s, u"买入汇率 不能为空"_s),
                    number(u"bbchu"_s, u"卖出汇率"_s, u"卖出汇率 不能为空"_s)};
        t.nameEmptyMessage = u"币别名称 不能为空"_s;
        t.nameTakenMessage = u"币别名称 已经存在。"_s;
        t.choosePrompt = u"请选择 币别与汇率"_s;
        // This table fills the third member of handedOver, with bbru.
        t.handedOver = {u"bbcnname"_s, u"bbid"_s, u"bbru"_s};
        t.lookupName = u"GetBBName"_s;
        t.noRowsToEdit = shortNoRowsToEdit;
        t.deleteQuestion = templateDeleteQuestion;
        t.stampOnAdd = u"bbrq"_s;
        // editAreaHeight is set only on this table; every other table keeps its default.
        t.editAreaHeight = 65;
        tables.push_back(t);
    }
    // Processing centres (hidden in the menu); an outside processor is picked from the suppliers.
    {
        CodeTable t;
        t.windowName = u"TwJiaGong"_s;
        t.caption = u"加工中心基本数据维护"_s;
        t.functionCode = u"2012"_s;
        t.table = u"wajiagongzhongxin"_s;
        t.identityColumn = u"jiaid"_s;
        t.nameColumn = u"jianame"_s;
        // Nine fields: two telephone fields and the two partner columns named further down.
        t.fields = {identity(u"jiaid"_s),
                    text(u"jianame"_s, u"加工中心名称"_s),
                    text(u"jiahr1"_s, u"负责人1"_s),
                    text(u"jiahr2"_s, u"负责人2"_s),
                    telephone(u"jiatel1"_s, u"电话1"_s),
                    telephone(u"jiatel2"_s, u"电话2"_s),
                    text(u"jiagysbh"_s, u"委外厂商编号"_s),
                    text(u"jiagysmc"_s, u"委外厂商名称"_s),
                    text(u"jiabz"_s, u"备注"_s)};
        t.nameEmptyMessage = u"加工名称不能为空"_s;
        t.nameTakenMessage = u"加工名称已经存在，请重新输入。"_s;
        t.choosePrompt = u"请选择 加工中心名称"_s;
        t.handedOver = {u"jianame"_s, u"jiaid"_s, {}};
        // No lookupName is set for processing centres, unlike the other tables.
        t.noRowsToEdit = templateNoRowsToEdit;
        t.deleteQuestion = templateDeleteQuestion;
        // Both partner columns are fields listed above, so fieldIndex finds them at indices 6 and
        // 7.
        t.partnerCodeColumn = u"jiagysbh"_s;
        t.partnerNameColumn = u"jiagysmc"_s;
        tables.push_back(t);
    }
    // Tax types with their rates.
    {
        CodeTable t;
        t.windowName = u"TwShuiBie"_s;
        t.caption = u"税别数据维护"_s;
        t.functionCode = u"2013"_s;
        t.table = u"waShuiBie"_s;
        t.identityColumn = u"sbid"_s;
        t.nameColumn = u"sbmc"_s;
        // sblv is a required number: an empty rate is refused with its own emptyMessage.
        t.fields = {identity(u"sbid"_s), text(u"sbmc"_s, u"税别名称"_s),
                    number(u"sblv"_s, u"税率(%)"_s, u"税率(%) 不能为空"_s), text(u"sbbz"_s, u"备注"_s)};
        t.nameEmptyMessage = u"税别名称不能为空"_s;
        t.nameTakenMessage = u"税别名称已经存在。"_s;
        t.choosePrompt = u"请选择 税别"_s;
        // Taxes fill the third member of handedOver, with the rate column sblv.
        t.handedOver = {u"sbmc"_s, u"sbid"_s, u"sblv"_s};
        t.lookupName = u"GetShuiBieName"_s;
        t.noRowsToEdit = templateNoRowsToEdit;
        t.deleteQuestion = templateDeleteQuestion;
        tables.push_back(t);
    }
    return tables;
}

} // namespace

// Case-insensitive search where the first hit wins, giving -1 when no field matches; on the
// warehouse table both "ck" and "CK" give 1.
int CodeTable::fieldIndex(QStringView column) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).column.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const std::vector<CodeTable> &codeTables()
{
    // Built on the first call, and the initialisation of a local static is thread-safe in C++. The
    // vector is never changed afterwards, so references and pointers into it stay valid for the
    // program's life.
    static const std::vector<CodeTable> tables = makeTables();
    return tables;
}

const CodeTable *findCodeTable(QStringView windowName)
{
    // The comparison is exact and case-sensitive, unlike fieldIndex: "TWDW" finds the units table,
    // but "Twdw" gives nullptr.
    for (const CodeTable &t : codeTables()) {
        if (t.windowName == windowName)
            return &t;
    }
    return nullptr;
}

} // namespace zivo::masterdata
