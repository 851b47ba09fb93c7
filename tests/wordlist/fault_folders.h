// Folders where writing fails the way it does on users' machines: a full file system (a small
// tmpfs, mounted for the test) and a folder the user may not write (entered as an ordinary
// user, since root writes everywhere). Both need root; without it the tests that use them
// are skipped and say why.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tellavox {

/// A tmpfs of `kilobytes` mounted at path for the object's life.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& path, int kilobytes) : path_(path) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    mounted_ = mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

/// Runs body in a child process as the user "nobody" (65534), which may not write into a
/// folder of root's with mode 0555; returns body's result, or -1 when the child could not
/// become that user. Only for root.
inline int AsOrdinaryUser(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

}  // namespace tellavox
