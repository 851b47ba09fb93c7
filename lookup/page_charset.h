// The character set a result page is written in, and the page brought to UTF-8 before it is
// cut: the panes show UTF-8, so a page served in one of the Chinese national charsets would
// otherwise show its meaning as garbage.
#pragma once

#include <string>
#include <string_view>

namespace tellavox {

/// The charset the page declares, lower-cased ("gbk", "utf-8"): the Content-Type header's
/// charset parameter when it has one, else the first <meta> in the page's first 1024 bytes
/// that names one (<meta charset=…> or <meta http-equiv … content="…; charset=…">); "" when
/// neither does.
std::string DeclaredCharset(std::string_view contentType, std::string_view page);

/// The page as UTF-8: one declared GBK, GB2312 or GB18030 (or their aliases) is converted
/// (GB18030 holds the other two); any other page is given back as it stands.
std::string PageAsUtf8(std::string page, std::string_view contentType);

}  // namespace tellavox
