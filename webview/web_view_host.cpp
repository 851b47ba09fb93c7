#include "webview/web_view_host.h"

#include "webview/activate_on_press.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "webview/helper_path.h"

namespace tellavox {

WebViewHost::WebViewHost(QWidget& area, QString helperPath)
    : area_(area), helperPath_(std::move(helperPath)) {}

WebViewHost::~WebViewHost() { Quit(); }

void WebViewHost::Quit() {
  if (helper_ == nullptr) return;
  helper_->disconnect(this);
  if (helper_->state() != QProcess::NotRunning) {
    // The helper quits on end of input; destroying a running QProcess would kill it.
    helper_->closeWriteChannel();
    if (!helper_->waitForFinished(500)) {
      helper_->kill();
      helper_->waitForFinished(500);
    }
  }
  delete helper_;
  helper_ = nullptr;
  delete container_.data();
}

QString WebViewHost::DefaultHelperPath() {
  return WebViewHelperPath(QCoreApplication::applicationDirPath());
}

qint64 WebViewHost::HelperPid() const {
  return helper_ != nullptr && helper_->state() != QProcess::NotRunning ? helper_->processId() : 0;
}

void WebViewHost::Start() {
  output_.clear();
  pending_.clear();
  announced_ = false;
  helper_ = new QProcess;
  helper_->setProgram(helperPath_);
  helper_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  connect(helper_, &QProcess::readyReadStandardOutput, this, &WebViewHost::OnOutput);
  connect(helper_, &QProcess::finished, this, &WebViewHost::OnFinished);
  connect(helper_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) OnFinished();
  });
  helper_->start();
}

void WebViewHost::Navigate(const Text& address) {
  if (helper_ == nullptr) Start();
  if (helper_ == nullptr) return;  // it could not be started; the next address tries again
  // One address per line: a line break inside the address must not split it.
  QByteArray line = QByteArray::fromStdString(address.Bytes());
  line.replace("\r", "%0D").replace("\n", "%0A").append('\n');
  // Held back until the helper's window is embedded: the helper shows its window with the
  // first address, which would otherwise flash at the screen's corner.
  if (announced_) {
    helper_->write(line);
  } else {
    pending_.append(line);
  }
}

void WebViewHost::OnOutput() {
  output_.append(helper_->readAllStandardOutput());
  bool close = false;
  for (qsizetype end; (end = output_.indexOf('\n')) >= 0;) {
    QByteArray line = output_.left(end).trimmed();
    output_.remove(0, end + 1);
    if (announced_) {
      close = close || line == "close";
      continue;
    }
    // The first line is the helper's window id.
    announced_ = true;
    bool ok = false;
    WId id = static_cast<WId>(line.toULongLong(&ok));
    if (ok && id != 0) Embed(id);
    helper_->write(pending_);
    pending_.clear();
  }
  // Last: closing may end this host.
  if (close && closeRequested_) closeRequested_();
}

void WebViewHost::Embed(WId id) {
  QWindow* foreign = QWindow::fromWinId(id);
  if (foreign == nullptr) return;
  QWidget* container = QWidget::createWindowContainer(foreign, &area_);
  container->setFocusPolicy(Qt::StrongFocus);
  if (area_.layout() == nullptr) {
    auto* layout = new QVBoxLayout(&area_);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  area_.layout()->addWidget(container);
  container->show();
  container_ = container;
  // The embedded window takes the keyboard when clicked; a click back in the window's own
  // controls must take it back.
  QWindow* window = area_.window()->windowHandle();
  if (window != nullptr && window->findChild<ActivateOnPress*>() == nullptr) {
    new ActivateOnPress(*window);
  }
}

void WebViewHost::OnFinished() {
  // The helper's window went with it; the next address starts a new one.
  delete container_.data();
  if (helper_ != nullptr) {
    helper_->disconnect(this);
    helper_->deleteLater();
    helper_ = nullptr;
  }
}

}  // namespace tellavox
