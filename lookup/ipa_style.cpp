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
// run of consonants that can begin an English syllable (maximal onset). Where the voice split
// one copied word into several ("ˈaɪ fˈəʊn" for "iPhone"), the pieces are one word again, and
// a mark moves no further left than its piece's start.

namespace tellavox {
namespace {

enum class Kind { kVowel, kConsonant, kStress, kBoundary };

struct Segment {
  Kind kind;
  std::u32string symbol;  // as written out
  bool syllabic = false;  // a consonant that is a syllable's nucleus (n̩, l̩)
};

constexpr char32_t kPrimary = U'ˈ';
constexpr char32_t kSecondary = U'ˌ';
constexpr char32_t kLong = U'ː';
// Where one piece of a word ends and the next begins: no mark moves over it, nothing is
// written for it. A private-use code point, which no voice writes.
constexpr char32_t kPieceBoundary = U'\uE000';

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
std::vector<Segment> Segments(std::u32string word, Accent accent) {
  // Tie bars, half length, syllable separators and palatalisation ("ɡʲ" in "argyll"): the
  // dictionary writes none of them, and without them a diphthong reads the same whether the
  // voice tied it or not.
  word.erase(std::remove_if(word.begin(), word.end(),
                            [](char32_t c) {
                              return c == U'\u0361' || c == U'\u035C' || c == U'ˑ' || c == U'.' ||
                                     c == U'-' || c == U'ʲ';
                            }),
             word.end());
  // espeak-ng's reduced vowels, mapped on the letters before diphthongs are recognised, so
  // that ᵻə reads as the diphthong ɪə it is written as.
  std::replace(word.begin(), word.end(), U'ᵻ', U'ɪ');
  std::replace(word.begin(), word.end(), U'ɐ', U'ə');
  // r-coloured vowels likewise, as vowel and r: ɚ is ər and ɝ ɜːr, with one r where the
  // voice writes another after it ("pɚɹˈeɪd").
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != U'ɚ' && word[i] != U'ɝ') continue;
    const bool long_vowel = word[i] == U'ɝ';
    word[i] = long_vowel ? U'ɜ' : U'ə';
    size_t after = i + 1;
    while (after < word.size() && (IsCombining(word[after]) || word[after] == kLong)) ++after;
    if (long_vowel && (i + 1 >= word.size() || word[i + 1] != kLong)) {
      word.insert(i + 1, 1, kLong);
      ++after;
    }
    size_t sound = after;  // the next sound, past a stress mark
    while (sound < word.size() && (word[sound] == kPrimary || word[sound] == kSecondary)) ++sound;
    if (sound >= word.size() || (word[sound] != U'ɹ' && word[sound] != U'r')) {
      word.insert(after, 1, U'r');
    }
    i = after - 1;
  }
  const bool british = accent == Accent::kBritish;
  std::vector<Segment> segments;
  for (size_t i = 0; i < word.size(); ++i) {
    const char32_t c = word[i];
    const char32_t next = i + 1 < word.size() ? word[i + 1] : 0;
    if (c == kPieceBoundary) {
      segments.push_back({Kind::kBoundary, {}});
    } else if (c == kPrimary || c == kSecondary) {
      segments.push_back({Kind::kStress, std::u32string(1, c)});
    } else if (c == kLong) {
      if (!segments.empty() && segments.back().kind == Kind::kVowel) {
        segments.back().symbol += kLong;
      }
    } else if (c == U'\u0329') {  // syllabic
      if (!segments.empty() && segments.back().kind == Kind::kConsonant) {
        segments.back().syllabic = true;
      }
    } else if (IsCombining(c)) {
      if (!segments.empty()) segments.back().symbol += c;  // nasal vowels of loan words
    } else if (IsVowelLetter(c)) {
      const bool diphthong = IsDiphthong(c, next);
      segments.push_back(
          {Kind::kVowel, diphthong ? std::u32string{c, next} : std::u32string(1, c)});
      if (diphthong) ++i;
    } else if ((c == U't' && next == U'ʃ') || (c == U'd' && next == U'ʒ')) {
      segments.push_back({Kind::kConsonant, std::u32string{c, next}});
      ++i;
    } else {
      segments.push_back({Kind::kConsonant, std::u32string(1, c)});
    }
  }

