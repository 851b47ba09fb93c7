// The update area's web view, in a process of its own: the web engine costs the main window
// nothing until an update is announced, and a page that crashes or hangs cannot take the
// lookup down with it. Protocol: once the view's native window is ready, its id goes to
// standard output on one line; every line on standard input is an address to navigate to.
// The view is shown when the first address arrives; end of input ends the helper.
#include <QApplication>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

// Shows no dialogs of its own: scripts' alerts, confirms and prompts are declined. Certificate
// errors and authentication requests nobody answers are refused by the engine itself.
class SilentPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
    return false;
  }
  // Pages may open new windows: each becomes a top-level view of its own.
  QWebEnginePage* createWindow(WebWindowType) override {
    auto* view = new QWebEngineView;
    view->setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new SilentPage(view);
    view->setPage(page);
    view->resize(800, 600);
    view->show();
    return page;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // the main window may be gone; its pipe with it
  QApplication app(argc, argv);
  QWebEngineView view;
  view.setPage(new SilentPage(&view));

  // The native window is recreated when the render widget first appears, so the id is
  // taken after the first load, not after creation.
  bool idSent = false;
  QObject::connect(&view, &QWebEngineView::loadFinished, [&] {
    if (idSent) return;
    idSent = true;
    std::printf("%llu\n", static_cast<unsigned long long>(view.winId()));
    std::fflush(stdout);
  });
  view.setUrl(QUrl(QStringLiteral("about:blank")));

  std::string pending;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof(buffer));
    if (n <= 0) {
      input.setEnabled(false);
      app.quit();
      return;
    }
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(pending.substr(0, end)),
                                   QUrl::TolerantMode);
      pending.erase(0, end + 1);
      if (!view.isVisible()) view.show();
      view.load(url);
    }
  });
  return app.exec();
}
