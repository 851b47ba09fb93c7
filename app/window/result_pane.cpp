#include "app/window/result_pane.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tellavox {

namespace {
using Sci = QsciScintillaBase;

// Colours are 0x00BBGGRR, the layout Scintilla itself uses.
constexpr long kBlack = 0x000000;
constexpr long kWhite = 0xFFFFFF;
constexpr long kDarkBlue = 0x800000;
// Text is drawn in style 0 (no lexer); the note has a style of its own.
constexpr unsigned long kNoteStyle = 1;
constexpr double kLeastNoteContrast = 4.5;

QColor FromColourRef(long colour) {
  return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

double Luminance(const QColor& c) {
  auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}
}  // namespace

double ResultPane::ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ResultPane::NoteColour(const QColor& text, const QColor& background) {
  // In steps of 1/64 of the way, each colour rounded as it will be drawn.
  constexpr int kSteps = 64;
  for (int step = kSteps / 2; step < kSteps; ++step) {
    auto mix = [step](int from, int to) {
      return from + ((to - from) * step + (to >= from ? kSteps / 2 : -kSteps / 2)) / kSteps;
    };
    const QColor grey(mix(background.red(), text.red()), mix(background.green(), text.green()),
                      mix(background.blue(), text.blue()));
    if (ContrastRatio(grey, background) >= kLeastNoteContrast) return grey;
  }
  return text;
}

ResultPane::ResultPane(QWidget* parent) : QsciScintilla(parent) { SetUp(); }

void ResultPane::SetUp() {
  auto send = [this](unsigned int msg, unsigned long wParam, long lParam = 0) {
    SendScintilla(msg, wParam, lParam);
  };
  send(Sci::SCI_SETREADONLY, 0);
  send(Sci::SCI_SETHSCROLLBAR, 0);
  send(Sci::SCI_SETVSCROLLBAR, 0);
  send(Sci::SCI_SETVIEWWS, 0);
  send(Sci::SCI_SETVIEWEOL, 0);
  send(Sci::SCI_SETEOLMODE, Sci::SC_EOL_CRLF);
  send(Sci::SCI_SETWHITESPACEFORE, 1, kBlack);
  send(Sci::SCI_SETWHITESPACEBACK, 1, kWhite);
  send(Sci::SCI_SETSELFORE, 1, kWhite);
  send(Sci::SCI_SETSELBACK, 1, kDarkBlue);
  send(Sci::SCI_SETCARETLINEVISIBLE, 0);
  send(Sci::SCI_SETCARETLINEBACK, kWhite);
  send(Sci::SCI_SETCARETPERIOD, 500);
  send(Sci::SCI_SETCARETWIDTH, 1);
  send(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
  send(Sci::SCI_SETINDENTATIONGUIDES, 0);
  // Word wrap: a large font would otherwise push the result past the pane's right edge,
  // where nothing scrolls to it (there is no horizontal scroll bar).
  send(Sci::SCI_SETWRAPMODE, Sci::SC_WRAP_WORD);
  send(Sci::SCI_SETMARGINWIDTHN, 1, 0);
  send(Sci::SCI_ANNOTATIONSETVISIBLE, Sci::ANNOTATION_STANDARD);
  // The pane's colours come from the palette (black on white in the default light one): the
  // caret, the text and the note's strip take them too, or a dark theme shows a black caret
  // and black text and a white strip.
  const QColor text = palette().color(QPalette::Text);
  SendScintilla(Sci::SCI_SETCARETFORE, text);
  // The text too: the pane's own default is black, whatever the paper.
  SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_DEFAULT, text);
  SendScintilla(Sci::SCI_STYLESETFORE, 0ul, text);
  const long paper = SendScintilla(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT);
  send(Sci::SCI_STYLESETBACK, kNoteStyle, paper);
  // The note is dimmer than the text, yet as legible as body text must be, on light and
  // dark themes alike.
  SendScintilla(Sci::SCI_STYLESETFORE, kNoteStyle, NoteColour(text, FromColourRef(paper)));
}

// Filling a pane is not the user's edit: an undo must never bring back an earlier word's
// result, and the history must not grow with every copy. The user's own typing stays undoable.
void ResultPane::Clear() {
  SendScintilla(Sci::SCI_SETTEXT, 0ul, "");
  SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
  SetNote(QString());
  emit shownChanged();
}

void ResultPane::InsertAtCaret(std::string_view utf8) {
  const std::string text(utf8);  // Scintilla reads up to a NUL
  SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(-1), text.c_str());
  SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
  emit shownChanged();
}

std::string ResultPane::Bytes() const {
  long length = SendScintilla(Sci::SCI_GETLENGTH);
  std::string out(static_cast<size_t>(length) + 1, '\0');
  SendScintilla(Sci::SCI_GETTEXT, static_cast<unsigned long>(length + 1), out.data());
  out.resize(static_cast<size_t>(length));
  return out;
}

void ResultPane::SetNote(const QString& note, NoteFit fit) {
  note_ = note;
  noteFit_ = fit;
  ShowNote();
  emit shownChanged();
}

int ResultPane::TextWidth() const {
  long margins = SendScintilla(Sci::SCI_GETMARGINLEFT) + SendScintilla(Sci::SCI_GETMARGINRIGHT);
  for (unsigned long margin = 0; margin < 5; ++margin) {
    margins += SendScintilla(Sci::SCI_GETMARGINWIDTHN, margin);
  }
  return viewport()->width() - static_cast<int>(margins);
}

int ResultPane::NoteWidth(const QByteArray& utf8) const {
  return static_cast<int>(SendScintilla(Sci::SCI_TEXTWIDTH, kNoteStyle, utf8.constData()));
}

