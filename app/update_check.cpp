#include "app/update_check.h"

#include "app/dispatching_pause.h"
#include "app/settings.h"
#include "update/update.h"

namespace tellavox {

void CheckForUpdate(MainWindow& window, Http& http, Events& events) {
  window.标签1().SetCaption(kCheckingCaption);
  DispatchingPause(events, 50);
  UpdateAnnouncement announced = FetchUpdateAnnouncement(http, UpdateInfoUrl());
  switch (CompareWithProgramVersion(announced.version)) {
    case UpdateOutcome::kLatestVersion:
      window.标签1().SetCaption(kLatestVersionCaption);
      return;
    case UpdateOutcome::kNoAnnouncement:
      // An empty version is a failed check: saying "update" would open an empty area.
      window.标签1().SetCaption(kCheckFailedCaption);
      return;
    case UpdateOutcome::kUpdateAvailable:
      break;
  }
  // 标签1 keeps the checking caption until the next copy replaces it.
  window.标签2().SetCaption(kUpdateAvailableCaption);
  window.SetEditBoxText(announced.notes);
  window.图片框1().hide();
  window.SetHeight(kUpdateAreaHeight);
  window.SetBrowserAddress(
      FetchDownloadAddress(http, announced.downloadPage, DownloadBaseUrl()));
}

}  // namespace tellavox
