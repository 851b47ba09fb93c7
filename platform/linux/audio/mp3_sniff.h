// Whether bytes begin as an MP3 stream does: an optional ID3v2 tag, then a valid MPEG audio
// frame header. An answer that claims to be audio but carries an HTML page (or anything else)
// fails here before a decoder, which resynchronises on stray bytes, is given it.
#pragma once

#include <string_view>

namespace tellavox {

bool LooksLikeMp3(std::string_view bytes);

}  // namespace tellavox
