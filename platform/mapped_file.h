// A data file the program brings, read in place: mapped read-only whole, so that searching
// it costs no heap and reads only the pages a search touches. The real one is
// platform/linux/mapped_file_posix.cpp (mmap).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tellavox {

class MappedFile {
 public:
  virtual ~MappedFile() = default;  // unmaps

  /// The file's bytes, valid as long as this object lives.
  virtual std::string_view Bytes() const = 0;
};

/// The file at path mapped read-only; null when it cannot be opened or mapped or is empty.
std::unique_ptr<MappedFile> MapFileReadOnly(const std::string& path);

}  // namespace tellavox
