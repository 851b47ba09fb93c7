#include "tests/platform/pulse_test_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tellavox::test {

namespace {

using Clock = std::chrono::steady_clock;

bool WaitForExit(pid_t pid, std::chrono::milliseconds limit, int* status) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

// The duration of a PCM WAV file, from its fmt and data chunks; 0 when unreadable.
double WavSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return 0;
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    uint32_t size = Le(b, at + 4, 4);
    if (id == "fmt " && at + 20 <= b.size()) byteRate = Le(b, at + 16, 4);
    // espeak-ng writes to a pipe-like stream and may leave the data size at its maximum.
    if (id == "data") {
      if (size > b.size() - at - 8) size = static_cast<uint32_t>(b.size() - at - 8);
      return byteRate ? static_cast<double>(size) / byteRate : 0;
    }
    at += 8 + size + (size & 1);
  }
  return 0;
}

// Starts argv[0] (looked up in PATH) with argv; empty pid on failure.
Child Spawn(const std::vector<std::string>& argv, bool pipeOutput) {
  int fds[2] = {-1, -1};
  if (pipeOutput && pipe2(fds, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    if (pipeOutput) dup2(fds[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_RDWR);
    if (!pipeOutput) dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    dup2(null, STDIN_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  if (pipeOutput) close(fds[1]);
  if (pid < 0) {
    if (pipeOutput) close(fds[0]);
    return {};
  }
  return {pid, pipeOutput ? fds[0] : -1};
}

// Sends SIGTERM, waits up to 5 s, then SIGKILL.
void Terminate(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  if (!WaitForExit(pid, std::chrono::seconds(5), &status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

void End(Child& child) {
  if (child.pid > 0) Terminate(child.pid);
  if (child.out >= 0) close(child.out);
  child = {};
}

// Runs a command to its end (at most `limit`); its exit code, or -1.
int RunCommand(const std::vector<std::string>& argv,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  Child child = Spawn(argv, false);
  if (child.pid <= 0) return -1;
  int status = 0;
  if (!WaitForExit(child.pid, limit, &status)) {
    End(child);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

PulseTestServer::PulseTestServer() {
  char tmpl[] = "/tmp/tellavox-pulse-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return;
  folder_ = tmpl;
  address_ = "unix:" + folder_ + "/native";
  // The server keeps its runtime files, cookie and state under the private folder.
  setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  setenv("HOME", folder_.c_str(), 1);
  server_ =
      Spawn({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
             "--load=module-native-protocol-unix auth-anonymous=1 socket=" + folder_ + "/native",
             std::string("--load=module-null-sink sink_name=") + kSink},
            false);
  if (server_.pid <= 0) return;
  setenv("PULSE_SERVER", address_.c_str(), 1);
  for (int i = 0; i < 100 && !ok_; ++i) {
    ok_ = RunCommand({"pactl", "info"}, std::chrono::seconds(2)) == 0;
    if (!ok_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

PulseTestServer::~PulseTestServer() {
  End(server_);
  if (!folder_.empty()) RunCommand({"rm", "-rf", folder_});
}

SinkRecorder::SinkRecorder(const std::string& sink) {
  parec_ = Spawn({"parec", "-d", sink + ".monitor", "--format=s16le",
                  "--rate=" + std::to_string(kRate), "--channels=1", "--raw", "--latency-msec=10"},
                 true);
  if (parec_.pid <= 0) return;
  reader_ = std::thread([this] {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(parec_.out, buffer, sizeof buffer);
      if (n <= 0) return;
      std::lock_guard<std::mutex> lock(mutex_);
      // A sample split across reads is rare and only costs one sample.
      const auto* s = reinterpret_cast<const int16_t*>(buffer);
      samples_.insert(samples_.end(), s, s + n / 2);
    }
  });
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < end && !ok_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ok_ = samples_.size() >= static_cast<size_t>(kWindowSamples);
    }
    if (!ok_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

SinkRecorder::~SinkRecorder() { Stop(); }

void SinkRecorder::Stop() {
  // Not End(): the pipe stays open until the reader, whose read() the recorder's end ends,
  // has been joined.
  if (parec_.pid > 0) Terminate(parec_.pid);
  parec_.pid = -1;
  if (reader_.joinable()) reader_.join();  // the pipe's writer is gone: read() ends
  if (parec_.out >= 0) close(parec_.out);
  parec_.out = -1;
}

std::vector<double> SinkRecorder::WindowRms() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<double> rms;
  for (size_t at = 0; at + kWindowSamples <= samples_.size(); at += kWindowSamples) {
    double sum = 0;
    for (size_t i = at; i < at + kWindowSamples; ++i) sum += double(samples_[i]) * samples_[i];
    rms.push_back(std::sqrt(sum / kWindowSamples) / 32768.0);
  }
  return rms;
}

double SinkRecorder::LoudSpan(double threshold) const {
  const std::vector<double> rms = WindowRms();
  int first = -1, last = -1;
  for (size_t i = 0; i < rms.size(); ++i) {
    if (rms[i] > threshold) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
    }
  }
  return first < 0 ? 0 : (last - first + 1) / 100.0;
}

double SinkRecorder::FirstLoud(double threshold) const {
  const std::vector<double> rms = WindowRms();
  for (size_t i = 0; i < rms.size(); ++i) {
    if (rms[i] > threshold) return static_cast<double>(i) / 100.0;
  }
  return -1;
}

bool SinkRecorder::WaitForLoud(double threshold, std::chrono::milliseconds limit) const {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (FirstLoud(threshold) >= 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string MakeSpokenMp3(const std::string& folder, const std::string& name,
                          const std::string& text, double* seconds) {
  const std::string wav = folder + "/" + name + ".wav", mp3 = folder + "/" + name + ".mp3";
  if (RunCommand({"espeak-ng", "-v", "en-us", "-w", wav, text}) != 0) return {};
  // 64 kbit/s: at lame's own choice for a 22.05 kHz voice (32 kbit/s) a frame is too small
  // for the LAME tag that names the encoder's delay and padding, as recordings carry it.
  if (RunCommand({"lame", "--quiet", "-b", "64", wav, mp3}) != 0) return {};
  if (seconds) *seconds = WavSeconds(wav);
  return mp3;
}

}  // namespace tellavox::test
