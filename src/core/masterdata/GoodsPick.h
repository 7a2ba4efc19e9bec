#pragma once

#include <QString>
#include <QVariant>

namespace zivo::masterdata {

// The warehouse that holds consumables.
inline constexpr char16_t consumablesWarehouse[] = u"易耗品仓";

// One goods item chosen in the goods picker (Twlmain1), with what a document line takes from it.
struct GoodsPick {
    QString bm;     // goods code
    QString bm2;    // feature code
    QString mcxh;   // name
    QString gg;     // 规格: size and model
    QString dw;     // purchase unit, the unit stock is counted in
    QString cdw;    // base unit
    QVariant hdw;   // base units in one purchase unit (the line's Jshlh); null when not filled in
    QString ck;     // warehouse name
    QString leibie; // category
    QVariant inPrice, outPrice, price;

    // Goods kept in the consumables warehouse ("易耗品仓"); most document types refuse them.
    bool isConsumable() const { return ck == QStringView(consumablesWarehouse); }
};

// What a window that adds lines through the goods picker implements. The picker calls
// addGoodsLine() once for each goods row the user marked when "选  取 &X" is pressed, in the order
// the rows are shown. The window appends its line (shl 1, jj 0, Jshlh the goods' hdw …) and answers
// whether it took the goods: a refused item (a consumable in a receipt, say) stays in the picker's
// list; a taken one leaves the list for as long as the picker is open, so each goods item is added
// at most once per opening of the picker.
class GoodsLineSink
{
public:
    virtual ~GoodsLineSink() = default;
    virtual bool addGoodsLine(const GoodsPick &goods) = 0;
};

} // namespace zivo::masterdata
