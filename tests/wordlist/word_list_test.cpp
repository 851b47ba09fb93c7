// What enters the word list, what moves, what never enters, and the bound.
#include "wordlist/word_list.h"

#include <gtest/gtest.h>

namespace tellavox {
namespace {

using S = TranscriptionSource;

// Builds a lookup with both accents from the online dictionary; tests that need another mix of
// sources overwrite sources afterwards.
FinishedLookup Lookup(std::string copied, std::string british, std::string american,
                      std::string meaning) {
  FinishedLookup l;
  l.copied = std::move(copied);
  l.transcriptions = {std::move(british), std::move(american)};
  l.sources = {S::kOnlineDictionary, S::kOnlineDictionary};
  l.meaning = std::move(meaning);
  return l;
}

// One row of the table below; word is compared only when enters is true.
struct EntryCase {
  const char* name;
  FinishedLookup lookup;
  bool enters;
  const char* word;  // the row's word when it enters
};

TEST(RowToEnter, DecidesFromTheLookupAlone) {
  // Only synthesised transcriptions and no meaning: the row should still enter, with the copy's
  // surrounding spaces and newline trimmed to "zorblat".
  FinishedLookup synthesised = Lookup("  zorblat\n", "[ˈzɔːblæt]", "[ˈzɔrblæt]", "");
  synthesised.sources = {S::kSynthesised, S::kSynthesised};

  // A row enters only when the trimmed copy is non-empty and at least one answer has more than
  // whitespace; trimming touches the edges only, as the inner-spaces case shows.
  const EntryCase cases[] = {
      {"answered", Lookup("apple", "[ˈæpl]", "[ˈæpl]", "n. 苹果"), true, "apple"},
      {"trimmed", Lookup(" \t apple pie \r\n", "[x]", "", ""), true, "apple pie"},
      {"ideographic spaces trimmed", Lookup("\xE3\x80\x80苹果\xE3\x80\x80", "", "", "apple"), true,
       "苹果"},
      {"inner spaces stay", Lookup("a  b", "", "", "甲乙"), true, "a  b"},
      {"meaning alone", Lookup("的", "", "", "of"), true, "的"},
      {"one accent alone", Lookup("colour", "", "[ˈkʌlər]", ""), true, "colour"},
      {"proposal alone", synthesised, true, "zorblat"},
      {"empty copy", Lookup("", "[x]", "", "m"), false, ""},
      {"only spaces", Lookup(" \t\n\xE3\x80\x80", "[x]", "", "m"), false, ""},
      {"nothing found, nothing proposed", Lookup("qwzx", "", "", ""), false, ""},
      {"answers of only spaces", Lookup("qwzx", " ", "\t", " \n"), false, ""},
  };
  // ASSERT_EQ ends the whole test at the first wrong entry decision, so row is read only when its
  // presence matched the case.
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<WordRow> row = RowToEnter(c.lookup);
    ASSERT_EQ(row.has_value(), c.enters);
    if (row) {
      EXPECT_EQ(row->word, c.word);
    }
  }
}

// The empty British transcription loses the kSynthesised source the lookup gave it and becomes
// kNone; the non-empty American keeps kPronouncingDictionary.
TEST(RowToEnter, AnEmptyAccentHasNoSource) {
  FinishedLookup l = Lookup("colour", "", "[ˈkʌlər]", "n. 颜色");
  l.sources = {S::kSynthesised, S::kPronouncingDictionary};
  // The lookup has a word and an American answer, so a row is expected and is dereferenced without
  // a check.
  const WordRow row = *RowToEnter(l);
  EXPECT_EQ(row.sources[0], S::kNone);
  EXPECT_EQ(row.sources[1], S::kPronouncingDictionary);
  EXPECT_EQ(row.transcriptions[1], "[ˈkʌlər]");
  EXPECT_EQ(row.meaning, "n. 颜色");
}

// Unlike the Row in store_rows.h, this one leaves transcriptions and sources at their defaults;
// these tests check only word and meaning.
WordRow Row(const std::string& word, const std::string& meaning = "m") {
  WordRow r;
  r.word = word;
  r.meaning = meaning;
  return r;
}

// Index 0 is the top of the list, so the result reads newest first.
std::vector<std::string> Words(const WordList& list) {
  std::vector<std::string> words;
  for (size_t i = 0; i < list.size(); ++i) words.push_back(list.at(i).word);
  return words;
}

TEST(WordList, NewestFirstAndACopyAgainMovesToTheTopWithItsNewAnswer) {
  WordList list;
  for (const char* w : {"a", "b", "c", "d"}) list.Add(Row(w));
  EXPECT_EQ(Words(list), (std::vector<std::string>{"d", "c", "b", "a"}));
  list.Add(Row("b", "newer"));
  EXPECT_EQ(Words(list), (std::vector<std::string>{"b", "d", "c", "a"}));
  EXPECT_EQ(list.at(0).meaning, "newer");
  list.Add(Row("b", "again"));  // the top one again: still one row
  EXPECT_EQ(Words(list), (std::vector<std::string>{"b", "d", "c", "a"}));
  list.Add(Row("a"));  // the oldest
  EXPECT_EQ(Words(list), (std::vector<std::string>{"a", "b", "d", "c"}));
  // Words differing in case or by inner spaces are other words, as copied.
  list.Add(Row("A"));
  EXPECT_EQ(list.size(), 5u);
  // After "A" is added the order is A, a, b, d, c, so "d" is at place 3.
  EXPECT_EQ(list.Find("d"), 3u);
  EXPECT_EQ(list.Find("z"), std::nullopt);
}

// Add returns nullopt when no row was dropped, else the dropped word. With N = kMostRows rows
// w0..wN-1, re-adding w5 moves it up; "new" drops w0 and "newer" drops w1, leaving newer, new, w5
// on top and w2 last.
TEST(WordList, BoundedTheOldestGoFirst) {
  WordList list;
  for (size_t i = 0; i < WordList::kMostRows; ++i) {
    EXPECT_EQ(list.Add(Row(std::string("w").append(std::to_string(i)))), std::nullopt);
  }
  EXPECT_EQ(list.size(), WordList::kMostRows);
  // Moving an old word up makes no room and takes none.
  EXPECT_EQ(list.Add(Row("w5")), std::nullopt);
  EXPECT_EQ(list.Add(Row("new")), std::optional<std::string>("w0"));
  EXPECT_EQ(list.Add(Row("newer")), std::optional<std::string>("w1"));
  EXPECT_EQ(list.size(), WordList::kMostRows);
  EXPECT_EQ(list.at(0).word, "newer");
  EXPECT_EQ(list.at(2).word, "w5");
  EXPECT_EQ(list.at(WordList::kMostRows - 1).word, "w2");
}

TEST(WordList, RemovesPlacesAndAssignsStoredRows) {
  WordList list;
  for (const char* w : {"a", "b", "c", "d", "e"}) list.Add(Row(w));
  // The list is e, d, c, b, a, so places 0 and 3 are e and b.
  list.Remove({3, 0, 3, 99});  // b and e; repeats and places past the end ignored
  EXPECT_EQ(Words(list), (std::vector<std::string>{"d", "c", "a"}));
  // Assign keeps the first of duplicate words in the given order, and of too many rows the first
  // kMostRows.
  list.Assign({Row("x"), Row("y"), Row("x"), Row("z")});
  EXPECT_EQ(Words(list), (std::vector<std::string>{"x", "y", "z"}));
  std::vector<WordRow> many;
  for (size_t i = 0; i < WordList::kMostRows + 5; ++i) many.push_back(Row(std::to_string(i)));
  list.Assign(many);
  EXPECT_EQ(list.size(), WordList::kMostRows);
  EXPECT_EQ(list.at(0).word, "0");
  list.Clear();
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace tellavox
