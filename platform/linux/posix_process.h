// The process on Linux: its executable's path, a detached start, and _Exit.
#pragma once

#include <string>

#include "platform/process.h"

namespace tellavox {

class PosixProcess : public Process {
 public:
  /// Notes the executable's path now: once the file is replaced (an upgrade, a rebuild),
  /// /proc/self/exe names the deleted file, while the path names the new one.
  PosixProcess();

  std::string ExecutablePath() override { return executablePath_; }
  bool StartInstance(const std::string& path, int readyWaitMs) override;
  [[noreturn]] void Exit(int code) override;

 private:
  std::string executablePath_;
};

}  // namespace tellavox
