// Messages on Qt Widgets: a QMessageBox that every window of the program waits for.
#pragma once

#include "platform/dialogs.h"

namespace tellavox {

class QtDialogs : public Dialogs {
 public:
  void ShowMessage(const Text& title, const Text& text) override;
};

}  // namespace tellavox
