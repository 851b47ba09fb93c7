// The clipboard through QClipboard, on Qt's offscreen platform (a clipboard inside the
// process): each change is reported once with its text in code page 936, and only content
// put there by SetText counts as the program's own.
#include "platform/linux/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace tellavox {
namespace {

class QtClipboardTest : public ::testing::Test {
 protected:
  void Watch() {
    clipboard.Watch([this](const ClipboardChange& change) { changes.push_back(change); });
  }

  QtClipboard clipboard;
  std::vector<ClipboardChange> changes;
};

TEST_F(QtClipboardTest, AnotherCopyIsReportedOnceAsCodePage936Text) {
  Watch();
  QGuiApplication::clipboard()->setText(QString::fromUtf8("你好 a\r\nb ☃"));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].text, "\xC4\xE3\xBA\xC3 a\r\nb ?") << "what 936 cannot hold becomes ?";
  EXPECT_FALSE(changes[0].own);
}

TEST_F(QtClipboardTest, OnlySetTextIsTheProgramsOwnNotACopyFromItsWidgets) {
  Watch();
  clipboard.SetText("\xE4\xBD\xA0 [h\xC9\x99]");  // 你 [hə]
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].own);
  EXPECT_EQ(changes[0].text, "\xC4\xE3 [h?]");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("你 [hə]"));
  // A widget's Ctrl+C puts its own data there, without the marker.
  auto* data = new QMimeData;
  data->setText(QStringLiteral("copied from a pane"));
  QGuiApplication::clipboard()->setMimeData(data);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_FALSE(changes[1].own);
  EXPECT_EQ(changes[1].text, "copied from a pane");
}

TEST_F(QtClipboardTest, NothingIsReportedBeforeWatchingOrAfterStopping) {
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  Watch();
  EXPECT_TRUE(changes.empty()) << "what was there before is not reported";
  clipboard.StopWatching();
  QGuiApplication::clipboard()->setText(QStringLiteral("after"));
  clipboard.SetText("mine");
  EXPECT_TRUE(changes.empty());
  Watch();
  Watch();  // a second listener replaces the first
  QGuiApplication::clipboard()->setText(QStringLiteral("again"));
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(QtClipboardTest, AClipboardWithoutTextIsAnEmptyChange) {
  Watch();
  auto* data = new QMimeData;
  data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
  QGuiApplication::clipboard()->setMimeData(data);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].text, "");
  EXPECT_FALSE(changes[0].own);
  EXPECT_TRUE(changes[0].noText);
  QGuiApplication::clipboard()->setText(QString());
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_FALSE(changes[1].noText) << "empty text is text";
}

TEST_F(QtClipboardTest, ACopyMarkedSecretIsNotReportedNorWhenItComesBackUnmarked) {
  Watch();
  const std::pair<const char*, const char*> copies[] = {
      {"Tr0ub4dor&3", "secret"}, {"correct horse", "secret\n"}, {"hunter2", "public"}};
  for (auto [text, hint] : copies) {
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text));
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArray(hint));
    QGuiApplication::clipboard()->setMimeData(data);
  }
  ASSERT_EQ(changes.size(), 1u) << "only the copy whose hint is not secret";
  EXPECT_EQ(changes[0].text, "hunter2");
  // A clipboard manager puts the passwords back without the mark.
  for (const char* text : {"Tr0ub4dor&3", "correct horse", "Tr0ub4dor&"}) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
  }
  ASSERT_EQ(changes.size(), 2u) << "a secret came back: " << changes.back().text.Bytes();
  EXPECT_EQ(changes[1].text, "Tr0ub4dor&");
}

}  // namespace
}  // namespace tellavox

int main(int argc, char** argv) {
  // Offscreen unless the test's environment names a platform (test discovery runs the
  // binary without that environment).
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
