// What the program proposes where the dictionary gave a copy no transcription: for a phrase
// of words, each distinct word is looked up on the dictionary (the same request as any copy's,
// at most kMostRequestsAtOnce at once, each on a worker) and the words' first transcriptions
// joined; a word the dictionary has none for, or that got no answer, and a single word
// without one, are synthesised by the phonemiser and brought into the dictionary's
// conventions. Once the dictionary has not answered (the copy, or one of its words), it is
// asked nothing more for that copy: the words not asked yet are synthesised. A proposal is
// always marked as what it is; it never stands for the dictionary's own answer.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/background_work.h"
#include "app/proposal.h"
#include "lookup/lookup.h"
#include "lookup/pronouncing_dictionary.h"
#include "platform/accent.h"
#include "platform/http.h"
#include "platform/phonemiser.h"
#include "text/text.h"

namespace tellavox {

class PhraseLookup {
 public:
  static constexpr size_t kMostRequestsAtOnce = 4;
  /// A longer run of letters is no word (English's longest has 45): nothing is proposed for
  /// it, rather than the synthesiser reading megabytes.
  static constexpr size_t kLongestWordBytes = 64;

  /// Jobs run on work, whose results come back on the GUI thread.
  /// Words the dictionary gives no transcription are looked up in usDictionary (US accent)
  /// before they are synthesised.
  PhraseLookup(Http& http, Phonemiser& phonemiser, const PronouncingDictionary& usDictionary,
               BackgroundWork& work);

  /// What a proposal comes to; unanswered: words were synthesised because the dictionary
  /// did not answer (the copy, or a word).
  using Done = std::function<void(const Proposal& proposal, bool unanswered)>;

  /// Makes the proposal for the copy's words (see CopiedWords): two or more are looked up
  /// word by word at searchUrl, one is synthesised; when the dictionary did not answer the
  /// copy (answered false), all are synthesised. done then runs on the GUI thread, unless
  /// Cancel() came first. A word longer than kLongestWordBytes: no proposal.
  void Start(const Text& searchUrl, const std::vector<std::string>& words, bool answered,
             Done done);
  /// A newer copy: no word request is started any more and no result of one already out is
  /// used.
  void Cancel();

 private:
  void StartRequests();
  void Synthesise();

  Http& http_;
  Phonemiser& phonemiser_;
  const PronouncingDictionary& usDictionary_;
  BackgroundWork& work_;
  uint64_t generation_ = 0;  // results of an older proposal are dropped
  size_t requestsOut_ = 0;
  // The proposal being made.
  Text searchUrl_;
  std::vector<std::string> words_;
  std::deque<std::string> toRequest_;
  size_t answersAwaited_ = 0;
  std::map<std::string, WordResults> answers_;
  bool unanswered_ = false;
  Done done_;
};

}  // namespace tellavox
