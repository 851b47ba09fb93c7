// Writing a whole file so that it is either the old one or the complete new one, never half
// of either: the bytes go to a new file beside it, are flushed to the disk, and the new file
// is renamed over the old. A failure leaves the old file as it was and says why.
#pragma once

#include <string>
#include <string_view>

#include "text/status.h"
#include "wordlist/file_access.h"

namespace tellavox {

/// Replaces (or creates) the file at path with bytes, atomically, through files. A new file
/// gets the mode 0666 less the umask, a replaced one keeps its mode. The failure's code says
/// why (kNoSpace, kNoPermission, kIsDirectory, kNoFolder, or kIoError with the system's
/// words).
Status WriteFileAtomically(FileAccess& files, const std::string& path, std::string_view bytes);
inline Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
  return WriteFileAtomically(SystemFiles(), path, bytes);
}

}  // namespace tellavox
