// The dictionary query for a copied word and the two pieces read out of the result page.
// No Qt: the window glue that reads the word label and fills the panes lives in app/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/accent.h"
#include "platform/http.h"
#include "text/status.h"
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
  std::string transcription;  // UTF-8, for the transcription pane
  std::string meaning;        // UTF-8, for the meaning pane
  LookupState state = LookupState::kNoAnswer;
  // Each accent's transcription (UTF-8, spaces around it removed) in Accent order, by the
  // page's own 英 / 美 labels (by their order, 英 first, on a page without labels); "" where
  // the page has none: a page with only 美 has no 英.
  std::array<std::string, 2> accents;
  // With kNoAnswer from FetchWordResults: why, its detail one line without the page
  // (kNoResponse "Connection refused", kErrorStatus "status 503", kEmptyAnswer "empty
  // answer", kUnrecognised "not a result page"); ok otherwise.
  Status failure;
};

/// The page's transcription for accent; "" when it has none.
const std::string& AccentTranscription(const WordResults& results, Accent accent);

/// What goes into a pane at most, in bytes; a longer piece is cut at a character boundary.
/// A real transcription or meaning is well under a few KB.
inline constexpr size_t kPaneTextLimit = 64 * 1024;

/// Which shape a UTF-8 page has.
PageShape RecognisePage(const Text& page);

/// The transcription and the first meaning of a UTF-8 result page of either shape, with
/// character references decoded (and, in the meaning, tags removed); each is empty when the
/// page has none. The classic page is cut at its exact markers; in the newer page the
/// transcription's "/ … /" is written "[…]" and the meaning is "<part of speech> <translation>".
/// Every accent's transcription comes along: in the classic page the first two phonetic
/// spans (the second at most kAccentSpanReach bytes after the first), in the newer page the
/// phonetic span of each per-phone block.
WordResults CutWordResults(const Text& page);

/// How far after the first accent's span the classic page's second may start: they stand
/// side by side in the page's head; a phonetic span further on belongs to something else.
inline constexpr size_t kAccentSpanReach = 1024;

/// Whether an exchange's status says its body is no answer: one outside 200-299. Status 0
/// (unknown) does not: the body speaks for itself.
bool IsErrorStatus(int32_t status);

/// The results of an answer: an error status is no answer whatever the page says;
/// status 0 (unknown) goes by the page alone. The page is read in the charset contentType or
/// its <meta> declares (see PageAsUtf8).
WordResults ReadAnswer(int status, const Text& page, const Text& contentType = Text());

/// One fetch of the query address for word, read into its results; the status and the
/// Content-Type come from the exchange itself, whatever the size of its header block. No
/// answer carries its failure.
WordResults FetchWordResults(Http& http, const Text& searchUrl, const Text& word);

}  // namespace tellavox
