#pragma once

namespace zivo::ui {

// Registers the code-table windows (Twck, Twbm, Twyg, TWDW, Twfk, Twsongh, Twbbie, TwJiaGong,
// TwShuiBie) and the company profile (Twgs) as dialog windows of the main menu, and the code tables
// and the operator picker under their look-up names ("GetCkName", ..., "GetHuoPinEditName").
void registerCodeTableWindows();

} // namespace zivo::ui
