#include "tests/platform/x11_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace tellavox::testing {

namespace {

using Clock = std::chrono::steady_clock;

pid_t xvfbPid = -1;

void StopXvfb() {
  if (xvfbPid > 0) {
    kill(xvfbPid, SIGTERM);
    waitpid(xvfbPid, nullptr, 0);
    xvfbPid = -1;
  }
}

pid_t Spawn(const std::vector<std::string>& argv, int in, int out, int err,
            const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

bool StartPrivateXvfb() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Xvfb writes the display number it took to fd 3. Without -noreset the server resets each
  // time its last client leaves, and a client connecting meanwhile can be turned away.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_adddup2(&actions, null, 1);
  posix_spawn_file_actions_adddup2(&actions, null, 2);
  const char* args[] = {"Xvfb",       "-displayfd", "3",   "-screen",  "0",
                        "640x480x24", "-nolisten",  "tcp", "-noreset", nullptr};
  int rc = posix_spawnp(&xvfbPid, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  close(null);
  if (rc != 0) {
    close(fds[0]);
    xvfbPid = -1;
    return false;
  }
  std::atexit(StopXvfb);
  std::string number;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[16];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  const size_t end = number.find('\n');
  if (end == std::string::npos) return false;
  std::string display = ":";
  display.append(number, 0, end);
  setenv("DISPLAY", display.c_str(), 1);
  return true;
}

Child::Child(const std::vector<std::string>& argv, const std::string& input,
             const std::vector<std::string>& environment) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);  // xclip talks on stderr
  pid_ = Spawn(argv, in[0], out[1], null, environment);
  close(null);
  close(in[0]);
  close(out[1]);
  out_ = out[0];
  fcntl(out_, F_SETFL, O_NONBLOCK);
  // Written from a thread: a large input must not wait for the child on this one.
  std::thread([fd = in[1], input] {
    signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    while (done < input.size()) {
      ssize_t n = write(fd, input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(fd);
  }).detach();
}

Child::~Child() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

void Child::ReadAvailable() {
  char buf[4096];
  for (;;) {
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) break;
    output_.append(buf, static_cast<size_t>(n));
  }
}

bool Child::Running() {
  if (pid_ <= 0 || ended_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    ended_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return !ended_;
}

int Child::WaitForExit(int ms) {
  PumpUntil([&] { return !Running(); }, ms);
  return ended_ ? exitCode_ : -1;
}

std::string Child::Output() {
  ReadAvailable();
  return output_;
}

void Child::Signal(int signal) {
  if (pid_ > 0 && !ended_) kill(pid_, signal);
}

bool Child::WaitForLine(const std::string& line, int ms) {
  return PumpUntil(
      [&] {
        ReadAvailable();
        return output_.find(line + "\n") != std::string::npos;
      },
      ms);
}

std::string Child::WaitForOutput(int ms) {
  PumpUntil(
      [&] {
        ReadAvailable();
        return !Running();
      },
      ms);
  ReadAvailable();
  return output_;
}

bool PumpUntil(const std::function<bool()>& done, int ms, std::chrono::milliseconds* longestStall) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  std::chrono::milliseconds longest{0};
  bool result = false;
  for (;;) {
    if (done()) {
      result = true;
      break;
    }
    if (Clock::now() >= deadline) break;
    auto start = Clock::now();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    longest = std::max(longest,
                       std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
  }
  if (longestStall != nullptr) *longestStall = longest;
  return result;
}

bool WaitForClipboardOwner(int ms) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return false;
  }
  const char kName[] = "CLIPBOARD";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
  xcb_atom_t clipboard = atom ? atom->atom : XCB_NONE;
  std::free(atom);
  bool owned = PumpUntil(
      [&] {
        xcb_get_selection_owner_reply_t* r =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
        bool has = r != nullptr && r->owner != XCB_NONE;
        std::free(r);
        return has;
      },
      ms);
  xcb_disconnect(c);
  return owned;
}

}  // namespace tellavox::testing
