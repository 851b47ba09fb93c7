// A recording fake of the phonemiser: tests say what it answers for a text and accent, and
// see what it was asked. Thread-safe, since the program asks from workers.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/phonemiser.h"

namespace tellavox {

class FakePhonemiser : public Phonemiser {
 public:
  /// What ToIpa gives for text in accent; anything not set gives "".
  void Answer(const std::string& text, Accent accent, const std::string& ipa);

  std::string ToIpa(std::string_view utf8, Accent accent) override;

  /// Every (text, accent) asked so far, in order.
  std::vector<std::pair<std::string, Accent>> Asked() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, Accent>, std::string> answers_;
  std::vector<std::pair<std::string, Accent>> asked_;
};

}  // namespace tellavox
