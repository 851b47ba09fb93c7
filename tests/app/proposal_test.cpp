// Each accent's transcription in the transcription pane's menu and tooltip, and the proposals
// where the dictionary gives a copy none: a phrase word by word, a synthesised word. The real
// window, word lookup and HTTP client against a loopback dictionary; the phonemiser is a fake.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include <gtest/gtest.h>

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
    lookup.LookUp(text);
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
  const char* phrase = "a b c d e f a b";  // six distinct words
  web.Word(phrase, kNoTranscription);
  for (const char* word : {"a", "b", "c", "d", "e", "f"}) {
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
            (std::set<std::string>{"a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(asked.size(), 7u);
  EXPECT_EQ(pane().Note(), QStringLiteral("逐词: [a b c d e f a b]"));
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
  web.Word("a b c d e f", kNoTranscription);
  for (const char* word : {"a", "b", "c", "d", "e", "f"}) {
    web.Word(word, DictionaryPage("[w]", "x"));
    web.Hold(word);
  }
  web.Word("hello", DictionaryPage("[həˈləʊ]", "int. 喂"));
  Copy("a b c d e f");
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
  const char* phrase = "a b c d e f";
  web.Word(phrase, kNoTranscription);
  for (const char* word : {"a", "b", "c", "d"}) {
    web.Word(word, DictionaryPage(std::string("[") + word + "]", "x"));
    web.Hold(word);
  }
  web.Word("a", "<html>busy, try later</html>");
  phonemiser.Answer("a", Accent::kBritish, "eɪ");
  phonemiser.Answer("e", Accent::kBritish, "iː");
  phonemiser.Answer("f", Accent::kBritish, "ef");
  Copy(phrase);
  ASSERT_TRUE(RunEventsUntil([&] { return web.AskedWords().size() == 5; }));
  web.Release("a");
  RunEventsFor(200);
  web.ReleaseAll();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(web.AskedWords().size(), 5u) << "e and f were not asked";
  EXPECT_EQ(pane().Note(), QStringLiteral("词典未响应 · 逐词（含合成）: [eɪ b c d iː ef]"));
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
