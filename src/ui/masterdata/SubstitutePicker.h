#pragma once

#include "PickListWindow.h"

namespace zivo::ui {

// The substitute picker (替代品查询, look-up "GetHuoPinTiDaiPin"): approved goods, newest first;
// hands over the goods code.
class SubstitutePicker : public PickListWindow
{
    Q_OBJECT

public:
    explicit SubstitutePicker(db::Database &db, QWidget *parent = nullptr);
};

} // namespace zivo::ui
