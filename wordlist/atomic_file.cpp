#include "wordlist/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace tellavox {

namespace {

WriteResult Failed(int error) {
  WriteResult result;
  result.errorNumber = error;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      result.failure = WriteFailure::kNoSpace;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      result.failure = WriteFailure::kNoPermission;
      break;
    case EISDIR:
      result.failure = WriteFailure::kIsDirectory;
      break;
    case ENOENT:
    case ENOTDIR:
      result.failure = WriteFailure::kNoFolder;
      break;
    default:
      result.failure = WriteFailure::kOther;
  }
  return result;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return Failed(EISDIR);
  // Beside the target, so the rename stays on one file system and is atomic. Opened with
  // 0666, which the umask narrows as for any new file.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Failed(errno);
  }
  if (fd < 0) return Failed(EEXIST);
  auto fail = [&](int error) {
    close(fd);
    unlink(temporary.c_str());
    return Failed(error);
  };
  if (exists && fchmod(fd, existing.st_mode & 07777) != 0) return fail(errno);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a full disk only when the data is flushed.
  if (fsync(fd) != 0) return fail(errno);
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return Failed(error);
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return Failed(error);
  }
  // The rename itself lasts only once the folder is flushed.
  const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return {};
}

std::string DescribeWriteFailure(const WriteResult& result, const std::string& path) {
  switch (result.failure) {
    case WriteFailure::kNone:
      return "已写入 " + path;
    case WriteFailure::kNoSpace:
      return "磁盘已满，未能写入 " + path;
    case WriteFailure::kNoPermission:
      return "没有写入权限，未能写入 " + path;
    case WriteFailure::kIsDirectory:
      return path + " 是一个文件夹，未能写入";
    case WriteFailure::kNoFolder:
      return "文件夹不存在，未能写入 " + path;
    case WriteFailure::kOther:
      break;
  }
  return "未能写入 " + path + "：" + std::strerror(result.errorNumber);
}

}  // namespace tellavox
