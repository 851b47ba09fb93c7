// The lookup as the window sees it: the word from 标签1, the results into the two panes.
#pragma once

#include "app/main_window.h"
#include "platform/http.h"

namespace tellavox {

/// Looks the caption of 标签1 up and inserts "\r\n" + each result at its pane's caret, even
/// when a result is empty. Blocks for the one fetch.
void LookUpWord(MainWindow& window, Http& http);

}  // namespace tellavox
