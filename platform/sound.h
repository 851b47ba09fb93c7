// The desktop's sound output: plays a recorded pronunciation (encoded audio bytes, as the
// dictionary sends them) or a text spoken by the synthesiser. An interface so tests hand in a
// recording fake (platform/fake/fake_sound.h); the real one (platform/linux/audio/) loads its
// audio libraries only when it is first asked to play, so start-up pays nothing for them.
#pragma once

#include <string>
#include <string_view>

#include "platform/accent.h"

namespace tellavox {

/// How a play ended, for the window to say.
enum class SoundOutcome {
  kPlayed,         // played to its end (a sound longer than kMaxSoundSeconds is cut there)
  kStopped,        // Stop() or a newer play came before its end
  kNoSoundServer,  // no sound server could be reached, or its client library is missing
  kNotAudio,       // nothing playable: not audio it can decode (an HTML page, not MP3, empty,
                   // or no decoder library), or no speech came out of the synthesiser
  kFragment,       // audio that decodes to less than a word's length (a recording cut short):
                   // nothing of it is played
};

class SoundOutput {
 public:
  /// What one play may take at most: encoded bytes beyond kMaxEncodedBytes and sound beyond
  /// kMaxSoundSeconds are cut.
  static constexpr size_t kMaxEncodedBytes = 2 << 20;
  static constexpr int kMaxSoundSeconds = 30;

  virtual ~SoundOutput() = default;

  /// Decodes MP3 bytes and plays them, unless they are only a fragment; blocks the caller until the
  /// sound has been played out or the play ends otherwise. A play that starts stops the one still
  /// playing. Call it from a worker thread, never from the GUI thread.
  virtual SoundOutcome PlayEncoded(std::string_view bytes) = 0;
  /// The synthesiser speaks UTF-8 text in the accent's voice; otherwise as PlayEncoded.
  virtual SoundOutcome PlaySpeech(std::string_view utf8, Accent accent) = 0;
  /// Stops what is playing, soon and without waiting for it. Any thread.
  virtual void Stop() = 0;
};

}  // namespace tellavox
