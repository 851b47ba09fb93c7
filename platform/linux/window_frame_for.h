// The real window frame for the display system Qt runs on: the composition root hands it to
// the main window.
#pragma once

#include "platform/window_frame.h"

class QWidget;

namespace tellavox {

/// The frame of window (a top-level widget) on the display system Qt runs on, owned by
/// window (a child object of it).
WindowFrame* WindowFrameFor(QWidget& window);

}  // namespace tellavox
