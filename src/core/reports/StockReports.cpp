#include "ReportFamilies.h"
#include "core/documents/StockFormula.h"

using namespace Qt::StringLiterals;

namespace zivo::reports {

namespace {

using documents::StockAmounts;
using documents::StockDates;
using documents::StockFormula;
using documents::StockItems;
using F = FormatKind;

// The goods a run asks for: a code wins over the boxes; a category needs its warehouse, else
// nothing is asked for at all.
struct Goods {
    bool runs = true;
    StockItems items;
};

Goods goodsOf(const ReportValues &values, bool codeBox)
{
    Goods goods;
    const QString code = codeBox ? values.itemCode.trimmed() : QString();
    if (!code.isEmpty()) {
        goods.items.code = code;
        return goods;
    }
    goods.items.warehouse = values.warehouse.trimmed();
    goods.items.category = values.category.trimmed();
    if (goods.items.warehouse.isEmpty() && !goods.items.category.isEmpty())
        goods.runs = false;
    return goods;
}

// A movement sum of m, 0 where the item has none.
QString moved(const QString &column)
{
    return u"COALESCE(m."_s + column + u", 0)"_s;
}

// The catalogue's columns, as every stock report shows them.
ReportColumn catalogue(const QString &field, const QString &title, F format = F::Text)
{
    return {field, title, format, u"a."_s + field};
}

QList<ReportColumn> itemColumns()
{
    return {catalogue(u"bm"_s, u"货品编码"_s), catalogue(u"bm2"_s, u"特性代码"_s),
            catalogue(u"mcxh"_s, u"货品名称"_s), catalogue(u"gg"_s, u"货品规格"_s),
            catalogue(u"dw"_s, u"单位"_s)};
}

// The catalogue a joined to the movements m of the goods and dates, each column under its field;
// ordered by the item code, which tells every row apart.
ReportStatement stockStatement(const QList<ReportColumn> &columns, const Goods &goods,
                               const StockDates &dates, StockAmounts amounts, db::Engine engine,
                               const QString &extraCondition = {})
{
    ReportStatement statement;
    statement.key = u"bm"_s;
    statement.orderBy = u"bm"_s;
    QStringList items;
    for (const ReportColumn &column : columns)
        items << column.expression + u" AS "_s + column.field;
    const StockFormula::Statement movements =
        StockFormula::movements(goods.items, dates, true, amounts, engine);
    const StockFormula::Statement condition = StockFormula::itemCondition(goods.items, u"a"_s);
    QString where = condition.sql;
    if (!extraCondition.isEmpty())
        where += (where.isEmpty() ? u" WHERE "_s : u" AND "_s) + extraCondition;
    statement.select = u"SELECT "_s + items.join(u", "_s) + u" FROM wwl_main a LEFT JOIN ("_s +
                       movements.sql + u") m ON m.bm = a.bm"_s + where;
    statement.values = movements.values + condition.values;
    statement.runs = goods.runs;
    return statement;
}

// A cut-off that is not set counts every document.
StockDates upTo(const QDate &cutOff)
{
    return cutOff.isValid() ? StockDates::upTo(cutOff) : StockDates::all();
}

// startnu + receipts − dispatches: empty when the opening quantity is.
const QString stockOnHand = u"a.startnu + "_s + moved(u"inflow"_s) + u" - "_s + moved(u"outflow"_s);

ReportDefinition stockReport(const QString &code, const QString &caption, const QString &windowClass,
                             const QString &section, bool codeBox)
{
    ReportDefinition r;
    r.code = code;
    r.caption = caption;
    r.windowClass = windowClass;
    r.hasPeriod = false;
    r.voidToggle = false;
    r.items = {true, codeBox, section};
    r.exportCaption = u"导出Excel"_s;
    return r;
}

// 库存查询: the stock of every item on the cut-off day.
ReportDefinition stockQuery()
{
    ReportDefinition r = stockReport(u"7800"_s, u"库存查询"_s, u"Twkccx"_s, u"ConfigKuCunChaXun"_s, true);
    r.hasCutOff = true;
    r.columns = itemColumns();
    r.columns << ReportColumn{u"kushl"_s, u"现存数量"_s, F::Quantity, stockOnHand}
              << catalogue(u"tidai"_s, u"替代品"_s) << catalogue(u"bz"_s, u"备注"_s)
              << catalogue(u"ck"_s, u"存放仓库"_s) << catalogue(u"leibie"_s, u"中分类"_s);
    r.countTextField = u"bm"_s;
    r.rowCountField = u"bm2"_s;
    r.sumFields = {u"kushl"_s};
    // The stock query prints quantities only: its preview asks for no price right.
    r.previewCaption = u"&A 打印预览 "_s;
    r.previewNeedsPriceRights = false;
    const QList<ReportColumn> columns = r.columns;
    r.statement = [columns](const ReportValues &values, db::Engine engine) {
        return stockStatement(columns, goodsOf(values, true), upTo(values.cutOff), StockAmounts::None,
                              engine);
    };
    return r;
}

// 库存明细报表: the catalogue row of every item with what came in and went out up to the cut-off.
ReportDefinition stockDetail()
{
    ReportDefinition r =
        stockReport(u"7801"_s, u"库存明细报表"_s, u"Tw_kc_hzb"_s, u"ConfigKuCunMingXi"_s, false);
    r.hasCutOff = true;
    r.columns = itemColumns();
    r.columns << catalogue(u"startnu"_s, u"初期库存量"_s, F::Quantity)
              << ReportColumn{u"bqshr_shl"_s, u"至今收入量"_s, F::Quantity, moved(u"inflow"_s)}
              << ReportColumn{u"bqfch_shl"_s, u"至今发出量"_s, F::Quantity, moved(u"outflow"_s)}
              << ReportColumn{u"kushl"_s, u"现有库存量"_s, F::Quantity, stockOnHand}
              << catalogue(u"price"_s, u"平均价"_s, F::Price)
              << catalogue(u"inprice"_s, u"入库单价"_s, F::Price)
              << catalogue(u"outprice"_s, u"出库单价"_s, F::Price)
              << catalogue(u"depotup"_s, u"库存上限"_s, F::Quantity)
              << catalogue(u"depotdown"_s, u"库存下限"_s, F::Quantity) << catalogue(u"lb"_s, u"A\\B\\C类"_s)
              << catalogue(u"leibie"_s, u"中分类"_s) << catalogue(u"shchgsh"_s, u"生产厂商"_s)
              << catalogue(u"tidai"_s, u"替代品"_s) << catalogue(u"user_name_bh"_s, u"创建人代码"_s)
              << catalogue(u"dtime"_s, u"创建时间"_s, F::Date) << catalogue(u"bz"_s, u"备 注"_s);
    r.sumFields = {u"startnu"_s, u"bqshr_shl"_s, u"bqfch_shl"_s, u"kushl"_s};
    const QList<ReportColumn> columns = r.columns;
    r.statement = [columns](const ReportValues &values, db::Engine engine) {
        return stockStatement(columns, goodsOf(values, false), upTo(values.cutOff), StockAmounts::None,
                              engine);
    };
    return r;
}

// 库存汇总表: per item the stock and its value on the day before the period, what the period
// brought in and took out with its value, and the stock and value at its end. The opening counts
// the documents before the period on top of the catalogue's opening figures, valued as the
// period's movements are, so the closing figures are the stock at the last day whatever the
// period. An empty opening quantity or price counts 0.
ReportDefinition stockSummary()
{
    ReportDefinition r =
        stockReport(u"7802"_s, u"库存汇总表"_s, u"Twhz_kucun"_s, u"ConfigKuCunHuiZong"_s, false);
    r.hasPeriod = true;
    r.period = PeriodDefault::WholeMonth;
    // A reopened summary shows its last result, but print and export wait for a new run.
    r.reopened = ReportDefinition::Reopened::ShownNoOutput;
    const QString openingQuantity =
        u"COALESCE(a.startnu, 0) + "_s + moved(u"earlier_inflow"_s) + u" - "_s + moved(u"earlier_outflow"_s);
    const QString openingValue = u"COALESCE(a.price, 0) * COALESCE(a.startnu, 0) + "_s +
                                 moved(u"earlier_inflow_amount"_s) + u" - "_s +
                                 moved(u"earlier_outflow_amount"_s);
    r.columns = itemColumns();
    r.columns << ReportColumn{u"startnu"_s, u"初期结存|数量"_s, F::Quantity, openingQuantity}
              << ReportColumn{u"qjjine"_s, u"初期结存|金额"_s, F::Money, openingValue}
              << ReportColumn{u"bqshr_shl"_s, u"本期收入|数量"_s, F::Quantity, moved(u"inflow"_s)}
              << ReportColumn{u"bqshr_jine"_s, u"本期收入|金额"_s, F::Money, moved(u"inflow_amount"_s)}
              << ReportColumn{u"bqfch_shl"_s, u"本期发出|数量"_s, F::Quantity, moved(u"outflow"_s)}
              << ReportColumn{u"bqfch_jine"_s, u"本期发出|金额"_s, F::Money, moved(u"outflow_amount"_s)}
              << ReportColumn{u"qmjc_shl"_s, u"期末结存|数量"_s, F::Quantity,
                              openingQuantity + u" + "_s + moved(u"inflow"_s) + u" - "_s +
                                  moved(u"outflow"_s)}
              << ReportColumn{u"qmjc_jine"_s, u"期末结存|金额"_s, F::Money,
                              openingValue + u" + "_s + moved(u"inflow_amount"_s) + u" - "_s +
                                  moved(u"outflow_amount"_s)}
              << catalogue(u"ck"_s, u"仓库"_s) << catalogue(u"leibie"_s, u"类别"_s);
    r.countTextField = u"bm"_s;
    r.rowCountField = u"bm2"_s;
    r.sumFields = {u"startnu"_s,   u"qjjine"_s,     u"bqshr_shl"_s, u"bqshr_jine"_s,
                   u"bqfch_shl"_s, u"bqfch_jine"_s, u"qmjc_shl"_s,  u"qmjc_jine"_s};
    const QList<ReportColumn> columns = r.columns;
    r.statement = [columns](const ReportValues &values, db::Engine engine) {
        return stockStatement(columns, goodsOf(values, false), StockDates::split(values.from, values.to),
                              StockAmounts::All, engine);
    };
    return r;
}

// 库存月结报表: per item the balance brought forward, the month's receipts and dispatches with their
// value and the closing balance. The balance brought forward is the catalogue's stored syjc, or,
// with "计算上月结存", the stock on the day before the month, from the same pass over the lines.
ReportDefinition monthlyReport()
{
    ReportDefinition r = stockReport(u"7803"_s, u"月结报表"_s, u"Tw_yjbb"_s, u"ConfigKuCunYueJie"_s, true);
    r.title = u"库存月结报表"_s;
    r.hasPeriod = true;
    r.period = PeriodDefault::WholeMonth;
    // The day the balance brought forward is counted up to: today at first, the day before the
    // month once "计算上月结存" recomputes it. Shown, never typed.
    r.hasCutOff = true;
    r.cutOffFollowsPeriod = true;
    // Both re-run the month shown, so they wait for data and name what they compute.
    r.options = {
        {QString::fromUtf16(options::carryForward), u"计算上月结存"_s, u"正在统计数据，请等候..."_s},
        {QString::fromUtf16(options::movedOnly), u"只要本月收入\\发出数据"_s, u"正在整理数据，请等候..."_s}};
    // The result belongs to the window: a reopened one starts empty.
    r.reopened = ReportDefinition::Reopened::Empty;
    r.columns = itemColumns();
    // The balance brought forward and the closing balance take their expression per run.
    r.columns << ReportColumn{u"syjc_shl"_s, u"上月结存"_s, F::Quantity, {}}
              << ReportColumn{u"bqshr_shl"_s, u"本月收入|数量"_s, F::Quantity, moved(u"inflow"_s)}
              << ReportColumn{u"bqshr_jine"_s, u"本月收入|金额"_s, F::Money, moved(u"inflow_amount"_s)}
              << ReportColumn{u"bqfch_shl"_s, u"本月发出|数量"_s, F::Quantity, moved(u"outflow"_s)}
              << ReportColumn{u"bqfch_jine"_s, u"本月发出|金额"_s, F::Money, moved(u"outflow_amount"_s)}
              << ReportColumn{u"qmjc_shl"_s, u"本月结存"_s, F::Quantity, {}} << catalogue(u"ck"_s, u"仓库"_s)
              << catalogue(u"leibie"_s, u"类别"_s);
    r.countTextField = u"bm"_s;
    r.rowCountField = u"bm2"_s;
    r.sumFields = {u"syjc_shl"_s,  u"bqshr_shl"_s,  u"bqshr_jine"_s,
                   u"bqfch_shl"_s, u"bqfch_jine"_s, u"qmjc_shl"_s};
    const QList<ReportColumn> base = r.columns;
    r.statement = [base](const ReportValues &values, db::Engine engine) {
        const bool carry = values.has(options::carryForward);
        // Recomputed, it is the stock formula's: empty when the opening quantity is.
        const QString brought =
            carry ? u"a.startnu + "_s + moved(u"earlier_inflow"_s) + u" - "_s + moved(u"earlier_outflow"_s)
                  : u"COALESCE(a.syjc, 0)"_s;
        QList<ReportColumn> columns = base;
        for (ReportColumn &column : columns) {
            if (column.field == u"syjc_shl")
                column.expression = brought;
            else if (column.field == u"qmjc_shl")
                column.expression = brought + u" + "_s + moved(u"inflow"_s) + u" - "_s + moved(u"outflow"_s);
        }
        const StockDates dates =
            carry ? StockDates::split(values.from, values.to) : StockDates::between(values.from, values.to);
        // An item that moved has a row of sums; the receipts and dispatches may still cancel out to a
        // pair that is not zero.
        const QString movedOnly =
            values.has(options::movedOnly) ? u"(m.inflow <> 0 OR m.outflow <> 0)"_s : QString();
        // The balance brought forward is a quantity: the lines before the month need no amount.
        return stockStatement(columns, goodsOf(values, true), dates, StockAmounts::Period, engine, movedOnly);
    };
    return r;
}

// 库存报警: the items with a limit whose stock has reached their upper limit or fallen to their
// lower one. A limit of 0 is no limit.
ReportDefinition stockAlarm()
{
    ReportDefinition r =
        stockReport(u"7804"_s, u"库存报警"_s, u"Twkcbj_kucunbaojing"_s, u"ConfigKuCunBaoJing"_s, true);
    r.columns = itemColumns();
    r.columns << catalogue(u"depotup"_s, u"库存上限"_s, F::Quantity)
              << catalogue(u"depotdown"_s, u"库存下限"_s, F::Quantity)
              << ReportColumn{u"kushl"_s, u"现存数量"_s, F::Quantity, stockOnHand}
              // Listed for the layouts that print it, never filled.
              << ReportColumn{u"tidai"_s, u"替代品"_s, F::Text, u"CAST(NULL AS TEXT)"_s}
              << catalogue(u"bz"_s, u"备注"_s) << catalogue(u"ck"_s, u"仓库"_s)
              << catalogue(u"leibie"_s, u"类别"_s);
    const QList<ReportColumn> columns = r.columns;
    r.statement = [columns](const ReportValues &values, db::Engine engine) {
        ReportStatement statement =
            stockStatement(columns, goodsOf(values, true), StockDates::all(), StockAmounts::None, engine,
                           u"(a.depotup <> 0 OR a.depotdown <> 0)"_s);
        statement.select = u"SELECT * FROM ("_s + statement.select +
                           u") t WHERE (t.depotup <> 0 AND t.kushl >= t.depotup)"_s
                           u" OR (t.depotdown <> 0 AND t.kushl <= t.depotdown)"_s;
        return statement;
    };
    return r;
}

} // namespace

std::vector<ReportDefinition> stockReports()
{
    return {stockQuery(), stockDetail(), stockSummary(), monthlyReport(), stockAlarm()};
}

} // namespace zivo::reports
