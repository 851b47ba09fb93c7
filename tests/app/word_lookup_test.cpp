/*
 * Drives the word lookup through the window fixture: OnSettled sends the word to the loopback
 * dictionary, and the answer fills the transcription and meaning panes at their carets, each
 * preceded by a line break. While the lookup runs, and after it, the transcription pane carries a
 * note that is not pane text. A newer copy (NewCopy) or Shutdown makes any result still in flight
 * be dropped. Unreachable dictionaries are reached through a closed port, and stderr is captured
 * to check the one-line reason. CurrentCopy is checked separately for releasing a huge text's
 * buffer.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/window_fixture.h"

namespace tellavox {
namespace {

using Sci = QsciScintillaBase;

class LookupTest : public WindowFixture {
 protected:
  // Both panes' bytes joined by "|", so "|" alone means both panes are empty.
  std::string Panes() {
    return window.transcriptionPane().Bytes() + "|" + window.meaningPane().Bytes();
  }
};

TEST_F(LookupTest, TheWordGoesOutAsOneQueryValueAndItsResultsFillThePanes) {
  web.Word("ice cream", DictionaryPage("[a\xC9\xAA s]", "n. \xE5\x86\xB0"));
  lookup.OnSettled({.text = "ice cream"});
  EXPECT_TRUE(Busy()) << "the fetch is out, the window is free";
  ASSERT_TRUE(RunUntilIdle());
  // The word is percent-encoded as a single q value, with the space as %20, and the fixed keyfrom
  // parameter follows it.
  EXPECT_EQ(web.Targets(),
            std::vector<std::string>{"/search?q=ice%20cream&keyfrom=fanyi.smartResult"});
  EXPECT_EQ(Panes(), "\r\n[a\xC9\xAA s]|\r\nn. \xE5\x86\xB0");
  // Insertion leaves the caret where it was, here at 0, ahead of what was inserted.
  EXPECT_EQ(window.transcriptionPane().SendScintilla(Sci::SCI_GETCURRENTPOS), 0);
}

TEST_F(LookupTest, ResultsGoToTheCaretAndAnEmptyCutStillInsertsTheLineBreak) {
  web.Word("w", "<li>only a meaning</li>");
  ResultPane& pane = window.transcriptionPane();
  pane.InsertAtCaret("ab");
  pane.SendScintilla(Sci::SCI_GOTOPOS, 1ul);
  lookup.OnSettled({.text = "w"});
  ASSERT_TRUE(RunUntilIdle());
  // A page with only a meaning still gets "\r\n" into the transcription pane, inserted at caret 1
  // between a and b, and the caret stays at 1.
  EXPECT_EQ(pane.Bytes(), "a\r\nb");
  EXPECT_EQ(pane.SendScintilla(Sci::SCI_GETCURRENTPOS), 1);
  EXPECT_EQ(window.meaningPane().Bytes(), "\r\nonly a meaning");
}

TEST_F(LookupTest, NothingFetchedGivesTwoLineBreaks) {
  Addresses unreachable = web.addresses;
  // A closed loopback port makes the connection fail at once, so no answer comes.
  unreachable.dictionarySearch = Text(
      std::string_view("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/search?q="));
  WordLookup offline(window, note, caption, menu, copy, http, phonemiser, noEntries,
                     unreachable.dictionarySearch);
  ::testing::internal::CaptureStderr();
  offline.OnSettled({.text = "hello"});
  ASSERT_TRUE(RunEventsUntil([&] { return !offline.Busy(); }));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Panes(), "\r\n|\r\n");
  EXPECT_EQ(window.transcriptionPane().Note(), QStringLiteral("词典未响应"));
  // Why, once: one line on stderr naming the word, and the pane's tooltip.
  EXPECT_TRUE(said.starts_with("TELLAVOX: no answer from the dictionary for \"hello\": ")) << said;
  // The reason mentions the failed connection, and matching "onnect" covers both "Connect" and
  // "connect".
  EXPECT_NE(said.find("onnect"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  const QString tip = window.transcriptionPane().toolTip();
  EXPECT_TRUE(tip.contains(QStringLiteral("onnect"))) << tip.toStdString();
  // The stderr line ends with the same reason the tooltip shows.
  EXPECT_TRUE(said.ends_with(tip.toStdString() + "\n")) << said;
  NewCopy();
  EXPECT_EQ(window.transcriptionPane().toolTip(), "") << "the next copy takes the reason away";
}

// The stderr line names a long word by its first 64 characters and "…", cut between
// characters; a word of 64 is named whole.
TEST_F(LookupTest, TheNoAnswerLineNamesALongWordByItsStart) {
  // 63 ASCII letters plus one more is 64 characters and is named whole, while 65 are cut to 64
  // plus the ellipsis. A two-byte code page 936 character counts as one, is written in UTF-8, and
  // is never split. A 4 MiB word keeps the line short.
  const std::string sixtyThree(63, 'a');
  const std::string ni = "\xC4\xE3", niUtf8 = "\xE4\xBD\xA0";  // 你 in code page 936, UTF-8
  const struct {
    std::string word;
    std::string named;
  } cases[] = {
      {sixtyThree + "b", sixtyThree + "b"},
      {sixtyThree + "bc", sixtyThree + "b\u2026"},
      {sixtyThree + ni, sixtyThree + niUtf8},
      {sixtyThree + ni + ni, sixtyThree + niUtf8 + "\u2026"},
      {std::string(62, 'a') + ni + ni, std::string(62, 'a') + niUtf8 + niUtf8},
      {sixtyThree + std::string(4 << 20, 'w'), sixtyThree + "w\u2026"},
  };
  Addresses unreachable = web.addresses;
  unreachable.dictionarySearch = Text(
      std::string_view("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/search?q="));
  WordLookup offline(window, note, caption, menu, copy, http, phonemiser, noEntries,
                     unreachable.dictionarySearch);
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    offline.OnSettled({.text = Text(c.word)});
    ASSERT_TRUE(RunEventsUntil([&] { return !offline.Busy(); }));
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string start = "TELLAVOX: no answer from the dictionary for \"" + c.named + "\": ";
    EXPECT_TRUE(said.starts_with(start)) << said.substr(0, 300);
    // The line stays under the prefix plus 200 bytes, so the word is not repeated after its start.
    EXPECT_LT(said.size(), start.size() + 200) << "the word once, then why";
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
  }
}

// The note under the transcription pane's first line: not pane text, so no selection or copy
// of the pane takes it along.
TEST_F(LookupTest, TheTranscriptionPaneSaysWhatTheLookupCameTo) {
  struct Case {
    const char* word;
    std::string page;
    QString note;
    std::string panes;
  };
  // A page with a transcription or only a meaning has no note. An empty list of either known
  // layout reads as no result, and a page of neither layout reads as no answer.
  const Case cases[] = {
      {"found", DictionaryPage("[a]", "n. x"), "", "\r\n[a]|\r\nn. x"},
      {"phrase", DictionaryPage("", "n. x"), "", "\r\n|\r\nn. x"},
      {"nothing", "<div class=\"trans-container\"><ul></ul></div>", QStringLiteral("查无结果"),
       "\r\n|\r\n"},
      {"newer-nothing", "<ul class=\"basic\" data-v-1></ul>", QStringLiteral("查无结果"),
       "\r\n|\r\n"},
      {"neither", "<html>busy, try later</html>", QStringLiteral("词典未响应"), "\r\n|\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    web.Word(c.word, c.page);
    web.Hold(c.word);
    NewCopy();
    lookup.OnSettled({.text = c.word});
    // While the answer is held, the note shows the lookup is under way.
    EXPECT_EQ(window.transcriptionPane().Note(), QStringLiteral("查询中…"));
    web.Release(c.word);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(window.transcriptionPane().Note(), c.note);
    EXPECT_EQ(window.meaningPane().Note(), "");
    EXPECT_EQ(Panes(), c.panes) << "the note is no text of the pane";
  }
  window.transcriptionPane().Clear();
  EXPECT_EQ(window.transcriptionPane().Note(), "") << "a copy's clearing takes the note away";
}

TEST_F(LookupTest, ASlowAnswerNeitherDelaysANewerWordNorLandsAfterIt) {
  web.Word("slow", DictionaryPage("slow", "slow"));
  web.Word("fast", DictionaryPage("fast", "fast"));
  web.Hold("slow");
  lookup.OnSettled({.text = "slow"});
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 1; }));
  NewCopy();
  lookup.OnSettled({.text = "fast"});
  // Wait until the fast word's results are in the panes, since "|" means still empty.
  ASSERT_TRUE(RunEventsUntil([&] { return !Panes().empty() && Panes() != "|"; }));
  EXPECT_EQ(Panes(), "\r\nfast|\r\nfast");
  EXPECT_TRUE(Busy()) << "the slow answer is still out";
  web.Release("slow");
  // Releasing the slow answer lets it come back, and RunUntilIdle waits until it has been handled.
  ASSERT_TRUE(RunUntilIdle());  // the result handed back, and applied or dropped
  EXPECT_EQ(Panes(), "\r\nfast|\r\nfast") << "the older word's late results are dropped";
  EXPECT_EQ(web.AskedWords(), (std::vector<std::string>{"slow", "fast"}));
}

TEST_F(LookupTest, ACopyDuringTheFetchDropsItsResults) {
  web.Word("first", DictionaryPage("first", "first"));
  web.Hold("first");
  lookup.OnSettled({.text = "first"});
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 1; }));
  NewCopy();
  web.Release("first");
  ASSERT_TRUE(RunUntilIdle());  // the result handed back, and applied or dropped
  // NewCopy during the fetch empties the panes, and the released answer puts nothing back.
  EXPECT_EQ(Panes(), "|");
}

TEST_F(LookupTest, AfterShutdownALateResultIsDropped) {
  web.Word("late", DictionaryPage("late", "late"));
  web.Hold("late");
  lookup.OnSettled({.text = "late"});
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 1; }));
  // Shutdown does not cancel the fetch, which stays out until released, but its result is then
  // dropped.
  lookup.Shutdown();
  EXPECT_TRUE(Busy());
  web.Release("late");
  ASSERT_TRUE(RunUntilIdle());  // the result handed back, and applied or dropped
  EXPECT_EQ(Panes(), "|");
}

// A string assigned a short text keeps the buffer of the long one it held: the copy must not,
// or a huge copy's megabytes stay until the program ends.
TEST(CurrentCopyTest, ASupersededHugeTextLeavesNoBufferBehind) {
  // An 8 MiB text. After a two-letter text, or after Begin empties the word, the held capacity
  // must fall below 1 KiB.
  const Text huge{std::string_view(std::string(8 << 20, 'w'))};
  CurrentCopy copy;
  copy.Settle(huge);
  copy.Settle("go");
  EXPECT_EQ(copy.Word(), "go");
  EXPECT_LT(copy.Word().Bytes().capacity(), 1024u) << "the next copy";
  copy.Settle(huge);
  copy.Begin();
  EXPECT_EQ(copy.Word(), "");
  EXPECT_LT(copy.Word().Bytes().capacity(), 1024u) << "a change that has not settled yet";
}

}  // namespace
}  // namespace tellavox
