// The real window and controller over the real HTTP client and a loopback web, with the
// desktop's services as recording fakes.
#pragma once

#include <gtest/gtest.h>

#include "app/clipboard_watcher.h"
#include "app/controller.h"
#include "app/main_window.h"
#include "app/web_view.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_phonemiser.h"
#include "platform/fake/fake_process.h"
#include "platform/fake/fake_url_opener.h"
#include "tests/app/test_web.h"

namespace tellavox {

class RecordingWebView : public WebView {
 public:
  void Navigate(const Text& address) override { addresses.push_back(address); }
  std::vector<Text> addresses;
};

class ControllerFixture : public ::testing::Test {
 protected:
  /// Held answers go before the controller waits for its workers.
  ~ControllerFixture() override { web.ReleaseAll(); }

  /// Runs events until no fetch is out; false after five seconds.
  bool RunUntilIdle() {
    return RunEventsUntil([this] { return !controller.Busy(); });
  }

  TestWeb web;
  LoopbackHttp http;
  MainWindow window;
  FakeClipboard clipboard;
  FakeDialogs dialogs;
  FakeProcess process;
  FakeUrlOpener urlOpener;
  FakePhonemiser phonemiser;
  RecordingWebView webView;
  ClipboardWatcher watcher{window, clipboard};
  Controller controller{window,    watcher, webView, web.addresses, http,
                        clipboard, dialogs, process, urlOpener,     phonemiser};
};

}  // namespace tellavox
