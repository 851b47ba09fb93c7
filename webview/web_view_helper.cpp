// The update area's web view, in a process of its own: the web engine costs the main window
// nothing until an update is announced, and a page that crashes or hangs cannot take the
// lookup down with it. Protocol: once the view's native window is ready, its id goes to
// standard output on one line; after that, a line "close" says that Esc was pressed in the
// view (the main window is to close, as Esc anywhere in it does). Every line on standard
// input is an address to navigate to. The view is shown when the first address arrives;
// end of input ends the helper.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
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
};

// New windows (window.open, target=_blank) open only when the user clicked for them, and at
// most one at a time: a new one takes the place of the one before. A window closes when its
// page asks to. So no page can cover the desktop with windows or fill memory with them.
class NewWindows : public QObject {
 public:
  void Watch(QWebEnginePage* page) {
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { Open(request); });
  }

 private:
  void Open(QWebEngineNewWindowRequest& request) {
    if (!request.isUserInitiated()) return;  // unanswered: nothing opens
    if (open_ != nullptr) open_->close();
    auto* view = new QWebEngineView;
    view->setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new SilentPage(view);
    view->setPage(page);
    connect(page, &QWebEnginePage::windowCloseRequested, view, &QWidget::close);
    Watch(page);
    request.openIn(page);
    view->resize(800, 600);
    view->show();
    open_ = view;
  }

  QPointer<QWebEngineView> open_;
};

// Esc in the embedded view is the main window's: the helper passes it on instead of the page.
class EscapeCloses : public QObject {
 public:
  explicit EscapeCloses(QWidget* view) : view_(view) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape) return false;
    // A key goes to the focus widget first. Nothing of the receiver itself is touched: the
    // engine also hands keys on to objects of its own that are no widgets.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || watched != focus || focus->window() != view_) return false;
    if (!key->isAutoRepeat()) {
      std::fputs("close\n", stdout);
      std::fflush(stdout);
    }
    return true;
  }

 private:
  QWidget* view_;
};

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // the main window may be gone; its pipe with it
  QApplication app(argc, argv);
  // Scripts open no window by themselves; the engine then lets only a click open one.
  QWebEngineProfile::defaultProfile()->settings()->setAttribute(
      QWebEngineSettings::JavascriptCanOpenWindows, false);
  QWebEngineView view;
  auto* page = new SilentPage(&view);
  view.setPage(page);
  NewWindows newWindows;
  newWindows.Watch(page);
  app.installEventFilter(new EscapeCloses(&view));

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
      QUrl url =
          QUrl::fromEncoded(QByteArray::fromStdString(pending.substr(0, end)), QUrl::TolerantMode);
      pending.erase(0, end + 1);
      if (!view.isVisible()) view.show();
      view.load(url);
    }
  });
  return app.exec();
}
