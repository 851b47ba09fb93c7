// The settings file: there only while a setting differs from its default, read back by the
// next run, and a place that cannot be written costs nothing but the file.
#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tellavox {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path = dir.path() + QStringLiteral("/tellavox/tellavox.conf");
};

TEST_F(SettingsTest, AUserWhoChangesNothingHasNoFile) {
  Settings settings(path);
  EXPECT_FALSE(settings.SelectionLookup());
  settings.SetSelectionLookup(false);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(QDir(dir.path() + QStringLiteral("/tellavox")).exists());
}

TEST_F(SettingsTest, AChangedSettingIsWrittenReadBackAndGoesWithTheFileWhenReset) {
  Settings(path).SetSelectionLookup(true);
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_TRUE(
      QSettings(path, QSettings::IniFormat).value(QStringLiteral("selectionLookup")).toBool());
  Settings next(path);
  EXPECT_TRUE(next.SelectionLookup());
  // Another setting beside it stays when this one goes back to its default.
  next.SetFlag("other", true, false);
  next.SetSelectionLookup(false);
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_FALSE(Settings(path).SelectionLookup());
  EXPECT_TRUE(Settings(path).Flag("other", false));
  next.SetFlag("other", false, false);
  EXPECT_FALSE(QFile::exists(path)) << "nothing differs from its default any more";
}

TEST_F(SettingsTest, AValueThatIsNoBooleanReadsAsTheDefault) {
  QDir().mkpath(dir.path() + QStringLiteral("/tellavox"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[General]\nselectionLookup=maybe\n");
  file.close();
  EXPECT_FALSE(Settings(path).SelectionLookup());
  EXPECT_TRUE(Settings(path).Flag("selectionLookup", true));
}

TEST_F(SettingsTest, APlaceThatCannotBeWrittenKeepsTheChoiceForTheRun) {
  // A file where the folder should be.
  QFile blocker(dir.path() + QStringLiteral("/tellavox"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Settings settings(path);
  settings.SetSelectionLookup(true);
  EXPECT_TRUE(settings.SelectionLookup());
  EXPECT_FALSE(QFile::exists(path));
}

TEST(SettingsPath, TheFileIsUnderXdgConfigHome) {
  QTemporaryDir dir;
  const QByteArray old = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
  EXPECT_EQ(Settings::DefaultPath(), dir.path() + QStringLiteral("/tellavox/tellavox.conf"));
  if (old.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", old);
  }
}

TEST(SettingsPath, WithoutAPathTheChoiceLastsForTheRun) {
  Settings settings{QString()};
  settings.SetSelectionLookup(true);
  EXPECT_TRUE(settings.SelectionLookup());
}

}  // namespace
}  // namespace tellavox
