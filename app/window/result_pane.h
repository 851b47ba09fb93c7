// One of the two result panes: a Scintilla editing pane in UTF-8 mode that the lookup fills
// with the pieces read out of the dictionary page. Besides its text it can carry a note, a
// grey line under its first line that is not part of the text (nothing selects or copies
// it), and a brief tip beside it. With a large font neither fits the pane's width: lines
// wrap at its edge (the text only on screen, its bytes stay), and the wheel scrolls to each.
#pragma once

#include <Qsci/qsciscintilla.h>
#include <QColor>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tellavox {

class ResultPane : public QsciScintilla {
  Q_OBJECT

 public:
  /// How long a tip stays up.
  static constexpr int kTipMs = 1500;

  explicit ResultPane(QWidget* parent);

  /// The contrast ratio of two colours (1 to 21), by their relative luminance in sRGB.
  static double ContrastRatio(const QColor& a, const QColor& b);
  /// The note's grey over background, beside text of colour text: the colour halfway
  /// between the two, moved towards the text until it stands at least 4.5:1 against the
  /// background (the least contrast that body text needs); the text's own colour when
  /// nothing dimmer reaches that.
  static QColor NoteColour(const QColor& text, const QColor& background);

  /// SCI_SETTEXT with an empty text; the caret goes to position 0. The note goes too.
  void Clear();
  /// SCI_INSERTTEXT at position -1: utf8 inserted at the caret, which stays in front of it.
  void InsertAtCaret(std::string_view utf8);
  /// The pane's whole content as bytes.
  std::string Bytes() const;

  /// How much room a note may take.
  enum class NoteFit {
    kAllLines,    // as many lines as it needs; the wheel reaches those past the pane's height
    kWithinPane,  // no more lines than the pane shows at once, the last ending in "…" where
                  // the note is cut
  };

  /// Shows text under the first line, in grey, broken into lines where it would pass the
  /// pane's edge; an empty text takes the note away.
  void SetNote(const QString& note, NoteFit fit = NoteFit::kAllLines);
  /// The note as last set, whole (what a screen reader is given).
  QString Note() const { return note_; }
  /// The note as the pane draws it: its lines, joined by "\n".
  QString ShownNote() const { return shownNote_; }
  /// How wide note would be drawn on one line, in pixels, and how wide the note's line is:
  /// past it, a note is broken into more lines.
  int NoteWidth(const QString& note) const;
  int NoteRoom() const;
  /// Shows text in a tip over the pane for kTipMs.
  void ShowTip(const QString& tip);

  /// Puts entries of the program's own at the head of the pane's context menu: each adder,
  /// in the order they were given, adds its entries when the menu opens; the pane's usual
  /// edit entries follow, after a separator.
  void AddMenuEntries(std::function<void(QMenu&)> adder);
  /// The context menu as a right-click opens it; the caller owns it.
  QMenu* CreateContextMenu();

 signals:
  /// A double-click in the pane; it selects nothing.
  void doubleClicked();
  /// The program changed what the pane shows: cleared it, inserted text, set its note
  /// (not the user's typing).
  void shownChanged();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  /// A line a notch: the pane shows one to three lines, and Qt's three a notch would skip
  /// past a note's line for good.
  void wheelEvent(QWheelEvent* event) override;

 private:
  void SetUp();
  void ShowNote();
  // text broken into the lines the pane draws.
  QStringList NoteLines(const QString& text) const;
  // The width, in pixels, that text and note lines have inside the pane.
  int TextWidth() const;
  // The width, in pixels, of utf8 drawn in the note's style.
  int NoteWidth(const QByteArray& utf8) const;

  QString note_;
  NoteFit noteFit_ = NoteFit::kAllLines;
  QString shownNote_;
  int wheelRest_ = 0;  // of a wheel's turn, what has not made a line yet
  std::vector<std::function<void(QMenu&)>> menuAdders_;
};

}  // namespace tellavox
