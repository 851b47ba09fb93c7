// SQLite's own file access with the faults a test cannot provoke on a healthy disk: reads that
// fail from the n-th on (a disk going bad) and writes that find the disk full. Every call goes
// to the system's VFS unless a fault is set. Registered as the default VFS for the object's
// life, so the store under test uses it without knowing; one at a time.
#pragma once

#include <sqlite3.h>

#include <atomic>

namespace tellavox {

class FaultyVfs {
 public:
  FaultyVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "tellavox-faulty";
    vfs_.pNext = nullptr;
    vfs_.xOpen = Open;
    reads_ = 0;
    failReadsFrom_ = 0;
    diskFull_ = false;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  /// Reads are counted from 1; from the n-th on each fails (0: none does). Counting restarts.
  void FailReadsFrom(long n) {
    reads_ = 0;
    failReadsFrom_ = n;
  }
  long reads() const { return reads_; }
  /// While set, every write reports a full disk.
  void SetDiskFull(bool full) { diskFull_ = full; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the system's file, in the space after this one
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int code = real_->xOpen(real_, name, file->real, flags, out);
    file->base.pMethods = file->real->pMethods != nullptr ? &kMethods : nullptr;
    return code;
  }
  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* buffer, int n, sqlite3_int64 offset) {
    const long number = ++reads_;
    if (failReadsFrom_ > 0 && number >= failReadsFrom_) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), buffer, n, offset);
  }
  static int Write(sqlite3_file* f, const void* buffer, int n, sqlite3_int64 offset) {
    if (diskFull_) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), buffer, n, offset);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
  }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
  }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int remove) {
    return Real(f)->pMethods->xShmUnmap(Real(f), remove);
  }
  // No memory map: every page comes through Read, where the faults are.
  static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
  }
  static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

  static constexpr sqlite3_io_methods kMethods = {
      3,
      Close,
      Read,
      Write,
      Truncate,
      Sync,
      FileSize,
      Lock,
      Unlock,
      CheckReservedLock,
      FileControl,
      SectorSize,
      DeviceCharacteristics,
      ShmMap,
      ShmLock,
      ShmBarrier,
      ShmUnmap,
      Fetch,
      Unfetch,
  };

  static inline sqlite3_vfs* real_ = nullptr;
  static inline std::atomic<long> reads_{0};
  static inline std::atomic<long> failReadsFrom_{0};
  static inline std::atomic<bool> diskFull_{false};
  sqlite3_vfs vfs_{};
};

}  // namespace tellavox
