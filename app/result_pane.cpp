#include "app/result_pane.h"

namespace tellavox {

namespace {
using Sci = QsciScintillaBase;

// Colours are 0x00BBGGRR, the layout Scintilla itself uses.
constexpr long kBlack = 0x000000;
constexpr long kWhite = 0xFFFFFF;
constexpr long kDarkBlue = 0x800000;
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
  send(Sci::SCI_SETCARETFORE, kBlack);
  send(Sci::SCI_SETCARETLINEVISIBLE, 0);
  send(Sci::SCI_SETCARETLINEBACK, kWhite);
  send(Sci::SCI_SETCARETPERIOD, 500);
  send(Sci::SCI_SETCARETWIDTH, 1);
  send(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
  send(Sci::SCI_SETINDENTATIONGUIDES, 0);
  send(Sci::SCI_SETWRAPMODE, 0);
  send(Sci::SCI_SETMARGINWIDTHN, 1, 0);
}

void ResultPane::Clear() { SendScintilla(Sci::SCI_SETTEXT, 0ul, ""); }

void ResultPane::InsertAtCaret(const Text& bytes) {
  const char* text = bytes.CStr();
  SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(-1), text ? text : "");
}

std::string ResultPane::Bytes() const {
  long length = SendScintilla(Sci::SCI_GETLENGTH);
  std::string out(static_cast<size_t>(length) + 1, '\0');
  SendScintilla(Sci::SCI_GETTEXT, static_cast<unsigned long>(length + 1), out.data());
  out.resize(static_cast<size_t>(length));
  return out;
}

}  // namespace tellavox
