// The program's own transcriptions: which source each comes from, the British rules, and a
// phrase joined word by word with its sources.
#include "lookup/proposal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_phonemiser.h"

namespace tellavox {
namespace {

constexpr std::string_view kData =
    "cafe\tkəˈfeɪ\n"
    "dance\tdæns\n"
    "hello\thəˈloʊ\n"
    "walk\twɔːk\n";

TEST(ProposeTranscriptionTest, TheUsAccentTakesTheDictionaryFirst) {
  const PronouncingDictionary dictionary(kData);
  FakePhonemiser phonemiser;
  phonemiser.Answer("hello", Accent::kAmerican, "hɛlˈoʊ");
  phonemiser.Answer("zorbulate", Accent::kAmerican, "zˈoːɹbjʊlˌeɪt");

  const SourcedTranscription entry =
      ProposeTranscription("hello", Accent::kAmerican, dictionary, phonemiser);
  EXPECT_EQ(entry.source, TranscriptionSource::kPronouncingDictionary);
  EXPECT_EQ(entry.transcription, "[həˈloʊ]");

  const SourcedTranscription inflection =
      ProposeTranscription("walking", Accent::kAmerican, dictionary, phonemiser);
  EXPECT_EQ(inflection.source, TranscriptionSource::kPronouncingDictionary);
  EXPECT_EQ(inflection.transcription, "[ˈwɔːkɪŋ]");
  EXPECT_TRUE(phonemiser.Asked().empty());

  const SourcedTranscription synthesised =
      ProposeTranscription("zorbulate", Accent::kAmerican, dictionary, phonemiser);
  EXPECT_EQ(synthesised.source, TranscriptionSource::kSynthesised);
  EXPECT_EQ(synthesised.transcription, "[ˈzɔːrbjʊˌleɪt]");

  // Nothing from either.
  const SourcedTranscription none =
      ProposeTranscription("qqq", Accent::kAmerican, dictionary, phonemiser);
  EXPECT_EQ(none.source, TranscriptionSource::kNone);
  EXPECT_EQ(none.transcription, "");
}

TEST(ProposeTranscriptionTest, ACopiedWordIsReadFromCodePage936) {
  const PronouncingDictionary dictionary(kData);
  FakePhonemiser phonemiser;
  phonemiser.Answer("café", Accent::kBritish, "kˈafeɪ");
  // café as the clipboard holds it (é is A8A6 in code page 936).
  EXPECT_EQ(
      ProposeTranscription("caf\xA8\xA6", Accent::kAmerican, dictionary, phonemiser).transcription,
      "[kəˈfeɪ]");
  EXPECT_EQ(
      ProposeTranscription("caf\xA8\xA6", Accent::kBritish, dictionary, phonemiser).transcription,
      "[ˈkæfeɪ]");
  ASSERT_EQ(phonemiser.Asked().size(), 1u);
  EXPECT_EQ(phonemiser.Asked()[0].first, "café");
}

TEST(ProposeTranscriptionTest, TheBritishAccentIsTheSynthesisersWithTheBritishRules) {
  const PronouncingDictionary dictionary(kData);
  FakePhonemiser phonemiser;
  phonemiser.Answer("dance", Accent::kBritish, "dˈans");
  const SourcedTranscription british =
      ProposeTranscription("dance", Accent::kBritish, dictionary, phonemiser);
  EXPECT_EQ(british.source, TranscriptionSource::kSynthesised);
  EXPECT_EQ(british.transcription, "[dɑːns]");
}

// The synthesiser's form, already in the dictionary's style, and what the rules make of it.
TEST(BritishStyleTest, WritesWhatBritishLearnersDictionariesPrint) {
  struct Row {
    const char* word;
    const char* styled;
    const char* expected;
  };
  const Row rows[] = {
      // The BATH vowel, in the stressed syllable before a voiceless fricative that ends it, and
      // before n with s or tʃ at the word's end.
      {"pass", "[pæs]", "[pɑːs]"},
      {"after", "[ˈæftə]", "[ˈɑːftə]"},
      {"basket", "[ˈbæskɪt]", "[ˈbɑːskɪt]"},
      {"branch", "[bræntʃ]", "[brɑːntʃ]"},
      {"enhance", "[enˈhæns]", "[ɪnˈhɑːns]"},
      // Where a silent t closed the syllable, before a native ending or a compound's second
      // part, and in the few words before a nasal and a consonant.
      {"castle", "[ˈkæsəl]", "[ˈkɑːsəl]"},
      {"passing", "[ˈpæsɪŋ]", "[ˈpɑːsɪŋ]"},
      {"passport", "[ˈpæspɔːt]", "[ˈpɑːspɔːt]"},
      {"baths", "[bæθs]", "[bɑːθs]"},
      {"answer", "[ˈænsə]", "[ˈɑːnsə]"},
      {"command", "[kəˈmænd]", "[kəˈmɑːnd]"},
      {"example", "[ɪɡˈzæmpəl]", "[ɪɡˈzɑːmpəl]"},
      {"can’t", "[kænt]", "[kɑːnt]"},
      // TRAP stays: before a vowel, a voiced sound, unstressed, or n before another consonant.
      {"classic", "[ˈklæsɪk]", "[ˈklæsɪk]"},
      {"cat", "[kæt]", "[kæt]"},
      {"hand", "[hænd]", "[hænd]"},
      // ... where the fricative begins the next syllable, before a cluster and a full vowel, in
      // -ic, in the words the change passed by, and before other nasal clusters.
      {"africa", "[ˈæfrɪkə]", "[ˈæfrɪkə]"},
      {"plastic", "[ˈplæstɪk]", "[ˈplæstɪk]"},
      {"aspect", "[ˈæspekt]", "[ˈæspekt]"},
      {"gas", "[ɡæs]", "[ɡæs]"},
      {"maths", "[mæθs]", "[mæθs]"},
      {"masses", "[ˈmæsɪz]", "[ˈmæsɪz]"},
      {"romance", "[rəʊˈmæns]", "[rəʊˈmæns]"},
      {"mandate", "[ˈmændeɪt]", "[ˈmændeɪt]"},
      {"ample", "[ˈæmpəl]", "[ˈæmpəl]"},
      // Unstressed prefixes.
      {"embroiled", "[emˈbrɔɪld]", "[ɪmˈbrɔɪld]"},
      {"exams", "[eɡˈzæmz]", "[ɪɡˈzæmz]"},
      {"extra", "[ˈekstrə]", "[ˈekstrə]"},
      {"increased", "[ɪŋˈkriːst]", "[ɪnˈkriːst]"},
      {"think", "[θɪŋk]", "[θɪŋk]"},
      {"english", "[ˈɪŋɡlɪʃ]", "[ˈɪŋɡlɪʃ]"},  // a stressed prefix keeps its ŋ
      {"conquer", "[ˈkɒŋkə]", "[ˈkɒŋkə]"},
      // Final happY, also before the -s and -d of a y word.
      {"city", "[ˈsɪtɪ]", "[ˈsɪti]"},
      {"coffee", "[ˈkɒfiː]", "[ˈkɒfi]"},
      {"copies", "[ˈkɒpɪz]", "[ˈkɒpiz]"},
      {"agree", "[əˈɡriː]", "[əˈɡriː]"},
      // Weak suffixes; a full vowel stays ("unless").
      {"ability", "[əˈbɪləti]", "[əˈbɪlɪti]"},
      {"abilities", "[əˈbɪlətiz]", "[əˈbɪlɪtiz]"},
      {"kindness", "[ˈkaɪndnəs]", "[ˈkaɪndnɪs]"},
      {"hopeless", "[ˈhəʊpləs]", "[ˈhəʊplɪs]"},
      {"accurate", "[ˈækjʊrət]", "[ˈækjʊrɪt]"},
      {"climates", "[ˈklaɪməts]", "[ˈklaɪmɪts]"},
      {"unless", "[ʌnˈles]", "[ʌnˈles]"},
      // Reduced vowels.
      {"mutual", "[ˈmjuːtʃuːəl]", "[ˈmjuːtʃʊəl]"},
      {"communist", "[ˈkɒmjuːnɪst]", "[ˈkɒmjʊnɪst]"},
      {"unite", "[juːˈnaɪt]", "[juːˈnaɪt]"},
      {"argue", "[ˈɑːɡjuː]", "[ˈɑːɡjuː]"},  // the last vowel keeps its length
      {"venues", "[ˈvenjuːz]", "[ˈvenjuːz]"},
      {"observe", "[ɒbˈzɜːv]", "[əbˈzɜːv]"},
      // More than one word, or nothing: as given.
      {"ice cream", "[aɪs kriːm]", "[aɪs kriːm]"},
      {"", "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(BritishStyle(row.styled, row.word, ""), row.expected) << row.word;
  }
}

// Off by default (it measures no better), on when asked.
TEST(BritishStyleTest, TakesTheUsPrimaryStressWhereOnlyStressDiffers) {
  BritishRules rules;
  rules.usStress = true;
  // The same consonants and the same full and reduced vowels: the US entry's stress.
  EXPECT_EQ(BritishStyle("[ˈəkɒmplɪʃ]", "accomplish", "əˈkɑːmplɪʃ", rules), "[əˈkɒmplɪʃ]");
  EXPECT_EQ(BritishStyle("[ˈhɑːfweɪ]", "halfway", "ˌhæfˈweɪ", rules), "[hɑːfˈweɪ]");
  // A full vowel against a reduced one, other consonants, another syllable count: its own.
  EXPECT_EQ(BritishStyle("[ˈkɒntrækt]", "contract", "kənˈtrækt", rules), "[ˈkɒntrækt]");
  EXPECT_EQ(BritishStyle("[kəmˈbaɪn]", "combine", "ˈkɑːmbaɪn", rules), "[kəmˈbaɪn]");
  EXPECT_EQ(BritishStyle("[ˈəbaʊt]", "about", "ˈbaʊt", rules), "[ˈəbaʊt]");
  EXPECT_EQ(BritishStyle("[ˈəkɒmplɪʃ]", "accomplish", "əˈkɑːmplɪʃ"), "[ˈəkɒmplɪʃ]");
}

TEST(JoinWordByWordTest, SaysWhereItsWordsCameFrom) {
  using S = TranscriptionSource;
  const SourcedTranscription online = FromOnlineDictionary("[aɪs]");
  EXPECT_EQ(online.source, S::kOnlineDictionary);
  const SourcedTranscription entry{S::kPronouncingDictionary, "[kriːm]"};
  const SourcedTranscription synthesised{S::kSynthesised, "[ˈzɔːrb]"};
  const SourcedTranscription none;
  struct Row {
    std::vector<SourcedTranscription> words;
    SourcedTranscription joined;
  };
  const Row rows[] = {
      {{online, entry, synthesised}, {S::kPartlySynthesised, "[aɪs kriːm ˈzɔːrb]"}},
      {{online, synthesised}, {S::kPartlySynthesised, "[aɪs ˈzɔːrb]"}},
      {{online, entry}, {S::kWordByWordWithEntries, "[aɪs kriːm]"}},
      {{online, online}, {S::kWordByWord, "[aɪs aɪs]"}},
      {{entry, entry}, {S::kPronouncingDictionary, "[kriːm kriːm]"}},
      {{synthesised, synthesised}, {S::kSynthesised, "[ˈzɔːrb ˈzɔːrb]"}},
      {{entry, synthesised}, {S::kPartlySynthesised, "[kriːm ˈzɔːrb]"}},
      // One word is its own source.
      {{online}, {S::kOnlineDictionary, "[aɪs]"}},
      {{entry}, {S::kPronouncingDictionary, "[kriːm]"}},
      // A word with nothing leaves the phrase with nothing.
      {{entry, none}, {}},
      {{}, {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(JoinWordByWord(row.words), row.joined) << row.joined.transcription;
  }
  EXPECT_EQ(FromOnlineDictionary(" [] ").source, S::kNone);
}

}  // namespace
}  // namespace tellavox
