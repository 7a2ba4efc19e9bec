#pragma once

#include "PickListWindow.h"

namespace zivo::ui {

// The stocktaking list (货品列表, look-up "GetPanDianHuoPin"): audited stocktaking sheets, newest
// number first; hands over the sheet number.
class Tw_prtlist1 : public PickListWindow
{
    Q_OBJECT

public:
    explicit Tw_prtlist1(db::Database &db, QWidget *parent = nullptr);
};

} // namespace zivo::ui
