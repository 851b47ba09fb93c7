/*
 * Fetches the dictionary results for 标签1's caption and appends each, after a line break, at the
 * caret of its code pane.
 */
#include "app/word_lookup.h"

#include "app/settings.h"
#include "lookup/lookup.h"

namespace tellavox {

void LookUpWord(MainWindow& window, Http& http) {
  WordResults results = FetchWordResults(http, DictionarySearchUrl(), window.标签1().Caption());
  window.代码编辑框1().InsertAtCaret(ConcatText("\r\n", results.transcription));
  window.代码编辑框2().InsertAtCaret(ConcatText("\r\n", results.meaning));
}

}  // namespace tellavox
