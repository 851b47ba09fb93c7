// The X11 clipboard's second reader, of the PRIMARY selection: heard only while asked for,
// marked as a selection, the program's own selections told apart, secrets shared with the
// clipboard's reader; and the pointer's buttons asked on Qt's connection.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/x11_clipboard_fixture.h"

namespace tellavox::x11_test {
namespace {

std::unique_ptr<Child> SelectWith(const std::string& text) {
  return std::make_unique<Child>(
      std::vector<std::string>{"xclip", "-selection", "primary", "-quiet"}, text);
}

// The test owner, owning PRIMARY, with one text marked secret.
std::unique_ptr<Child> SecretSelection(const std::string& text) {
  auto owner = std::make_unique<Child>(
      std::vector<std::string>{X11_TEST_OWNER, "offer", "30", "0", "UTF8_STRING", "UTF8_STRING",
                               text, "x-kde-passwordManagerHint", "x-kde-passwordManagerHint",
                               "secret"},
      "", std::vector<std::string>{"X11_TEST_SELECTION=PRIMARY"});
  EXPECT_TRUE(owner->WaitForLine("owner", 5000)) << "the test owner did not take PRIMARY";
  return owner;
}

TEST_F(X11ClipboardTest, ThePrimarySelectionIsHeardOnlyWhileAskedForAndMarkedAsOne) {
  ASSERT_TRUE(clipboard_->OffersSelection());
  auto before = SelectWith("unasked");
  EXPECT_FALSE(WaitForReports(1, 600));
  EXPECT_FALSE(clipboard_->IsWatchingSelection());

  clipboard_->WatchSelection(true);
  ASSERT_TRUE(clipboard_->IsWatchingSelection());
  EXPECT_FALSE(WaitForReports(1, 400)) << "what was selected before is no change";
  auto selected = SelectWith("bravo");
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "bravo");
  EXPECT_TRUE(seen_[0].change.selection);
  EXPECT_FALSE(seen_[0].change.own);
  auto copied = Xclip("charlie");
  ASSERT_TRUE(WaitForReports(2, 5000));
  EXPECT_EQ(seen_[1].change.text.Bytes(), "charlie");
  EXPECT_FALSE(seen_[1].change.selection);

  clipboard_->WatchSelection(false);
  EXPECT_FALSE(clipboard_->IsWatchingSelection());
  auto after = SelectWith("delta");
  EXPECT_FALSE(WaitForReports(3, 800)) << "heard: " << seen_.back().change.text.Bytes();
}

TEST_F(X11ClipboardTest, ASelectionMadeInTheProgramIsItsOwn) {
  clipboard_->WatchSelection(true);
  QGuiApplication::clipboard()->setText(QStringLiteral("mine"), QClipboard::Selection);
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_TRUE(seen_[0].change.own);
  EXPECT_TRUE(seen_[0].change.selection);
  // A copy the program makes through Qt is not marked by the selection's test.
  QGuiApplication::clipboard()->setText(QStringLiteral("plain"), QClipboard::Clipboard);
  ASSERT_TRUE(WaitForReports(2, 5000));
  EXPECT_FALSE(seen_[1].change.own);
  auto selected = SelectWith("theirs");
  ASSERT_TRUE(WaitForReports(3, 5000));
  EXPECT_FALSE(seen_[2].change.own);
}

// A clipboard manager that keeps the two selections alike puts a password copied with its
// mark onto the other one without it.
TEST_F(X11ClipboardTest, ASecretOnEitherSelectionIsRecognisedOnTheOther) {
  clipboard_->WatchSelection(true);
  auto marked = Owner({"offer", "30", "0", "UTF8_STRING", "UTF8_STRING", "Tr0ub4dor&3",
                       "x-kde-passwordManagerHint", "x-kde-passwordManagerHint", "secret"});
  EXPECT_TRUE(PumpUntil(
      [&] { return marked->Output().find("request UTF8_STRING") != std::string::npos; }, 5000));
  auto synced = SelectWith("Tr0ub4dor&3");
  EXPECT_FALSE(WaitForReports(1, 1000)) << "the secret came back: " << seen_[0].change.text.Bytes();

  auto markedPrimary = SecretSelection("c0rrect-h0rse");
  EXPECT_TRUE(PumpUntil(
      [&] { return markedPrimary->Output().find("request UTF8_STRING") != std::string::npos; },
      5000));
  EXPECT_FALSE(WaitForReports(1, 600));
  auto back = Xclip("c0rrect-h0rse");
  EXPECT_FALSE(WaitForReports(1, 1000)) << "the secret came back: " << seen_[0].change.text.Bytes();

  auto next = SelectWith("after");
  ASSERT_TRUE(WaitForReports(1, 5000));
  EXPECT_EQ(seen_[0].change.text.Bytes(), "after");
}

TEST_F(X11ClipboardTest, AHeldMouseButtonIsSeen) {
  EXPECT_FALSE(clipboard_->PointerButtonHeld());
  Child down({"xdotool", "mousedown", "1"}, "");
  ASSERT_EQ(down.WaitForExit(5000), 0);
  EXPECT_TRUE(clipboard_->PointerButtonHeld());
  Child up({"xdotool", "mouseup", "1"}, "");
  ASSERT_EQ(up.WaitForExit(5000), 0);
  EXPECT_FALSE(clipboard_->PointerButtonHeld());
}

}  // namespace
}  // namespace tellavox::x11_test
