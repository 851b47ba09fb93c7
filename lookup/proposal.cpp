#include "lookup/proposal.h"

#include <algorithm>
#include <array>
#include <utility>

#include "lookup/bath_vowel.h"
#include "lookup/british_from_us.h"
#include "lookup/html.h"
#include "lookup/ipa_sounds.h"
#include "lookup/ipa_style.h"
#include "lookup/latin_letters.h"
#include "lookup/phrase.h"
#include "lookup/word_reading.h"
#include "platform/codepage.h"
#include "text/utf8.h"

namespace tellavox {

namespace {

constexpr char32_t kPrimary = kPrimaryStress;

// Which nucleus (counted from 0) the primary stress mark belongs to; -1 when none.
int PrimaryNucleus(const std::vector<Sound>& sounds) {
  int nucleus = -1;
  bool marked = false;
  for (const Sound& s : sounds) {
    if (s.stress() && s.symbol[0] == kPrimary) marked = true;
    if (!s.vowel) continue;
    ++nucleus;
    if (marked) return nucleus;
  }
  return -1;
}

// Whether the syllable of the vowel at i carries a stress mark; the one syllable of a word
// of one does, unwritten.
bool Stressed(const std::vector<Sound>& sounds, size_t i) {
  if (Nuclei(sounds) == 1) return true;
  for (size_t k = i; k-- > 0;) {
    if (sounds[k].vowel) return false;
    if (sounds[k].stress()) return true;
  }
  return false;
}

// The n of in-, un-, con-, en- and syn- stays n before k and ɡ ("increase" [ɪnˈkriːs],
// "unconscious" [ʌnˈkɒnʃəs]), where the synthesiser assimilates it to ŋ.
void PrefixNasal(std::vector<Sound>& sounds, std::string_view spelling) {
  static constexpr std::array<std::string_view, 5> kPrefixes = {"in", "un", "con", "en", "syn"};
  for (std::string_view prefix : kPrefixes) {
    if (!spelling.starts_with(prefix) || spelling.size() <= prefix.size() + 2) continue;
    const char next = spelling[prefix.size()];
    if (next != 'c' && next != 'k' && next != 'g' && next != 'q') continue;
    // The prefix's nasal: the first consonant after the first vowel, where the prefix is
    // unstressed ("English" [ˈɪŋɡlɪʃ] and "conquer" [ˈkɒŋkə] keep their ŋ).
    for (size_t i = 1; i + 1 < sounds.size(); ++i) {
      if (!sounds[i - 1].vowel) continue;
      if (Stressed(sounds, i - 1)) return;
      if (sounds[i].symbol == U"ŋ") sounds[i].symbol = U"n";
      return;
    }
  }
}

// en-, em-, ex- before the stressed syllable are ɪ: "enhance" [ɪnˈhɑːns], "exams" [ɪɡˈzæmz].
void UnstressedPrefix(std::vector<Sound>& sounds, std::string_view spelling) {
  if (sounds.size() < 3 || sounds[0].symbol != U"e") return;
  const bool prefix =
      spelling.starts_with("en") || spelling.starts_with("em") || spelling.starts_with("ex");
  if (!prefix) return;
  const std::u32string& next = sounds[1].symbol;
  if (next != U"n" && next != U"m" && next != U"k" && next != U"ɡ") return;
  // Unstressed: the first stress mark comes after the prefix's vowel.
  for (const Sound& s : sounds) {
    if (s.stress()) break;
    if (s.vowel && &s != &sounds[0]) return;
  }
  if (Nuclei(sounds) < 2) return;
  sounds[0].symbol = U"ɪ";
}

// happY: a word's last vowel, unstressed, written i ("happy" [ˈhæpi], "coffee" [ˈkɒfi]), also
// before the -s and -d of a y word ("copies" [ˈkɒpiz], "carried" [ˈkærid]).
void HappyVowel(std::vector<Sound>& sounds, std::string_view spelling) {
  if (sounds.empty() || Nuclei(sounds) < 2) return;
  size_t last = sounds.size() - 1;
  if (!sounds[last].vowel && last > 0 &&
      ((sounds[last].symbol == U"z" && spelling.ends_with("ies")) ||
       (sounds[last].symbol == U"d" && spelling.ends_with("ied")))) {
    --last;
  }
  if (!sounds[last].vowel || Stressed(sounds, last)) return;
  if (sounds[last].symbol == U"ɪ" || sounds[last].symbol == U"iː") sounds[last].symbol = U"i";
}

// The weak endings -ed after t or d and -es after a sibilant are ɪd and ɪz, not əd and əz.
void WeakEndings(std::vector<Sound>& sounds, std::string_view spelling) {
  if (sounds.size() < 4) return;
  const std::u32string& before = sounds[sounds.size() - 3].symbol;
  Sound& vowel = sounds[sounds.size() - 2];
  const std::u32string& last = sounds.back().symbol;
  if (vowel.symbol != U"ə") return;
  const bool past = last == U"d" && spelling.ends_with("ed") && (before == U"t" || before == U"d");
  const bool plural = last == U"z" && spelling.ends_with("es") &&
                      (before == U"s" || before == U"z" || before == U"ʃ" || before == U"ʒ" ||
                       before == U"tʃ" || before == U"dʒ");
  if (past || plural) vowel.symbol = U"ɪ";
}

// The suffixes -ity, -ness, -less and an unstressed -ate, whose vowel British dictionaries
// write ɪ where the synthesiser reduces it to ə: "ability" [əˈbɪlɪti], "kindness"
// [ˈkaɪndnɪs], "accurate" [ˈækjʊrɪt].
void WeakSuffixes(std::vector<Sound>& sounds, std::string_view spelling) {
  struct Suffix {
    std::string_view letters;
    std::u32string_view before;                // the sound before the vowel ("" for any)
    std::array<std::u32string_view, 3> after;  // the sounds after it, to the word's end
  };
  static constexpr std::array<Suffix, 6> kSuffixes = {{
      {"ity", U"", {U"t", U"i"}},
      {"ities", U"", {U"t", U"i", U"z"}},
      {"ness", U"n", {U"s"}},
      {"less", U"l", {U"s"}},
      {"ate", U"", {U"t"}},
      {"ates", U"", {U"t", U"s"}},
  }};
  for (const Suffix& suffix : kSuffixes) {
    if (!spelling.ends_with(suffix.letters)) continue;
    const auto tail =
        static_cast<size_t>(std::count_if(suffix.after.begin(), suffix.after.end(),
                                          [](std::u32string_view s) { return !s.empty(); }));
    if (sounds.size() < tail + 2) return;
    const size_t vowel = sounds.size() - tail - 1;
    if (sounds[vowel].symbol != U"ə") return;
    for (size_t k = 0; k < tail; ++k) {
      if (sounds[vowel + 1 + k].symbol != suffix.after[k]) return;
    }
    if (!suffix.before.empty() && sounds[vowel - 1].symbol != suffix.before) return;
    sounds[vowel].symbol = U"ɪ";
    return;
  }
}

// Unstressed vowels British dictionaries write reduced: uː before another vowel or after j in
// a syllable without stress is ʊ ("mutual" [ˈmjuːtʃʊəl], "communist" [ˈkɒmjʊnɪst]), and the
// ɒ of a first syllable before the stressed one is ə ("observe" [əbˈzɜːv]).
void ReducedVowels(std::vector<Sound>& sounds) {
  const size_t nuclei = Nuclei(sounds);
  if (nuclei < 2) return;
  bool firstVowel = true;
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (!sounds[i].vowel) continue;
    const bool stressed = Stressed(sounds, i);
    // The last vowel keeps its length: "argue" [ˈɑːɡjuː], "venues" [ˈvenjuːz].
    const bool last = std::none_of(sounds.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                   sounds.end(), [](const Sound& s) { return s.vowel; });
    if (!stressed && !last && sounds[i].symbol == U"uː") {
      const bool afterJ = i > 1 && sounds[i - 1].symbol == U"j";  // not "unite" [juːˈnaɪt]
      const bool beforeVowel = sounds[i + 1].vowel;
      if (afterJ || beforeVowel) sounds[i].symbol = U"ʊ";
    }
    if (firstVowel && !stressed && sounds[i].symbol == U"ɒ") {
      // Reduced only where the stress comes next.
      for (size_t k = i + 1; k < sounds.size(); ++k) {
        if (sounds[k].stress()) {
          if (sounds[k].symbol[0] == kPrimary) sounds[i].symbol = U"ə";
          break;
        }
        if (sounds[k].vowel) break;
      }
    }
    firstVowel = false;
  }
}

bool IsReduced(const std::u32string& vowel) {
  return vowel == U"ə" || vowel == U"ɪ" || vowel == U"i" || vowel == U"u" || vowel == U"ʊ";
}

// The consonants but r, and each vowel as full (V) or reduced (v).
std::u32string Skeleton(const std::vector<Sound>& sounds) {
  std::u32string skeleton;
  for (const Sound& s : sounds) {
    if (s.stress() || s.symbol == U"r") continue;
    skeleton += s.vowel ? std::u32string(1, IsReduced(s.symbol) ? U'v' : U'V') : s.symbol;
  }
  return skeleton;
}

// The primary stress of the US entry, where both have as many syllables and differ in it.
bool UsStress(std::vector<Sound>& sounds, std::string_view usEntry) {
  if (usEntry.empty()) return false;
  const std::vector<Sound> us = Sounds(usEntry);
  const size_t nuclei = Nuclei(sounds);
  const int wanted = PrimaryNucleus(us);
  const int had = PrimaryNucleus(sounds);
  if (nuclei < 2 || Nuclei(us) != nuclei || wanted < 0 || had == wanted) return false;
  // Only where the two differ in nothing but stress: the same consonants (r aside, which the
  // accents write differently) and, syllable by syllable, a full vowel against a full one and a
  // reduced against a reduced ("combine" [kəmˈbaɪn] keeps its stress against [ˈkɑːmbaɪn]).
  if (Skeleton(sounds) != Skeleton(us)) return false;
  std::vector<Sound> moved;
  int nucleus = -1;
  for (const Sound& s : sounds) {
    if (s.stress()) {
      // The old primary goes; a secondary stays unless it is the new primary's syllable.
      if (s.symbol[0] == kPrimary) continue;
    }
    if (s.vowel && ++nucleus == wanted) {
      // The mark before the vowel: styling moves it to the syllable's start.
      while (!moved.empty() && moved.back().stress()) moved.pop_back();
      moved.push_back({std::u32string(1, kPrimary), false});
    }
    moved.push_back(s);
  }
  sounds = std::move(moved);
  return true;
}

// Appends, not "[" + …: GCC 12's -Wrestrict misreads that concatenation at -O3.
std::string Bracketed(std::string_view bare) {
  std::string bracketed = "[";
  bracketed.append(bare).append("]");
  return bracketed;
}

}  // namespace

