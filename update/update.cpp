#include "update/update.h"

#include "net/fetch.h"
#include "text/exact_markers.h"
#include "text/markers.h"

namespace tellavox {

namespace {

// 【 and 】 in code page 936 are A1 BE and A1 BF. Literals are split where a hex escape
// would otherwise swallow the following letter.
// clang-format off
constexpr char kNumberStart[] = "\xA1\xBE" "number" "\xA1\xBF";
constexpr char kNumberEnd[] = "\xA1\xBE" "/number" "\xA1\xBF";
constexpr char kPaperStart[] = "\xA1\xBE" "paper" "\xA1\xBF";
constexpr char kPaperEnd[] = "\xA1\xBE" "/paper" "\xA1\xBF";
constexpr char kWebsiteStart[] = "\xA1\xBE" "website" "\xA1\xBF";
constexpr char kWebsiteEnd[] = "\xA1\xBE" "/website" "\xA1\xBF";
// clang-format on

}  // namespace

UpdateAnnouncement CutUpdateAnnouncement(const Text& page) {
  // The page is code page 936, so the stepping search keeps the tags on character
  // boundaries: the bytes A1 BE inside two neighbouring characters are no bracket.
  return {TextBetween(page, kNumberStart, kNumberEnd), TextBetween(page, kPaperStart, kPaperEnd),
          TextBetween(page, kWebsiteStart, kWebsiteEnd)};
}

UpdateOutcome CompareWithProgramVersion(const Text& announcedVersion) {
  if (announcedVersion.IsEmpty()) return UpdateOutcome::kNoAnnouncement;
  return TextEquals(announcedVersion, kProgramVersion) ? UpdateOutcome::kLatestVersion
                                                       : UpdateOutcome::kUpdateAvailable;
}

Text DownloadPath(const Text& downloadPage) {
  // The download page is UTF-8: a byte-exact cut, which the two-byte stepping one is not.
  return ExactBetween(downloadPage, "src=\"", "\" frameborder");
}

Text DownloadAddress(const Text& downloadBase, const Text& downloadPage) {
  return ConcatText(downloadBase, DownloadPath(downloadPage));
}

UpdateAnnouncement FetchUpdateAnnouncement(Http& http, const Text& updateInfoUrl) {
  return CutUpdateAnnouncement(FetchPageText(http, updateInfoUrl));
}

Text FetchDownloadAddress(Http& http, const Text& downloadPageUrl, const Text& downloadBase) {
  return DownloadAddress(downloadBase, FetchPageText(http, downloadPageUrl));
}

}  // namespace tellavox
