#include "app/window/tray_icon.h"

#include <QGuiApplication>

#include "app/texts.h"
#include "app/window/main_window.h"

namespace tellavox {

namespace {

// The tooltip names a copied paragraph by its beginning.
constexpr qsizetype kTooltipWordChars = 64;

}  // namespace

bool TrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

TrayIcon::TrayIcon(MainWindow& window, QAction& pauseEntry, std::function<void()> wordList,
                   std::function<void()> quit)
    : window_(window), ownIcon_(QGuiApplication::windowIcon()) {
  // The muted variant is the icon as the style draws it disabled: greyed, the same shape.
  for (const QSize& size : ownIcon_.availableSizes()) {
    mutedIcon_.addPixmap(ownIcon_.pixmap(size, QIcon::Disabled));
  }
  menu_.addAction(&pauseEntry);
  windowEntry_ = menu_.addAction(texts::kShowWindowEntry);
  // The menu's entry said "隐藏窗口" when the window was on screen, active or not.
  connect(windowEntry_, &QAction::triggered, this,
          [this] { window_.isVisible() ? window_.hide() : ShowWindow(); });
  connect(menu_.addAction(texts::kTrayWordListEntry), &QAction::triggered, this,
          std::move(wordList));
  menu_.addSeparator();
  connect(menu_.addAction(texts::kQuitEntry), &QAction::triggered, this, std::move(quit));
  // The entry says what choosing it does now.
  connect(&menu_, &QMenu::aboutToShow, this, [this] {
    windowEntry_->setText(window_.isVisible() ? texts::kHideWindowEntry : texts::kShowWindowEntry);
  });
  icon_.setContextMenu(&menu_);
  connect(&icon_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason != QSystemTrayIcon::Trigger) return;
            window_.isVisible() && window_.isActiveWindow() ? window_.hide() : ShowWindow();
          });
  Update();
  icon_.show();
}

void TrayIcon::ShowWindow() {
  window_.show();
  window_.raise();
  window_.activateWindow();
}

void TrayIcon::ShowResult(const QString& word, const QString& transcription) {
  QString shown = word.simplified();
  if (shown.size() > kTooltipWordChars) shown = shown.left(kTooltipWordChars) + QStringLiteral("…");
  result_ = transcription.isEmpty() ? shown : shown + QLatin1Char(' ') + transcription;
  Update();
}

void TrayIcon::SetPaused(bool paused) {
  paused_ = paused;
  Update();
}

void TrayIcon::Update() {
  icon_.setIcon(paused_ ? mutedIcon_ : ownIcon_);
  // Before the first result the program's name says whose icon it is.
  icon_.setToolTip(paused_             ? texts::kPausedNotice
                   : result_.isEmpty() ? QStringLiteral("TELLAVOX")
                                       : result_);
}

}  // namespace tellavox
