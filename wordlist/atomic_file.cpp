/*
 * Writes the bytes to a temporary file beside the target, renames it over the target, then flushes
 * the folder, all through a FileAccess. A replaced file's permission bits carry over, and a folder
 * at the path is refused.
 */
#include "wordlist/atomic_file.h"

#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>

#include "text/path.h"

namespace tellavox {

Status WriteFileAtomically(FileAccess& files, const std::string& path, std::string_view bytes) {
  const Result<FileInfo> existing = files.Examine(path);
  if (!existing.ok()) return existing.status();
  if (existing->kind == FileInfo::Kind::kFolder) {
    return Status::Error(Status::Code::kIsDirectory, "a folder is at the path");
  }
  std::optional<unsigned> mode;
  if (existing->kind == FileInfo::Kind::kFile) mode = existing->mode;
  // Beside the target, so the rename stays on one file system and is atomic.
  static std::atomic<unsigned> serial{0};
  // Each attempt tries a fresh name from the process id and a counter shared by all calls, e.g.
  // words.txt.part-4242-7; names already taken are skipped.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary =
        path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    const Result<FileInfo> taken = files.Examine(temporary);
    if (!taken.ok()) return taken.status();
    if (taken->kind != FileInfo::Kind::kNone) continue;
    const Status created = files.CreateFile(temporary, bytes, mode);
    if (!created.ok()) {
      const Result<FileInfo> raced = files.Examine(temporary);
      // A failed create whose name now exists lost a race with another writer, so the next name is
      // tried.
      if (raced.ok() && raced->kind != FileInfo::Kind::kNone) continue;  // another writer's
      return created;
    }
    const Status renamed = files.Rename(temporary, path);
    if (!renamed.ok()) {
      files.Remove(temporary);
      return renamed;
    }
    files.SyncFolder(FolderOf(path));
    return {};
  }
  return Status::Error(Status::Code::kIoError, "no free name for the new file beside it");
}

}  // namespace tellavox
