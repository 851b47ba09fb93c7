// The dictionary query for a copied word and the two pieces read out of the result page.
// No Qt: the window glue that reads the word label and fills the panes lives in app/.
#pragma once

#include <cstddef>

#include "platform/http.h"
#include "text/text.h"

namespace tellavox {

/// The word's bytes as a query value: ASCII letters, digits and "-._~" stay, every other
/// byte becomes "%" and two uppercase hex digits. No character-set conversion.
Text PercentEncodeQueryValue(const Text& word);

/// searchUrl (which ends in its "q="), the encoded word, then the fixed query suffix.
Text DictionaryQueryAddress(const Text& searchUrl, const Text& word);

/// The result pages the dictionary serves.
enum class PageShape {
  kClassic,  // server-rendered: <span class="phonetic">[…]</span>, the first <li> a meaning
  kNewer,    // one minified line: per-phone spans "/ … /", word-exp items in <ul class="basic">
  kNeither,  // no page, or not a result page of the dictionary
};

/// What a lookup came to, for the window to say.
enum class LookupState {
  kFound,         // a transcription, a meaning or both
  kFoundNothing,  // a result page without either: the dictionary has nothing for the word
  kNoAnswer,      // no page, an error status or a page of neither shape
};

struct WordResults {
  Text transcription;  // for the transcription pane
  Text meaning;        // for the meaning pane
  LookupState state = LookupState::kNoAnswer;
};

/// What goes into a pane at most, in bytes; a longer piece is cut at a character boundary.
/// A real transcription or meaning is well under a few KB.
inline constexpr size_t kPaneTextLimit = 64 * 1024;

/// Which shape a UTF-8 page has.
PageShape RecognisePage(const Text& page);

/// The transcription and the first meaning of a UTF-8 result page of either shape, with
/// character references decoded (and, in the meaning, tags removed); each is empty when the
/// page has none. The classic page is cut at its exact markers; in the newer page the
/// transcription's "/ … /" is written "[…]" and the meaning is "<part of speech> <translation>".
WordResults CutWordResults(const Text& page);

/// The results of an answer: a status outside 200-299 is no answer whatever the page says;
/// status 0 (unknown) goes by the page alone.
WordResults ReadAnswer(int status, const Text& page);

/// One fetch of the query address for word, read into its two results.
WordResults FetchWordResults(Http& http, const Text& searchUrl, const Text& word);

}  // namespace tellavox
