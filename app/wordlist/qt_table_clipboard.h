// TableClipboard on Qt's clipboard: one QMimeData with text/html, text/plain and the marker
// format the program's clipboards read as its own (kOwnContentType).
#pragma once

#include "app/wordlist/table_clipboard.h"

namespace tellavox {

class QtTableClipboard : public TableClipboard {
 public:
  void PutTable(const std::string& html, const std::string& plain) override;
};

}  // namespace tellavox
