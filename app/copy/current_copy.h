// The copy the program works on: the newest change of the clipboard with text that was not
// the program's own. Its generation says whether what was started for a copy (a lookup, the
// update check's fetch) is still about the newest copy: each asks it instead of counting
// copies itself. PhraseLookup and the Pronouncer keep counters of their own besides, for
// their proposals and plays, of which one copy can start several.
#pragma once

#include <cstdint>
#include <memory>

#include "text/text.h"

namespace tellavox {

class CurrentCopy {
 public:
  /// A change came: whatever was started before it is out of date, and until Settle there
  /// is no word.
  void Begin() {
    ++generation_;
    word_.reset();
  }
  /// The change has settled: its text (code page 936).
  void Settle(const Text& word) {
    word_.reset();  // the superseded text goes before its successor is copied
    word_ = std::make_shared<const Text>(word);
  }

  uint64_t Generation() const { return generation_; }
  /// Whether no change came since generation was read.
  bool IsCurrent(uint64_t generation) const { return generation == generation_; }
  /// The settled copy's text; empty before it settles.
  const Text& Word() const {
    static const Text kNone;
    return word_ ? *word_ : kNone;
  }
  /// The same text, shared with whoever works on it (a lookup on a worker) instead of
  /// copied: a copy can be megabytes. It lives while someone holds it.
  std::shared_ptr<const Text> SharedWord() const {
    return word_ ? word_ : std::make_shared<const Text>();
  }

 private:
  uint64_t generation_ = 0;
  std::shared_ptr<const Text> word_;
};

}  // namespace tellavox
