/*
 * Mends a voice's reading of one copied word before it becomes a transcription. HalfWidth folds
 * full-width forms to ASCII. WithoutLetterName spots a spelled-out first consonant by matching the
 * unmarked reading's start against kLetters, then swaps in that letter's sound plus a fresh
 * reading of the rest of the word. PartSounds and KeepParts work as a pair: the first gives each
 * hyphen part's unmarked sounds, and the second uses them to place a space at each part's start
 * before restyling.
 */
#include "lookup/word_reading.h"

#include <algorithm>
#include <array>

#include "lookup/ipa_sounds.h"
#include "lookup/ipa_style.h"
#include "lookup/latin_letters.h"
#include "lookup/phrase.h"
#include "text/utf8.h"

namespace tellavox {

namespace {

bool IsStressMark(char32_t c) { return c == kPrimaryStress || c == kSecondaryStress; }

// The sounds of the voice's reading without stress marks and spaces.
std::u32string Unmarked(std::string_view ipa) {
  std::u32string sounds;
  for (char32_t c : Utf8ToCodePoints(ipa)) {
    // Dropping marks and spaces lets "pˈiːskˈɒv" be compared as "piːskɒv" against the letter names
    // and the part sounds.
    if (!IsStressMark(c) && c != U' ') sounds += c;
  }
  return sounds;
}

// The parts of a hyphenated word ("ice-cream": "ice", "cream"); one part for any other.
std::vector<std::string_view> HyphenParts(std::string_view word) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t hyphen = word.find('-', start);
    // With no hyphen left, hyphen - start wraps, but substr clamps it, so the last part runs to
    // the end; adjacent or trailing hyphens give empty parts.
    parts.push_back(word.substr(start, hyphen - start));
    if (hyphen == std::string_view::npos) return parts;
    start = hyphen + 1;
  }
}

// A consonant letter's name as the voices say it, and its sound.
struct LetterReading {
  char letter;
  std::u32string_view name;
  std::string_view sound;
};
// 'z' has two rows so that either name matches; the loop returns at the first row that fits.
constexpr std::array<LetterReading, 21> kLetters = {{
    {'b', U"biː", "b"},      {'c', U"siː", "k"},  {'d', U"diː", "d"},   {'f', U"ɛf", "f"},
    {'g', U"dʒiː", "ɡ"},     {'h', U"eɪtʃ", "h"}, {'j', U"dʒeɪ", "dʒ"}, {'k', U"keɪ", "k"},
    {'l', U"ɛl", "l"},       {'m', U"ɛm", "m"},   {'n', U"ɛn", "n"},    {'p', U"piː", "p"},
    {'q', U"kjuː", "k"},     {'s', U"ɛs", "s"},   {'t', U"tiː", "t"},   {'v', U"viː", "v"},
    {'w', U"dʌbəljuː", "w"}, {'x', U"ɛks", "z"},  {'z', U"zɛd", "z"},   {'z', U"ziː", "z"},
    {'r', U"ɑː", "ɹ"},
}};

}  // namespace

std::string HalfWidth(std::string_view utf8) {
  std::string out;
  for (char32_t c : Utf8ToCodePoints(utf8)) {
    // U+FF01 to U+FF5E sit 0xFEE0 above ASCII: U+FF46 'ｆ' becomes U+0066 'f'; all else passes
    // unchanged.
    AppendUtf8(out, c >= U'\uFF01' && c <= U'\uFF5E' ? c - 0xFEE0 : c);
  }
  return out;
}

std::string WithoutLetterName(const std::string& reading, const std::string& word, Accent accent,
                              Phonemiser& phonemiser) {
  const std::u32string letters = Utf8ToCodePoints(word);
  if (letters.size() < 3) return reading;
  const std::string_view first = PlainLowerLetter(letters[0]);
  const std::string_view second = PlainLowerLetter(letters[1]);
  const auto consonant = [](std::string_view plain) {
    return plain.size() == 1 && std::string_view("aeiouy").find(plain[0]) == std::string_view::npos;
  };
  // The word needs at least three characters, an ASCII first one, and its first two plain letters
  // outside "aeiouy"; otherwise the reading stands.
  if (letters[0] >= 0x80 || !consonant(first) || !consonant(second)) return reading;
  const std::u32string heard = Unmarked(reading);
  for (const LetterReading& letter : kLetters) {
    // The reading must go on past the name; a reading that is the name alone is kept.
    if (letter.letter != first[0] || !heard.starts_with(letter.name) ||
        heard.size() == letter.name.size()) {
      continue;
    }
    // For "Pskov", piːskɒv starts with p's name piː, so the result is "p" followed by the voice's
    // reading of "skov", taken from after the first UTF-8 character.
    const std::string rest = phonemiser.ToIpa(word.substr(ReadUtf8(word, 0).length), accent);
    // A rest that reads as nothing keeps the original reading rather than a lone consonant.
    if (Unmarked(rest).empty()) return reading;
    return std::string(letter.sound) + rest;
  }
  return reading;
}

std::vector<std::u32string> PartSounds(std::string_view word, Accent accent,
                                       const PronouncingDictionary& usDictionary,
                                       Phonemiser& phonemiser) {
  std::vector<std::u32string> sounds;
  const std::vector<std::string_view> parts = HyphenParts(word);
  if (parts.size() < 2) return sounds;
  for (std::string_view part : parts) {
    std::string entry = accent == Accent::kAmerican ? usDictionary.Entry(part) : std::string();
    // Every British part, and any US part without an entry, comes from the voice, styled and then
    // stripped like an entry.
    if (entry.empty()) entry = DictionaryStyleIpa(phonemiser.ToIpa(part, accent), accent);
    sounds.push_back(Unmarked(BareTranscription(entry)));
  }
  return sounds;
}

std::string KeepParts(std::string_view bare, const std::vector<std::u32string>& parts,
                      Accent accent) {
  std::vector<Sound> sounds = Sounds(bare);
  std::u32string plain;
  for (const Sound& s : sounds) {
    if (!s.stress()) plain += s.symbol;
  }
  std::vector<size_t> starts;  // where parts after the first begin in plain
  size_t end = plain.size();
  // Parts are matched from the last backwards against the end of what is left; part 0 is never
  // matched, and >= end leaves it at least one sound. For "ice-cream", plain "aɪskriːm" (8 code
  // points) ends with "kriːm" (5), so starts is {3}.
  for (size_t p = parts.size(); p-- > 1;) {
    const std::u32string& part = parts[p];
    if (part.empty() || part.size() >= end || plain.compare(end - part.size(), part.size(), part))
      break;
    end -= part.size();
    starts.push_back(end);
  }
  if (starts.empty()) return std::string(bare);
  // Each mark just before its vowel, as the voices write it, and a space where a part begins:
  // the styling then puts each mark at its syllable's start within its part.
  std::string written;
  std::u32string mark;
  size_t at = 0;
  for (const Sound& s : sounds) {
    // A mark is held until the next vowel, so for "ice-cream" ˌ comes out as "ˈaɪs krˌiːm" before
    // the styling.
    if (s.stress()) {
      mark = s.symbol;
      continue;
    }
    if (std::find(starts.begin(), starts.end(), at) != starts.end()) written += ' ';
    if (s.vowel && !mark.empty()) {
      for (char32_t c : mark) AppendUtf8(written, c);
      mark.clear();
    }
    for (char32_t c : s.symbol) AppendUtf8(written, c);
    at += s.symbol.size();
  }
  return std::string(BareTranscription(DictionaryStyleIpaOfOneWord(written, accent)));
}

}  // namespace tellavox
