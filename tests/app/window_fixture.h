// The real window, the word lookup, the update check and the commands over the real HTTP
// client and a loopback web, with the desktop's services as recording fakes.
#pragma once

#include <gtest/gtest.h>

#include "app/commands/commands.h"
#include "app/copy/clipboard_watcher.h"
#include "app/copy/current_copy.h"
#include "app/copy/word_lookup.h"
#include "app/update/update_check.h"
#include "app/window/main_window.h"
#include "app/window/transcription_menu.h"
#include "app/window/transcription_note.h"
#include "app/window/word_caption.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_phonemiser.h"
#include "platform/fake/fake_process.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/fake_url_opener.h"
#include "platform/linux/window_frame_for.h"
#include "tests/app/test_web.h"
#include "webview/web_view.h"

namespace tellavox {

class RecordingWebView : public WebView {
 public:
  void Navigate(const Text& address) override { addresses.push_back(address); }
  std::vector<Text> addresses;
};

class WindowFixture : public ::testing::Test {
 protected:
  /// Held answers go before the lookup and the check wait for their workers.
  ~WindowFixture() override { web.ReleaseAll(); }

  /// What a copy does before its lookup: the panes, the note and the menu emptied.
  void NewCopy() { lookup.OnCopied(ClipboardChange{}); }
  /// Whether a fetch of the lookup or the update check is still out.
  bool Busy() const { return lookup.Busy() || update.Busy(); }
  /// Runs events until no fetch is out; false after five seconds.
  bool RunUntilIdle() {
    return RunEventsUntil([this] { return !Busy(); });
  }
  /// These services, but for process.
  Platform Services(Process& otherProcess) {
    return {http, clipboard, dialogs, otherProcess, urlOpener, phonemiser, sound, WindowFrameFor};
  }

  /// The update check's step, short: nothing here depends on its length.
  static constexpr int kStepMs = 5;

  TestWeb web;
  LoopbackHttp http;
  MainWindow window{WindowFrameFor};
  FakeClipboard clipboard;
  FakeDialogs dialogs;
  FakeProcess process;
  FakeUrlOpener urlOpener;
  FakePhonemiser phonemiser;
  FakeSound sound;
  RecordingWebView webView;
  TranscriptionNote note{window.transcriptionPane()};
  WordCaption caption{window.wordLabel()};
  TranscriptionMenu menu{window.transcriptionPane(), note, clipboard};
  CurrentCopy copy;
  ClipboardWatcher watcher{clipboard};
  PronouncingDictionary noEntries{std::string_view()};
  WordLookup lookup{window,     note,      caption,
                    menu,       copy,      http,
                    phonemiser, noEntries, web.addresses.dictionarySearch};
  UpdateCheck update{
      window, caption, copy, webView, http, web.addresses.updateInfo, web.addresses.downloadBase,
      kStepMs};
  Commands commands{window, caption, menu, watcher, Services(process), web.addresses.forumPage};
};

}  // namespace tellavox
