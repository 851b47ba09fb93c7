#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

#include "tellavox/build_info.h"

namespace tellavox {

std::optional<int> HandleCommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;  // the usual start: nothing to read

  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Shows the phonetic transcription of each English word you copy."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  parser.addOptions({help, version});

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
  return std::nullopt;  // only "--", which ends the options and names none
}

}  // namespace tellavox
