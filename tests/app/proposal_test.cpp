// Each accent's transcription in the transcription pane's menu and tooltip, and the proposals
// where the dictionary gives a copy none: a phrase word by word, a synthesised word. The real
// window, word lookup and HTTP client against a loopback dictionary; the phonemiser is a fake.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "tests/app/window_fixture.h"

namespace tellavox {
namespace {

std::string TwoAccentPage(const std::string& uk, const std::string& us,
                          const std::string& meaning) {
  return "<div>英<span class=\"phonetic\">" + uk + "</span> 美<span class=\"phonetic\">" + us +
         "</span></div><ul><li>" + meaning + "</li></ul>";
}

const std::string kNoTranscription = "<div class=\"trans-container\"><ul><li>n. x</li></ul></div>";

class ProposalTest : public WindowFixture {
 protected:
  ResultPane& pane() { return window.transcriptionPane(); }

  /// A copy as the watcher hands it on: the panes emptied, then the lookup.
  void Copy(const char* text) {
    NewCopy();
    lookup.OnSettled({.text = text});
  }

  /// The texts of the transcription pane's context menu, separators as "-".
  QStringList MenuTexts() {
    std::unique_ptr<QMenu> menu(pane().CreateContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
    return texts;
  }

  void TriggerMenuEntry(int index) {
    std::unique_ptr<QMenu> menu(pane().CreateContextMenu());
    menu->actions().at(index)->trigger();
  }

  std::string LastCopy() { return clipboard.setTexts.empty() ? "" : clipboard.setTexts.back(); }
};

TEST_F(ProposalTest, TheMenuCopiesEachAccentAndTheTooltipShowsBoth) {
  web.Word("hello", TwoAccentPage("[həˈləʊ]", "[həˈloʊ]", "int. 喂"));
  Copy("hello");
  ASSERT_TRUE(RunUntilIdle());
  const QStringList texts = MenuTexts();
  ASSERT_GE(texts.size(), 4);
  EXPECT_EQ(texts[0], QStringLiteral("复制 英 [həˈləʊ]"));
  EXPECT_EQ(texts[1], QStringLiteral("复制 美 [həˈloʊ]"));
  EXPECT_EQ(texts[2], "-") << "the pane's own edit entries follow";
  std::unique_ptr<QMenu> standard(pane().createStandardContextMenu());
  EXPECT_EQ(texts.size(), 3 + standard->actions().size());
  EXPECT_EQ(pane().toolTip(), QStringLiteral("英 [həˈləʊ]\n美 [həˈloʊ]"));
  // The pointer rests on Scintilla's viewport; the help event reaches the pane from there.
  window.show();
  const QPoint inside(5, 5);
  QHelpEvent help(QEvent::ToolTip, inside, pane().viewport()->mapToGlobal(inside));
  QApplication::sendEvent(pane().viewport(), &help);
  EXPECT_EQ(QToolTip::text(), pane().toolTip());

  TriggerMenuEntry(1);
  EXPECT_EQ(LastCopy(), "[həˈloʊ]");
  TriggerMenuEntry(0);
  EXPECT_EQ(LastCopy(), "[həˈləʊ]");
  EXPECT_EQ(pane().Bytes(), "\r\n[həˈləʊ]") << "the pane keeps the first accent only";
  EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"hello"}) << "copies look nothing up";
  EXPECT_TRUE(phonemiser.Asked().empty());

