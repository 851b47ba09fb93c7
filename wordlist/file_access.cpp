/*
 * Implements FileAccess with POSIX calls and maps errno values to Status codes. SystemFiles hands
 * out one static SystemFileAccess, and its methods turn a failing call's errno into a Status
 * through StatusOfErrno, so callers see kNoSpace, kNoPermission, kIsDirectory, kNoFolder or
 * kIoError.
 */
#include "wordlist/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tellavox {

namespace {

class SystemFileAccess : public FileAccess {
 public:
  Result<FileInfo> Examine(const std::string& path) override {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
      // A missing path is no error: it gives an empty FileInfo with kind kNone.
      if (errno == ENOENT) return FileInfo{};
      return StatusOfErrno(errno);
    }
    FileInfo info;
    info.kind = S_ISREG(st.st_mode)   ? FileInfo::Kind::kFile
                : S_ISDIR(st.st_mode) ? FileInfo::Kind::kFolder
                                      : FileInfo::Kind::kOther;
    info.device = st.st_dev;
    info.inode = st.st_ino;
    // Keeps the permission, setuid, setgid and sticky bits and masks off the file type bits.
    info.mode = st.st_mode & 07777;
    return info;
  }

  Status MakeFolder(const std::string& path, unsigned mode) override {
    if (mkdir(path.c_str(), mode) == 0) return {};
    const int error = errno;
    struct stat st {};
    // mkdir fails with EEXIST for anything at the path; stat follows a link, so an existing folder
    // or a link to one counts as made.
    if (error == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    // Anything else in the way is reported as ENOTDIR, which becomes kNoFolder.
    return StatusOfErrno(error == EEXIST ? ENOTDIR : error);
  }

  Status CreateFile(const std::string& path, std::string_view bytes,
                    std::optional<unsigned> mode) override {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        mode.value_or(0666));
    if (fd < 0) return StatusOfErrno(errno);
    // Every failure after open closes and unlinks the half-written file, so no file is left
    // behind.
    auto fail = [&](int error) {
      close(fd);
      unlink(path.c_str());
      return StatusOfErrno(error);
    };
    // The umask narrows open's mode; a mode asked for is the file's exactly.
    if (mode && fchmod(fd, *mode) != 0) return fail(errno);
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        // A write interrupted by a signal before writing anything is retried.
        if (errno == EINTR) continue;
        return fail(errno);
      }
      done += static_cast<size_t>(n);
    }
    // Some file systems report a full disk only when the data is flushed.
    if (fsync(fd) != 0) return fail(errno);
    // close can report a deferred write error; close is not called again, and only the file is
    // unlinked.
    if (close(fd) != 0) {
      const int error = errno;
      unlink(path.c_str());
      return StatusOfErrno(error);
    }
    return {};
  }

  Status Rename(const std::string& from, const std::string& to) override {
    if (rename(from.c_str(), to.c_str()) == 0) return {};
    return StatusOfErrno(errno);
  }

  Status Remove(const std::string& path) override {
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return {};
    return StatusOfErrno(errno);
  }

  void SyncFolder(const std::string& path) override {
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: a folder that cannot be opened, or a failed fsync, goes unreported.
    if (folder < 0) return;
    fsync(folder);
    close(folder);
  }
};

}  // namespace

FileAccess& SystemFiles() {
  static SystemFileAccess files;
  return files;
}

Status StatusOfErrno(int error) {
  Status::Code code = Status::Code::kIoError;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      code = Status::Code::kNoSpace;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      code = Status::Code::kNoPermission;
      break;
    case EISDIR:
      code = Status::Code::kIsDirectory;
      break;
    case ENOENT:
    case ENOTDIR:
      code = Status::Code::kNoFolder;
      break;
    default:
      break;
  }
  return Status::Error(code, std::strerror(error));
}

}  // namespace tellavox
