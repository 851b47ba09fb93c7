// Message boxes on Qt Widgets.
#pragma once

#include "platform/dialogs.h"

namespace tellavox {

class QtDialogs : public Dialogs {
 public:
  int MessageBox(WindowId owner, const Text& text, const Text& title, uint32_t style) override;
};

}  // namespace tellavox
