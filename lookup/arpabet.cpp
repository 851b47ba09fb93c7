#include "lookup/arpabet.h"

#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "lookup/ipa_style.h"
#include "lookup/phrase.h"

// Each phoneme is written as the en-us voice writes it (stress mark just before the vowel,
// ɹ, ɚ), and the word then goes through the same styling as a synthesised transcription, so
// that an entry and a synthesised word can never differ in their conventions.

namespace tellavox {

namespace {

const std::map<std::string, std::string>& Symbols() {
  static const std::map<std::string, std::string> symbols = {
      {"AA", "ɑː"}, {"AE", "æ"}, {"AO", "ɔː"}, {"AW", "aʊ"}, {"AY", "aɪ"}, {"EH", "ɛ"},
      {"EY", "eɪ"}, {"IH", "ɪ"}, {"OW", "oʊ"}, {"OY", "ɔɪ"}, {"UH", "ʊ"},  {"B", "b"},
      {"CH", "tʃ"}, {"D", "d"},  {"DH", "ð"},  {"F", "f"},   {"G", "ɡ"},   {"HH", "h"},
      {"JH", "dʒ"}, {"K", "k"},  {"L", "l"},   {"M", "m"},   {"N", "n"},   {"NG", "ŋ"},
      {"P", "p"},   {"R", "ɹ"},  {"S", "s"},   {"SH", "ʃ"},  {"T", "t"},   {"TH", "θ"},
      {"V", "v"},   {"W", "w"},  {"Y", "j"},   {"Z", "z"},   {"ZH", "ʒ"}};
  return symbols;
}

// A few entries stress no vowel at all ("rehab": R IY0 HH AE0 B); a word of two syllables or
// more is said with one primary stress, which falls on its first vowel that is not reduced (an
// unstressed IY inside the word is the full iː that lost its mark, "rehab" [ˈriːhæb]), else on
// its first.
void StressAVowel(std::vector<std::string>& phonemes) {
  std::vector<size_t> vowels;
  for (size_t i = 0; i < phonemes.size(); ++i) {
    const char last = phonemes[i].empty() ? 0 : phonemes[i].back();
    if (last == '1' || last == '2') return;
    if (last == '0') vowels.push_back(i);
  }
  if (vowels.size() < 2) return;
  size_t chosen = vowels.front();
  for (size_t i : vowels) {
    const std::string vowel = phonemes[i].substr(0, phonemes[i].size() - 1);
    const bool reduced = vowel == "AH" || vowel == "IH" || vowel == "ER" || vowel == "UH" ||
                         ((vowel == "IY" || vowel == "UW") && i == vowels.back());
    if (!reduced) {
      chosen = i;
      break;
    }
  }
  phonemes[chosen].back() = '1';
}

}  // namespace

std::string ArpabetToDictionaryIpa(std::string_view arpabet) {
  std::istringstream words{std::string(arpabet)};
  std::vector<std::string> phonemes;
  for (std::string p; words >> p;) phonemes.push_back(std::move(p));
  StressAVowel(phonemes);
  std::string synthesised;
  for (std::string p : phonemes) {
    char stress = 0;
    if (!p.empty() && p.back() >= '0' && p.back() <= '2') {
      stress = p.back();
      p.pop_back();
    }
    if (stress == '1') synthesised += "ˈ";
    if (stress == '2') synthesised += "ˌ";
    const bool unstressed = stress == '0';
    // Vowels whose symbol depends on stress: the reduced ones are ə, ɚ, i and u.
    if (p == "AH") {
      synthesised += unstressed ? "ə" : "ʌ";
    } else if (p == "ER") {
      synthesised += unstressed ? "ɚ" : "ɜː";
    } else if (p == "IY") {
      synthesised += unstressed ? "i" : "iː";
    } else if (p == "UW") {
      synthesised += unstressed ? "u" : "uː";
    } else {
      const auto symbol = Symbols().find(p);
      if (symbol == Symbols().end()) return {};
      synthesised += symbol->second;
    }
  }
  return std::string(BareTranscription(DictionaryStyleIpa(synthesised, Accent::kAmerican)));
}

}  // namespace tellavox
