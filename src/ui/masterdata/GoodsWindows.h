#pragma once

namespace zivo::ui {

// Makes the goods windows part of the program: the catalogue (Twlmain), the catalogue with approval
// (TWmainEgGL) and the categories (Twaddzizu1) in the function registry, and the substitute picker
// ("GetHuoPinTiDaiPin") and the stocktaking list ("GetPanDianHuoPin") as named look-ups. Each works
// on the database of the context it is made with.
void registerGoodsWindows();

} // namespace zivo::ui
