// The dictionary query for a copied word and the two pieces cut out of the result page.
// No Qt: the window glue that reads the word label and fills the panes lives in app/.
#pragma once

#include "platform/http.h"
#include "text/text.h"

namespace tellavox {

/// The word's bytes as a query value: ASCII letters, digits and "-._~" stay, every other
/// byte becomes "%" and two uppercase hex digits. No character-set conversion.
Text PercentEncodeQueryValue(const Text& word);

/// searchUrl (which ends in its "q="), the encoded word, then the fixed query suffix.
Text DictionaryQueryAddress(const Text& searchUrl, const Text& word);

struct WordResults {
  Text transcription;  // for 代码编辑框1
  Text meaning;        // for 代码编辑框2
};

/// The transcription and the first meaning of a UTF-8 result page; each is empty when its
/// markers are missing.
WordResults CutWordResults(const Text& page);

/// One fetch of the query address for word, cut into its two results.
WordResults FetchWordResults(Http& http, const Text& searchUrl, const Text& word);

}  // namespace tellavox
