#include "platform/fake/fake_phonemiser.h"

namespace tellavox {

void FakePhonemiser::Answer(const std::string& text, Accent accent, const std::string& ipa) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[{text, accent}] = ipa;
}

std::string FakePhonemiser::ToIpa(std::string_view utf8, Accent accent) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::pair<std::string, Accent> key{std::string(utf8), accent};
  asked_.push_back(key);
  const auto found = answers_.find(key);
  return found == answers_.end() ? std::string() : found->second;
}

std::vector<std::pair<std::string, Accent>> FakePhonemiser::Asked() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return asked_;
}

}  // namespace tellavox
