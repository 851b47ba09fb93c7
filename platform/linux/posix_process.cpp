#include "platform/linux/posix_process.h"

#include <unistd.h>

#include <QProcess>

#include <climits>
#include <cstdlib>

namespace tellavox {

std::string PosixProcess::ExecutablePath() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

bool PosixProcess::StartInstance(const std::string& path) {
  // Detached: the new instance is not our child and outlives us.
  return QProcess::startDetached(QString::fromStdString(path), {});
}

void PosixProcess::Exit(int code) { std::_Exit(code); }

}  // namespace tellavox
