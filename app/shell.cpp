#include "app/shell.h"

#include "app/connectivity.h"
#include "app/introduction.h"
#include "app/menu_commands.h"
#include "app/settings.h"
#include "app/update_check.h"
#include "app/word_lookup.h"

namespace tellavox {

Shell::Shell(MainWindow& window, PlatformServices services)
    : window_(window),
      services_(services),
      watcher_(window, services.clipboard, services.events,
               [this] { LookUpWord(window_, services_.http); }) {
  window_.SetClosingHandler([this] { return OnMainWindowClosing(); });
  QObject::connect(&window_, &MainWindow::introductionRequested, &window_,
                   [this] { ShowIntroduction(); });
  QObject::connect(&window_, &MainWindow::updateRequested, &window_,
                   [this] { CheckForUpdate(window_, services_.http, services_.events); });
  QObject::connect(&window_, &MainWindow::forumRequested, &window_,
                   [this] { OpenForumPage(services_.desktopShell, ForumPageUrl()); });
  QObject::connect(&window_, &MainWindow::restartRequested, &window_, [this] {
    RestartProgram(services_.process, watcher_, [this](int code) { ExitProgram(code); });
  });
}

void Shell::OnMainWindowCreated() {
  window_.show();
  if (CheckInternetConnection(services_.http, ConnectivityTestUrl()) != 1) {
    ShowIntroduction();
    ExitProgram(0);
    return;
  }
  watcher_.Join();
}

bool Shell::OnMainWindowClosing() { return watcher_.OnMainWindowClosing(); }

void Shell::ShowIntroduction() { tellavox::ShowIntroduction(window_, services_.dialogs); }

}  // namespace tellavox
