#include "app/application.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/built_in_addresses.h"
#include "app/connectivity.h"
#include "app/desktop_identity.h"
#include "app/texts.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/wayland/wayland_session.h"

namespace tellavox {

Application::Application(const Platform& platform, const Addresses& addresses,
                         const QString& webViewHelper, const Durations& durations,
                         const QString& settingsFile)
    : platform_(platform),
      addresses_(addresses),
      settings_(settingsFile),
      note_(window_.transcriptionPane(), durations.noteMs),
      caption_(window_.wordLabel()),
      menu_(window_.transcriptionPane(), note_, platform.clipboard),
      webView_(window_.updateView(), webViewHelper),
      watcher_(platform.clipboard, durations.pauseMs),
      lookup_(window_, note_, caption_, menu_, copy_, platform.http, platform.phonemiser,
              InstalledUsDictionary(), addresses.dictionarySearch),
      update_(window_, caption_, copy_, webView_, platform.http, addresses.updateInfo,
              addresses.downloadBase, durations.updateStepMs),
      commands_(window_, caption_, menu_, watcher_, platform, addresses.forumPage),
      pronouncer_(note_, copy_, platform.http, platform.sound, addresses.dictionaryVoice,
                  durations.voiceWaitMs) {
  QObject::connect(&watcher_, &ClipboardWatcher::copied, &window_,
                   [this](const ClipboardChange& change) {
                     lookup_.OnCopied(change);
                     pronouncer_.Supersede();
                     // The keys go to the transcription, so that it can be copied as soon as
                     // it comes.
                     window_.transcriptionPane().setFocus();
                   });
  QObject::connect(&watcher_, &ClipboardWatcher::settled, &window_,
                   [this](const ClipboardChange& change) { lookup_.OnSettled(change); });
  QObject::connect(&watcher_, &ClipboardWatcher::emptied, &window_,
                   [this] { lookup_.OnEmptied(); });
  // A clipboard manager copying a selection made in the window (all of a pane) hands the
  // window's own text back: not a copy to look up.
  watcher_.SetHeld([this](const Text& text) { return lookup_.Holds(text); });
  // Selections are watched from the start when the user chose so in an earlier run.
  const bool offersSelection = platform.clipboard.OffersSelection();
  watcher_.WatchSelection(offersSelection && settings_.SelectionLookup());
  window_.ShowSelectionLookup(offersSelection, watcher_.WatchesSelection());
  QObject::connect(&window_, &MainWindow::selectionLookupChosen, &window_, [this](bool on) {
    watcher_.WatchSelection(on);
    settings_.SetSelectionLookup(on);
  });
  QObject::connect(&window_, &MainWindow::cannotKeepAbove, &window_,
                   [this] { caption_.AddNotice(texts::kCannotKeepAboveNotice); });
  QObject::connect(&window_, &MainWindow::pronunciationRequested, &window_,
                   [this](Accent accent) { pronouncer_.Play(accent); });
  // Added after the transcription menu's copy entries, so they follow them in the menu.
  window_.transcriptionPane().AddMenuEntries([this](QMenu& menu) {
    for (Accent accent : {Accent::kBritish, Accent::kAmerican}) {
      QAction* entry = menu.addAction(texts::kPlayEntries[accent == Accent::kBritish ? 0 : 1]);
      QObject::connect(entry, &QAction::triggered, &window_,
                       [this, accent] { pronouncer_.Play(accent); });
    }
  });
  for (ResultPane* pane : {&window_.transcriptionPane(), &window_.meaningPane()}) {
    QObject::connect(pane, &ResultPane::doubleClicked, &window_,
                     [this, pane] { commands_.CopyResult(*pane); });
  }
  QObject::connect(&window_, &MainWindow::updateRequested, &window_, [this] { update_.Start(); });
  QObject::connect(&window_, &MainWindow::introductionRequested, &window_,
                   [this] { commands_.ShowIntroduction(); });
  QObject::connect(&window_, &MainWindow::wordListRequested, &window_,
                   [this] { WordList().ShowWindow(); });
  lookup_.OnFinished([this](const FinishedLookup& lookup) {
    // A lookup that gives no row makes no window either.
    if (!wordList_ && !RowToEnter(lookup)) return;
    WordList().Add(lookup);
  });
  QObject::connect(&window_, &MainWindow::forumRequested, &window_,
                   [this] { commands_.OpenForumPage(); });
  QObject::connect(&window_, &MainWindow::restartRequested, &window_,
                   [this] { commands_.Restart(); });
  // Closing the window, or the desktop session ending, stops the watching at once.
  QObject::connect(&window_, &MainWindow::closing, &window_, [this] {
    StopWork();
    if (wordList_) wordList_->close();
  });
  // Esc in the web page closes the window as Esc in its own controls does.
  webView_.SetCloseRequested([this] { window_.close(); });
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(gui, &QGuiApplication::commitDataRequest, &window_,
                     [this](QSessionManager&) { watcher_.Stop(); });
  }
}

