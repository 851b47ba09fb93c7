// A recording fake of the user's messages: each message shown, and a hook that runs while
// it is "open" (a real box keeps the event loop running until it is dismissed).
#pragma once

#include <functional>
#include <vector>

#include "platform/dialogs.h"

namespace tellavox {

class FakeDialogs : public Dialogs {
 public:
  struct Message {
    Text title;
    Text text;
  };

  void ShowMessage(const Text& title, const Text& text) override {
    shown.push_back({title, text});
    if (whileOpen) whileOpen();
  }

  std::function<void()> whileOpen;
  std::vector<Message> shown;
};

}  // namespace tellavox
