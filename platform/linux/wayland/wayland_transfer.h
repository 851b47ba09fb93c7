// The two ends of a Wayland clipboard transfer, each through a pipe, bounded in size and
// time, and driven by the GUI thread's event loop without ever blocking it: reading the text
// of another program's offer, and writing the program's own text to a program that asked.
// A source that never writes, or a reader that never reads, costs one pipe until the time
// bound, nothing more.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace tellavox {

/// The text MIME types, best first; an offer is read in the first one it has. The first two
/// are UTF-8; the others (the X11 selection's names, which toolkits offer on Wayland too, and
/// text/plain without a charset) are taken as ISO 8859-1, of which ASCII is a part.
inline constexpr const char* kTextMimeTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING",
                                                 "STRING", "TEXT", "text/plain"};

/// The first of kTextMimeTypes among `offered`; empty when it holds none of them.
std::string ChooseTextMime(const std::vector<std::string>& offered);

/// Data another program offers: its MIME types, and a way to ask its source for the data.
class DataOffer {
 public:
  virtual ~DataOffer() = default;
  virtual const std::vector<std::string>& MimeTypes() const = 0;
  /// Asks the source to write the data as `mime` into `fd` and close it. `fd` stays the
  /// caller's to close.
  virtual void Receive(const std::string& mime, int fd) = 0;
};

struct TransferLimits {
  size_t maxBytes = size_t{16} << 20;  // more is cut off here
  int timeoutMs = 2000;                // the whole transfer, from the request to the end
};

/// How a read ended.
enum class ReadEnd {
  kComplete,  // the source closed its end: the text is all there is
  kCut,       // the text reached maxBytes and the rest was not read
  kNoText,    // the offer has no text type
  kTimedOut,  // the source did not finish within timeoutMs
  kFailed,    // no pipe could be made, or reading it failed
};

struct OfferText {
  std::string utf8;  // as far as it was read
  ReadEnd end = ReadEnd::kFailed;
};

/// One end of a transfer's pipe, watched by the event loop until a time bound.
class PipeEnd : public QObject {
 public:
  ~PipeEnd() override;

 protected:
  /// From now on `ready` runs whenever fd (owned from now on) can be read or written.
  void Watch(int fd, QSocketNotifier::Type type, std::function<void()> ready);
  /// `timedOut` runs once ms have passed, unless the end has been closed before.
  void StartDeadline(int ms, std::function<void()> timedOut);
  /// Stops watching and the deadline and closes the pipe; false when it was closed before.
  bool Close();

  int fd_ = -1;

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer deadline_;
  bool closed_ = false;
};

/// Reads the text of one offer, in its best text type. `done` runs exactly once, from the
/// event loop (never inside Start), unless the reader is destroyed first.
class OfferRead : public PipeEnd {
 public:
  OfferRead(TransferLimits limits, std::function<void(OfferText)> done);

  /// Chooses the type, asks the source for it and starts reading.
  void Start(DataOffer& offer);
  /// Reads the offer's data of type `mime` as it comes (not as text of an encoding).
  void StartRaw(DataOffer& offer, const std::string& mime);

 private:
  void ReadAvailable();
  void Finish(ReadEnd end);

  TransferLimits limits_;
  bool latin1_ = false;  // the data is ISO 8859-1 and becomes UTF-8 at the end
  std::function<void(OfferText)> done_;
  OfferText result_;
};

/// Writes `data` into `fd` (which it owns and closes), as far as the reader takes it within
/// `timeoutMs`; a reader that goes away early ends the write without a signal. `done` runs
/// once from the event loop when the write has ended either way.
class PipeWrite : public PipeEnd {
 public:
  PipeWrite(int fd, std::string data, int timeoutMs, std::function<void()> done);

 private:
  void WriteSome();
  void Finish();

  std::string data_;
  size_t written_ = 0;
  std::function<void()> done_;
};

}  // namespace tellavox
