#include "app/qt_chinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace tellavox {

namespace {

// QScintilla ships no Chinese translation of its edit menu. Its entries are the line edit's
// ("&Undo" … "Select All", the same source texts), so they are asked of Qt's translation
// under the line edit's context: the panes' menu then reads as every other edit menu does.
class PaneMenuTranslator : public QTranslator {
 public:
  PaneMenuTranslator(const QTranslator& qt, QObject* parent) : QTranslator(parent), qt_(qt) {}

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (qstrcmp(context, "QsciScintilla") != 0) return QString();
    return qt_.translate("QLineEdit", sourceText, disambiguation, n);
  }
  bool isEmpty() const override { return false; }

 private:
  const QTranslator& qt_;
};

}  // namespace

QString QtChineseTranslationFile() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
}

bool InstallQtChinese(QCoreApplication& app) {
  // Every text of the program's own is Simplified Chinese whatever the locale, so Qt's are
  // too: a window that mixes them with the locale's language (or with English under LANG=C,
  // the usual setting of a service or a minimal session) reads as two programs.
  auto* qt = new QTranslator(&app);
  if (!qt->load(QtChineseTranslationFile())) {
    std::fprintf(stderr,
                 "TELLAVOX: cannot read Qt's Chinese translation %s; Qt's own texts "
                 "stay English\n",
                 qPrintable(QtChineseTranslationFile()));
    delete qt;
    return false;
  }
  QCoreApplication::installTranslator(qt);
  QCoreApplication::installTranslator(new PaneMenuTranslator(*qt, &app));
  return true;
}

}  // namespace tellavox
