#include "app/built_in_addresses.h"

#ifndef TELLAVOX_ADDRESS_ROOT
#define TELLAVOX_ADDRESS_ROOT ""
#endif

namespace tellavox {

Addresses AddressesFor(std::string_view root) {
  if (root.empty()) {
    // The dictionary answers plain HTTP with the markers the lookup cuts at, and serves its
    // recorded pronunciations (MP3) from the same host. The project's own pages use a
    // reserved name until the project has a public host of its own.
    return {"http://dict.youdao.com/search?q=",    "http://www.baidu.com/",
            "http://tellavox.example/update-info", "http://tellavox.example/share/",
            "http://tellavox.example/forum",       "http://dict.youdao.com/dictvoice?audio="};
  }
  Text r(root);
  return {ConcatText(r, "/search?q="), ConcatText(r, "/"),      ConcatText(r, "/update-info"),
          ConcatText(r, "/share/"),    ConcatText(r, "/forum"), ConcatText(r, "/voice?audio=")};
}

const Addresses& BuiltInAddresses() {
  static const Addresses addresses = AddressesFor(TELLAVOX_ADDRESS_ROOT);
  return addresses;
}

}  // namespace tellavox
