// Where the word list's window puts a table: the clipboard, with the table as HTML and as
// tab-separated text, marked as the program's own copy so that it is not looked up. An
// interface so tests can see what was put there (Clipboard::SetText carries text alone).
#pragma once

#include <string>

namespace tellavox {

class TableClipboard {
 public:
  virtual ~TableClipboard() = default;

  /// Replaces the clipboard's content with html (text/html) and plain (text/plain), both
  /// UTF-8, as the program's own.
  virtual void PutTable(const std::string& html, const std::string& plain) = 0;
};

}  // namespace tellavox