// Scintilla draws a note's lines as given, never wrapping them: the note is broken here,
// after the last space that keeps a line inside the pane, else before the character that
// would pass its edge. Every line keeps at least one character; a line break in the note
// stays one.
QStringList ResultPane::NoteLines(const QString& text) const {
  const int width = TextWidth();
  QStringList lines;
  QString line;
  qsizetype lastSpace = -1;  // in line
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString next = text.mid(i, length);
    if (next == QLatin1String("\n")) {  // a line of its own already
      lines << line;
      line.clear();
      lastSpace = -1;
      i += length;
      continue;
    }
    if (!line.isEmpty() && NoteWidth((line + next).toUtf8()) > width) {
      if (lastSpace > 0 && next != QLatin1String(" ")) {
        lines << line.left(lastSpace);
        line = line.mid(lastSpace + 1);
      } else {
        lines << line;
        line.clear();
      }
      lastSpace = -1;
      // A space at the break goes; any other character is weighed again on the new line.
      if (next == QLatin1String(" ")) i += length;
      continue;
    }
    if (next == QLatin1String(" ")) lastSpace = line.size();
    line += next;
    i += length;
  }
  lines << line;
  return lines;
}

void ResultPane::ShowNote() {
  SendScintilla(Sci::SCI_ANNOTATIONCLEARALL);
  shownNote_.clear();
  if (note_.isEmpty()) return;
  QStringList lines = NoteLines(note_);
  const long room = std::max(1L, SendScintilla(Sci::SCI_LINESONSCREEN));
  if (noteFit_ == NoteFit::kWithinPane && lines.size() > room) {
    // The longest start of the note that, with "…" after it, takes no more lines than the
    // pane shows; cut between characters, never inside a surrogate pair.
    static const QString kEllipsis = QStringLiteral("…");
    qsizetype fits = 0, over = note_.size();  // the start of length fits fits, of over not
    while (over - fits > 1) {
      const qsizetype middle = (fits + over) / 2;
      if (NoteLines(note_.left(middle) + kEllipsis).size() <= room) {
        fits = middle;
      } else {
        over = middle;
      }
    }
    if (fits > 0 && note_.at(fits - 1).isHighSurrogate()) --fits;
    lines = NoteLines(note_.left(fits) + kEllipsis);
  }
  shownNote_ = lines.join(QLatin1Char('\n'));
  const QByteArray utf8 = shownNote_.toUtf8();
  SendScintilla(Sci::SCI_ANNOTATIONSETTEXT, 0ul, utf8.constData());
  SendScintilla(Sci::SCI_ANNOTATIONSETSTYLE, 0ul, static_cast<long>(kNoteStyle));
}

void ResultPane::resizeEvent(QResizeEvent* event) {
  QsciScintilla::resizeEvent(event);
  if (!note_.isEmpty()) ShowNote();
}

int ResultPane::NoteWidth(const QString& note) const {
  const QByteArray utf8 = note.toUtf8();
  return static_cast<int>(
      SendScintilla(Sci::SCI_TEXTWIDTH, kNoteStyle, static_cast<const char*>(utf8.constData())));
}

int ResultPane::NoteRoom() const {
  long room = viewport()->width() - SendScintilla(Sci::SCI_GETMARGINLEFT) -
              SendScintilla(Sci::SCI_GETMARGINRIGHT);
  const long margins = SendScintilla(Sci::SCI_GETMARGINS);
  for (long i = 0; i < margins; ++i) {
    room -= SendScintilla(Sci::SCI_GETMARGINWIDTHN, static_cast<unsigned long>(i));
  }
  return static_cast<int>(std::max(room, 0l));
}

void ResultPane::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {  // zooming stays Scintilla's
    QsciScintilla::wheelEvent(event);
    return;
  }
  // A notch is 120; finer wheels and touchpads send parts of one.
  wheelRest_ += event->angleDelta().y();
  const int lines = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
  wheelRest_ -= lines * QWheelEvent::DefaultDeltasPerStep;
  if (lines != 0) SendScintilla(Sci::SCI_LINESCROLL, 0ul, static_cast<long>(-lines));
  event->accept();
}

void ResultPane::ShowTip(const QString& tip) {
  QToolTip::showText(mapToGlobal(QPoint(0, height())), tip, this, QRect(), kTipMs);
}

void ResultPane::AddMenuEntries(std::function<void(QMenu&)> adder) {
  menuAdders_.push_back(std::move(adder));
}

QMenu* ResultPane::CreateContextMenu() {
  QMenu* menu = createStandardContextMenu();
  if (!menu) menu = new QMenu(this);
  QAction* firstEditEntry = menu->actions().isEmpty() ? nullptr : menu->actions().first();
  QMenu own;
  for (const auto& adder : menuAdders_) adder(own);
  const QList<QAction*> entries = own.actions();
  for (QAction* entry : entries) entry->setParent(menu);
  menu->insertActions(firstEditEntry, entries);
  if (!entries.isEmpty() && firstEditEntry) menu->insertSeparator(firstEditEntry);
  return menu;
}

void ResultPane::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
  // Opened from the keyboard (Menu key, Shift+F10), it starts on its first entry, as menus
  // opened from the keyboard do, so that a screen reader has an entry to say at once.
  if (event->reason() == QContextMenuEvent::Keyboard) {
    for (QAction* entry : menu->actions()) {
      if (!entry->isSeparator() && entry->isEnabled() && entry->isVisible()) {
        menu->setActiveAction(entry);
        break;
      }
    }
  }
  event->accept();
}

void ResultPane::mouseDoubleClickEvent(QMouseEvent* event) {
  // Scintilla would select the word under the pointer; the pane stays as it is instead.
  event->accept();
  emit doubleClicked();
}

}  // namespace tellavox
