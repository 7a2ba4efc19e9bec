/*
 * Builds the stocktaking-sheet look-up: the stocktaking PickList with its own caption, choose
 * label and nothing-chosen prompt.
 */
#include "StocktakingSheetPicker.h"

using namespace Qt::StringLiterals;

namespace zivo::ui {

StocktakingSheetPicker::StocktakingSheetPicker(db::Database &db, QWidget *parent)
    : PickListWindow(db, masterdata::PickList::stocktakingSheets(),
                     {u"货品列表"_s, u"选 定 &X"_s, u"请选择 盘点单号"_s}, parent)
{
    setObjectName(u"Tw_prtlist1"_s);
}

} // namespace zivo::ui
