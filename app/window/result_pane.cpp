#include "app/window/result_pane.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace tellavox {

namespace {
using Sci = QsciScintillaBase;

// Colours are 0x00BBGGRR, the layout Scintilla itself uses.
constexpr long kBlack = 0x000000;
constexpr long kWhite = 0xFFFFFF;
constexpr long kDarkBlue = 0x800000;
constexpr long kGrey = 0x808080;
// Text is drawn in style 0 (no lexer); the note has a style of its own.
constexpr unsigned long kNoteStyle = 1;
}  // namespace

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
  send(Sci::SCI_SETWRAPMODE, 0);
  send(Sci::SCI_SETMARGINWIDTHN, 1, 0);
  send(Sci::SCI_STYLESETFORE, kNoteStyle, kGrey);
  send(Sci::SCI_ANNOTATIONSETVISIBLE, Sci::ANNOTATION_STANDARD);
  // The pane's colours come from the palette (black on white in the default light one): the
  // caret and the note's strip take them too, or a dark theme shows a black caret and a
  // white strip.
  SendScintilla(Sci::SCI_SETCARETFORE, palette().color(QPalette::Text));
  send(Sci::SCI_STYLESETBACK, kNoteStyle, SendScintilla(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT));
}

void ResultPane::Clear() {
  SendScintilla(Sci::SCI_SETTEXT, 0ul, "");
  SetNote(QString());
}

void ResultPane::InsertAtCaret(std::string_view utf8) {
  const std::string text(utf8);  // Scintilla reads up to a NUL
  SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(-1), text.c_str());
}

std::string ResultPane::Bytes() const {
  long length = SendScintilla(Sci::SCI_GETLENGTH);
  std::string out(static_cast<size_t>(length) + 1, '\0');
  SendScintilla(Sci::SCI_GETTEXT, static_cast<unsigned long>(length + 1), out.data());
  out.resize(static_cast<size_t>(length));
  return out;
}

void ResultPane::SetNote(const QString& note) {
  SendScintilla(Sci::SCI_ANNOTATIONCLEARALL);
  if (note.isEmpty()) return;
  const QByteArray utf8 = note.toUtf8();
  SendScintilla(Sci::SCI_ANNOTATIONSETTEXT, 0ul, utf8.constData());
  SendScintilla(Sci::SCI_ANNOTATIONSETSTYLE, 0ul, static_cast<long>(kNoteStyle));
}

QString ResultPane::Note() const {
  long length = SendScintilla(Sci::SCI_ANNOTATIONGETTEXT, 0ul, static_cast<void*>(nullptr));
  std::string out(static_cast<size_t>(length) + 1, '\0');
  SendScintilla(Sci::SCI_ANNOTATIONGETTEXT, 0ul, out.data());
  out.resize(static_cast<size_t>(length));
  return QString::fromStdString(out);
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
  event->accept();
}

void ResultPane::mouseDoubleClickEvent(QMouseEvent* event) {
  // Scintilla would select the word under the pointer; the pane stays as it is instead.
  event->accept();
  emit doubleClicked();
}

}  // namespace tellavox