  Copy("other");
  EXPECT_EQ(MenuTexts().first(), standard->actions().first()->text()) << "a newer copy empties it";
  EXPECT_EQ(pane().toolTip(), "");
}

TEST_F(ProposalTest, APhraseWithoutTranscriptionIsPutTogetherWordByWord) {
  web.Word("ice cream", kNoTranscription);
  web.Word("ice", TwoAccentPage("[aɪs]", "[aɪs]", "n. 冰"));
  web.Word("cream", TwoAccentPage("[kriːm]", "[krim]", "n. 奶油"));
  Copy("ice cream");
  ASSERT_TRUE(RunUntilIdle());
  const std::vector<std::string> asked = web.AskedWords();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], "ice cream") << "the phrase's own request goes first";
  EXPECT_EQ(std::multiset<std::string>(asked.begin() + 1, asked.end()),
            (std::multiset<std::string>{"ice", "cream"}));
  EXPECT_EQ(pane().Bytes(), "\r\n") << "a proposal is no text of the pane";
  EXPECT_EQ(window.meaningPane().Bytes(), "\r\nn. x");
  EXPECT_EQ(pane().Note(), QStringLiteral("逐词: [aɪs kriːm]"));
  EXPECT_EQ(MenuTexts().mid(0, 2), (QStringList{QStringLiteral("复制 英 逐词: [aɪs kriːm]"),
                                                QStringLiteral("复制 美 逐词: [aɪs krim]")}));

  commands.CopyResult(pane());
  EXPECT_EQ(LastCopy(), "[aɪs kriːm]");
  commands.CopyResult(window.meaningPane());
  EXPECT_EQ(LastCopy(), "n. x") << "the meaning pane copies its own result";
  EXPECT_TRUE(phonemiser.Asked().empty()) << "every word had a transcription";
}

TEST_F(ProposalTest, EachDistinctWordIsAskedOnceAndAtMostFourAtOnce) {
  const char* phrase = "a e i o u y a e";  // six distinct words
  web.Word(phrase, kNoTranscription);
  for (const char* word : {"a", "e", "i", "o", "u", "y"}) {
    web.Word(word, DictionaryPage(std::string("[") + word + "]", "x"));
    web.Hold(word);
  }
  Copy(phrase);
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 5; }));
  RunEventsFor(300);
  EXPECT_EQ(web.AskedWords().size(), 5u) << "the phrase and four words, the rest waiting";
  web.Release("a");
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 6; }));
  RunEventsFor(200);
  EXPECT_EQ(web.AskedWords().size(), 6u);
  web.ReleaseAll();
  ASSERT_TRUE(RunUntilIdle());
  const std::vector<std::string> asked = web.AskedWords();
  EXPECT_EQ(std::set<std::string>(asked.begin() + 1, asked.end()),
            (std::set<std::string>{"a", "e", "i", "o", "u", "y"}));
  EXPECT_EQ(asked.size(), 7u);
  EXPECT_EQ(pane().Note(), QStringLiteral("逐词: [a e i o u y a e]"));
}

// Eight long words make a proposal wider than the pane's lines: the note shows as much as
// they hold and an ellipsis; the note a screen reader is given, the menu and the tooltip
// have it whole.
TEST_F(ProposalTest, AProposalWiderThanThePaneIsElidedOnScreenOnly) {
  const char* words[] = {"international",  "responsibility", "characteristic", "uncomfortable",
                         "representative", "communication",  "understanding",  "entertainment"};
  std::string phrase;
  for (const char* word : words) {
    web.Word(word, TwoAccentPage(std::string("[ˌɪntəˈ") + word + "]",
                                 std::string("[ˌɪntɚˈ") + word + "]", "x"));
    phrase += phrase.empty() ? word : std::string(" ") + word;
  }
  web.Word(phrase, kNoTranscription);
  window.show();
  Copy(phrase.c_str());
  ASSERT_TRUE(RunUntilIdle());
  const QString whole = MenuTexts().first().mid(QStringLiteral("复制 英 ").size());
  ASSERT_TRUE(whole.startsWith(QStringLiteral("逐词: [ˌɪntəˈinternational ")))
      << whole.toStdString();
  ASSERT_TRUE(whole.endsWith(QStringLiteral("entertainment]"))) << whole.toStdString();
  EXPECT_EQ(pane().Note(), whole);
  const QString shown = pane().ShownNote();
  ASSERT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
  // The lines without the spaces where they were broken: a start of the whole.
  auto flat = [](QString text) { return text.remove(' ').remove('\n'); };
  const QString kept = flat(shown.chopped(1));
  EXPECT_TRUE(flat(whole).startsWith(kept)) << shown.toStdString();
  EXPECT_GT(kept.size(), 10) << "as much as fits, not a stub";
  const QStringList lines = shown.split('\n');
  EXPECT_EQ(lines.size(), std::max(1L, pane().SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)));
  for (const QString& line : lines) EXPECT_LE(pane().NoteWidth(line), pane().NoteRoom());
  EXPECT_TRUE(pane().toolTip().contains(whole)) << pane().toolTip().toStdString();

  // A wider pane (as in a maximized window) shows more of it.
  const int room = pane().NoteRoom();
  pane().resize(pane().width() + 200, pane().height());
  ASSERT_TRUE(RunEventsUntil([&] { return pane().NoteRoom() > room; }, 2000));
  EXPECT_GT(flat(pane().ShownNote()).size(), flat(shown).size())
      << pane().ShownNote().toStdString();
  EXPECT_EQ(pane().Note(), whole);
}

