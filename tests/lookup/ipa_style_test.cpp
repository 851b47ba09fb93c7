#include "lookup/ipa_style.h"

#include <gtest/gtest.h>

#include <string>

// Rows: what libespeak-ng 1.51 gives (espeak_TextToPhonemes, IPA) for the word in the
// comment, and the form the dictionary would write.

namespace tellavox {
namespace {

struct StyleRow {
  const char* name;
  const char* synthesised;
  Accent accent;
  const char* expected;
  bool fixedPoint = true;  // the expected form, given back, comes out unchanged
};

class DictionaryStyleIpaTest : public testing::TestWithParam<StyleRow> {};

TEST_P(DictionaryStyleIpaTest, WritesTheDictionarysForm) {
  EXPECT_EQ(DictionaryStyleIpa(GetParam().synthesised, GetParam().accent), GetParam().expected);
}

constexpr Accent kUk = Accent::kBritish;
constexpr Accent kUs = Accent::kAmerican;

const StyleRow kBritish[] = {
    // Stress moves from the vowel to the start of the syllable, over the longest run of
    // consonants that can begin one.
    StyleRow{"Hello", "həlˈəʊ", kUk, "[həˈləʊ]"},
    StyleRow{"Computer", "kəmpjˈuːtə", kUk, "[kəmˈpjuːtə]"},
    StyleRow{"Extraordinary", "ɛkstɹˈɔːdɪnəɹi", kUk, "[ekˈstrɔːdɪnəri]"},
    StyleRow{"University", "jˌuːnɪvˈɜːsɪti", kUk, "[ˌjuːnɪˈvɜːsɪti]"},
    StyleRow{"Zorbulate", "zˈɔːbjʊlˌeɪt", kUk, "[ˈzɔːbjʊˌleɪt]"},
    StyleRow{"Schadenfreude", "ʃˈadənfɹˌɔɪd", kUk, "[ˈʃædənˌfrɔɪd]"},
    StyleRow{"Abc", "ˌeɪbˌiːsˈiː", kUk, "[ˌeɪˌbiːˈsiː]"},
    // One primary stress per word: the last; the others become secondary. A word with only
    // secondary stress has its first as the primary.
    StyleRow{"WellKnown", "wˈɛlnˈəʊn", kUk, "[ˌwelˈnəʊn]"},
    StyleRow{"OnlySecondaryStress", "ˌɛni", kUk, "[ˈeni]"},
    StyleRow{"Tchaikovsky", "tˈiːtʃeɪkˈɒvski", kUk, "[ˌtiːtʃeɪˈkɒvski]"},
    // A mark already at its syllable's start, before consonants, stays there; one before
    // a cluster that cannot begin a syllable moves right into it.
    StyleRow{"MarkBeforeOnset", "ɛkˈstɹɔːdɪnəɹi", kUk, "[ekˈstrɔːdɪnəri]"},
    StyleRow{"MarkBeforeCoda", "ɛˈkstɹɔːdɪnəɹi", kUk, "[ekˈstrɔːdɪnəri]"},
    // ɐ and ᵻ are espeak-ng's reduced vowels.
    StyleRow{"About", "ɐbˈaʊt", kUk, "[əˈbaʊt]"},
    // One syllable: no stress mark. Words stay apart.
    StyleRow{"IceCream", "ˈaɪs kɹˈiːm", kUk, "[aɪs kriːm]"},
    StyleRow{"ThankYouVeryMuch", "θˈaŋk juː vˈɛɹi mˈʌtʃ", kUk, "[θæŋk juː ˈveri mʌtʃ]"},
    // TRAP, DRESS and NEAR in the dictionary's British symbols; aɪ and aʊ keep their a.
    StyleRow{"Cat", "kˈat", kUk, "[kæt]"}, StyleRow{"Happy", "hˈapi", kUk, "[ˈhæpi]"},
    StyleRow{"Message", "mˈɛsɪdʒ", kUk, "[ˈmesɪdʒ]"}, StyleRow{"Near", "nˈiə", kUk, "[nɪə]"},
    StyleRow{"Hair", "hˈeə", kUk, "[heə]"}, StyleRow{"Fire", "fˈaɪə", kUk, "[ˈfaɪə]"},
    // With espeakPHONEMES_TIE the library ties the letters of one phoneme.
    StyleRow{"ChurchTied", "t͡ʃˈɜːt͡ʃ", kUk, "[tʃɜːtʃ]"},
    StyleRow{"HelloTied", "həlˈə͡ʊ", kUk, "[həˈləʊ]"}, StyleRow{"FireTied", "fˈa͡ɪ͡ə", kUk, "[ˈfaɪə]"},
    // A loan word keeps its nasal vowel.
    StyleRow{"Croissant", "kwˈɑːsɑ̃", kUk, "[ˈkwɑːsɑ̃]"},
    // The engine joins clauses with a space; the library marks a voice switch for a word
    // it reads in another language's voice with the language's name in brackets.
    StyleRow{"Clauses", "θˈaŋk juː vˈɛɹi mˈʌtʃ jˈɛs", kUk, "[θæŋk juː ˈveri mʌtʃ jes]"},
    StyleRow{"LanguageSwitch", "sˈeɪ (fr)bɔ̃ʒˈuʁ(en) tə hˌɜː", kUk, "[seɪ bɔ̃ˈʒuʁ tə hɜː]"},
    // No palatalisation mark ("argyll").
    StyleRow{"Argyll", "ˈɑːɡʲaɪl", kUk, "[ˈɑːɡaɪl]", false},
    // Without any mark, a word of two syllables is stressed on its first full vowel.
    StyleRow{"Unmarked", "rihæb", kUk, "[riˈhæb]"}, StyleRow{"Nothing", "", kUk, ""},
    StyleRow{"OnlySpaces", "  ", kUk, ""}, StyleRow{"OnlyMarks", "ˈ", kUk, ""}};

INSTANTIATE_TEST_SUITE_P(British, DictionaryStyleIpaTest, testing::ValuesIn(kBritish),
                         [](const testing::TestParamInfo<StyleRow>& row) {
                           return std::string(row.param.name);
                         });

const StyleRow kAmerican[] = {
    StyleRow{"Hello", "həlˈoʊ", kUs, "[həˈloʊ]"},
    // No flap: t. ɚ is written ər.
    StyleRow{"Water", "wˈɔːɾɚ", kUs, "[ˈwɔːtər]"},
    StyleRow{"Computer", "kəmpjˈuːɾɚ", kUs, "[kəmˈpjuːtər]"},
    StyleRow{"University", "jˌuːnɪvˈɜːsᵻɾi", kUs, "[ˌjuːnɪˈvɜːrsɪti]"},
    StyleRow{"Wanted", "wˈɔntᵻd", kUs, "[ˈwɔntɪd]"},
    StyleRow{"MisterSmith", "mˈɪstɚ smˈɪθ", kUs, "[ˈmɪstər smɪθ]"},
    StyleRow{"Fire", "fˈaɪɚ", kUs, "[ˈfaɪər]"},
    // The r that ɚ and NURSE carry is written once, also where the voice writes one.
    StyleRow{"Bird", "bˈɜːd", kUs, "[bɜːrd]"}, StyleRow{"Furry", "fˈɜːɹi", kUs, "[ˈfɜːri]"},
    StyleRow{"Parade", "pɚɹˈeɪd", kUs, "[pəˈreɪd]"}, StyleRow{"Near", "nˈɪɹ", kUs, "[nɪr]"},
    StyleRow{"Zorbulate", "zˈoːɹbjʊlˌeɪt", kUs, "[ˈzɔːrbjʊˌleɪt]"},
    // One r where the voice writes two ("Aarau", "bureaux").
    StyleRow{"Aarau", "ˈɑːɹɹaʊ", kUs, "[ˈɑːraʊ]"},
    StyleRow{"Bureaux", "bjˈʊɹɹoʊ", kUs, "[ˈbjʊroʊ]"},
    // A glottal stop before a syllabic n; the n still counts as a syllable.
    // Written out without the syllabic mark, the n no longer counts: not a fixed point.
    StyleRow{"Button", "bˈʌʔn̩", kUs, "[ˈbʌtn]", false},
    // The American form keeps ɛ and æ as they are.
    StyleRow{"ThankYouVeryMuch", "θˈæŋk juː vˈɛɹi mˈʌtʃ", kUs, "[θæŋk juː ˈvɛri mʌtʃ]"}};

INSTANTIATE_TEST_SUITE_P(American, DictionaryStyleIpaTest, testing::ValuesIn(kAmerican),
                         [](const testing::TestParamInfo<StyleRow>& row) {
                           return std::string(row.param.name);
                         });

// What is already in the dictionary's form stays as it is: the stress marks are where the
// syllables start and no symbol is mapped twice.
TEST(DictionaryStyleIpaTest, LeavesItsOwnFormAsItIs) {
  size_t checked = 0;
  auto check = [&checked](const StyleRow& row) {
    const std::string expected = row.expected;
    if (expected.empty() || !row.fixedPoint) return;
    EXPECT_EQ(DictionaryStyleIpa(expected.substr(1, expected.size() - 2), row.accent), expected)
        << row.name;
    ++checked;
  };
  for (const StyleRow& row : kBritish) check(row);
  for (const StyleRow& row : kAmerican) check(row);
  EXPECT_GT(checked, 30u);
}

// The voice's pieces of one copied word are one word with one primary stress, and no
// syllable reaches back across a piece's start.
TEST(DictionaryStyleIpaTest, ThePiecesOfOneWordAreOneWord) {
  EXPECT_EQ(DictionaryStyleIpaOfOneWord("ˈaɪ fˈəʊn", kUk), "[ˌaɪˈfəʊn]");
  EXPECT_EQ(DictionaryStyleIpaOfOneWord("mək dˈɒnəldz", kUk), "[məkˈdɒnəldz]");
  EXPECT_EQ(DictionaryStyleIpaOfOneWord("ˈaɪs kɹˈiːm", kUk), "[ˌaɪsˈkriːm]");
  EXPECT_EQ(DictionaryStyleIpa("ˈaɪs kɹˈiːm", kUk), "[aɪs kriːm]");           // a phrase stays two
  EXPECT_EQ(DictionaryStyleIpaOfOneWord("ˈaɪskɹˈiːm", kUk), "[ˌaɪˈskriːm]");  // no piece
  EXPECT_EQ(DictionaryStyleIpaOfOneWord(" ", kUk), "");
}

TEST(DictionaryStyleIpaTest, SkipsBytesThatAreNotUtf8) {
  EXPECT_EQ(DictionaryStyleIpa("h\xFF"
                               "əlˈ\xC3"
                               "əʊ",
                               kUk),
            "[həˈləʊ]");
}

}  // namespace
}  // namespace tellavox
