// The process on Linux: /proc/self/exe, a detached start, and _Exit.
#pragma once

#include "platform/process.h"

namespace tellavox {

class PosixProcess : public Process {
 public:
  std::string ExecutablePath() override;
  bool StartInstance(const std::string& path, int readyWaitMs) override;
  [[noreturn]] void Exit(int code) override;
};

}  // namespace tellavox
