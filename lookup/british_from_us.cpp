#include "lookup/british_from_us.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "lookup/ipa_sounds.h"
#include "lookup/ipa_style.h"
#include "lookup/phrase.h"
#include "platform/accent.h"
#include "text/utf8.h"

namespace tellavox {

namespace {

// A sound with its syllable's stress on the vowel (0 none, 1 primary, 2 secondary), and for a
// vowel made from a US entry the US vowel it was and whether an r followed it there.
struct Phone {
  std::u32string symbol;
  bool vowel = false;
  int stress = 0;
  std::u32string us;
  bool usR = false;
};

using Phones = std::vector<Phone>;

bool Is(const std::u32string& symbol, std::initializer_list<std::u32string_view> set) {
  return std::find(set.begin(), set.end(), symbol) != set.end();
}

size_t VowelCount(const Phones& phones) {
  return static_cast<size_t>(
      std::count_if(phones.begin(), phones.end(), [](const Phone& p) { return p.vowel; }));
}

// A bare transcription's sounds, each stress mark moved onto its syllable's vowel; the one
// vowel of a word of one syllable is stressed, unmarked as it is.
Phones Parse(std::string_view bare) {
  Phones phones;
  int pending = 0;
  for (const Sound& s : Sounds(bare)) {
    if (s.stress()) {
      pending = s.symbol[0] == kPrimaryStress ? 1 : 2;
      continue;
    }
    Phone p{s.symbol, s.vowel, 0, {}, false};
    if (s.vowel) {
      p.stress = pending;
      pending = 0;
    }
    phones.push_back(std::move(p));
  }
  if (VowelCount(phones) == 1) {
    for (Phone& p : phones) {
      if (p.vowel) p.stress = 1;
    }
  }
  return phones;
}

bool PrimaryBefore(const Phones& phones, size_t i) {
  return std::any_of(phones.begin(), phones.begin() + static_cast<std::ptrdiff_t>(i),
                     [](const Phone& p) { return p.stress == 1; });
}

// A secondary-stressed iː that ends the word, or comes before its -s or -d only, after the
// primary: the happY vowel the US entries mark ("newbie" [ˈnuːˌbiː]).
bool FinalHappy(const Phones& phones, size_t i) {
  const size_t rest = phones.size() - i - 1;
  const bool ending = rest == 0 || (rest == 1 && Is(phones[i + 1].symbol, {U"z", U"d"}));
  return ending && PrimaryBefore(phones, i);
}

Phones ToBritish(const Phones& us) {
  Phones british;
  const size_t n = us.size();
  for (size_t i = 0; i < n; ++i) {
    const Phone& p = us[i];
    const bool vowelNext = i + 1 < n && us[i + 1].vowel;
    if (!p.vowel) {
      // Non-rhotic: an r is said only before a vowel.
      if (p.symbol != U"r" || vowelNext) british.push_back(p);
      continue;
    }
    const bool rNext = i + 1 < n && us[i + 1].symbol == U"r";
    const bool rLost = rNext && !(i + 2 < n && us[i + 2].vowel);
    Phone b = p;
    b.us = p.symbol;
    b.usR = rNext;
    const std::u32string& v = p.symbol;
    if (v == U"i" || (v == U"iː" && p.stress == 2 && FinalHappy(us, i))) {
      b.symbol = vowelNext ? U"ɪ" : U"i";
      b.stress = 0;
    } else if (v == U"u") {
      b.symbol = vowelNext ? U"ʊ" : U"uː";
    } else if (p.stress == 2 && Is(v, {U"ɛ", U"ɔː"}) && rNext && i + 3 == n &&
               us[i + 2].symbol == U"i" && PrimaryBefore(us, i)) {
      // -ary, -ory, -ery: the US entry's full vowel is reduced ("primary" [ˈpraɪməri]).
      b.symbol = U"ə";
      b.stress = 0;
    } else if (rLost) {
      if (v == U"aɪ" || v == U"aʊ") {
        // "fire" [ˈfaɪə], "hour" [ˈaʊə]: the lost r leaves a syllable of its own.
        british.push_back(b);
        b = Phone{U"ə", true, 0, U"ə", false};
      } else if (Is(v, {U"ɛ", U"eɪ", U"æ"})) {
        b.symbol = U"eə";
      } else if (Is(v, {U"ɪ", U"iː"})) {
        b.symbol = U"ɪə";
      } else if (Is(v, {U"ʊ", U"uː"})) {
        b.symbol = U"ʊə";
      } else if (v == U"oʊ") {
        b.symbol = U"ɔː";
      }
    } else if (v == U"ɛ") {
      b.symbol = U"e";
    } else if (v == U"oʊ") {
      b.symbol = U"əʊ";
    }
    british.push_back(std::move(b));
  }
  return british;
}

double Substitution(const Phone& a, const Phone& b) {
  if (a.symbol == b.symbol) return 0;
  if (a.vowel && b.vowel) return 0.6;
  if (a.vowel != b.vowel) return 2;
  return 1;
}

// The alignment of two words' sounds with the fewest edits: pairs of indexes, either missing
// where a sound has no counterpart; and its cost.
struct Alignment {
  std::vector<std::pair<std::optional<size_t>, std::optional<size_t>>> pairs;
  double cost = 0;
};

Alignment Align(const Phones& a, const Phones& b) {
  const size_t n = a.size();
  const size_t m = b.size();
  std::vector<double> d((n + 1) * (m + 1));
  const auto at = [m, &d](size_t i, size_t j) -> double& { return d[i * (m + 1) + j]; };
  for (size_t i = 0; i <= n; ++i) at(i, 0) = static_cast<double>(i);
  for (size_t j = 0; j <= m; ++j) at(0, j) = static_cast<double>(j);
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1,
                           at(i - 1, j - 1) + Substitution(a[i - 1], b[j - 1])});
    }
  }
  Alignment alignment;
  alignment.cost = at(n, m);
  size_t i = n;
  size_t j = m;
  while (i > 0 || j > 0) {
    if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + Substitution(a[i - 1], b[j - 1])) {
      alignment.pairs.push_back({i - 1, j - 1});
      --i;
      --j;
    } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
      alignment.pairs.push_back({i - 1, std::nullopt});
      --i;
    } else {
      alignment.pairs.push_back({std::nullopt, j - 1});
      --j;
    }
  }
  std::reverse(alignment.pairs.begin(), alignment.pairs.end());
  return alignment;
}

