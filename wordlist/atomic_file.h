// Writing a whole file so that it is either the old one or the complete new one, never half
// of either: the bytes go to a new file beside it, are flushed to the disk, and the new file
// is renamed over the old. A failure leaves the old file as it was and says why.
#pragma once

#include <string>
#include <string_view>

namespace tellavox {

enum class WriteFailure {
  kNone,
  kNoSpace,       // the disk (or the user's quota) is full
  kNoPermission,  // the folder or the file may not be written
  kIsDirectory,   // the path names a folder
  kNoFolder,      // the folder does not exist
  kOther,         // any other error; see errorNumber
};

struct WriteResult {
  WriteFailure failure = WriteFailure::kNone;
  int errorNumber = 0;  // errno of the failed call
  bool ok() const { return failure == WriteFailure::kNone; }
};

/// Replaces (or creates) the file at path with bytes, atomically. A new file gets the mode
/// 0666 less the umask, a replaced one keeps its mode.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

/// The failure in a sentence for the user (Chinese, UTF-8), naming path.
std::string DescribeWriteFailure(const WriteResult& result, const std::string& path);

}  // namespace tellavox