void Application::Start() {
  // On screen, and answering, while the check runs.
  window_.show();
  Http& http = platform_.http;
  startWork_.Run(
      [&http, url = addresses_.connectivityTest] { return CheckInternetConnection(http, url); },
      [this](int online) {
        if (online != 1) {
          commands_.ShowIntroduction();
          platform_.process.Exit(0);
          return;
        }
        watcher_.Start();
      });
}

WordListWindow& Application::WordList() {
  if (!wordList_) {
    tableClipboard_ = std::make_unique<QtTableClipboard>();
    wordList_ = std::make_unique<WordListWindow>(*tableClipboard_);
  }
  return *wordList_;
}

void Application::StopWork() {
  startWork_.Stop();
  watcher_.Stop();
  lookup_.Shutdown();
  update_.Shutdown();
  pronouncer_.Shutdown();
}

void Application::Finish() {
  StopWork();
  // Rows still on their way to a kept list are written before the process may end.
  if (wordList_) {
    wordList_->close();
    wordList_->FlushStore();
  }
  if (lookup_.Busy() || update_.Busy() || pronouncer_.Busy() || startWork_.Busy()) {
    webView_.Quit();
    platform_.process.Exit(0);
  }
}

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// Qt ends the process from a fatal message when no platform plugin can open a display;
// turn that into a clear message and the exit code of a window that cannot be created.
void FatalMeansNoWindow(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "TELLAVOX: cannot create its window (is a display available?)\n%s\n",
                 qPrintable(msg));
    std::_Exit(255);
  }
  if (g_defaultHandler) g_defaultHandler(type, context, msg);
}

}  // namespace

int RunTellavox(const char* programPath) {
  // The program takes no command line: Qt sees the program name only.
  int argc = 1;
  char* argv[] = {const_cast<char*>(programPath), nullptr};
  g_defaultHandler = qInstallMessageHandler(FatalMeansNoWindow);
  PreferXWaylandInWaylandSession();  // the window's X11 features need XWayland
  QApplication qtApp(argc, argv);
  qInstallMessageHandler(g_defaultHandler);
  SetDesktopIdentity();
  QDir::setCurrent(QCoreApplication::applicationDirPath());

  LinuxServices services;
  Application app({services.http(), services.clipboard(), services.dialogs(), services.process(),
                   services.urlOpener(), services.phonemiser(), services.sound()},
                  BuiltInAddresses(), WebViewHost::DefaultHelperPath(), Durations(),
                  Settings::DefaultPath());
  // Shown in the word label, until the first copy, where a copy made while the window has no
  // focus cannot be heard (a native Wayland window without data-control), or is heard only
  // when the focus next changes (XWayland on weston).
  if (!services.HearsUnfocusedCopies()) app.ShowNotice(texts::kFocusOnlyNotice);
  if (services.HearsCopiesLate()) app.ShowNotice(texts::kLateCopiesNotice);
  app.Start();
  qtApp.exec();
  app.Finish();
  return 0;
}

}  // namespace tellavox
