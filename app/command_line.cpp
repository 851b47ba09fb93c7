#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

#include "tellavox/build_info.h"

namespace tellavox {

std::optional<int> HandleCommandLine(int argc, char** argv, StartOptions* options) {
  if (argc <= 1) {  // the usual start: nothing to read
    if (options != nullptr) *options = {};
    return std::nullopt;
  }

  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Shows the phonetic transcription of each English word you copy."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  const QCommandLineOption paused(
      QStringLiteral("paused"), QStringLiteral("Start paused: no copy is looked up until watching "
                                               "is resumed from the menu."));
  const QCommandLineOption autostart(
      QStringLiteral("autostart"),
      QStringLiteral("Started at login: wait up to two minutes for the network."));
  parser.addOptions({help, version, paused, autostart});

  bool ok = parser.parse(arguments);
  QString error = parser.errorText();
  if (ok && !parser.positionalArguments().isEmpty()) {
    ok = false;
    error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
  }
  // Qt names the program in the usage only when an application object exists, and none
  // does yet: the first line is written here.
  const QString usage = QStringLiteral("Usage: tellavox [options]\n") +
                        parser.helpText().section(QLatin1Char('\n'), 1);
  if (!ok) {
    std::fprintf(stderr, "tellavox: %s\n%s", qPrintable(error), qPrintable(usage));
    return 2;
  }
  if (parser.isSet(help)) {
    std::fputs(qPrintable(usage), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::puts("TELLAVOX " TELLAVOX_VERSION);
    return 0;
  }
  if (options != nullptr) *options = {parser.isSet(paused), parser.isSet(autostart)};
  return std::nullopt;  // the window opens
}

}  // namespace tellavox
