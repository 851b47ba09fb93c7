// Hosts the update area's web view, which runs in a helper process (tellavox_webview) and is
// embedded into the area by its native window id. The helper is started on the first
// address; if it dies the window carries on, and the next address starts it again.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QWidget>

#include <functional>

#include "text/text.h"
#include "webview/web_view.h"

namespace tellavox {

class WebViewHost : public QObject, public WebView {
 public:
  /// area: the widget the view fills; helperPath: the helper executable.
  WebViewHost(QWidget& area, QString helperPath);
  /// Quit().
  ~WebViewHost() override;

  /// Makes the view navigate to address, starting the helper first when none runs.
  void Navigate(const Text& address) override;
  /// Ends the helper, if one runs: end of input, a short wait, then a kill. The next address
  /// starts a new one.
  void Quit();

  /// Called when Esc is pressed in the page: the window is to close by its ordinary path,
  /// as Esc in any of its own controls does. It may end the host.
  void SetCloseRequested(std::function<void()> handler) { closeRequested_ = std::move(handler); }

  /// The helper's process id, 0 when none runs.
  qint64 HelperPid() const;
  /// Whether the helper's window is embedded in the area.
  bool IsEmbedded() const { return !container_.isNull(); }

  /// The helper of the running executable, installed or in a build tree (helper_path.h).
  static QString DefaultHelperPath();

 private:
  void Start();
  void OnOutput();
  void OnFinished();
  void Embed(WId id);

  QWidget& area_;
  QString helperPath_;
  QProcess* helper_ = nullptr;
  QByteArray output_;
  bool announced_ = false;  // the helper has told its window id
  QByteArray pending_;      // address lines waiting for that
  QPointer<QWidget> container_;
  std::function<void()> closeRequested_;
};

}  // namespace tellavox