SourcedTranscription FromOnlineDictionary(std::string transcription) {
  if (html::TrimSpace(BareTranscription(transcription)).empty()) return {};
  return {TranscriptionSource::kOnlineDictionary, std::move(transcription)};
}

std::string BritishStyle(std::string_view styled, std::string_view spelling,
                         std::string_view usEntry, const BritishRules& rules) {
  const std::string_view bare = BareTranscription(styled);
  if (bare.empty() || bare.find(' ') != std::string_view::npos) return std::string(styled);
  std::vector<Sound> sounds = Sounds(bare);
  if (rules.unstressedPrefix) {
    UnstressedPrefix(sounds, spelling);
    PrefixNasal(sounds, spelling);
  }
  if (rules.bathVowel) BathVowel(sounds, spelling);
  if (rules.weakEndings) WeakEndings(sounds, spelling);
  if (rules.weakSuffixes) WeakSuffixes(sounds, spelling);
  const bool moved = rules.usStress && UsStress(sounds, usEntry);
  if (rules.happyVowel) HappyVowel(sounds, spelling);
  if (rules.reducedVowels) ReducedVowels(sounds);
  const std::string written = Written(sounds);
  return moved ? DictionaryStyleIpa(written, Accent::kBritish) : Bracketed(written);
}

SourcedTranscription ProposeTranscription(std::string_view copiedWord, Accent accent,
                                          const PronouncingDictionary& usDictionary,
                                          Phonemiser& phonemiser) {
  std::string utf8 = HalfWidth(Cp936ToUtf8(Text(std::string(copiedWord))));
  SourcedTranscription proposal;
  if (accent == Accent::kAmerican) {
    DictionaryTranscription entry = usDictionary.Transcribe(utf8);
    if (entry.kind != EntryKind::kNone) {
      proposal.source = TranscriptionSource::kPronouncingDictionary;
      proposal.transcription =
          Bracketed(KeepParts(BareTranscription(entry.transcription),
                              PartSounds(utf8, accent, usDictionary, phonemiser), accent));
      return proposal;
    }
  }
  std::string reading = phonemiser.ToIpa(utf8, accent);
  reading = WithoutLetterName(reading, utf8, accent, phonemiser);
  // One copied word is one transcription, however many pieces the voice read it in.
  std::string styled = DictionaryStyleIpaOfOneWord(reading, accent);
  if (styled.empty()) return proposal;
  if (accent == Accent::kBritish) {
    // The word's own entries only: an inflection built for the US accent is no British form.
    const std::vector<std::string> entries = usDictionary.Entries(utf8);
    const std::string spelling = PlainLowerLatin(utf8);
    styled = BritishStyle(styled, spelling, entries.empty() ? std::string() : entries.front());
    styled = BritishFromUsEntries(styled, entries, spelling);
  }
  styled = Bracketed(KeepParts(BareTranscription(styled),
                               PartSounds(utf8, accent, usDictionary, phonemiser), accent));
  proposal.source = TranscriptionSource::kSynthesised;
  proposal.transcription = std::move(styled);
  return proposal;
}

SourcedTranscription JoinWordByWord(const std::vector<SourcedTranscription>& words) {
  std::vector<std::string> parts;
  size_t synthesised = 0;
  size_t fromEntries = 0;
  for (const SourcedTranscription& word : words) {
    if (word.source == TranscriptionSource::kNone) return {};
    parts.push_back(word.transcription);
    synthesised += word.source == TranscriptionSource::kSynthesised;
    fromEntries += word.source == TranscriptionSource::kPronouncingDictionary;
  }
  SourcedTranscription joined;
  joined.transcription = JoinTranscriptions(parts);
  if (joined.transcription.empty()) return {};
  if (words.size() == 1) {
    joined.source = words.front().source;
  } else if (synthesised == parts.size()) {
    joined.source = TranscriptionSource::kSynthesised;
  } else if (fromEntries == parts.size()) {
    joined.source = TranscriptionSource::kPronouncingDictionary;
  } else if (synthesised > 0) {
    joined.source = TranscriptionSource::kPartlySynthesised;
  } else if (fromEntries > 0) {
    joined.source = TranscriptionSource::kWordByWordWithEntries;
  } else {
    joined.source = TranscriptionSource::kWordByWord;
  }
  return joined;
}

}  // namespace tellavox
