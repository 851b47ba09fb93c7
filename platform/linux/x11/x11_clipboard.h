// The clipboard on X11, read without the GUI thread: a thread of its own hears every change of
// the CLIPBOARD selection on its own X connection and reads the text there, bounded in size,
// so an owner that hangs or trickles never freezes the window; a slow owner's text counts
// when it comes, unless a newer copy came meanwhile. Results are handed
// to the GUI thread in order. The program's own copies go through Qt, marked by a private
// target that tells them apart when they come back as changes. While asked to, a second
// reader hears the PRIMARY selection the same way, on a connection and thread of its own;
// what the program's own windows select (Qt's client) is reported own.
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
  /// `offersSelection`: whether the PRIMARY selection may be watched on this desktop.
  explicit X11Clipboard(SelectionLimits limits = {}, std::string display = {},
                        bool offersSelection = true);
  ~X11Clipboard() override;

  void Watch(std::function<void(const ClipboardChange&)> changed) override;
  void StopWatching() override;
  void SetText(std::string_view utf8) override;
  bool OffersSelection() const override { return offersSelection_; }
  void WatchSelection(bool on) override;
  /// Asks the X server on Qt's connection (a round trip).
  bool PointerButtonHeld() override;

  /// Whether changes are being heard: false when there is no X server or no XFixes.
  bool IsWatching() const { return clipboard_.worker != nullptr; }
  bool IsWatchingSelection() const { return primary_.worker != nullptr; }

 private:
  struct Worker;
  // One selection's reader and what its results are checked against.
  struct Channel {
    uint64_t session = 0;  // one per start, so results of an earlier one are dropped
    std::shared_ptr<Worker> worker;
  };
  void Start(Channel& channel, SelectionSource source, bool selection);
  void Stop(Channel& channel);
  void Deliver(const Channel& channel, uint64_t session, const ClipboardChange& change);

  SelectionLimits limits_;
  std::string display_;
  bool offersSelection_;
  bool selectionWanted_ = false;
  QObject receiver_;  // on the GUI thread: the worker's results are queued calls in its context
  std::function<void(const ClipboardChange&)> changed_;
  std::shared_ptr<SharedSecretMemory> secrets_;  // both readers', so a secret is one on either
  Channel clipboard_;
  Channel primary_;
};

}  // namespace tellavox