  // Symbols, mapped on a segment's first letter so that marks after it (a nasal tilde) stay.
  // Each rule reads the segment and, for r-colouring, the one after it.
  std::vector<Segment> out;
  for (size_t i = 0; i < segments.size(); ++i) {
    Segment s = segments[i];
    size_t next = i + 1;  // the next sound, past a stress mark
    while (next < segments.size() && segments[next].kind == Kind::kStress) ++next;
    const bool r_follows = next < segments.size() && segments[next].kind == Kind::kConsonant &&
                           (segments[next].symbol[0] == U'ɹ' || segments[next].symbol[0] == U'r');
    if (s.kind == Kind::kConsonant) {
      char32_t& letter = s.symbol[0];
      if (letter == U'ɹ') letter = U'r';
      if (letter == U'ɾ' || letter == U'ʔ') letter = U't';  // flap, glottal stop
      // One r where the voice writes two ("ˈɑːɹɹaʊ" for "Aarau").
      size_t last = out.size();
      while (last > 0 && out[last - 1].kind == Kind::kStress) --last;
      if (s.symbol == U"r" && last > 0 && out[last - 1].kind == Kind::kConsonant &&
          out[last - 1].symbol == U"r") {
        continue;
      }
      out.push_back(s);
      continue;
    }
    if (s.kind != Kind::kVowel) {
      out.push_back(s);
      continue;
    }
    std::u32string& v = s.symbol;
    if (british) {
      if (v[0] == U'ɛ') v[0] = U'e';  // DRESS, and SQUARE written ɛə
      if (v == U"a") v = U"æ";        // TRAP
      if (v == U"iə") v = U"ɪə";      // NEAR
    } else {
      if (v == U"oː") v = U"ɔː";  // NORTH before r
    }
    // The American voice leaves NURSE's r unwritten ("bɜːd"); the dictionary writes it.
    const bool add_r = !british && v[0] == U'ɜ' && !r_follows;
    out.push_back(s);
    if (add_r) out.push_back({Kind::kConsonant, U"r"});
  }
  return out;
}

bool IsNucleus(const Segment& s) { return s.kind == Kind::kVowel || s.syllabic; }
bool IsPlainConsonant(const Segment& s) { return s.kind == Kind::kConsonant && !s.syllabic; }

// Moves every stress mark to the start of its syllable; drops marks in a word of one
// syllable and marks that stand before no vowel of their own.
std::vector<Segment> PlaceStress(const std::vector<Segment>& segments) {
  const size_t nuclei = std::count_if(segments.begin(), segments.end(), IsNucleus);
  // Whether, from i on, a nucleus comes before the next stress mark: a mark with no vowel of
  // its own before the next one (two marks in a row) is dropped.
  std::vector<bool> vowel_ahead(segments.size() + 1, false);
  for (size_t i = segments.size(); i-- > 0;) {
    vowel_ahead[i] =
        IsNucleus(segments[i]) || (segments[i].kind != Kind::kStress && vowel_ahead[i + 1]);
  }
  std::vector<Segment> out;
  for (size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    if (s.kind != Kind::kStress) {
      out.push_back(s);
      continue;
    }
    if (nuclei <= 1 || !vowel_ahead[i + 1]) continue;
    // The consonants between the previous nucleus (or the word's start) and the next one,
    // on both sides of the mark: espeak-ng mostly writes it just before the vowel, sometimes
    // at the syllable's start.
    size_t run_start = out.size();
    while (run_start > 0 && IsPlainConsonant(out[run_start - 1])) --run_start;
    // A piece's first syllable begins at the piece's start.
    const bool syllable_before = std::any_of(out.begin(), out.begin() + run_start, IsNucleus) &&
                                 out[run_start - 1].kind != Kind::kBoundary;
    std::vector<Segment> run(out.begin() + run_start, out.end());
    out.resize(run_start);
    size_t next = i + 1;
    while (next < segments.size() && IsPlainConsonant(segments[next]))
      run.push_back(segments[next++]);
    i = next - 1;
    // The syllable before keeps what cannot begin this one; at the word's start all of it
    // begins this one.
    size_t kept = 0;
    if (syllable_before) {
      auto onset = [&run](size_t from) {
        std::vector<std::u32string> symbols;
        for (size_t k = from; k < run.size(); ++k) symbols.push_back(run[k].symbol);
        return symbols;
      };
      while (!IsOnset(onset(kept))) ++kept;
    }
    out.insert(out.end(), run.begin(), run.begin() + kept);
    out.push_back(s);
    out.insert(out.end(), run.begin() + kept, run.end());
  }
  return out;
}

