// Starts a program under the current X display and measures what a user waits for: the time
// until its window titled TITLE is mapped, and its resident memory once it is up. Also says
// whether any QtWebEngine library is mapped into the process, and how many threads it runs.
//
//   startup_probe RUNS TITLE PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool HasTitle(Display* display, Window w, const char* title) {
  char* name = nullptr;
  bool match = XFetchName(display, w, &name) && name && std::strcmp(name, title) == 0;
  if (name) XFree(name);
  return match;
}

// A number from the process's status file, such as "VmRSS:" (kB) or "Threads:".
long StatusField(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  return -1;
}

bool MapsWebEngine(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("WebEngine") != std::string::npos) return true;
  }
  return false;
}

// One start: milliseconds to the window being mapped (-1 when it never was within 20 s).
double RunOnce(Display* display, const char* title, char** argv, long* rssKb, long* threads,
               bool* webEngine) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  double ms = -1;
  auto deadline = start + std::chrono::seconds(20);
  int fd = ConnectionNumber(display);
  while (ms < 0 && Clock::now() < deadline) {
    while (XPending(display) && ms < 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && HasTitle(display, event.xmap.window, title)) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      }
    }
    if (ms >= 0) break;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    timeval tv{0, 100000};
    select(fd + 1, &fds, nullptr, nullptr, &tv);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(700));  // let it settle
  *rssKb = StatusField(pid, "VmRSS:");
  *threads = StatusField(pid, "Threads:");
  *webEngine = MapsWebEngine(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RUNS TITLE PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  int runs = std::clamp(std::atoi(argv[1]), 1, 100);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  std::vector<double> times;
  std::vector<long> rss;
  std::vector<long> threads;
  bool anyWebEngine = false;
  for (int i = 0; i < runs; ++i) {
    long kb = 0;
    long count = 0;
    bool web = false;
    double ms = RunOnce(display, argv[2], argv + 3, &kb, &count, &web);
    if (ms < 0) {
      std::fprintf(stderr, "%s: window never mapped\n", argv[3]);
      return 1;
    }
    times.push_back(ms);
    rss.push_back(kb);
    threads.push_back(count);
    anyWebEngine = anyWebEngine || web;
  }
  std::sort(times.begin(), times.end());
  std::sort(rss.begin(), rss.end());
  std::sort(threads.begin(), threads.end());
  std::printf(
      "%-12s runs=%d  mapped median %.1f ms (min %.1f, max %.1f)  RSS median %.1f MB  "
      "threads median %ld  webengine %s\n",
      argv[2], runs, times[times.size() / 2], times.front(), times.back(),
      rss[rss.size() / 2] / 1024.0, threads[threads.size() / 2],
      anyWebEngine ? "MAPPED" : "not mapped");
  XCloseDisplay(display);
  return 0;
}
