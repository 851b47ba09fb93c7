// The copy the program works on: the newest change of the clipboard with text that was not
// the program's own. Its generation is the one counter that says whether what was started
// for a copy (a lookup, a proposal, a command's caption) is still about the newest: each asks
// it instead of counting copies itself.
#pragma once

#include <cstdint>
#include <utility>

#include "text/text.h"

namespace tellavox {

class CurrentCopy {
 public:
  /// A change came: whatever was started before it is out of date, and until Settle there
  /// is no word.
  void Begin() {
    ++generation_;
    Replace(Text());
  }
  /// The change has settled: its text (code page 936).
  void Settle(const Text& word) { Replace(word); }

  uint64_t Generation() const { return generation_; }
  /// Whether no change came since generation was read.
  bool IsCurrent(uint64_t generation) const { return generation == generation_; }
  /// The settled copy's text; empty before it settles.
  const Text& Word() const { return word_; }

 private:
  // The superseded text's buffer goes with it: assigning a short text over a long one would
  // keep the long one's, megabytes for a huge copy.
  void Replace(const Text& word) {
    { Text superseded = std::move(word_); }
    word_ = word;
  }

  uint64_t generation_ = 0;
  Text word_;
};

}  // namespace tellavox
