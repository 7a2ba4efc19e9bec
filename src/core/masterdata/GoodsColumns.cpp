/*
 * Builds the column lists of the catalogue grid and reads how many decimals a display format asks
 * for. catalogue() gives price columns the price format's decimals and quantity columns the
 * quantity format's. withApproval() adds the three approval columns at the end. isReadOnly() names
 * the two time columns that the grid and the batch update leave alone.
 */
#include "GoodsColumns.h"

using namespace Qt::StringLiterals;
using zivo::gridtools::ColumnKind;
using zivo::gridtools::GridColumn;
using zivo::gridtools::MoneyKind;

namespace zivo::masterdata {

int GoodsColumns::decimalsOf(const QString &format)
{
    if (format.trimmed().isEmpty())
        return -1;
    const qsizetype point = format.indexOf(u'.');
    if (point < 0)
        return 0;
    int decimals = 0;
    // Counts the 0 and # characters right after the first point and stops at anything else:
    // "#,##0.00" gives 2 and "0.0%" gives 1.
    for (qsizetype i = point + 1; i < format.size() && (format.at(i) == u'0' || format.at(i) == u'#'); ++i)
        ++decimals;
    return decimals;
}

QList<GridColumn> GoodsColumns::catalogue(const QString &priceFormat, const QString &quantityFormat)
{
    const int price = decimalsOf(priceFormat);
    const int quantity = decimalsOf(quantityFormat);
    const auto text = [](const QString &field, const QString &title) {
        return GridColumn{field, title, ColumnKind::Text};
    };
    const auto number = [](const QString &field, const QString &title, int decimals,
                           MoneyKind money = MoneyKind::None) {
        return GridColumn{field, title, ColumnKind::Number, money, decimals};
    };
    // The conversion (Hdw) and the tax rate (sblv) take -1 whatever the formats are, and only the
    // three prices carry MoneyKind::Price.
    return {
        text(u"bm"_s, u"货品编码"_s),
        text(u"bm2"_s, u"特性代码"_s),
        text(u"mcxh"_s, u"货品名称"_s),
        text(u"gg"_s, u"货品规格"_s),
        text(u"tidai"_s, u"替代品"_s),
        text(u"Cdw"_s, u"基本单位"_s),
        number(u"Hdw"_s, u"换算关系"_s, -1),
        text(u"dw"_s, u"采购单位"_s),
        number(u"startnu"_s, u"期初数量"_s, quantity),
        number(u"price"_s, u"平均价"_s, price, MoneyKind::Price),
        number(u"inprice"_s, u"入库单价"_s, price, MoneyKind::Price),
        number(u"outprice"_s, u"出库单价"_s, price, MoneyKind::Price),
        number(u"depotup"_s, u"库存上限"_s, quantity),
        number(u"depotdown"_s, u"库存下限"_s, quantity),
        text(u"lb"_s, u"ABC类"_s),
        text(u"leibie"_s, u"中分类"_s),
        text(u"shchgsh"_s, u"生产厂商"_s),
        text(u"user_name_bh"_s, u"创建人代码"_s),
        text(u"ck"_s, u"仓库名称"_s),
        GridColumn{u"dtime"_s, u"创建时间"_s, ColumnKind::Date},
        text(u"bz"_s, u"备 注"_s),
        text(u"sbmc"_s, u"税别名称"_s),
        number(u"sblv"_s, u"税率(%)"_s, -1),
        GridColumn{u"EditTime"_s, u"修改时间"_s, ColumnKind::Stamp},
    };
}

QList<GridColumn> GoodsColumns::withApproval(const QString &priceFormat, const QString &quantityFormat)
{
    QList<GridColumn> columns = catalogue(priceFormat, quantityFormat);
    columns << GridColumn{u"HPZTai"_s, u"审核状态"_s, ColumnKind::Text}
            << GridColumn{u"HPShenHeTime"_s, u"审核时间"_s, ColumnKind::Stamp}
            << GridColumn{u"HPShenHeRen"_s, u"审核人"_s, ColumnKind::Text};
    return columns;
}

bool GoodsColumns::isReadOnly(const QString &field)
{
    // Letter case is ignored, so "DTIME" and "edittime" also count.
    return field.compare(u"dtime"_s, Qt::CaseInsensitive) == 0 ||
           field.compare(u"EditTime"_s, Qt::CaseInsensitive) == 0;
}

} // namespace zivo::masterdata
