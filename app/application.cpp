#include "app/application.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/connectivity.h"
#include "app/desktop_identity.h"
#include "app/settings.h"
#include "platform/linux/audio/pulse_sound.h"
#include "platform/linux/curl_http.h"
#include "platform/linux/desktop_clipboard.h"
#include "platform/linux/espeak/espeak_engine.h"
#include "platform/linux/posix_process.h"
#include "platform/linux/qt_dialogs.h"
#include "platform/linux/qt_url_opener.h"
#include "platform/linux/wayland/wayland_session.h"

namespace tellavox {

Application::Application(const Platform& platform, const Addresses& addresses,
                         const QString& webViewHelper)
    : platform_(platform),
      addresses_(addresses),
      webView_(window_.updateView(), webViewHelper),
      watcher_(window_, platform.clipboard),
      controller_(window_, watcher_, webView_, addresses, platform.http, platform.clipboard,
                  platform.dialogs, platform.process, platform.urlOpener, platform.phonemiser),
      pronouncer_(window_, platform.http, platform.sound, addresses.dictionaryVoice) {
  QObject::connect(&watcher_, &ClipboardWatcher::copied, &window_, [this] {
    controller_.Supersede();
    pronouncer_.Supersede();
    // The keys go to the transcription, so that it can be copied as soon as it comes.
    window_.transcriptionPane().setFocus();
  });
  QObject::connect(&watcher_, &ClipboardWatcher::settled, &window_, [this](const Text& word) {
    pronouncer_.SetWord(word);
    controller_.LookUp(word);
  });
  QObject::connect(&window_, &MainWindow::pronunciationRequested, &window_,
                   [this](Accent accent) { pronouncer_.Play(accent); });
  // Added after the controller's copy entries, so they follow them in the menu.
  window_.transcriptionPane().AddMenuEntries([this](QMenu& menu) {
    for (Accent accent : {Accent::kBritish, Accent::kAmerican}) {
      QAction* entry = menu.addAction(accent == Accent::kBritish ? QStringLiteral("朗读 英")
                                                                 : QStringLiteral("朗读 美"));
      QObject::connect(entry, &QAction::triggered, &window_,
                       [this, accent] { pronouncer_.Play(accent); });
    }
  });
  for (ResultPane* pane : {&window_.transcriptionPane(), &window_.meaningPane()}) {
    QObject::connect(pane, &ResultPane::doubleClicked, &window_,
                     [this, pane] { controller_.CopyResult(*pane); });
  }
  QObject::connect(&window_, &MainWindow::updateRequested, &window_,
                   [this] { controller_.CheckForUpdate(); });
  QObject::connect(&window_, &MainWindow::introductionRequested, &window_,
                   [this] { controller_.ShowIntroduction(); });
  QObject::connect(&window_, &MainWindow::forumRequested, &window_,
                   [this] { controller_.OpenForumPage(); });
  QObject::connect(&window_, &MainWindow::restartRequested, &window_,
                   [this] { controller_.Restart(); });
  // Closing the window, or the desktop session ending, stops the watching at once.
  QObject::connect(&window_, &MainWindow::closing, &window_, [this] { StopWork(); });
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
          controller_.ShowIntroduction();
          platform_.process.Exit(0);
          return;
        }
        watcher_.Start();
      });
}

void Application::StopWork() {
  startWork_.Stop();
  watcher_.Stop();
  controller_.Shutdown();
  pronouncer_.Shutdown();
}

void Application::Finish() {
  StopWork();
  if (controller_.Busy() || pronouncer_.Busy() || startWork_.Busy()) {
    webView_.Quit();
    platform_.process.Exit(0);
  }
}

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// Shown in the word label, until the first copy, where a copy made while the window has no
// focus cannot be heard (a native Wayland window without data-control).
constexpr char kFocusOnlyNotice[] = "仅当本窗口有焦点时才能获取复制的文字";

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

  CurlHttp http;
  // Data-control where the compositor offers it; else on X11 a clipboard read on a connection
  // and thread of its own, so a hung owner cannot freeze the window; else Qt's.
  DesktopClipboard clipboard = MakeDesktopClipboard();
  QtDialogs dialogs;
  PosixProcess process;
  QtUrlOpener urlOpener;
  // libespeak-ng is loaded only when a transcription is first synthesised or a word first
  // spoken, the audio libraries on the first play: start-up maps none of them.
  EspeakEngine synthesiser;
  PulseSound sound([&synthesiser](std::string_view utf8, Accent accent, size_t maxSamples) {
    return synthesiser.Speak(utf8, accent, maxSamples);
  });
  Application app({http, *clipboard.clipboard, dialogs, process, urlOpener, synthesiser, sound},
                  BuiltInAddresses(), WebViewHost::DefaultHelperPath());
  if (!clipboard.HearsUnfocusedCopies()) {
    app.window().ShowNotice(QString::fromUtf8(kFocusOnlyNotice));
  }
  app.Start();
  qtApp.exec();
  app.Finish();
  return 0;
}

}  // namespace tellavox
