#include "lookup/ipa_style.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/utf8.h"

// espeak-ng writes IPA in its own way: the stress mark stands just before the stressed vowel
// ("həlˈəʊ"), "r" is the turned ɹ, the British voice writes DRESS and TRAP as ɛ and a, the
// American one flaps (ɾ) and writes r-coloured schwa as ɚ, and reduced vowels come as ᵻ and ɐ.
// The dictionary writes a stress mark at the start of its syllable ("həˈləʊ"), no stress in
// a word of one syllable, and the symbols of its own tradition. The text is taken apart into
// words and each word into segments (a vowel or diphthong, a consonant, a stress mark),
// symbols are mapped per segment, and the stress marks are then moved left over the longest
// run of consonants that can begin an English syllable (maximal onset).

namespace tellavox {
namespace {

enum class Kind { kVowel, kConsonant, kStress };

struct Segment {
  Kind kind;
  std::u32string symbol;  // as written out
  bool syllabic = false;  // a consonant that is a syllable's nucleus (n̩, l̩)
};

constexpr char32_t kPrimary = U'ˈ';
constexpr char32_t kSecondary = U'ˌ';
constexpr char32_t kLong = U'ː';

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || i + length > text.size()) {
      ++i;  // not UTF-8: dropped
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    valid = valid && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    i += valid ? length : 1;
    if (valid) out += c;
  }
  return out;
}

bool IsVowelLetter(char32_t c) {
  static constexpr std::u32string_view kVowels = U"aeiouyæɐɑɒɔəɘɚɛɜɝɞɤɨɪɯɵʉʊʌʏøœɶᵻ";
  return kVowels.find(c) != std::u32string_view::npos;
}

bool IsCombining(char32_t c) { return c >= 0x300 && c <= 0x36F; }

// Two vowel letters that espeak-ng's English voices write for one phoneme.
bool IsDiphthong(char32_t first, char32_t second) {
  static constexpr std::array<std::u32string_view, 13> kDiphthongs = {
      U"aɪ", U"aʊ", U"eɪ", U"ɛɪ", U"ɔɪ", U"oɪ", U"əʊ", U"oʊ", U"ɪə", U"iə", U"eə", U"ɛə", U"ʊə"};
  const std::u32string pair{first, second};
  return std::find(kDiphthongs.begin(), kDiphthongs.end(), pair) != kDiphthongs.end();
}

// Whether consonants, in order, can begin an English syllable ("str" can, "kst" cannot).
bool IsOnset(const std::vector<std::u32string>& consonants) {
  if (consonants.empty()) return true;
  if (consonants.size() == 1) return consonants[0] != U"ŋ";
  static constexpr std::array<std::u32string_view, 48> kClusters = {
      // a stop or fricative before r, l, w or j
      U"pr", U"br", U"tr", U"dr", U"kr", U"ɡr", U"gr", U"fr", U"θr", U"ʃr", U"vr", U"pl", U"bl",
      U"kl", U"ɡl", U"gl", U"fl", U"sl", U"tw", U"dw", U"kw", U"ɡw", U"gw", U"sw", U"θw", U"pj",
      U"bj", U"tj", U"dj", U"kj", U"ɡj", U"mj", U"nj", U"fj", U"vj", U"θj", U"sj", U"hj", U"lj",
      U"zj",
      // s before a voiceless stop, a nasal or f
      U"sp", U"st", U"sk", U"sm", U"sn", U"sf",
      // s, a stop and r, l, w or j
      U"spr", U"str"};
  static constexpr std::array<std::u32string_view, 6> kLongClusters = {U"skr", U"spl", U"skw",
                                                                       U"spj", U"stj", U"skj"};
  std::u32string joined;
  for (const std::u32string& consonant : consonants) {
    if (consonant.size() != 1) return false;  // tʃ and dʒ begin no cluster
    joined += consonant;
  }
  return std::find(kClusters.begin(), kClusters.end(), joined) != kClusters.end() ||
         std::find(kLongClusters.begin(), kLongClusters.end(), joined) != kLongClusters.end();
}

