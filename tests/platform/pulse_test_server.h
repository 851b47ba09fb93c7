// A private PulseAudio server for sound tests: started by the test as its own user, with a
// null sink whose monitor a recorder reads, in a temporary runtime folder, so nothing of the
// machine's own sound setup is touched. The process's PULSE_SERVER points at it while it
// lives. Every wait here is bounded.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tellavox::test {

/// A child process with its standard output on a pipe (or not read); ended by its owner.
struct Child {
  pid_t pid = -1;
  int out = -1;  // read end of its standard output, -1 when not piped
};

class PulseTestServer {
 public:
  /// Starts the server and waits until it answers (at most 10 s); Ok() says whether it did.
  PulseTestServer();
  ~PulseTestServer();
  PulseTestServer(const PulseTestServer&) = delete;
  PulseTestServer& operator=(const PulseTestServer&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Folder() const { return folder_; }
  static constexpr const char* kSink = "tellavox_test_sink";

 private:
  Child server_;
  std::string folder_;
  std::string address_;
  bool ok_ = false;
};

/// Records the null sink's monitor (mono, 16 kHz) from construction until Stop(), and says
/// how loud it was in 10 ms windows.
class SinkRecorder {
 public:
  static constexpr int kRate = 16000;
  static constexpr int kWindowSamples = kRate / 100;

  /// Starts parec on the sink's monitor; waits until its first samples arrive (at most 5 s).
  explicit SinkRecorder(const std::string& sink);
  ~SinkRecorder();
  bool Ok() const { return ok_; }

  /// Stops recording; the samples stay.
  void Stop();
  /// The RMS of each 10 ms window recorded so far, in full scale (0..1).
  std::vector<double> WindowRms() const;
  /// The time from the first to the last window louder than `threshold`, in seconds; 0 when
  /// none is.
  double LoudSpan(double threshold) const;
  /// Seconds into the recording of the first window louder than threshold; -1 when none.
  double FirstLoud(double threshold) const;
  /// Waits (at most `limit`) until a window louder than threshold has arrived.
  bool WaitForLoud(double threshold, std::chrono::milliseconds limit) const;

 private:
  Child parec_;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::vector<int16_t> samples_;
  bool ok_ = false;
};

/// Makes an MP3 of `text` spoken by espeak-ng in folder (espeak-ng → WAV → lame); its path,
/// or empty on failure. seconds: the WAV's duration.
std::string MakeSpokenMp3(const std::string& folder, const std::string& name,
                          const std::string& text, double* seconds);

}  // namespace tellavox::test
