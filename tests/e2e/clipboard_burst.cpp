// Copies N different texts as fast as the clipboard takes them, the way a clipboard tool or
// script can, then stays the clipboard's owner for a while so the last text can be read.
//
//   clipboard_burst N SECONDS_TO_STAY
//
// Prints "done <milliseconds the burst took>" when the last text is on the clipboard.
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s N SECONDS_TO_STAY\n", argv[0]);
    return 2;
  }
  int n = std::atoi(argv[1]);
  int stay = std::atoi(argv[2]);
  QGuiApplication app(argc, argv);
  QClipboard* clipboard = QGuiApplication::clipboard();
  QElapsedTimer clock;
  clock.start();
  for (int i = 1; i <= n; ++i) {
    clipboard->setText(QStringLiteral("w%1").arg(i));
    QCoreApplication::processEvents();  // answer whoever asks for the text meanwhile
  }
  std::printf("done %lld\n", static_cast<long long>(clock.elapsed()));
  std::fflush(stdout);
  QTimer::singleShot(stay * 1000, &app, &QCoreApplication::quit);
  return app.exec();
}
