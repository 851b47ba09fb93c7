// A recording fake of the URL opener: every address it was asked to open.
#pragma once

#include <vector>

#include "platform/url_opener.h"

namespace tellavox {

class FakeUrlOpener : public UrlOpener {
 public:
  bool OpenUrl(const Text& address) override {
    opened.push_back(address);
    return opens;
  }

  bool opens = true;  // what OpenUrl answers
  std::vector<Text> opened;
};

}  // namespace tellavox
