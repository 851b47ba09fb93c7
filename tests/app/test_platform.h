// What a test's Application is made of: the loopback web its pages come from, the real
// HTTP client rooted there, and a recording fake for every other platform service.
#pragma once

#include <string_view>

#include "app/platform_services.h"
#include "lookup/pronouncing_dictionary.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_phonemiser.h"
#include "platform/fake/fake_process.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/fake_url_opener.h"
#include "platform/linux/window_frame_for.h"
#include "tests/app/test_web.h"

namespace tellavox {

struct TestPlatform {
  Platform platform() {
    return {http, clipboard, dialogs, process, urlOpener, phonemiser, sound, WindowFrameFor};
  }

  TestWeb web;
  LoopbackHttp http;
  FakeClipboard clipboard;
  FakeDialogs dialogs;
  FakeProcess process;
  FakeUrlOpener urlOpener;
  FakePhonemiser phonemiser;
  FakeSound sound;
  PronouncingDictionary noEntries{std::string_view()};  // the US dictionary without a file
};

}  // namespace tellavox
