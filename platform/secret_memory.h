// What a clipboard reader keeps of a copy its owner marked secret, so that the same text put
// back later without the mark (a clipboard manager restoring its history when the password
// manager quits) is recognised as secret too. It keeps only a keyed digest of the text
// (SipHash-2-4 under a key drawn at random for this run, so a digest says nothing outside
// the process), never the text, and only for a bounded time and number. No Qt: the X11
// reader's own thread, the Wayland session and the Qt clipboard each have one. Not
// thread-safe.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tellavox {

/// SipHash-2-4 of `data` under `key`: a keyed digest that cannot be told from random
/// without the key.
uint64_t SipHash24(const std::array<uint8_t, 16>& key, std::string_view data);

/// Zeroes `size` bytes at `data` in a way the compiler may not leave out.
void Wipe(void* data, size_t size);
/// Zeroes the string's bytes, then empties it.
void Wipe(std::string& text);

class SecretMemory {
 public:
  using Clock = std::chrono::steady_clock;
  /// A password copied in the morning may be put back when its manager quits at night.
  static constexpr auto kKeepFor = std::chrono::hours(10);
  static constexpr size_t kMaxEntries = 32;

  /// `now` is the clock the time bound is measured on (a test's own, or the steady clock).
  explicit SecretMemory(Clock::duration keepFor = kKeepFor, size_t maxEntries = kMaxEntries,
                        std::function<Clock::time_point()> now = &Clock::now);

  /// Remembers UTF-8 `text` as secret (an empty one is not remembered: it would make every
  /// empty copy secret) and wipes it; beyond the number bound the oldest is forgotten.
  void RememberAndWipe(std::string& text);
  /// Whether UTF-8 `text` is one remembered within the time bound.
  bool IsSecret(std::string_view text);

 private:
  struct Entry {
    uint64_t digest;
    Clock::time_point at;
  };
  void ForgetOld();

  std::array<uint8_t, 16> key_{};
  Clock::duration keepFor_;
  size_t maxEntries_;
  std::function<Clock::time_point()> now_;
  std::vector<Entry> entries_;  // the oldest first
};

/// One SecretMemory for readers on several threads (the X11 clipboard's and primary
/// selection's): a password marked on one is recognised when it comes back on the other.
class SharedSecretMemory {
 public:
  void RememberAndWipe(std::string& text) {
    std::lock_guard lock(mutex_);
    memory_.RememberAndWipe(text);
  }
  bool IsSecret(std::string_view text) {
    std::lock_guard lock(mutex_);
    return memory_.IsSecret(text);
  }

 private:
  std::mutex mutex_;
  SecretMemory memory_;
};

}  // namespace tellavox
