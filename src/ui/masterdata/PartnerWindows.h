#pragma once

namespace zivo::ui {

// Makes the customer and supplier windows part of the program: the list window (Twgongyingshang)
// for its menu entry, and the picker (Tw_gys_sel) for the look-up "GetGYSName".
void registerPartnerWindows();

} // namespace zivo::ui
