// Qt's own texts in Chinese, whatever the locale: the question box's buttons, the file
// dialog's, and the edit menus of the panes and of the line edits.
#include "app/qt_chinese.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/window/main_window.h"
#include "platform/linux/window_frame_for.h"

namespace tellavox {
namespace {

// The entries' texts, without their shortcut keys; separators left out.
QStringList EntryTexts(QMenu& menu) {
  QStringList texts;
  for (QAction* entry : menu.actions()) {
    if (!entry->isSeparator()) texts << entry->text().section(QLatin1Char('\t'), 0, 0);
  }
  return texts;
}

TEST(QtChinese, QtsOwnTextsAndThePanesEditMenuReadChinese) {
  ASSERT_TRUE(QFileInfo::exists(QtChineseTranslationFile()))
      << QtChineseTranslationFile().toStdString() << " (qt6-translations-l10n)";
  // Whatever the locale says: the test runs under the environment's.
  ASSERT_TRUE(InstallQtChinese(*QCoreApplication::instance()));

  QMessageBox question(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
  EXPECT_EQ(question.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));

  QFileDialog dialog(nullptr, "t");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
  EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QStringLiteral("文件名称(&N)："));

  // The panes' edit entries read as a line edit's, after the program's own.
  QLineEdit line;
  std::unique_ptr<QMenu> lineMenu(line.createStandardContextMenu());
  const QStringList lineTexts = EntryTexts(*lineMenu);
  const QStringList chinese = {"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)",
                               "粘贴(&P)", "删除",     "全选"};
  EXPECT_EQ(lineTexts, chinese);
  MainWindow window{WindowFrameFor};
  for (ResultPane* pane : {&window.transcriptionPane(), &window.meaningPane()}) {
    std::unique_ptr<QMenu> menu(pane->CreateContextMenu());
    EXPECT_EQ(EntryTexts(*menu), chinese) << pane->objectName().toStdString();
  }
}

}  // namespace
}  // namespace tellavox
