// A recording fake of the process: the instances it was asked to start and the exits it was
// asked for, without the test process ending.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace tellavox {

class FakeProcess : public Process {
 public:
  std::string ExecutablePath() override { return path; }
  bool StartInstance(const std::string& p, int readyWaitMs) override {
    started.push_back(p);
    readyWaits.push_back(readyWaitMs);
    if (onStart) onStart();
    return startSucceeds;
  }
  /// Records the code and returns, which the real process never does.
  void Exit(int code) override {
    exits.push_back(code);
    if (onExit) onExit();
  }

  // Script.
  std::string path = "/opt/tellavox/tellavox";
  bool startSucceeds = true;
  std::function<void()> onStart;  // runs inside StartInstance
  std::function<void()> onExit;   // runs inside Exit
  // Record.
  std::vector<std::string> started;
  std::vector<int> readyWaits;
  std::vector<int> exits;
};

}  // namespace tellavox
