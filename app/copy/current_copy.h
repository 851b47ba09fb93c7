// The copy the program works on: the newest change of the clipboard that was not the
// program's own. Its generation is the one counter that says whether what was started for a
// copy (a lookup, a proposal, a command's caption) is still about the newest: each asks it
// instead of counting copies itself.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace tellavox {

class CurrentCopy {
 public:
  /// A change came: whatever was started before it is out of date, and until Settle there
  /// is no word.
  void Begin() {
    ++generation_;
    word_ = Text();
    heldNoText_ = false;
  }
  /// The change has settled: its text (code page 936) and whether it held no text at all.
  void Settle(const Text& word, bool heldNoText) {
    word_ = word;
    heldNoText_ = heldNoText;
  }

  uint64_t Generation() const { return generation_; }
  /// Whether no change came since generation was read.
  bool IsCurrent(uint64_t generation) const { return generation == generation_; }
  /// The settled copy's text; empty before it settles.
  const Text& Word() const { return word_; }
  /// Whether the settled copy held no text (an image, a file list).
  bool HeldNoText() const { return heldNoText_; }

 private:
  uint64_t generation_ = 0;
  Text word_;
  bool heldNoText_ = false;
};

}  // namespace tellavox
