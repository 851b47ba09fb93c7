// The character-stepping scan shared by the searching and rewriting operations. Internal to
// text/: indices are 0-based, and `from` is always treated as the start of a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace tellavox::scan {

inline constexpr size_t kNone = std::string_view::npos;

inline bool HighBit(char c) { return static_cast<unsigned char>(c) >= 0x80; }

/// Bytes the character starting at `at` occupies under the stepping rule (1 or 2).
inline size_t CharWidth(std::string_view s, size_t at) { return HighBit(s[at]) ? 2 : 1; }

/// Whether `at` (>= from) is reached when stepping character by character from `from`.
bool IsCharStart(std::string_view s, size_t from, size_t at);

/// First index at or after `from`, reached by stepping, where `needle` matches (exactly, or
/// with ASCII letters folded when `fold`); kNone when there is none. `needle` is not empty.
size_t Find(std::string_view s, size_t from, std::string_view needle, bool fold);

/// Whether the spans are equal with 'A'-'Z' mapped onto 'a'-'z' (every byte, second bytes
/// of two-byte characters included).
bool EqualFolded(const char* a, const char* b, size_t n);

}  // namespace tellavox::scan