// The word's segments, with the symbols already in the dictionary's spelling.
std::vector<Segment> Segments(const std::u32string& word, Accent accent) {
  const bool british = accent == Accent::kBritish;
  std::vector<Segment> segments;
  auto next_letter = [&](size_t from) -> char32_t {
    // the next letter after from, past tie bars
    for (size_t k = from; k < word.size(); ++k) {
      if (word[k] == U'\u0361' || word[k] == U'\u035C') continue;
      return word[k];
    }
    return 0;
  };
  for (size_t i = 0; i < word.size(); ++i) {
    const char32_t c = word[i];
    if (c == kPrimary || c == kSecondary) {
      segments.push_back({Kind::kStress, std::u32string(1, c)});
    } else if (c == kLong) {
      if (!segments.empty() && segments.back().kind == Kind::kVowel)
        segments.back().symbol += kLong;
    } else if (c == U'\u0329') {  // syllabic
      if (!segments.empty() && segments.back().kind == Kind::kConsonant)
        segments.back().syllabic = true;
    } else if (c == U'\u0361' || c == U'\u035C' || c == U'ˑ' || c == U'.' || c == U'-') {
      // tie bars, half length, syllable separators: the dictionary writes none of them
    } else if (IsCombining(c)) {
      if (!segments.empty()) segments.back().symbol += c;  // nasal vowels of loan words
    } else if (IsVowelLetter(c)) {
      std::u32string vowel(1, c);
      const char32_t after = next_letter(i + 1);
      if (after != 0 && IsDiphthong(c, after)) {
        vowel += after;
        while (word[i + 1] != after) ++i;  // past the tie bar
        ++i;
      }
      segments.push_back({Kind::kVowel, vowel});
    } else if ((c == U't' && next_letter(i + 1) == U'ʃ') ||
               (c == U'd' && next_letter(i + 1) == U'ʒ')) {
      const char32_t second = next_letter(i + 1);
      while (word[i] != second) ++i;
      segments.push_back({Kind::kConsonant, std::u32string{c, second}});
    } else {
      segments.push_back({Kind::kConsonant, std::u32string(1, c)});
    }
  }

  // Symbols. Each rule reads the segment and, for r-colouring, the one after it.
  std::vector<Segment> out;
  for (size_t i = 0; i < segments.size(); ++i) {
    Segment s = segments[i];
    const bool r_follows = i + 1 < segments.size() &&
                           (segments[i + 1].symbol == U"ɹ" || segments[i + 1].symbol == U"r");
    if (s.kind == Kind::kConsonant) {
      if (s.symbol == U"ɹ") s.symbol = U"r";
      if (s.symbol == U"ɾ" || s.symbol == U"ʔ") s.symbol = U"t";  // flap, glottal stop
      out.push_back(s);
      continue;
    }
    if (s.kind != Kind::kVowel) {
      out.push_back(s);
      continue;
    }
    std::u32string& v = s.symbol;
    if (v == U"ᵻ") v = U"ɪ";
    if (v == U"ɐ") v = U"ə";
    if (british) {
      if (v[0] == U'ɛ') v[0] = U'e';  // DRESS, and SQUARE written ɛə
      if (v == U"a") v = U"æ";        // TRAP
      if (v == U"iə") v = U"ɪə";      // NEAR
    } else {
      if (v == U"oː") v = U"ɔː";  // NORTH before r
    }
    bool add_r = false;
    if (v == U"ɚ") {
      v = U"ə";
      add_r = !r_follows;
    } else if (v == U"ɝ" || v == U"ɝː") {
      v = U"ɜː";
      add_r = !r_follows;
    } else if (!british && v[0] == U'ɜ') {
      // The American voice leaves NURSE's r unwritten ("bɜːd"); the dictionary writes it.
      add_r = !r_follows;
    }
    out.push_back(s);
    if (add_r) out.push_back({Kind::kConsonant, U"r"});
  }
  return out;
}

bool IsNucleus(const Segment& s) { return s.kind == Kind::kVowel || s.syllabic; }

// Moves every stress mark to the start of its syllable; drops marks in a word of one
// syllable and marks that stand before no vowel.
std::vector<Segment> PlaceStress(const std::vector<Segment>& segments) {
  const size_t nuclei = std::count_if(segments.begin(), segments.end(), IsNucleus);
  std::vector<bool> nucleus_after(segments.size() + 1, false);  // one at i or later
  for (size_t i = segments.size(); i-- > 0;) {
    nucleus_after[i] = nucleus_after[i + 1] || IsNucleus(segments[i]);
  }
  std::vector<Segment> out;
  for (size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    if (s.kind != Kind::kStress) {
      out.push_back(s);
      continue;
    }
    if (nuclei <= 1 || !nucleus_after[i + 1]) continue;
    // The consonants between the previous nucleus (or the word's start) and the mark.
    size_t run_start = out.size();
    while (run_start > 0 && out[run_start - 1].kind == Kind::kConsonant &&
           !out[run_start - 1].syllabic) {
      --run_start;
    }
    size_t at = run_start;
    if (run_start > 0) {  // a syllable before: it keeps what cannot begin this one
      std::vector<std::u32string> run;
      for (size_t k = run_start; k < out.size(); ++k) run.push_back(out[k].symbol);
      size_t skip = 0;
      while (!IsOnset(std::vector<std::u32string>(run.begin() + skip, run.end()))) ++skip;
      at = run_start + skip;
    }
    out.insert(out.begin() + at, s);
  }
  return out;
}

}  // namespace

std::string DictionaryStyleIpa(std::string_view synthesised, Accent accent) {
  std::u32string text = DecodeUtf8(synthesised);
  // A voice switch for a word read in another language: "(fr)" before it, "(en)" after.
  for (size_t open = text.find(U'('); open != std::u32string::npos; open = text.find(U'(', open)) {
    const size_t close = text.find(U')', open);
    const bool language =
        close != std::u32string::npos && close > open + 1 &&
        std::all_of(text.begin() + open + 1, text.begin() + close, [](char32_t c) {
          return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'-';
        });
    if (language) {
      text.erase(open, close - open + 1);
    } else {
      ++open;
    }
  }

  std::string out;
  std::u32string word;
  auto flush = [&] {
    if (word.empty()) return;
    std::string written;
    for (const Segment& s : PlaceStress(Segments(word, accent))) {
      for (char32_t c : s.symbol) AppendUtf8(written, c);
    }
    word.clear();
    if (written.empty()) return;
    if (!out.empty()) out += ' ';
    out += written;
  };
  for (char32_t c : text) {
    const bool boundary = c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'_' ||
                          c == U'|' || c == U'‖' || c == U'(' || c == U')';
    if (boundary) {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return out.empty() ? std::string() : "[" + out + "]";
}

}  // namespace tellavox
