#include "app/application.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QSessionManager>
#include <QSignalBlocker>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/autostart.h"
#include "app/built_in_addresses.h"
#include "app/connectivity.h"
#include "app/desktop_identity.h"
#include "app/qt_chinese.h"
#include "app/texts.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/wayland/wayland_session.h"
#include "platform/linux/window_frame_for.h"
#include "text/path.h"

namespace tellavox {

Application::Application(const Platform& platform, const Addresses& addresses,
                         const PronouncingDictionary& usDictionary, const QString& webViewHelper,
                         const Durations& durations, const QString& settingsFile)
    : platform_(platform),
      addresses_(addresses),
      settings_(settingsFile),
      window_(platform.windowFrame),
      note_(window_.transcriptionPane(), durations.noteMs),
      caption_(window_.wordLabel()),
      menu_(window_.transcriptionPane(), note_, platform.clipboard),
      webView_(window_.updateView(), webViewHelper),
      watcher_(platform.clipboard, durations.pauseMs),
      lookup_(window_, note_, caption_, menu_, copy_, platform.http, platform.phonemiser,
              usDictionary, addresses.dictionarySearch),
      update_(window_, caption_, copy_, webView_, platform.http, addresses.updateInfo,
              addresses.downloadBase, durations.updateStepMs),
      commands_(window_, caption_, menu_, watcher_, platform, addresses.forumPage),
      pronouncer_(note_, copy_, platform.http, platform.sound, addresses.dictionaryVoice,
                  durations.voiceWaitMs),
      durations_(durations) {
  QObject::connect(&watcher_, &ClipboardWatcher::copied, &window_,
                   [this](const ClipboardChange& change) {
                     if (!lookup_.OnCopied(change)) return;  // paused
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
                   [this] { WordList().ShowWindow(&window_); });
  lookup_.OnFinished([this](const FinishedLookup& lookup) {
    if (tray_) {
      const std::string& first =
          lookup.transcriptions[0].empty() ? lookup.transcriptions[1] : lookup.transcriptions[0];
      tray_->ShowResult(QString::fromStdString(lookup.copied), QString::fromStdString(first));
    }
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
    if (tray_) QCoreApplication::quit();  // the last window's closing no longer does
  });
  QObject::connect(&window_.pauseEntry(), &QAction::toggled, &window_,
                   [this](bool paused) { SetPaused(paused); });
  // The entry shows whether the file is there; one that cannot be written or removed leaves
  // it as it is.
  QAction& autostart = window_.autostartEntry();
  autostart.setChecked(AutostartEnabled());
  QObject::connect(&autostart, &QAction::toggled, &window_, [&autostart](bool on) {
    const bool done =
        on ? EnableAutostart(QCoreApplication::applicationFilePath()) : DisableAutostart();
    if (done) return;
    const QSignalBlocker quiet(autostart);
    autostart.setChecked(AutostartEnabled());
  });
  retry_.setSingleShot(true);
  QObject::connect(&retry_, &QTimer::timeout, &window_, [this] { CheckConnection(true); });
  // Esc in the web page closes the window as Esc in its own controls does.
  webView_.SetCloseRequested([this] { window_.close(); });
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(gui, &QGuiApplication::commitDataRequest, &window_,
                     [this](QSessionManager&) { watcher_.Stop(); });
  }
}

void Application::Start(const StartOptions& options) {
  if (options.paused) SetPaused(true);
  // On screen, and answering, while the check runs.
  window_.show();
  // After the window has shown: asking the session bus for a tray host costs start-up time.
  QTimer::singleShot(0, &window_, [this] { MakeTrayIfAvailable(); });
  nextRetryMs_ = durations_.retryFirstMs;
  CheckConnection(options.autostart);
}

void Application::CheckConnection(bool retry) {
  Http& http = platform_.http;
  startWork_.Run(
      [&http, url = addresses_.connectivityTest] { return CheckInternetConnection(http, url); },
      [this, retry](const Status& online) {
        if (online.ok()) {
          watcher_.Start();
          // At login the panel may have come up after the window.
          MakeTrayIfAvailable();
          return;
        }
        if (retry && retriedForMs_ < durations_.retryTotalMs) {
          const int wait = std::min(nextRetryMs_, durations_.retryTotalMs - retriedForMs_);
          retriedForMs_ += wait;
          nextRetryMs_ *= 2;
          retry_.start(wait);
          return;
        }
        commands_.ShowIntroduction();
        platform_.process.Exit(0);
      });
}

void Application::SetPaused(bool paused) {
  QAction& entry = window_.pauseEntry();
  if (entry.isChecked() != paused) {
    const QSignalBlocker quiet(entry);
    entry.setChecked(paused);
  }
  if (paused == lookup_.Paused()) return;
  if (paused) watcher_.SettleNow();
  lookup_.SetPaused(paused);
  caption_.SetPaused(paused);
  if (tray_) tray_->SetPaused(paused);
  window_.Announce(paused ? texts::kPausedNotice : texts::kResumedNotice);
}

void Application::MakeTrayIfAvailable() {
  if (tray_ || stopped_ || !TrayIcon::Available()) return;
  tray_ = std::make_unique<TrayIcon>(
      window_, window_.pauseEntry(), [this] { WordList().ShowWindow(); },
      [this] {
        window_.close();
        QCoreApplication::quit();
      });
  tray_->SetPaused(lookup_.Paused());
  // Hidden, the window is still the program: closing it (or 退出) ends it, closing the word
  // list's window while it is hidden does not.
  QGuiApplication::setQuitOnLastWindowClosed(false);
}

WordListWindow& Application::WordList() {
  if (!wordList_) {
    tableClipboard_ = std::make_unique<QtTableClipboard>();
    wordList_ = std::make_unique<WordListWindow>(*tableClipboard_);
  }
  return *wordList_;
}

void Application::StopWork() {
  stopped_ = true;
  startWork_.Stop();
  retry_.stop();
  watcher_.Stop();
  lookup_.Shutdown();
  update_.Shutdown();
  pronouncer_.Shutdown();
  commands_.Shutdown();
}

void Application::Finish() {
  StopWork();
  // Rows still on their way to a kept list are written before the process may end.
  if (wordList_) {
    wordList_->close();
    wordList_->FlushStore();
  }
  if (lookup_.Busy() || update_.Busy() || pronouncer_.Busy() || startWork_.Busy() ||
      commands_.Busy()) {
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

int RunTellavox(const char* programPath, const StartOptions& options) {
  // The program takes no command line: Qt sees the program name only.
  int argc = 1;
  char* argv[] = {const_cast<char*>(programPath), nullptr};
  g_defaultHandler = qInstallMessageHandler(FatalMeansNoWindow);
  PreferXWaylandInWaylandSession();  // the window's X11 features need XWayland
  QApplication qtApp(argc, argv);
  qInstallMessageHandler(g_defaultHandler);
  SetDesktopIdentity();
  InstallQtChinese(qtApp);
  QDir::setCurrent(QCoreApplication::applicationDirPath());

  LinuxServices services;
  // Found beside the program, mapped on its first search: start-up reads none of it.
  const PronouncingDictionary usDictionary(
      UsDictionaryPaths(FolderOf(services.process().ExecutablePath())));
  Application app({services.http(), services.clipboard(), services.dialogs(), services.process(),
                   services.urlOpener(), services.phonemiser(), services.sound(), WindowFrameFor},
                  BuiltInAddresses(), usDictionary, WebViewHost::DefaultHelperPath(), Durations(),
                  Settings::DefaultPath());
  // Shown in the word label, until the first copy, where a copy made while the window has no
  // focus cannot be heard (a native Wayland window without data-control), or is heard only
  // when the focus next changes (XWayland on weston).
  if (!services.HearsUnfocusedCopies()) app.ShowNotice(texts::kFocusOnlyNotice);
  if (services.HearsCopiesLate()) app.ShowNotice(texts::kLateCopiesNotice);
  app.Start(options);
  qtApp.exec();
  app.Finish();
  return 0;
}

}  // namespace tellavox
