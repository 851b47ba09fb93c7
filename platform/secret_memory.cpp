#include "platform/secret_memory.h"

#include <sys/random.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace tellavox {

namespace {

constexpr uint64_t Rotate(uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

uint64_t LittleEndian64(const uint8_t* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v |= uint64_t{p[i]} << (8 * i);
  return v;
}

struct SipState {
  uint64_t v0, v1, v2, v3;
  void Round() {
    v0 += v1;
    v1 = Rotate(v1, 13);
    v1 ^= v0;
    v0 = Rotate(v0, 32);
    v2 += v3;
    v3 = Rotate(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = Rotate(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = Rotate(v1, 17);
    v1 ^= v2;
    v2 = Rotate(v2, 32);
  }
  void Absorb(uint64_t m) {
    v3 ^= m;
    Round();
    Round();
    v0 ^= m;
  }
};

}  // namespace

uint64_t SipHash24(const std::array<uint8_t, 16>& key, std::string_view data) {
  const uint64_t k0 = LittleEndian64(key.data(), 8), k1 = LittleEndian64(key.data() + 8, 8);
  SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
             k1 ^ 0x7465646279746573ULL};
  const auto* p = reinterpret_cast<const uint8_t*>(data.data());
  const size_t whole = data.size() / 8 * 8;
  for (size_t i = 0; i < whole; i += 8) s.Absorb(LittleEndian64(p + i, 8));
  s.Absorb(LittleEndian64(p + whole, data.size() - whole) | (uint64_t{data.size()} << 56));
  s.v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) s.Round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

void Wipe(void* data, size_t size) {
  if (size != 0) explicit_bzero(data, size);
}

void Wipe(std::string& text) {
  Wipe(text.data(), text.size());
  text.clear();
}

SecretMemory::SecretMemory(Clock::duration keepFor, size_t maxEntries,
                           std::function<Clock::time_point()> now)
    : keepFor_(keepFor), maxEntries_(maxEntries), now_(std::move(now)) {
  if (getentropy(key_.data(), key_.size()) != 0) {
    // No kernel randomness (a very old kernel): the library's source, still per run.
    std::random_device device;
    for (uint8_t& b : key_) b = static_cast<uint8_t>(device());
  }
}

void SecretMemory::RememberAndWipe(std::string& text) {
  if (!text.empty()) {
    ForgetOld();
    entries_.push_back({SipHash24(key_, text), now_()});
    if (entries_.size() > maxEntries_) entries_.erase(entries_.begin());
  }
  Wipe(text);
}

bool SecretMemory::IsSecret(std::string_view text) {
  ForgetOld();
  if (text.empty() || entries_.empty()) return false;
  const uint64_t digest = SipHash24(key_, text);
  return std::any_of(entries_.begin(), entries_.end(),
                     [digest](const Entry& e) { return e.digest == digest; });
}

void SecretMemory::ForgetOld() {
  const Clock::time_point now = now_();
  auto kept = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return now - e.at < keepFor_; });
  entries_.erase(entries_.begin(), kept);
}

}  // namespace tellavox
