#include "lookup/pronouncing_dictionary.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "lookup/latin_letters.h"
#include "tellavox/build_info.h"
#include "text/utf8.h"

namespace tellavox {

namespace {

// Appends, not "[" + …: GCC 12's -Wrestrict misreads that concatenation at -O3.
std::string Bracketed(std::string_view bare) {
  std::string bracketed = "[";
  bracketed.append(bare).append("]");
  return bracketed;
}

// The dictionary's key for a copied word: plain lower-case letters, ’ read as '.
std::string Key(std::string_view word) {
  std::string key;
  for (char32_t c : Utf8ToCodePoints(word)) {
    if (c == U'\u2019') c = U'\'';
    const std::string_view plain = PlainLowerLetter(c);
    if (!plain.empty()) {
      key += plain;
    } else if (c < 0x80) {
      key += static_cast<char>(c);
    } else {
      return {};  // no entry is spelled with it
    }
  }
  return key;
}

// The start of the line that holds position at, not before from (itself a line's start).
size_t LineStart(std::string_view data, size_t from, size_t at) {
  while (at > from && data[at - 1] != '\n') --at;
  return at;
}

// Bisection over the sorted lines: the transcriptions on key's line (tab-separated), or "".
std::string_view SearchLine(std::string_view data, std::string_view key) {
  if (key.empty()) return {};
  size_t low = 0;
  size_t high = data.size();
  while (low < high) {
    const size_t start = LineStart(data, low, low + (high - low) / 2);
    size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    const std::string_view line = data.substr(start, end - start);
    const size_t tab = line.find('\t');
    const std::string_view word = line.substr(0, tab);
    const int order = word.compare(key);
    if (order == 0)
      return tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    if (order < 0) {
      low = end + 1;
    } else {
      high = start;
    }
  }
  return {};
}

// The first transcription on key's line: the word's usual pronunciation.
std::string_view Search(std::string_view data, std::string_view key) {
  const std::string_view line = SearchLine(data, key);
  return line.substr(0, line.find('\t'));
}

bool IsVowel(char32_t c) {
  static constexpr std::u32string_view kVowels = U"aeiouæɑɒɔəɛɜɪʊʌ";
  return kVowels.find(c) != std::u32string_view::npos;
}

// The last sound of a bare transcription, for the voicing of an ending.
char32_t LastSound(std::string_view bare) {
  const std::u32string sounds = Utf8ToCodePoints(bare);
  for (size_t i = sounds.size(); i-- > 0;) {
    if (sounds[i] != U'ː' && sounds[i] != U'ˈ' && sounds[i] != U'ˌ') return sounds[i];
  }
  return 0;
}

bool HasVowel(std::string_view bare) {
  for (char32_t c : Utf8ToCodePoints(bare)) {
    if (IsVowel(c)) return true;
  }
  return false;
}

// How a regular ending is pronounced after the base's last sound.
enum class Ending { kPlural, kPast, kIng, kEr, kEst, kLy };

std::string EndingSound(Ending ending, char32_t last) {
  static constexpr std::u32string_view kSibilants = U"szʃʒ";  // tʃ and dʒ end in ʃ and ʒ
  static constexpr std::u32string_view kVoiceless = U"ptkfθsʃ";
  switch (ending) {
    case Ending::kPlural:
      if (kSibilants.find(last) != std::u32string_view::npos) return "ɪz";
      return kVoiceless.find(last) != std::u32string_view::npos ? "s" : "z";
    case Ending::kPast:
      if (last == U't' || last == U'd') return "ɪd";
      return kVoiceless.find(last) != std::u32string_view::npos ? "t" : "d";
    case Ending::kIng:
      return "ɪŋ";
    case Ending::kEr:
      return "ər";
    case Ending::kEst:
      return "ɪst";
    case Ending::kLy:
      return "li";
  }
  return {};
}

// The base's transcription with the ending's sound; a base of one syllable that gains one
// takes the stress mark the dictionary writes only from two syllables on.
std::string Inflected(std::string_view base, std::string_view sound) {
  std::string bare(base);
  const bool marked = bare.find("ˈ") != std::string::npos;
  if (!marked && HasVowel(sound) && HasVowel(bare)) bare.insert(0, "ˈ");
  bare += sound;
  return bare;
}

struct Rule {
  std::string_view suffix;  // spelled
  std::string_view refill;  // spelled in the base instead ("ies" → "y")
  Ending ending;
};

// Longest suffixes first, so that "-ies" is tried before "-s".
constexpr std::array<Rule, 13> kRules = {
    Rule{"iest", "y", Ending::kEst}, {"ies", "y", Ending::kPlural}, {"ied", "y", Ending::kPast},
    Rule{"ier", "y", Ending::kEr},   {"ily", "y", Ending::kLy},     {"ing", "", Ending::kIng},
    Rule{"est", "", Ending::kEst},   {"ly", "le", Ending::kLy},     {"ed", "", Ending::kPast},
    Rule{"er", "", Ending::kEr},     {"es", "", Ending::kPlural},   {"ly", "", Ending::kLy},
    Rule{"s", "", Ending::kPlural}};

constexpr size_t kShortestBase = 3;

}  // namespace

PronouncingDictionary::PronouncingDictionary(std::string_view data) : data_(data) {
  std::call_once(mapped_, [] {});
  loaded_ = true;
}

PronouncingDictionary::PronouncingDictionary(std::vector<std::string> paths)
    : paths_(std::move(paths)) {}

std::string_view PronouncingDictionary::Data() const {
  std::call_once(mapped_, [this] {
    for (const std::string& path : paths_) {
      file_ = MapFileReadOnly(path);
      if (file_) break;
    }
    if (file_) {
      data_ = file_->Bytes();
    } else if (paths_.empty()) {
      failure_ = "the program's folder is not known";
    } else {
      std::error_code error;
      const bool exists = std::filesystem::exists(paths_.front(), error);
      failure_ = exists ? paths_.front() + " cannot be read" : "no file at " + paths_.front();
    }
    loaded_ = true;
  });
  return data_;
}

bool PronouncingDictionary::Loaded() const { return loaded_; }

std::string PronouncingDictionary::Failure() const {
  Data();
  return failure_;
}

std::string PronouncingDictionary::Entry(std::string_view word) const {
  return std::string(Search(Data(), Key(word)));
}

std::vector<std::string> PronouncingDictionary::Entries(std::string_view word) const {
  std::vector<std::string> entries;
  std::string_view line = SearchLine(Data(), Key(word));
  while (!line.empty()) {
    const size_t tab = line.find('\t');
    entries.emplace_back(line.substr(0, tab));
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
  }
  return entries;
}

DictionaryTranscription PronouncingDictionary::Transcribe(std::string_view word) const {
  const std::string key = Key(word);
  const std::string_view data = Data();
  const std::string_view entry = Search(data, key);
  if (!entry.empty()) return {EntryKind::kEntry, Bracketed(entry)};
  for (const Rule& rule : kRules) {
    if (!key.ends_with(rule.suffix)) continue;
    const std::string stem = key.substr(0, key.size() - rule.suffix.size());
    // The base as spelled: the stem with its refill ("happ" + "y"), and for the endings that
    // take them a silent e ("hop" + "e") and a doubled consonant undone ("stopp" → "stop").
    std::vector<std::string> bases = {stem + std::string(rule.refill)};
    if (rule.refill.empty() && rule.ending != Ending::kPlural && rule.ending != Ending::kLy) {
      // A stem ending in one vowel letter and one consonant letter lost a silent e ("hop" of
      // "hoped" is hope's) more often than it is the base itself ("opened": open).
      const auto vowel = [](char c) {
        return std::string_view("aeiou").find(c) != std::string_view::npos;
      };
      const size_t n = stem.size();
      const bool lostE = n >= 2 && !vowel(stem[n - 1]) && vowel(stem[n - 2]) &&
                         (n < 3 || !vowel(stem[n - 3])) && stem[n - 1] != 'w' &&
                         stem[n - 1] != 'x' && stem[n - 1] != 'y';
      bases.insert(lostE ? bases.begin() : bases.end(), stem + "e");
      if (n >= 2 && stem.back() == stem[n - 2]) bases.push_back(stem.substr(0, n - 1));
    }
    // A word in -ss, -us or -is is no plural of a word in -s, -u or -i ("caress", "census").
    if (rule.suffix == "s" && (key.ends_with("ss") || key.ends_with("us") || key.ends_with("is"))) {
      continue;
    }
    if (rule.ending == Ending::kPlural && rule.suffix == "es") {
      // "-es" only after a sibilant spelling; "hopes" is hope + s.
      if (!stem.ends_with("s") && !stem.ends_with("x") && !stem.ends_with("z") &&
          !stem.ends_with("ch") && !stem.ends_with("sh")) {
        continue;
      }
    }
    for (const std::string& base : bases) {
      if (base.size() < kShortestBase) continue;
      const std::string_view found = Search(data, base);
      if (found.empty()) continue;
      std::string bare;
      if (rule.refill == "le") {
        // "simple" [ˈsɪmpəl] gives "simply" [ˈsɪmpli]: the ending's l is the base's.
        if (!found.ends_with("əl")) continue;
        bare = std::string(found.substr(0, found.size() - std::string_view("əl").size())) + "li";
      } else if (rule.refill == "y") {
        // "happy" [ˈhæpi]: the y's i is kept, and before -ly it is ɪ ("happily").
        if (!found.ends_with("i")) continue;
        std::string stemSound(found);
        if (rule.ending == Ending::kLy) stemSound.replace(stemSound.size() - 1, 1, "ɪ");
        bare = Inflected(stemSound, EndingSound(rule.ending, U'i'));
      } else if (rule.ending == Ending::kLy && base.ends_with("l")) {
        // "-ally": the base's l is the ending's ("general" [ˈdʒɛnərəl], "generally").
        bare = Inflected(found, "i");
      } else if ((rule.ending == Ending::kIng || rule.ending == Ending::kEr) &&
                 base.ends_with("le") && found.ends_with("əl")) {
        // A base in -le loses its ə before a vowel ("shuffle" [ˈʃʌfəl], "shuffling" [ˈʃʌflɪŋ]).
        const std::string_view syllabic =
            found.substr(0, found.size() - std::string_view("əl").size());
        bare = Inflected(std::string(syllabic) + "l", EndingSound(rule.ending, U'l'));
      } else {
        bare = Inflected(found, EndingSound(rule.ending, LastSound(found)));
      }
      return {EntryKind::kInflection, Bracketed(bare)};
    }
  }
  return {};
}

std::vector<std::string> UsDictionaryPaths(const std::string& programFolder) {
  if (programFolder.empty()) return {};
  return {programFolder + "/" + kDataDirFromProgram + "/" + kUsDictionaryFile};
}

}  // namespace tellavox
