// The labels' one line inside their fixed boxes at system fonts up to 20 pt, seen in the
// pixels they draw.
#include "app/window/text_label.h"

#include <QApplication>
#include <QImage>

#include <memory>

#include <gtest/gtest.h>

#include "app/texts.h"
#include "app/window/main_window.h"
#include "platform/linux/window_frame_for.h"
#include "platform/codepage.h"

namespace tellavox {
namespace {

// Where the label's drawing has ink (pixels well darker than its background, the text being
// black), in the label's pixels; empty when there is none.
QRect Ink(TextLabel& label) {
  const QImage image = label.grab().toImage();
  const int background = qGray(image.pixel(0, 0));
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < background - 96) ink |= QRect(x, y, 1, 1);
    }
  }
  // A high-dpi grab has more pixels than the label.
  const double scale = image.devicePixelRatio();
  return QRect(int(ink.left() / scale), int(ink.top() / scale), int(ink.width() / scale),
               int(ink.height() / scale));
}

class LabelFitTest : public ::testing::TestWithParam<int> {
 protected:
  LabelFitTest() : saved_(QApplication::font()) {
    // The family a system font setting (qt6ct) gives in the end-to-end tests; 0: Qt's own.
    if (GetParam() > 0)
      QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), GetParam()));
    window_ = std::make_unique<MainWindow>(WindowFrameFor);
    window_->show();
    QApplication::processEvents();
  }
  ~LabelFitTest() override {
    window_.reset();
    QApplication::setFont(saved_);
  }
  QFont saved_;
  std::unique_ptr<MainWindow> window_;
};

// The ink of each caption lies inside the box with a pixel to spare on every side: a line cut
// by the box's edge has ink on the edge. The boxes stay where they were.
TEST_P(LabelFitTest, TheOneLineStaysInsideTheBox) {
  TextLabel& word = window_->wordLabel();
  TextLabel& update = window_->updateCaption();
  const QRect wordBox = word.geometry();
  const QRect updateBox = update.geometry();
  struct Case {
    TextLabel* label;
    QString caption;
  };
  const Case cases[] = {
      {&word, QStringLiteral("green tea")},
      {&word, QStringLiteral("Agypq")},
      {&word, texts::kNoticePrefix + texts::kLateCopiesNotice},
      {&word, texts::kNoticePrefix + texts::kFocusOnlyNotice},
      {&update, QStringLiteral("v2.0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    c.label->SetCaption(Utf8ToCp936(c.caption.toStdString()));
    ASSERT_EQ(c.label->text(), c.caption);
    const QRect ink = Ink(*c.label);
    ASSERT_FALSE(ink.isEmpty()) << "nothing drawn";
    EXPECT_GE(ink.top(), 1);
    EXPECT_LE(ink.bottom(), c.label->height() - 2);
    EXPECT_GE(ink.left(), 1);
    EXPECT_LE(ink.right(), c.label->width() - 2);
    // Centred as before.
    EXPECT_LE(std::abs(ink.center().x() - c.label->width() / 2), 3);
  }
  EXPECT_EQ(word.geometry(), wordBox);
  EXPECT_EQ(update.geometry(), updateBox);
}

INSTANTIATE_TEST_SUITE_P(SystemFontSizes, LabelFitTest, ::testing::Values(0, 9, 14, 16, 20));

// What fits is drawn in the label's own font: at the usual sizes nothing changes.
TEST(LabelFit, AFittingLineKeepsTheLabelsFont) {
  MainWindow window{WindowFrameFor};
  window.show();
  TextLabel& word = window.wordLabel();
  word.SetCaption("hello");
  EXPECT_EQ(word.ShownFont(), word.font());
  // A line too long at any size shows its middle in the least fitted size, as before.
  word.SetCaption(Text(std::string(400, 'm')));
  EXPECT_EQ(QFontInfo(word.ShownFont()).pixelSize(),
            std::min(QFontInfo(word.font()).pixelSize(), TextLabel::kLeastFittedPixels));
}

}  // namespace
}  // namespace tellavox
