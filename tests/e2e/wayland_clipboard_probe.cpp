// The data-control clipboard on its own, for the Wayland end-to-end tests: prints one line
// per change it reports ("change own=0|1 <text as UTF-8>"), and puts each line read from
// its standard input on the clipboard as its own content. Exits 3 when the compositor
// offers no data-control.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/codepage.h"
#include "platform/linux/wayland/wayland_clipboard.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  auto clipboard = tellavox::WaylandClipboard::Connect();
  if (!clipboard) {
    std::printf("no data-control\n");
    return 3;
  }
  std::printf("ready %s\n", clipboard->ProtocolName());
  std::fflush(stdout);
  clipboard->Watch([](const tellavox::ClipboardChange& change) {
    std::printf("change own=%d %s\n", change.own ? 1 : 0,
                tellavox::Cp936ToUtf8(change.text).c_str());
    std::fflush(stdout);
  });
  std::string line;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char c;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n <= 0) return QCoreApplication::quit();
    if (c != '\n') return line.push_back(c);
    clipboard->SetText(line);
    line.clear();
  });
  return app.exec();
}
