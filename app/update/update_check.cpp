#include "app/update/update_check.h"

#include <QTimer>

#include "update/update.h"

namespace tellavox {

UpdateCheck::UpdateCheck(MainWindow& window, WordCaption& caption, const CurrentCopy& copy,
                         WebView& webView, Http& http, const Text& updateInfo,
                         const Text& downloadBase, int stepMs)
    : window_(window),
      caption_(caption),
      copy_(copy),
      webView_(webView),
      http_(http),
      updateInfo_(updateInfo),
      downloadBase_(downloadBase),
      stepMs_(stepMs) {}

void UpdateCheck::Start() {
  caption_.ShowCommand(kCheckingCaption);
  QTimer::singleShot(stepMs_, Qt::PreciseTimer, &work_,
                     [this, copy = copy_.Generation()] { FetchUpdatePage(copy); });
}

void UpdateCheck::FetchUpdatePage(uint64_t copyAtStart) {
  Http& http = http_;
  work_.Run([&http, url = updateInfo_] { return FetchUpdateAnnouncement(http, url); },
            [this, copyAtStart](const UpdateAnnouncement& announced) {
              ShowOutcome(announced, copyAtStart);
            });
}

void UpdateCheck::ShowOutcome(const UpdateAnnouncement& announced, uint64_t copyAtStart) {
  // A word copied during the check owns the label; the outcome caption would hide it.
  const bool labelIsFree = copy_.IsCurrent(copyAtStart);
  switch (CompareWithProgramVersion(announced.version)) {
    case UpdateOutcome::kLatestVersion:
      if (labelIsFree) caption_.ShowCommand(kLatestVersionCaption);
      return;
    case UpdateOutcome::kNoAnnouncement:
      // An empty version is a failed check: saying "update" would open an empty area.
      if (labelIsFree) caption_.ShowCommand(kCheckFailedCaption);
      return;
    case UpdateOutcome::kUpdateAvailable:
      break;
  }
  // The word label keeps the checking caption until the next copy replaces it.
  window_.OpenUpdateArea(kUpdateAvailableCaption, announced.notes);
  Http& http = http_;
  work_.Run([&http, page = announced.downloadPage,
             base = downloadBase_] { return FetchDownloadAddress(http, page, base); },
            [this](const Text& address) { webView_.Navigate(address); });
}

}  // namespace tellavox
