#pragma once

namespace zivo::ui {

// Makes the entry window of every document type part of the program, under the type's window name
// (Twdj_jhd ... Twdj_xsthd, Tw_pdzy): their menu entries and tool-bar buttons open them.
void registerDocumentWindows();

} // namespace zivo::ui
