// The update check's decisions: the three values announced on the update-information page,
// how the announced version compares with the program's own, and the address the web view
// is sent to. No Qt: app/ shows the outcome in the window.
#pragma once

#include "platform/http.h"
#include "text/text.h"

namespace tellavox {

/// The program's own version, written as the update page writes versions.
inline constexpr char kProgramVersion[] = "v1.0";

// Captions, in code page 936. Kept here so tests of the decisions and of the window agree.
/// "检查更新中，软件可能有些延迟。"
inline constexpr char kCheckingCaption[] =
    "\xBC\xEC\xB2\xE9\xB8\xFC\xD0\xC2\xD6\xD0\xA3\xAC\xC8\xED\xBC\xFE\xBF\xC9\xC4\xDC\xD3\xD0"
    "\xD0\xA9\xD1\xD3\xB3\xD9\xA1\xA3";
/// "最新版本！"
inline constexpr char kLatestVersionCaption[] = "\xD7\xEE\xD0\xC2\xB0\xE6\xB1\xBE\xA3\xA1";
/// "有更新！"
inline constexpr char kUpdateAvailableCaption[] = "\xD3\xD0\xB8\xFC\xD0\xC2\xA3\xA1";
/// "检查更新失败，请稍后再试。": the page could not be fetched or announces no version.
inline constexpr char kCheckFailedCaption[] =
    "\xBC\xEC\xB2\xE9\xB8\xFC\xD0\xC2\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9"
    "\xCA\xD4\xA1\xA3";

/// What the update-information page says, each value exactly as it stands between its tags
/// (nothing trimmed or decoded); empty when its tags are missing.
struct UpdateAnnouncement {
  Text version;
  Text notes;
  Text downloadPage;  // the address of the page that carries the download frame
};

/// Cuts the three values out of a code page 936 page. The tags' full-width brackets are
/// matched as 936 characters: the same tags in UTF-8 or with ASCII brackets are not found.
UpdateAnnouncement CutUpdateAnnouncement(const Text& page);

enum class UpdateOutcome {
  kLatestVersion,    // the announced version is exactly kProgramVersion
  kUpdateAvailable,  // any other non-empty version, older ones and stray blanks included
  kNoAnnouncement,   // nothing fetched, or no version: a failure, never an update
};

UpdateOutcome CompareWithProgramVersion(const Text& announcedVersion);

/// The frame source of a UTF-8 download page: a path below the file-sharing root, verbatim;
/// empty when the page has no such frame.
Text DownloadPath(const Text& downloadPage);

/// downloadBase followed by the download page's frame source (downloadBase alone when the
/// page has none).
Text DownloadAddress(const Text& downloadBase, const Text& downloadPage);

/// One GET of the update-information page, cut into its three values.
UpdateAnnouncement FetchUpdateAnnouncement(Http& http, const Text& updateInfoUrl);

/// One GET of the download page, turned into the address for the web view.
Text FetchDownloadAddress(Http& http, const Text& downloadPageUrl, const Text& downloadBase);

}  // namespace tellavox
