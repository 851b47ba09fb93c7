#include "app/controller.h"

#include <QTimer>

#include "app/introduction.h"
#include "lookup/html.h"
#include "lookup/lookup.h"
#include "lookup/phrase.h"
#include "update/update.h"

namespace tellavox {

namespace {
/// "重启失败，请从桌面菜单重新启动。": the program's file could not be started again.
constexpr char kRestartFailedCaption[] =
    "\xD6\xD8\xC6\xF4\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xB4\xD3\xD7\xC0\xC3\xE6\xB2\xCB"
    "\xB5\xA5\xD6\xD8\xD0\xC2\xC6\xF4\xB6\xAF\xA1\xA3";

// What the transcription pane's note says about a lookup, and the tip of a copy.
const QString kLookingUpNote = QStringLiteral("查询中…");
const QString kFoundNothingNote = QStringLiteral("查无结果");
const QString kNoAnswerNote = QStringLiteral("词典未响应");
const QString kNoTextNote = QStringLiteral("剪贴板中没有文字");
const QString kCopiedTip = QStringLiteral("已复制");
}  // namespace

Controller::Controller(MainWindow& window, ClipboardWatcher& watcher, WebView& webView,
                       const Addresses& addresses, Http& http, Clipboard& clipboard,
                       Dialogs& dialogs, Process& process, UrlOpener& urlOpener,
                       Phonemiser& phonemiser)
    : window_(window),
      watcher_(watcher),
      webView_(webView),
      addresses_(addresses),
      http_(http),
      clipboard_(clipboard),
      dialogs_(dialogs),
      process_(process),
      urlOpener_(urlOpener),
      phrases_(http, phonemiser, work_),
      transcriptionMenu_(window.transcriptionPane(), clipboard) {}

void Controller::Supersede() {
  ++newestLookup_;
  ++copies_;
  phrases_.Cancel();
  transcriptionMenu_.Reset();
}

void Controller::LookUp(const Text& word) {
  const uint64_t lookup = ++newestLookup_;
  phrases_.Cancel();
  transcriptionMenu_.Reset();
  Http& http = http_;
  const Text& searchUrl = addresses_.dictionarySearch;
  window_.transcriptionPane().SetNote(kLookingUpNote);
  work_.Run([&http, searchUrl, word] { return FetchWordResults(http, searchUrl, word); },
            [this, lookup, word](const WordResults& results) {
              ShowLookupResults(lookup, word, results);
            });
}

void Controller::ShowLookupResults(uint64_t lookup, const Text& word, const WordResults& results) {
  if (lookup != newestLookup_) return;  // a newer copy has emptied the panes since
  ResultPane& transcriptionPane = window_.transcriptionPane();
  transcriptionPane.InsertAtCaret(ConcatText("\r\n", results.transcription));
  window_.meaningPane().InsertAtCaret(ConcatText("\r\n", results.meaning));
  switch (results.state) {
    case LookupState::kFound:
      transcriptionPane.SetNote(QString());
      break;
    case LookupState::kFoundNothing:
      transcriptionPane.SetNote(kFoundNothingNote);
      break;
    case LookupState::kNoAnswer:
      transcriptionPane.SetNote(kNoAnswerNote);
      break;
  }
  // The empty word was looked up because the copy held no text; that, not the dictionary, is
  // why there is nothing to show.
  if (watcher_.NewestHeldNoText()) transcriptionPane.SetNote(kNoTextNote);
  transcriptionMenu_.ShowResults(results);
  if (!html::TrimSpace(results.transcription.View()).empty()) return;
  // The note keeps saying what the dictionary did until a proposal replaces it. A newer copy
  // cancels the phrase lookup, so a proposal that comes is always this lookup's.
  phrases_.Start(addresses_.dictionarySearch, CopiedWords(word),
                 [this](const Proposal& proposal) { transcriptionMenu_.ShowProposal(proposal); });
}

void Controller::CopyResult(ResultPane& pane) {
  const std::string text = pane.Bytes();
  const std::string_view result = html::TrimSpace(text);
  if (result.empty()) {
    if (&pane == &window_.transcriptionPane()) transcriptionMenu_.CopyNoteProposal();
    return;
  }
  clipboard_.SetText(result);
  pane.ShowTip(kCopiedTip);
}

void Controller::CheckForUpdate() {
  window_.wordLabel().SetCaption(kCheckingCaption);
  // The caption paints before anything else happens.
  QTimer::singleShot(kUpdateStepMs, Qt::PreciseTimer, &work_,
                     [this, copies = copies_] { FetchUpdatePage(copies); });
}

void Controller::FetchUpdatePage(uint64_t copiesAtStart) {
  Http& http = http_;
  work_.Run([&http, url = addresses_.updateInfo] { return FetchUpdateAnnouncement(http, url); },
            [this, copiesAtStart](const UpdateAnnouncement& announced) {
              ShowUpdateOutcome(announced, copiesAtStart);
            });
}

void Controller::ShowUpdateOutcome(const UpdateAnnouncement& announced, uint64_t copiesAtStart) {
  // A word copied during the check owns the label; the outcome caption would hide it.
  const bool labelIsFree = copies_ == copiesAtStart;
  switch (CompareWithProgramVersion(announced.version)) {
    case UpdateOutcome::kLatestVersion:
      if (labelIsFree) window_.wordLabel().SetCaption(kLatestVersionCaption);
      return;
    case UpdateOutcome::kNoAnnouncement:
      // An empty version is a failed check: saying "update" would open an empty area.
      if (labelIsFree) window_.wordLabel().SetCaption(kCheckFailedCaption);
      return;
    case UpdateOutcome::kUpdateAvailable:
      break;
  }
  // The word label keeps the checking caption until the next copy replaces it.
  window_.OpenUpdateArea(kUpdateAvailableCaption, announced.notes);
  Http& http = http_;
  work_.Run([&http, page = announced.downloadPage,
             base = addresses_.downloadBase] { return FetchDownloadAddress(http, page, base); },
            [this](const Text& address) { webView_.Navigate(address); });
}

void Controller::ShowIntroduction() { tellavox::ShowIntroduction(window_, dialogs_); }

void Controller::OpenForumPage() { urlOpener_.OpenUrl(addresses_.forumPage); }

void Controller::Restart() {
  // The new instance makes its own connectivity check and watches the clipboard after it.
  // A start that fails would otherwise leave the user with no program at all: this one
  // stays open and says so.
  if (!process_.StartInstance(process_.ExecutablePath(), kRestartReadyWaitMs)) {
    window_.wordLabel().SetCaption(kRestartFailedCaption);
    return;
  }
  watcher_.Stop();
  process_.Exit(0);
}

void Controller::Shutdown() { work_.Stop(); }

}  // namespace tellavox
