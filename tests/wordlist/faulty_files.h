// The system's files with the faults a test cannot provoke on a healthy disk without root: a
// full disk, a folder the user may not write, a folder where a file should be, a rename the
// system refuses. Every call goes to the real files unless a fault is set for it, and each is
// recorded ("create /tmp/…/x", "rename a -> b"), so a test can also see what was tried.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "text/path.h"
#include "wordlist/file_access.h"

namespace tellavox {

class FaultyFiles : public FileAccess {
 public:
  bool diskFull = false;                  // creating a file with any bytes in it fails
  bool renameFails = false;               // every rename fails (an I/O error)
  std::set<std::string> readOnlyFolders;  // nothing may be made, renamed or removed in them
  std::set<std::string> foldersAt;        // paths that are folders, whatever the disk says
  std::vector<std::string> calls;

  Result<FileInfo> Examine(const std::string& path) override {
    if (foldersAt.count(path)) {
      FileInfo folder;
      folder.kind = FileInfo::Kind::kFolder;
      return folder;
    }
    return real_.Examine(path);
  }
  Status MakeFolder(const std::string& path, unsigned mode) override {
    calls.push_back("mkdir " + path);
    if (ReadOnly(path)) return Denied();
    return real_.MakeFolder(path, mode);
  }
  Status CreateFile(const std::string& path, std::string_view bytes,
                    std::optional<unsigned> mode) override {
    calls.push_back("create " + path);
    if (ReadOnly(path)) return Denied();
    if (diskFull && !bytes.empty()) {
      return Status::Error(Status::Code::kNoSpace, "No space left on device");
    }
    return real_.CreateFile(path, bytes, mode);
  }
  Status Rename(const std::string& from, const std::string& to) override {
    calls.push_back("rename " + from + " -> " + to);
    if (ReadOnly(from) || ReadOnly(to)) return Denied();
    if (renameFails) return Status::Error(Status::Code::kIoError, "Input/output error");
    return real_.Rename(from, to);
  }
  Status Remove(const std::string& path) override {
    calls.push_back("remove " + path);
    if (ReadOnly(path)) return Denied();
    return real_.Remove(path);
  }
  void SyncFolder(const std::string& path) override { real_.SyncFolder(path); }

 private:
  bool ReadOnly(const std::string& path) const { return readOnlyFolders.count(FolderOf(path)); }
  static Status Denied() { return Status::Error(Status::Code::kNoPermission, "Permission denied"); }

  FileAccess& real_ = SystemFiles();
};

}  // namespace tellavox
