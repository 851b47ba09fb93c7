// Every file operation of the word list outside SQLite: the export's atomic write and the
// store's own handling of its file (its folder, its creation, moving it aside, deleting it,
// asking whether the path still names it). An interface so that tests can make these fail
// the way a full disk, a folder the user may not write, a folder in the way or a refused
// rename do, without mounting anything. SQLite reads and writes the database itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/status.h"

namespace tellavox {

/// What a path names, as it stands (a symbolic link is not followed).
struct FileInfo {
  enum class Kind { kNone, kFile, kFolder, kOther };  // kOther: a symbolic link, a device, …
  Kind kind = Kind::kNone;
  uint64_t device = 0;  // with inode, which file it is
  uint64_t inode = 0;
  unsigned mode = 0;  // the permission bits
};

class FileAccess {
 public:
  virtual ~FileAccess() = default;

  /// What is at path; kind kNone when nothing is.
  virtual Result<FileInfo> Examine(const std::string& path) = 0;
  /// Makes the folder (its parent must exist) with mode; ok when a folder is there already.
  virtual Status MakeFolder(const std::string& path, unsigned mode) = 0;
  /// Creates path, which must not exist, holding bytes, flushed to the disk; with exactly
  /// mode, or 0666 less the umask when none is given. A failure leaves no file behind.
  virtual Status CreateFile(const std::string& path, std::string_view bytes,
                            std::optional<unsigned> mode) = 0;
  /// Renames from to to, replacing a file there.
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  /// Removes the file (never a folder, never what a link points to); ok when none is there.
  virtual Status Remove(const std::string& path) = 0;
  /// Flushes the folder's entries to the disk: a rename or creation lasts only then.
  virtual void SyncFolder(const std::string& path) = 0;
};

/// The system's own files.
FileAccess& SystemFiles();

/// The failure a system call's errno means; its detail is the system's words for it.
Status StatusOfErrno(int error);

}  // namespace tellavox
