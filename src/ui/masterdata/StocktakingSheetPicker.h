#pragma once

#include "PickListWindow.h"

namespace zivo::ui {

// The stocktaking list (货品列表, look-up "GetPanDianHuoPin"): audited stocktaking sheets, newest
// number first; hands over the sheet number.
class StocktakingSheetPicker : public PickListWindow
{
    Q_OBJECT

public:
    explicit StocktakingSheetPicker(db::Database &db, QWidget *parent = nullptr);
};

} // namespace zivo::ui
