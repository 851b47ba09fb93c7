#include "app/copy/phrase_lookup.h"

#include <utility>

#include "lookup/html.h"
#include "lookup/phrase.h"
#include "lookup/proposal.h"

namespace tellavox {

namespace {

constexpr std::array<Accent, 2> kAccents = {Accent::kBritish, Accent::kAmerican};

}  // namespace

PhraseLookup::PhraseLookup(Http& http, Phonemiser& phonemiser,
                           const PronouncingDictionary& usDictionary, BackgroundWork& work)
    : http_(http), phonemiser_(phonemiser), usDictionary_(usDictionary), work_(work) {}

void PhraseLookup::Start(const Text& searchUrl, const std::vector<std::string>& words,
                         bool answered, Done done) {
  Cancel();
  if (words.empty()) return;
  for (const std::string& word : words) {
    if (word.size() > kLongestWordBytes) return;
  }
  searchUrl_ = searchUrl;
  words_ = words;
  done_ = std::move(done);
  unanswered_ = !answered;
  // A dictionary that did not answer the copy would keep each word waiting as long.
  if (words.size() == 1 || unanswered_) {
    Synthesise();
    return;
  }
  for (std::string& word : DistinctWords(words)) toRequest_.push_back(std::move(word));
  answersAwaited_ = toRequest_.size();
  StartRequests();
}

void PhraseLookup::Cancel() {
  ++generation_;
  toRequest_.clear();
  answers_.clear();
  answersAwaited_ = 0;
  unanswered_ = false;
  done_ = nullptr;
}

void PhraseLookup::StartRequests() {
  while (requestsOut_ < kMostRequestsAtOnce && !toRequest_.empty()) {
    std::string word = std::move(toRequest_.front());
    toRequest_.pop_front();
    ++requestsOut_;
    Http& http = http_;
    work_.Run([&http, url = searchUrl_, word] { return FetchWordResults(http, url, Text(word)); },
              [this, generation = generation_, word](const WordResults& results) {
                --requestsOut_;
                if (generation != generation_) {
                  StartRequests();  // a slot is free for the newer proposal's words
                  return;
                }
                if (results.state == LookupState::kNoAnswer) {
                  // The words not asked yet are synthesised, not made to wait as long.
                  unanswered_ = true;
                  answersAwaited_ -= toRequest_.size();
                  toRequest_.clear();
                }
                answers_[word] = results;
                StartRequests();
                if (--answersAwaited_ == 0) Synthesise();
              });
  }
}

void PhraseLookup::Synthesise() {
  // Each word's transcription per accent, and which of them the synthesiser has to give.
  std::vector<std::array<std::string, 2>> perWord;
  std::vector<std::array<bool, 2>> missing;
  for (const std::string& word : words_) {
    std::array<std::string, 2> transcriptions;
    std::array<bool, 2> lacks{};
    const auto answer = answers_.find(word);
    for (size_t i = 0; i < kAccents.size(); ++i) {
      if (answer != answers_.end()) {
        transcriptions[i] = AccentTranscription(answer->second, kAccents[i]);
      }
      lacks[i] = html::TrimSpace(BareTranscription(transcriptions[i])).empty();
    }
    perWord.push_back(std::move(transcriptions));
    missing.push_back(lacks);
  }
  answers_.clear();
  Phonemiser& phonemiser = phonemiser_;
  const PronouncingDictionary& usDictionary = usDictionary_;
  work_.Run(
      [&phonemiser, &usDictionary, words = words_, perWord, missing] {
        // Each word's transcription per accent and where it came from, then each accent's
        // joined.
        std::array<std::vector<SourcedTranscription>, 2> byAccent;
        for (size_t w = 0; w < words.size(); ++w) {
          for (size_t i = 0; i < kAccents.size(); ++i) {
            byAccent[i].push_back(missing[w][i] ? ProposeTranscription(words[w], kAccents[i],
                                                                       usDictionary, phonemiser)
                                                : FromOnlineDictionary(perWord[w][i]));
          }
        }
        Proposal proposal;
        for (size_t i = 0; i < proposal.size(); ++i) proposal[i] = JoinWordByWord(byAccent[i]);
        return proposal;
      },
      [this, generation = generation_](const Proposal& proposal) {
        if (generation != generation_ || !done_) return;
        auto done = std::move(done_);
        done_ = nullptr;
        done(proposal, unanswered_);
      });
}

}  // namespace tellavox
