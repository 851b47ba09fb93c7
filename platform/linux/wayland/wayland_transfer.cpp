#include "platform/linux/wayland/wayland_transfer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "text/utf8.h"

namespace tellavox {

namespace {

// At most this much is read or written per wake-up, so a fast peer cannot hold the event
// loop for long.
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kPerWakeUp = 1024 * 1024;

// write() to a pipe whose reader has gone raises SIGPIPE, which ends the process by default;
// here the signal is held back for this thread and the one the write raised is taken away,
// so the write just fails with EPIPE.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t size) {
  sigset_t pipeOnly, old, pendingBefore;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigpending(&pendingBefore);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
  ssize_t n = write(fd, data, size);
  int error = errno;
  if (n < 0 && error == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
    timespec now{0, 0};
    sigtimedwait(&pipeOnly, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = error;
  return n;
}

}  // namespace

std::string ChooseTextMime(const std::vector<std::string>& offered) {
  for (const char* wanted : kTextMimeTypes) {
    if (std::find(offered.begin(), offered.end(), wanted) != offered.end()) return wanted;
  }
  return {};
}

PipeEnd::~PipeEnd() {
  notifier_.reset();
  if (fd_ >= 0) close(fd_);
}

void PipeEnd::Watch(int fd, QSocketNotifier::Type type, std::function<void()> ready) {
  fd_ = fd;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, type);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, std::move(ready));
}

void PipeEnd::StartDeadline(int ms, std::function<void()> timedOut) {
  deadline_.setSingleShot(true);
  deadline_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&deadline_, &QTimer::timeout, this, std::move(timedOut));
  deadline_.start(ms);
}

bool PipeEnd::Close() {
  if (closed_) return false;
  closed_ = true;
  deadline_.stop();
  if (notifier_) {
    // This may run inside the notifier's own signal: let it go once the signal is over.
    notifier_->setEnabled(false);
    notifier_.release()->deleteLater();
  }
  if (fd_ >= 0) close(fd_);  // for a write: end of file for the reader
  fd_ = -1;
  return true;
}

OfferRead::OfferRead(TransferLimits limits, std::function<void(OfferText)> done)
    : limits_(limits), done_(std::move(done)) {}

void OfferRead::Start(DataOffer& offer) {
  std::string mime = ChooseTextMime(offer.MimeTypes());
  latin1_ = !mime.empty() && mime != kTextMimeTypes[0] && mime != kTextMimeTypes[1];
  StartRaw(offer, mime);
}

void OfferRead::StartRaw(DataOffer& offer, const std::string& mime) {
  int ends[2];
  if (mime.empty() || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    ReadEnd end = mime.empty() ? ReadEnd::kNoText : ReadEnd::kFailed;
    QTimer::singleShot(0, this, [this, end] { Finish(end); });
    return;
  }
  offer.Receive(mime, ends[1]);
  close(ends[1]);  // the source has its own copy; our end must go for end of file to come
  Watch(ends[0], QSocketNotifier::Read, [this] { ReadAvailable(); });
  StartDeadline(limits_.timeoutMs, [this] { Finish(ReadEnd::kTimedOut); });
}

void OfferRead::ReadAvailable() {
  char buffer[kChunk];
  for (size_t taken = 0; taken < kPerWakeUp;) {
    // One byte past the limit tells a text that is too long from one that just fits.
    size_t room = limits_.maxBytes + 1 - result_.utf8.size();
    ssize_t n = read(fd_, buffer, std::min(room, sizeof buffer));
    if (n > 0) {
      result_.utf8.append(buffer, static_cast<size_t>(n));
      taken += static_cast<size_t>(n);
      if (result_.utf8.size() > limits_.maxBytes) {
        result_.utf8.resize(limits_.maxBytes);
        return Finish(ReadEnd::kCut);
      }
    } else if (n == 0) {
      return Finish(ReadEnd::kComplete);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      return;
    } else if (errno != EINTR) {
      return Finish(ReadEnd::kFailed);
    }
  }
}

void OfferRead::Finish(ReadEnd end) {
  if (!Close()) return;
  result_.end = end;
  if (latin1_) result_.utf8 = Latin1ToUtf8(result_.utf8);
  done_(std::move(result_));
}

PipeWrite::PipeWrite(int fd, std::string data, int timeoutMs, std::function<void()> done)
    : data_(std::move(data)), done_(std::move(done)) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  Watch(fd, QSocketNotifier::Write, [this] { WriteSome(); });
  StartDeadline(timeoutMs, [this] { Finish(); });
}

void PipeWrite::WriteSome() {
  for (size_t given = 0; given < kPerWakeUp && written_ < data_.size();) {
    size_t size = std::min(kChunk, data_.size() - written_);
    ssize_t n = WriteWithoutSigpipe(fd_, data_.data() + written_, size);
    if (n > 0) {
      written_ += static_cast<size_t>(n);
      given += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else if (n < 0 && errno != EINTR) {
      return Finish();  // the reader has gone
    }
  }
  if (written_ == data_.size()) Finish();
}

void PipeWrite::Finish() {
  if (Close()) done_();
}

}  // namespace tellavox
