/*
 * Builds the substitute look-up: the substitutes PickList with its own caption, choose label and
 * nothing-chosen prompt.
 */
#include "SubstitutePicker.h"

using namespace Qt::StringLiterals;

namespace zivo::ui {

SubstitutePicker::SubstitutePicker(db::Database &db, QWidget *parent)
    : PickListWindow(db, masterdata::PickList::substitutes(),
                     {u"替代品查询"_s, u"选  择 &X"_s, u"请选择 货品编号"_s}, parent)
{
    setObjectName(u"Tw_main_tdp"_s);
}

} // namespace zivo::ui