bool IsReducedVowel(const Segment& s) {
  static constexpr std::array<std::u32string_view, 5> kReduced = {U"ə", U"ɪ", U"i", U"u", U"ʊ"};
  return s.kind != Kind::kVowel ||
         std::find(kReduced.begin(), kReduced.end(), s.symbol) != kReduced.end();
}

// One primary stress in a word of two syllables or more: the last primary stays, the others
// become secondary (the synthesiser stresses each part of a compound or of a name it takes
// apart, "wˈɛlnˈəʊn", where the dictionary stresses the last); without one the first secondary
// is primary ("ˌɛni"), and without any mark the first full vowel's syllable takes it ("rihæb").
void OnePrimary(std::vector<Segment>& segments) {
  bool later_primary = false;
  for (size_t k = segments.size(); k-- > 0;) {
    if (segments[k].kind != Kind::kStress || segments[k].symbol[0] != kPrimary) continue;
    if (later_primary) segments[k].symbol[0] = kSecondary;
    later_primary = true;
  }
  if (later_primary) return;
  for (Segment& segment : segments) {
    if (segment.kind != Kind::kStress) continue;
    segment.symbol[0] = kPrimary;
    return;
  }
  if (std::count_if(segments.begin(), segments.end(), IsNucleus) < 2) return;
  auto stressed = std::find_if(segments.begin(), segments.end(),
                               [](const Segment& s) { return IsNucleus(s) && !IsReducedVowel(s); });
  if (stressed == segments.end())
    stressed = std::find_if(segments.begin(), segments.end(), IsNucleus);
  segments.insert(stressed, Segment{Kind::kStress, std::u32string(1, kPrimary)});
  segments = PlaceStress(segments);
}

std::string Styled(std::string_view synthesised, Accent accent, bool oneWord) {
  std::u32string text = Utf8ToCodePoints(synthesised);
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
    std::vector<Segment> segments = PlaceStress(Segments(word, accent));
    OnePrimary(segments);
    for (const Segment& s : segments) {
      for (char32_t c : s.symbol) AppendUtf8(written, c);
    }
    word.clear();
    if (written.empty()) return;
    if (!out.empty()) out += ' ';
    out += written;
  };
  for (char32_t c : text) {
    const bool boundary = c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'_' ||
                          c == U'|' || c == U'‖' || c == U'(' || c == U')' || c == U'[' ||
                          c == U']' || c == U'/';  // brackets are the result's own
    if (boundary && oneWord) {
      if (!word.empty() && word.back() != kPieceBoundary) word += kPieceBoundary;
    } else if (boundary) {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return out.empty() ? std::string() : "[" + out + "]";
}

}  // namespace

std::string DictionaryStyleIpa(std::string_view synthesised, Accent accent) {
  return Styled(synthesised, accent, false);
}

std::string DictionaryStyleIpaOfOneWord(std::string_view synthesised, Accent accent) {
  return Styled(synthesised, accent, true);
}

}  // namespace tellavox
