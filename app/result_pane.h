// One of the two result panes: a Scintilla editing pane in UTF-8 mode that the lookup fills
// with bytes cut out of the dictionary page, unchanged.
#pragma once

#include <Qsci/qsciscintilla.h>

#include "text/text.h"

namespace tellavox {

class ResultPane : public QsciScintilla {
 public:
  explicit ResultPane(QWidget* parent);

  /// SCI_SETTEXT with an empty text; the caret goes to position 0.
  void Clear();
  /// SCI_INSERTTEXT at position -1: inserted at the caret, which stays in front of it.
  void InsertAtCaret(const Text& bytes);
  /// The pane's whole content as bytes.
  std::string Bytes() const;

 private:
  void SetUp();
};

}  // namespace tellavox
