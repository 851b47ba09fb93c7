#include "app/commands/commands.h"

#include "app/commands/introduction.h"
#include "app/texts.h"
#include "lookup/html.h"
#include "platform/codepage.h"

namespace tellavox {

Commands::Commands(MainWindow& window, WordCaption& caption, TranscriptionMenu& menu,
                   ClipboardWatcher& watcher, const Platform& platform, const Text& forumPage)
    : window_(window),
      caption_(caption),
      menu_(menu),
      watcher_(watcher),
      platform_(platform),
      forumPage_(forumPage) {}

void Commands::CopyResult(ResultPane& pane) {
  const std::string text = pane.Bytes();
  const std::string_view result = html::TrimSpace(text);
  if (result.empty()) {
    if (&pane == &window_.transcriptionPane()) menu_.CopyNoteProposal();
    return;
  }
  platform_.clipboard.SetText(result);
  pane.ShowTip(texts::kCopiedTip);
}

void Commands::ShowIntroduction() { tellavox::ShowIntroduction(window_, platform_.dialogs); }

void Commands::OpenForumPage() { platform_.urlOpener.OpenUrl(forumPage_); }

void Commands::Restart() {
  // The new instance makes its own connectivity check and watches the clipboard after it.
  // A start that fails would otherwise leave the user with no program at all: this one
  // stays open and says so.
  if (restartWork_.Busy()) return;
  Process& process = platform_.process;
  restartWork_.Run(
      [&process, path = process.ExecutablePath()] {
        return process.StartInstance(path, kRestartReadyWaitMs);
      },
      [this, &process](bool started) {
        if (!started) {
          caption_.ShowCommand(Utf8ToCp936(texts::kRestartFailedCaption));
          return;
        }
        watcher_.Stop();
        process.Exit(0);
      });
}

}  // namespace tellavox
