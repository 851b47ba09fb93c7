// What Qt's own clipboard hears, for bench/wayland_heard.sh: a small window that prints
// "heard <text>" for every change QClipboard reports, on whatever backend Qt runs
// (xcb through XWayland, or native Wayland).
#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window("clipboard probe");
  window.setWindowTitle("PROBE");
  window.resize(300, 80);
  window.show();
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] {
    std::printf("heard %s\n", qPrintable(QGuiApplication::clipboard()->text()));
    std::fflush(stdout);
  });
  return app.exec();
}