bool Reduced(const std::u32string& v) { return Is(v, {U"ə", U"ɪ", U"i", U"u", U"ʊ"}); }

// Whether the synthesiser's vowel is one the US vowel (in its British form) may be in the
// British accent, so that the synthesiser's is taken: where the accents split a vowel
// differently, or reduce differently.
bool Compatible(const Phone& entry, const std::u32string& synthesised) {
  const std::u32string& us = entry.us;
  const std::u32string& s = synthesised;
  if (entry.stress == 0 && Reduced(entry.symbol) && Reduced(s)) return true;
  if (entry.stress == 0 && Is(us, {U"i", U"iː"}) && s == U"iː") return true;  // "colleague"
  // Back vowels the US keeps full off the primary stress, British speech reduces.
  if (entry.stress != 1 && s == U"ə" && Is(us, {U"ɑː", U"ɔː", U"oʊ", U"ʊ", U"uː", U"u"}))
    return true;
  if (entry.stress == 0 && Is(us, {U"ə", U"ɪ"}) && Is(s, {U"ɜː", U"aɪ", U"iː", U"eɪ", U"əʊ"}))
    return true;
  if (entry.stress == 0 && us == U"æ" && s == U"ə") return true;  // "advantage" [ədˈvɑːntɪdʒ]
  if (us == U"ʌ" && s == U"ɒ") return true;                       // "hover"
  if (us == U"ɑː" && Is(s, {U"ɒ", U"ɑː", U"ɔː"})) return true;    // "hot", "father", "fallen"
  if (us == U"æ" && Is(s, {U"æ", U"ɑː"})) return true;            // "bath"
  if (us == U"ɔː" && Is(s, {U"ɒ", U"ɔː"})) return true;           // "long"
  if (us == U"ɜː" && entry.stress != 0 && s == U"ʌ") return true;                    // "hurry"
  if (entry.usR && Is(us, {U"ɛ", U"æ"}) && Is(s, {U"eə", U"e", U"æ"})) return true;  // "marry"
  if (entry.usR && Is(us, {U"ɪ", U"iː"}) && Is(s, {U"ɪə", U"ɪ"})) return true;       // "serum"
  if (entry.usR && Is(us, {U"ʊ", U"uː"}) && Is(s, {U"ʊə", U"ɔː"})) return true;      // "poor"
  if (us == U"oʊ" && entry.stress == 0 && Is(s, {U"ə", U"əʊ"})) return true;
  return false;
}

// entry merged with synthesised, given their alignment.
Phones Merged(const Phones& entry, const Alignment& aligned, const Phones& synthesised,
              std::string_view spelling) {
  Phones merged = entry;
  size_t lastVowel = 0;
  for (size_t i = 0; i < entry.size(); ++i) {
    if (entry[i].vowel) lastVowel = i;
  }
  for (const auto& [e, s] : aligned.pairs) {
    if (!e || !s || !entry[*e].vowel || !synthesised[*s].vowel) continue;
    if (Compatible(entry[*e], synthesised[*s].symbol)) merged[*e].symbol = synthesised[*s].symbol;
  }
  // happY's i is the last vowel's: inside the word, before a consonant, it is ɪ ("easily"
  // [ˈiːzɪli]).
  for (size_t i = 0; i + 1 < merged.size(); ++i) {
    if (merged[i].symbol == U"i" && i != lastVowel && !merged[i + 1].vowel) merged[i].symbol = U"ɪ";
  }
  // The j British speech keeps before u where the US drops it ("new" [njuː]).
  Phones withJ;
  const auto pairs = Align(merged, synthesised).pairs;
  for (size_t k = 0; k < pairs.size(); ++k) {
    const auto& [e, s] = pairs[k];
    if (!e && s && synthesised[*s].symbol == U"j" && k + 1 < pairs.size() && pairs[k + 1].first &&
        Is(merged[*pairs[k + 1].first].symbol, {U"uː", U"ʊ", U"ʊə", U"u"})) {
      withJ.push_back({U"j", false, 0, {}, false});
    }
    if (e) withJ.push_back(merged[*e]);
  }
  // un-, up-: a full vowel the US entries reduce ("undo" [ʌnˈduː]).
  if (spelling.starts_with("un") || spelling.starts_with("up")) {
    for (Phone& p : withJ) {
      if (!p.vowel) continue;
      if (p.us == U"ə" && p.stress == 0) p.symbol = U"ʌ";
      break;
    }
  }
  return withJ;
}

