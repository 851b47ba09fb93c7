#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

#include "app/main_window.h"
#include "app/shell.h"
#include "app/web_view_host.h"
#include "platform/linux/curl_internet.h"
#include "platform/linux/posix_process.h"
#include "platform/linux/qt_clipboard.h"
#include "platform/linux/qt_dialogs.h"
#include "platform/linux/qt_events.h"
#include "platform/linux/qt_shell.h"

namespace tellavox {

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
  QApplication app(argc, argv);
  qInstallMessageHandler(g_defaultHandler);
  QDir::setCurrent(QCoreApplication::applicationDirPath());

  CurlInternet internet;
  QtClipboard clipboard;
  QtEvents events;
  QtDialogs dialogs;
  PosixProcess process;
  QtDesktopShell desktopShell;
  MainWindow window;
  Shell shell(window, {internet, clipboard, events, dialogs, process, desktopShell});
  WebViewHost webView(window.超文本浏览框1(), WebViewHost::DefaultHelperPath());
  window.SetBrowserNavigator([&webView](const Text& address) { webView.Navigate(address); });
  // Esc in the web page closes the window as Esc in its own controls does.
  webView.SetCloseRequested([&window] { window.close(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                   [&window](QSessionManager& session) {
                     if (!window.AskCanClose()) session.cancel();
                   });
  shell.OnMainWindowCreated();
  window.show();
  app.exec();
  return 0;
}

}  // namespace tellavox
