// The program's built-in addresses, in one place. The shipped program reads them from no
// command line, environment or file; a build may re-root all six at one test server with
// the CMake cache variable TELLAVOX_ADDRESS_ROOT.
#pragma once

#include <string_view>

#include "text/text.h"

namespace tellavox {

struct Addresses {
  Text dictionarySearch;  // ends in "q="; the encoded word follows
  Text connectivityTest;
  Text updateInfo;
  Text downloadBase;  // the download page's path is appended
  Text forumPage;
  // A word's recorded pronunciation; ends in "audio=": the encoded word and "&type=1" (first
  // accent) or "&type=2" (second) follow.
  Text dictionaryVoice;
};

/// The production addresses when root is empty, else all six under root.
Addresses AddressesFor(std::string_view root);

/// The addresses this build was made with.
const Addresses& BuiltInAddresses();

}  // namespace tellavox