TEST_F(ProposalTest, ANewerCopyDropsEveryWordRequestStillOut) {
  web.Word("thank you very much", kNoTranscription);
  for (const char* word : {"thank", "you", "very", "much"}) {
    web.Word(word, DictionaryPage("[w]", "x"));
    web.Hold(word);
  }
  web.Word("hello", DictionaryPage("[həˈləʊ]", "int. 喂"));
  Copy("thank you very much");
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 5; }));
  Copy("hello");
  ASSERT_TRUE(RunEventsUntil([&] { return pane().Bytes() == "\r\n[həˈləʊ]"; }));
  web.ReleaseAll();
  ASSERT_TRUE(RunUntilIdle());
  RunEventsFor(100);
  EXPECT_EQ(pane().Bytes(), "\r\n[həˈləʊ]");
  EXPECT_EQ(pane().Note(), "");
  EXPECT_EQ(MenuTexts().first(), QStringLiteral("复制 英 [həˈləʊ]"));
  EXPECT_TRUE(phonemiser.Asked().empty()) << "the dropped words are not synthesised either";
}

TEST_F(ProposalTest, ANewerCopyStartsNoneOfTheWordsStillWaiting) {
  web.Word("a e i o u y", kNoTranscription);
  for (const char* word : {"a", "e", "i", "o", "u", "y"}) {
    web.Word(word, DictionaryPage("[w]", "x"));
    web.Hold(word);
  }
  web.Word("hello", DictionaryPage("[həˈləʊ]", "int. 喂"));
  Copy("a e i o u y");
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 5; }));
  Copy("hello");
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 6; }));
  web.ReleaseAll();
  ASSERT_TRUE(RunUntilIdle());
  RunEventsFor(100);
  const std::vector<std::string> asked = web.AskedWords();
  EXPECT_EQ(asked.back(), "hello");
  EXPECT_EQ(asked.size(), 6u) << "two words were waiting for a free request; none went out";
  EXPECT_EQ(pane().Bytes(), "\r\n[həˈləʊ]");
}

TEST_F(ProposalTest, AWordTheDictionaryHasNoneForIsSynthesisedAndMarked) {
  web.Word("zorbulate", kNoTranscription);
  phonemiser.Answer("zorbulate", Accent::kBritish, "ˈzɔːbjʊleɪt");
  phonemiser.Answer("zorbulate", Accent::kAmerican, "ˈzɔrbjəleɪt");
  Copy("zorbulate");
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(pane().Bytes(), "\r\n");
  EXPECT_EQ(pane().Note(), QStringLiteral("合成: [ˈzɔːbjʊleɪt]"));
  EXPECT_EQ(MenuTexts().mid(0, 2), (QStringList{QStringLiteral("复制 英 合成: [ˈzɔːbjʊleɪt]"),
                                                QStringLiteral("复制 美 合成: [ˈzɔrbjəleɪt]")}));
  EXPECT_EQ(web.AskedWords(), std::vector<std::string>{"zorbulate"}) << "one word, one request";
  commands.CopyResult(pane());
  EXPECT_EQ(LastCopy(), "[ˈzɔːbjʊleɪt]");
}

