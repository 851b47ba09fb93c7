// The update check the "about" menu's "update" starts: the checking caption in the word
// label; a step later the update page is fetched on a worker. The announced version decides:
// the program's own shows the latest-version caption, none at all (nothing fetched) the
// check-failed caption, both only if nothing was copied meanwhile; any other opens the
// update area and then sends the web view to the download page's frame, read in a second
// fetch.
#pragma once

#include <cstdint>

#include "app/background_work.h"
#include "app/copy/current_copy.h"
#include "app/window/main_window.h"
#include "app/window/word_caption.h"
#include "platform/http.h"
#include "text/text.h"
#include "webview/web_view.h"

namespace tellavox {

struct UpdateAnnouncement;

class UpdateCheck {
 public:
  /// The wait between the checking caption and the update page's fetch: the caption paints
  /// first.
  static constexpr int kStepMs = 50;

  /// updateInfo: the update page's address; downloadBase: what the download page's path is
  /// appended to. Every reference outlives the check.
  UpdateCheck(MainWindow& window, WordCaption& caption, const CurrentCopy& copy, WebView& webView,
              Http& http, const Text& updateInfo, const Text& downloadBase, int stepMs = kStepMs);

  /// The checking caption now, the fetches after the step (see above).
  void Start();

  /// From now on no result is applied and no fetch starts.
  void Shutdown() { work_.Stop(); }
  /// Whether a fetch is still out.
  bool Busy() const { return work_.Busy(); }

 private:
  void FetchUpdatePage(uint64_t copyAtStart);
  void ShowOutcome(const UpdateAnnouncement& announced, uint64_t copyAtStart);

  MainWindow& window_;
  WordCaption& caption_;
  const CurrentCopy& copy_;
  WebView& webView_;
  Http& http_;
  const Text updateInfo_;
  const Text downloadBase_;
  const int stepMs_;
  BackgroundWork work_;
};

}  // namespace tellavox
