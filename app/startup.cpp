#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

#include "app/lifecycle.h"
#include "app/main_window.h"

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

  MainWindow window;
  window.SetClosingHandler([&window] { return OnMainWindowClosing(window); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                   [&window](QSessionManager& session) {
                     if (!window.AskCanClose()) session.cancel();
                   });
  OnMainWindowCreated(window);
  window.show();
  app.exec();
  return 0;
}

}  // namespace tellavox
