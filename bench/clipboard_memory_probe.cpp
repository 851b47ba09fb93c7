// The clipboard layer's own memory, for bench/clipboard_memory.sh: the desktop's clipboard
// (as MakeDesktopClipboard chooses it) watched by a listener that keeps only the newest
// change's text, as the program's watcher does (but without keeping a superseded text's
// buffer). Prints "heard BYTES rss=MB" for each change, with the resident memory once the
// change has been taken.
#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/linux/desktop_clipboard.h"

namespace {

long ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  tellavox::DesktopClipboard desktop = tellavox::MakeDesktopClipboard();
  tellavox::Text newest;
  desktop.clipboard->Watch([&](const tellavox::ClipboardChange& change) {
    // The old text goes first: assigning a short text over it (moved or not) would keep the
    // old one's buffer, whatever its size.
    { tellavox::Text superseded = std::move(newest); }
    newest = change.text;
    std::printf("heard %zu rss=%ld\n", newest.Bytes().size(), ResidentMegabytes());
    std::fflush(stdout);
  });
  std::printf("watching rss=%ld\n", ResidentMegabytes());
  std::fflush(stdout);
  return app.exec();
}
