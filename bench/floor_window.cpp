// The floor for start-up figures: a bare Qt Widgets window with one QScintilla pane.
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("FLOOR"));
  window.setCentralWidget(new QsciScintilla(&window));
  window.resize(395, 84);
  window.show();
  return app.exec();
}
