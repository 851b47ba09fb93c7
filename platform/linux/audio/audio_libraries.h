// The audio libraries, loaded with dlopen on first use rather than linked: a program that
// never plays a sound never maps them, and a machine without them still runs the program
// (it only cannot play). Each loader loads once; every later call gives the same answer.
#pragma once

#include <mpg123.h>
#include <pulse/simple.h>

namespace tellavox {

/// What the MP3 decoder (libmpg123) offers the sound output.
struct Mpg123Api {
  decltype(&::mpg123_new) newHandle;
  decltype(&::mpg123_delete) deleteHandle;
  decltype(&::mpg123_param) param;
  decltype(&::mpg123_rates) rates;
  decltype(&::mpg123_format_none) formatNone;
  decltype(&::mpg123_format) format;
  decltype(&::mpg123_open_feed) openFeed;
  decltype(&::mpg123_feed) feed;
  decltype(&::mpg123_read) read;
  decltype(&::mpg123_getformat) getFormat;
};

/// What the sound server's simple client API (libpulse-simple) offers it.
struct PulseSimpleApi {
  decltype(&::pa_simple_new) newStream;
  decltype(&::pa_simple_free) freeStream;
  decltype(&::pa_simple_write) write;
  decltype(&::pa_simple_drain) drain;
  decltype(&::pa_simple_flush) flush;
};

/// The decoder, or null when libmpg123 cannot be loaded.
const Mpg123Api* LoadMpg123();
/// The sound server's client, or null when libpulse-simple cannot be loaded.
const PulseSimpleApi* LoadPulseSimple();

}  // namespace tellavox
