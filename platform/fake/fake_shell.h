// Recording fakes of the clipboard, the event pump, message boxes, the process and the
// desktop shell, for tests of the logic that uses them. Each remembers its calls and answers
// as scripted.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/viewer_chain.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/process.h"
#include "platform/shell.h"

namespace tellavox {

class FakeClipboard : public Clipboard {
 public:
  struct Notice {
    WindowId viewer;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const Notice&) const = default;
  };

  WindowId JoinViewers(WindowId self, NoticeSink sink) override;
  void LeaveViewers(WindowId self, WindowId next) override;
  void SendNotice(WindowId viewer, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  Text ReadText() override;

  /// A change as the desktop reports it: the text goes on the clipboard and the joined
  /// viewer is told.
  void Copy(const Text& text);
  /// Delivers a notice to the joined viewer as the desktop would.
  void Deliver(uint32_t message, uintptr_t wParam, intptr_t lParam);

  // Script.
  WindowId nextViewer = 0;    // what joining answers
  bool noticeOnJoin = false;  // the desktop tells a joining viewer once at once
  Text text;                  // the clipboard's text
  // Record.
  std::vector<WindowId> joined;                     // self of each join
  std::vector<std::pair<WindowId, WindowId>> left;  // (self, next) of each leave
  std::vector<Notice> sent;
  int reads = 0;

 private:
  NoticeSink sink_;
};

class FakeEvents : public Events {
 public:
  uint32_t TickCount() override;
  void DispatchPending() override;
  void WaitForEventOrDeadline(uint32_t deadline) override;

  /// Runs at the next dispatch of pending events (one task per dispatch).
  void Post(std::function<void()> task) { pending.push_back(std::move(task)); }

  // Script: the clock, and how far each tick read moves it.
  uint32_t now = 0;
  uint32_t stepPerRead = 0;
  std::deque<std::function<void()>> pending;
  bool quitPending = false;  // never dispatched: it is the main loop's
  // Record.
  int dispatches = 0;
  std::vector<uint32_t> waits;  // deadlines waited for; each wait moves the clock there
};

class FakeDialogs : public Dialogs {
 public:
  struct Box {
    WindowId owner;
    Text text;
    Text title;
    uint32_t style;
  };
  int MessageBox(WindowId owner, const Text& text, const Text& title, uint32_t style) override;

  int answer = kIdOk;
  std::function<void()> whileOpen;  // runs while the box is "open"
  std::vector<Box> shown;
};

class FakeProcess : public Process {
 public:
  std::string ExecutablePath() override { return path; }
  bool StartInstance(const std::string& p, int readyWaitMs) override {
    started.push_back(p);
    readyWaits.push_back(readyWaitMs);
    return startSucceeds;
  }
  void Exit(int code) override { exits.push_back(code); }

  std::string path = "/opt/tellavox/tellavox";
  bool startSucceeds = true;
  std::vector<std::string> started;
  std::vector<int> readyWaits;
  std::vector<int> exits;
};

class FakeDesktopShell : public DesktopShell {
 public:
  struct Execution {
    WindowId owner;
    Text operation;
    Text file;
    Text parameters;
    Text directory;
    int showCommand;
    bool operator==(const Execution&) const = default;
  };

  WindowId FindTopLevelWindow(const Text& windowName) override {
    lookedUp.push_back(windowName);
    return foundWindow;
  }
  bool ShellExecute(WindowId owner, const Text& operation, const Text& file, const Text& parameters,
                    const Text& directory, int showCommand) override {
    executed.push_back({owner, operation, file, parameters, directory, showCommand});
    return executeSucceeds;
  }

  WindowId foundWindow = 0;
  bool executeSucceeds = true;
  std::vector<Text> lookedUp;
  std::vector<Execution> executed;
};

}  // namespace tellavox
