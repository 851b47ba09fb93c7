#include "lookup/bath_vowel.h"

#include <algorithm>
#include <array>
#include <string>

namespace tellavox {

namespace {

// Words spelled and sounded like the set's that kept æ: the change passed them by.
constexpr std::array<std::string_view, 17> kKeptTrap = {
    "aftermath", "alas", "amass", "ass",   "bass",   "biomass", "crass", "gas", "hath",
    "lass",      "mass", "math",  "maths", "morass", "naff",    "gaffe", "faff"};

// Native endings, after which a word's vowel is its stem's ("passing", "grassy").
constexpr std::array<std::string_view, 12> kEndings = {"s",   "es", "ed",  "ing",  "ings", "er",
                                                       "ers", "y",  "ier", "iest", "ily",  "iness"};

// The few words before a nasal and a consonant that the change reached: their spelling about
// the vowel. A stem marked whole is the word's end or comes before a native ending (or -ment,
// -o), so that "mandate" and "mandarin" keep æ where "command" and "demand" have ɑː.
struct NasalStem {
  std::string_view letters;
  bool whole = false;
  bool first = false;  // only at the word's start ("aunt", not "haunt")
};
constexpr std::array<NasalStem, 27> kNasalStems = {{
    {"danc"},   {"chanc"},      {"glanc"},    {"pranc"},    {"tranc"},  {"vanc"},
    {"hanc"},   {"lance"},      {"france"},   {"askance"},  {"answ"},   {"chant"},
    {"grant"},  {"plant"},      {"slant"},    {"can't"},    {"shan't"}, {"aunt", false, true},
    {"vantag"}, {"mand", true}, {"slander"},  {"flanders"}, {"sampl"},  {"xampl"},
    {"branch"}, {"blanch"},     {"avalanch"},
}};

bool IsVoicelessFricative(const std::u32string& s) { return s == U"f" || s == U"θ" || s == U"s"; }
bool IsVoicelessStop(const std::u32string& s) { return s == U"p" || s == U"t" || s == U"k"; }
bool IsReduced(const std::u32string& v) {
  return v == U"ə" || v == U"ɪ" || v == U"i" || v == U"u" || v == U"ʊ";
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool IsVowelLetter(char c) { return std::string_view("aeiouy").find(c) != std::string_view::npos; }

bool KeptTrap(std::string_view stem) {
  const auto kept = [](std::string_view s) {
    return std::find(kKeptTrap.begin(), kKeptTrap.end(), s) != kKeptTrap.end();
  };
  // "gassed": gas with its last letter doubled before the ending.
  const bool doubled = stem.size() >= 3 && stem.back() == stem[stem.size() - 2];
  return kept(stem) || (doubled && kept(stem.substr(0, stem.size() - 1)));
}

// The word's stem before a native ending, or the word itself when it has none.
std::string_view Stem(std::string_view spelling) {
  std::string_view best = spelling;
  for (std::string_view ending : kEndings) {
    if (spelling.size() > ending.size() + 1 && EndsWith(spelling, ending) &&
        spelling.size() - ending.size() < best.size()) {
      best = spelling.substr(0, spelling.size() - ending.size());
    }
  }
  return best;
}

// Whether the stem ends in the spelling of a voiceless fricative ("pass", "staff", "bath",
// "laugh", "graph").
bool EndsInFricative(std::string_view stem) {
  for (std::string_view f : {"ss", "ff", "th", "gh", "ph", "s", "f"}) {
    if (EndsWith(stem, f)) return true;
  }
  return false;
}

// A native ending after a stem of the set ("passing", "classes", "grassy", "laughing").
bool BathStemWithEnding(std::string_view spelling) {
  const std::string_view stem = Stem(spelling);
  return stem.size() < spelling.size() && EndsInFricative(stem) && !KeptTrap(stem);
}

// A t that s silenced, so that s closed the syllable: "castle", "fasten".
bool SilentT(std::string_view spelling) {
  return spelling.find("stl") != std::string_view::npos ||
         spelling.find("sten") != std::string_view::npos;
}

// The fricative spelled ss, th or gh before a consonant letter: the end of a compound's first
// part ("passport", "classroom", "bathroom"); its stem is that part.
bool CompoundAfterFricative(std::string_view spelling, std::string_view& part) {
  for (std::string_view f : {"ss", "th", "gh"}) {
    for (size_t at = spelling.find(f); at != std::string_view::npos;
         at = spelling.find(f, at + 1)) {
      const size_t after = at + f.size();
      if (at == 0 || spelling[at - 1] != 'a' || after >= spelling.size()) continue;
      if (IsVowelLetter(spelling[after]) || spelling[after] == 'l') continue;
      part = spelling.substr(0, after);
      return true;
    }
  }
  return false;
}

bool NasalSet(std::string_view spelling) {
  for (const NasalStem& stem : kNasalStems) {
    const size_t at = spelling.find(stem.letters);
    if (at == std::string_view::npos || (stem.first && at != 0)) continue;
    if (!stem.whole) return true;
    const std::string_view rest = spelling.substr(at + stem.letters.size());
    if (rest.empty() || rest == "ment" || rest == "ments" || rest == "o" || rest == "os" ||
        std::find(kEndings.begin(), kEndings.end(), rest) != kEndings.end()) {
      return true;
    }
  }
  return false;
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

// The next sound from k on that is no stress mark; sounds.size() when none.
size_t NextSound(const std::vector<Sound>& sounds, size_t k) {
  while (k < sounds.size() && sounds[k].stress()) ++k;
  return k;
}

// Whether the æ at i, before the voiceless fricative at i + 1, is in the set.
bool BeforeFricative(const std::vector<Sound>& sounds, size_t i, std::string_view spelling) {
  const size_t next = NextSound(sounds, i + 2);
  const std::string_view stem = Stem(spelling);
  if (next == sounds.size()) return !KeptTrap(spelling);  // "pass", "bath"; not "gas"
  std::string_view part;
  if (CompoundAfterFricative(spelling, part)) return !KeptTrap(part);
  const Sound& c = sounds[next];
  if (c.vowel) return SilentT(spelling) || BathStemWithEnding(spelling);
  if (IsVoicelessStop(c.symbol)) {
    if (KeptTrap(stem)) return false;
    const size_t after = next + 1;
    // The learned -ic: "plastic", "fantastic", "aspic".
    if (after + 1 < sounds.size() && sounds[after].symbol == U"ɪ" &&
        sounds[after + 1].symbol == U"k") {
      return false;
    }
    // A full vowel after the cluster: "aspect", "mascot", "fiasco".
    const size_t vowel = NextSound(sounds, after);
    return vowel == sounds.size() || !sounds[vowel].vowel || IsReduced(sounds[vowel].symbol);
  }
  // -s after a stem of the set ("baths", "laughs"; not "maths").
  if ((c.symbol == U"s" || c.symbol == U"z") && next + 1 == sounds.size() &&
      EndsWith(spelling, "s")) {
    return !KeptTrap(spelling) && !KeptTrap(spelling.substr(0, spelling.size() - 1));
  }
  // Another consonant begins the next syllable with the fricative ("africa", "athlete",
  // "asthma"), unless a silent t stands between them ("castle").
  return SilentT(spelling);
}

}  // namespace

void BathVowel(std::vector<Sound>& sounds, std::string_view spelling) {
  std::string letters(spelling);
  // A typographic apostrophe as the ASCII one ("can’t").
  for (size_t at = letters.find("\u2019"); at != std::string::npos; at = letters.find("\u2019"))
    letters.replace(at, 3, "'");
  for (size_t i = 0; i + 1 < sounds.size(); ++i) {
    if (sounds[i].symbol != U"æ" || !Stressed(sounds, i)) continue;
    const std::u32string& first = sounds[i + 1].symbol;
    bool bath = false;
    if (IsVoicelessFricative(first)) {
      bath = BeforeFricative(sounds, i, letters);
    } else if (first == U"n" || first == U"m") {
      const size_t next = NextSound(sounds, i + 2);
      bath = next < sounds.size() && !sounds[next].vowel && NasalSet(letters);
    }
    if (bath) sounds[i].symbol = U"ɑː";
  }
}

}  // namespace tellavox
