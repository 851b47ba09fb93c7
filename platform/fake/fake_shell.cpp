#include "platform/fake/fake_shell.h"

namespace tellavox {

WindowId FakeClipboard::JoinViewers(WindowId self, NoticeSink sink) {
  joined.push_back(self);
  sink_ = std::move(sink);
  if (noticeOnJoin) Deliver(kMsgDrawClipboard, 0, 0);
  return nextViewer;
}

void FakeClipboard::LeaveViewers(WindowId self, WindowId next) {
  left.emplace_back(self, next);
  sink_ = nullptr;
}

void FakeClipboard::SendNotice(WindowId viewer, uint32_t message, uintptr_t wParam,
                               intptr_t lParam) {
  sent.push_back({viewer, message, wParam, lParam});
}

Text FakeClipboard::ReadText() {
  ++reads;
  return text;
}

void FakeClipboard::Copy(const Text& newText) {
  text = newText;
  Deliver(kMsgDrawClipboard, 0, 0);
}

void FakeClipboard::Deliver(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (sink_) {
    NoticeSink sink = sink_;  // the handler may leave the chain meanwhile
    sink(message, wParam, lParam);
  }
}

uint32_t FakeEvents::TickCount() {
  uint32_t t = now;
  now += stepPerRead;
  return t;
}

void FakeEvents::DispatchPending() {
  ++dispatches;
  if (pending.empty()) return;
  std::function<void()> task = std::move(pending.front());
  pending.pop_front();
  task();
}

void FakeEvents::WaitForEventOrDeadline(uint32_t deadline) {
  waits.push_back(deadline);
  if (pending.empty()) now = deadline + 1;  // nothing arrives: the deadline passes
}

int FakeDialogs::MessageBox(WindowId owner, const Text& text, const Text& title, uint32_t style) {
  shown.push_back({owner, text, title, style});
  if (whileOpen) whileOpen();
  return answer;
}

}  // namespace tellavox
