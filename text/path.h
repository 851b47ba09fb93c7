// File paths as plain strings: the one place that says where a path's folder is.
#pragma once

#include <string>
#include <string_view>

namespace tellavox {

/// The folder path names its file in: "a/b" → "a", "/x" → "/", "x" → "." (the current one).
std::string FolderOf(std::string_view path);

}  // namespace tellavox
