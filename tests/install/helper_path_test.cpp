// Where the program looks for its web view helper: the install layout's libexec folder
// first, then beside the program.
#include "webview/helper_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tellavox/build_info.h"

namespace tellavox {
namespace {

class HelperPathTest : public testing::Test {
 protected:
  // Creates an executable (or, with executable false, a plain) file at path under root_.
  QString Make(const QString& path, bool executable = true) {
    const QString full = root_.filePath(path);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return QDir::cleanPath(full);
  }
  QString Bin() const { return root_.filePath(QStringLiteral("bin")); }

  QTemporaryDir root_;
};

TEST_F(HelperPathTest, InstalledHelperIsFoundInLibexec) {
  ASSERT_STREQ(kHelperDirFromProgram, "../libexec/tellavox");
  Make(QStringLiteral("bin/tellavox"));
  const QString helper = Make(QStringLiteral("libexec/tellavox/tellavox_webview"));
  EXPECT_EQ(WebViewHelperPath(Bin()), helper);
}

TEST_F(HelperPathTest, InstalledHelperWinsOverOneBesideTheProgram) {
  const QString helper = Make(QStringLiteral("libexec/tellavox/tellavox_webview"));
  Make(QStringLiteral("bin/tellavox_webview"));
  EXPECT_EQ(WebViewHelperPath(Bin()), helper);
}

TEST_F(HelperPathTest, BuildTreeHelperIsBesideTheProgram) {
  const QString helper = Make(QStringLiteral("bin/tellavox_webview"));
  EXPECT_EQ(WebViewHelperPath(Bin()), helper);
}

TEST_F(HelperPathTest, FileThatCannotRunInLibexecIsPassedOver) {
  Make(QStringLiteral("libexec/tellavox/tellavox_webview"), false);
  const QString helper = Make(QStringLiteral("bin/tellavox_webview"));
  EXPECT_EQ(WebViewHelperPath(Bin()), helper);
}

TEST_F(HelperPathTest, NoHelperAnywhereGivesThePathBesideTheProgram) {
  // Starting it then fails, and the update area stays empty as with a missing helper.
  EXPECT_EQ(WebViewHelperPath(Bin()), QDir(Bin()).filePath(QStringLiteral("tellavox_webview")));
}

}  // namespace
}  // namespace tellavox
