// The clipboard on X11, read without the GUI thread: a thread of its own hears every change of
// the CLIPBOARD selection on its own X connection and reads the text there, bounded in size,
// so an owner that hangs or trickles never freezes the window; a slow owner's text counts
// when it comes, unless a newer copy came meanwhile. Results are handed
// to the GUI thread in order. The program's own copies go through Qt, marked by a private
// target that tells them apart when they come back as changes.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/linux/x11/x11_selection_reader.h"

namespace tellavox {

class X11Clipboard : public Clipboard {
 public:
  /// On the GUI thread, with a QGuiApplication on the xcb platform. `display` empty:
  /// $DISPLAY, the one Qt uses.
  explicit X11Clipboard(SelectionLimits limits = {}, std::string display = {});
  ~X11Clipboard() override;

  void Watch(std::function<void(const ClipboardChange&)> changed) override;
  void StopWatching() override;
  void SetText(std::string_view utf8) override;

  /// Whether changes are being heard: false when there is no X server or no XFixes.
  bool IsWatching() const { return worker_ != nullptr; }

 private:
  struct Worker;
  void Deliver(uint64_t session, const ClipboardChange& change);

  SelectionLimits limits_;
  std::string display_;
  QObject receiver_;  // on the GUI thread: the worker's results are queued calls in its context
  std::function<void(const ClipboardChange&)> changed_;
  uint64_t session_ = 0;  // one per Watch, so results of an earlier one are dropped
  std::shared_ptr<Worker> worker_;
};

}  // namespace tellavox
