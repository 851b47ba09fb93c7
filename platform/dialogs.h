// Message boxes. An interface so tests can answer them; the real one is on Qt Widgets.
#pragma once

#include <cstdint>

#include "platform/viewer_chain.h"
#include "text/text.h"

namespace tellavox {

/// Style bits, with the values the callers were written against.
inline constexpr uint32_t kMbOk = 0x00000000;
inline constexpr uint32_t kMbOkCancel = 0x00000001;
inline constexpr uint32_t kMbYesNo = 0x00000004;
inline constexpr uint32_t kMbTaskModal = 0x00002000;

/// Answers.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  /// Shows a box with text and title (code page 936) and the buttons `style` names; blocks
  /// until it is dismissed, running the event loop meanwhile. 0 when it could not be shown.
  virtual int MessageBox(WindowId owner, const Text& text, const Text& title, uint32_t style) = 0;
};

}  // namespace tellavox