// Without the US dictionary's file every US proposal is synthesised: stderr says so once a
// run, the tooltip of each proposal says so.
TEST_F(ProposalTest, AMissingUsDictionaryIsSaidOnceOnStderrAndInEachProposalsTooltip) {
  const std::string missing = ::testing::TempDir() + "/no-such-folder/us_dictionary.tsv";
  PronouncingDictionary noFile{std::vector<std::string>{missing}};
  WordLookup withoutFile(window, note, caption, menu, copy, http, phonemiser, noFile,
                         web.addresses.dictionarySearch);
  web.Word("zorb", kNoTranscription);
  web.Word("glib", kNoTranscription);
  phonemiser.Answer("zorb", Accent::kAmerican, "zˈɔrb");
  phonemiser.Answer("glib", Accent::kAmerican, "ɡlˈɪb");
  ::testing::internal::CaptureStderr();
  for (const char* word : {"zorb", "glib"}) {
    SCOPED_TRACE(word);
    NewCopy();
    withoutFile.OnSettled({.text = word});
    ASSERT_TRUE(RunEventsUntil([&] { return !withoutFile.Busy() && !pane().Note().isEmpty(); }));
    ASSERT_TRUE(RunEventsUntil([&] { return pane().toolTip().contains(QStringLiteral("美")); }));
    EXPECT_TRUE(
        pane().toolTip().contains(QStringLiteral("本机美式发音词典无法读取（no file at %1）")
                                      .arg(QString::fromStdString(missing))))
        << pane().toolTip().toStdString();
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string line = "the US pronouncing dictionary cannot be read (no file at " + missing;
  EXPECT_NE(said.find(line), std::string::npos) << said;
  EXPECT_EQ(said.find(line), said.rfind(line)) << "once a run: " << said;

  // A dictionary that was read says nothing.
  NewCopy();
  lookup.OnSettled({.text = "zorb"});
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_TRUE(RunEventsUntil([&] { return pane().toolTip().contains(QStringLiteral("美")); }));
  EXPECT_FALSE(pane().toolTip().contains(QStringLiteral("无法读取")));
}

TEST_F(ProposalTest, SynthesisFillsTheWordsThatGotNoTranscription) {
  struct Case {
    const char* phrase;
    const char* note;
  };
  // "zorb" has a page without a transcription; "gone" no result page at all.
  web.Word("ice", DictionaryPage("[aɪs]", "n. 冰"));
  web.Word("zorb", kNoTranscription);
  phonemiser.Answer("zorb", Accent::kBritish, "zɔːb");
  phonemiser.Answer("gone", Accent::kBritish, "ɡɒn");
  phonemiser.Answer("zorb gone", Accent::kBritish, "never asked: words are synthesised alone");
  web.Word("ice zorb", kNoTranscription);
  web.Word("zorb gone", kNoTranscription);
  const Case cases[] = {
      {"ice zorb", "逐词（含合成）: [aɪs zɔːb]"},
      {"zorb gone", "词典未响应 · 合成: [zɔːb ɡɒn]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    Copy(c.phrase);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(pane().Note(), QString::fromUtf8(c.note));
    EXPECT_EQ(pane().Bytes(), "\r\n");
  }
}

// The installed pronouncing dictionary answers for the US accent before the synthesiser, and
// its transcriptions carry their own mark wherever they are offered.
TEST_F(ProposalTest, EntriesOfThePronouncingDictionaryAreMarkedAsSuch) {
  // Sorted lines, as the dictionary's file has them.
  const std::string entries = "tomato\ttəˈmeɪtoʊ\nzorb\tzɔrb\n";
  PronouncingDictionary usDictionary{std::string_view(entries)};
  WordLookup withEntries(window, note, caption, menu, copy, http, phonemiser, usDictionary,
                         web.addresses.dictionarySearch);
  struct Case {
    const char* copied;
    QString american;  // the US accent's menu label
  };
  web.Word("tomato", kNoTranscription);
  web.Word("zorb", kNoTranscription);
  web.Word("glib", kNoTranscription);
  web.Word("ice", TwoAccentPage("[aɪs]", "[aɪs]", "n. 冰"));
  web.Word("zorb glib", kNoTranscription);
  web.Word("ice zorb", kNoTranscription);
  phonemiser.Answer("glib", Accent::kAmerican, "ɡlɪb");
  const Case cases[] = {
      {"tomato", QStringLiteral("词库: [təˈmeɪtoʊ]")},
      {"zorb glib", QStringLiteral("逐词（含合成）: [zɔrb ɡlɪb]")},
      {"ice zorb", QStringLiteral("逐词（含词库）: [aɪs zɔrb]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copied);
    NewCopy();
    withEntries.OnSettled({.text = c.copied});
    ASSERT_TRUE(RunEventsUntil([&] { return !withEntries.Busy(); }));
    const QStringList texts = MenuTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("复制 美 ") + c.american))
        << texts.join("|").toStdString();
  }
  EXPECT_TRUE(pane().toolTip().contains(QStringLiteral("词库："))) << "the mark is explained";
}

// What the word list is handed: the dictionary's answer as it comes, then the same lookup
// completed by its proposal, each transcription with where it came from.
TEST_F(ProposalTest, EachFinishedLookupIsHandedOnWithItsSources) {
  std::vector<FinishedLookup> finished;
  lookup.OnFinished([&](const FinishedLookup& done) { finished.push_back(done); });
  web.Word("hello", TwoAccentPage("[həˈləʊ]", "[həˈloʊ]", "int. 喂"));
  web.Word("zorbulate", kNoTranscription);
  phonemiser.Answer("zorbulate", Accent::kBritish, "ˈzɔːbjʊleɪt");
  phonemiser.Answer("zorbulate", Accent::kAmerican, "ˈzɔrbjəleɪt");
  Copy("hello");
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_EQ(finished.size(), 1u) << "a transcription from the dictionary needs no proposal";
  EXPECT_EQ(finished[0].copied, "hello");
  EXPECT_EQ(finished[0].transcriptions, (std::array<std::string, 2>{"[həˈləʊ]", "[həˈloʊ]"}));
  EXPECT_EQ(finished[0].sources,
            (std::array<TranscriptionSource, 2>{TranscriptionSource::kOnlineDictionary,
                                                TranscriptionSource::kOnlineDictionary}));
  EXPECT_EQ(finished[0].meaning, "int. 喂");

  Copy("zorbulate");
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_EQ(finished.size(), 3u);
  EXPECT_EQ(finished[1].transcriptions, (std::array<std::string, 2>{"", ""}));
  EXPECT_EQ(finished[1].meaning, "n. x");
  EXPECT_EQ(finished[2].copied, "zorbulate");
  EXPECT_EQ(finished[2].transcriptions,
            (std::array<std::string, 2>{"[ˈzɔːbjʊleɪt]", "[ˈzɔrbjəleɪt]"}));
  EXPECT_EQ(finished[2].sources,
            (std::array<TranscriptionSource, 2>{TranscriptionSource::kSynthesised,
                                                TranscriptionSource::kSynthesised}));
  EXPECT_EQ(finished[2].meaning, "n. x");
}

// The dictionary not answering a copy is said beside the proposal, and none of the copy's
// words is asked of it: each would wait as long as the copy did.
TEST_F(ProposalTest, AfterNoAnswerToTheCopyItsWordsAreSynthesisedAndTheNoteSaysWhy) {
  struct Case {
    const char* copied;
    const char* proposal;
  };
  // Pages the phrase's words would get, were they asked.
  web.Word("zorb", DictionaryPage("[asked]", "x"));
  web.Word("ice", DictionaryPage("[asked]", "x"));
  phonemiser.Answer("zorb", Accent::kBritish, "zɔːb");
  phonemiser.Answer("ice", Accent::kBritish, "aɪs");
  phonemiser.Answer("qzorb", Accent::kBritish, "kzɔːb");
  const Case cases[] = {
      {"zorb ice", "合成: [zɔːb aɪs]"},
      {"qzorb", "合成: [kzɔːb]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copied);
    web.Word(c.copied, "<html>busy, try later</html>");
    const size_t askedBefore = web.AskedWords().size();
    Copy(c.copied);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(web.AskedWords().size(), askedBefore + 1) << "the copy alone was asked";
    EXPECT_EQ(web.AskedWords().back(), c.copied);
    EXPECT_EQ(pane().Note(), QStringLiteral("词典未响应 · ") + QString::fromUtf8(c.proposal));
    EXPECT_EQ(MenuTexts().first(), QStringLiteral("复制 英 ") + QString::fromUtf8(c.proposal))
        << "the menu offers the proposal alone";
  }
  NewCopy();
  EXPECT_EQ(pane().Note(), "") << "a newer copy takes the reason away with the proposal";
}

// A word the dictionary does not answer ends the asking: the words still waiting for a free
// request are synthesised, and the note says why.
TEST_F(ProposalTest, AWordWithoutAnswerEndsTheAskingOfTheOthers) {
  const char* phrase = "ka be ci do ek fa";
  web.Word(phrase, kNoTranscription);
  for (const char* word : {"ka", "be", "ci", "do"}) {
    web.Word(word, DictionaryPage(std::string("[") + word + "]", "x"));
    web.Hold(word);
  }
  web.Word("ka", "<html>busy, try later</html>");
  phonemiser.Answer("ka", Accent::kBritish, "kɑː");
  phonemiser.Answer("ek", Accent::kBritish, "ek");
  phonemiser.Answer("fa", Accent::kBritish, "fɑː");
  Copy(phrase);
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 5; }));
  web.Release("ka");
  RunEventsFor(200);
  web.ReleaseAll();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(web.AskedWords().size(), 5u) << "ek and fa were not asked";
  // The note may be cut to its line; the menu has the proposal whole.
  EXPECT_TRUE(pane().Note().startsWith(QStringLiteral("词典未响应 · 逐词（含合成）: [")))
      << pane().Note().toStdString();
  EXPECT_EQ(MenuTexts().first(), QStringLiteral("复制 英 逐词（含合成）: [kɑː be ci do ek fɑː]"));
}

TEST_F(ProposalTest, ACopyThatIsNoPhraseOfWordsGetsNoProposal) {
  // A run of letters too long for a word: a huge copy would keep the synthesiser reading.
  const std::string noWord(PhraseLookup::kLongestWordBytes + 1, 'w');
  for (const std::string& copied :
       {std::string("one two three four five six seven eight nine"), std::string("3.14"),
        std::string("a,b"), noWord, "go " + noWord}) {
    SCOPED_TRACE(copied);
    web.Word(copied, kNoTranscription);
    Copy(copied.c_str());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(web.AskedWords().back(), copied);
    EXPECT_EQ(pane().Note(), "") << "a meaning was found; nothing is proposed";
  }
  EXPECT_EQ(web.AskedWords().size(), 5u) << "no word of them asked alone";
  EXPECT_TRUE(phonemiser.Asked().empty());
  commands.CopyResult(pane());
  EXPECT_TRUE(clipboard.setTexts.empty()) << "an empty pane without a proposal copies nothing";
}

}  // namespace
}  // namespace tellavox