// Which vowel (counted from 0) has the primary stress; -1 when none.
int PrimaryVowel(const Phones& phones) {
  int vowel = -1;
  for (const Phone& p : phones) {
    if (!p.vowel) continue;
    ++vowel;
    if (p.stress == 1) return vowel;
  }
  return -1;
}

// The stress of the vowel counted from 0 (0, 1 or 2).
int StressOfVowel(const Phones& phones, int vowel) {
  for (const Phone& p : phones) {
    if (p.vowel && vowel-- == 0) return p.stress;
  }
  return 0;
}

// The vowel with the primary stress; "" when none.
std::u32string Stressed(const Phones& phones) {
  for (const Phone& p : phones) {
    if (p.vowel && p.stress == 1) return p.symbol;
  }
  return {};
}

size_t VowelDifferences(const Phones& a, const Phones& b) {
  size_t differences = 0;
  for (const auto& [i, j] : Align(a, b).pairs) {
    const Phone* x = i ? &a[*i] : nullptr;
    const Phone* y = j ? &b[*j] : nullptr;
    if (x && y && x->symbol == y->symbol) continue;
    differences += (x && x->vowel) || (y && y->vowel);
  }
  return differences;
}

// The sounds with a stress mark before each stressed vowel, brought into the British style
// (which moves each mark to its syllable's start and drops it from a word of one syllable).
std::string Styled(const Phones& phones) {
  std::string written;
  for (const Phone& p : phones) {
    if (p.vowel && p.stress == 1) AppendUtf8(written, kPrimaryStress);
    if (p.vowel && p.stress == 2) AppendUtf8(written, kSecondaryStress);
    for (char32_t c : p.symbol) AppendUtf8(written, c);
  }
  return DictionaryStyleIpa(written, Accent::kBritish);
}

}  // namespace

std::string UsEntryInBritishStyle(std::string_view usEntry) {
  return std::string(BareTranscription(Styled(ToBritish(Parse(usEntry)))));
}

std::string BritishFromUsEntries(std::string_view synthesised,
                                 const std::vector<std::string>& usEntries,
                                 std::string_view spelling) {
  const std::string_view bare = BareTranscription(synthesised);
  if (usEntries.empty() || bare.empty() || bare.find(' ') != std::string_view::npos) {
    return std::string(synthesised);
  }
  const Phones heard = Parse(bare);
  // The entry nearest the synthesiser's (the first of equals), with its alignment.
  std::optional<Phones> nearest;
  Alignment aligned;
  for (const std::string& entry : usEntries) {
    Phones british = ToBritish(Parse(entry));
    Alignment alignment = Align(british, heard);
    if (!nearest || alignment.cost < aligned.cost) {
      nearest = std::move(british);
      aligned = std::move(alignment);
    }
  }
  // Compared as written, where ɪ then ə and the diphthong ɪə are one.
  const std::string merged = Styled(Merged(*nearest, aligned, heard, spelling));
  const Phones written = Parse(BareTranscription(merged));
  if (VowelDifferences(written, heard) >= 2) return std::string(synthesised);
  // The primary stress on another syllable, or another vowel in it, is the accents' own
  // difference ("café" [ˈkæfeɪ], US [kəˈfeɪ]; "tomato" [təˈmɑːtəʊ], US [təˈmeɪtoʊ]), and the
  // reduced vowels follow the stress: the British synthesiser's stands. Not where one of the
  // two also stresses the other's primary syllable, so that only the choice of primary
  // differs, as in compounds ("outreach" [ˈaʊˌtriːtʃ]): the dictionary knows those better.
  if (VowelCount(written) == VowelCount(heard)) {
    const int mine = PrimaryVowel(written);
    const int theirs = PrimaryVowel(heard);
    const bool bothStressed =
        mine != theirs && mine >= 0 && theirs >= 0 &&
        (StressOfVowel(written, theirs) == 2 || StressOfVowel(heard, mine) == 2);
    if (!bothStressed && (mine != theirs || Stressed(written) != Stressed(heard))) {
      return std::string(synthesised);
    }
  }
  return merged;
}

}  // namespace tellavox
