// Hearing the copied word: the dictionary's recorded pronunciation in the chosen accent,
// fetched on a worker and played by the sound output on another; where the dictionary has
// no recording (an error status, an empty or undecodable answer, or none within the voice
// wait) or only a fragment of one (less than a word's length), the synthesiser speaks the
// word instead, and the transcription pane's note says so for a while, as it does when no
// sound can be played at all. The word is the current copy's, and only a word or a short
// phrase (lookup/voice.h) is fetched or spoken: a longer copy plays nothing, and the note
// says why. The recording of each accent is kept for the copy, so a click again plays it
// without a fetch, and a click while it is still on its way waits for the same fetch.
// Nothing plays by itself: only Play starts anything, and a newer copy or
// play drops whatever an older one was waiting for.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

#include "app/background_work.h"
#include "app/copy/current_copy.h"
#include "app/window/transcription_note.h"
#include "platform/accent.h"
#include "platform/http.h"
#include "platform/sound.h"
#include "text/text.h"

namespace tellavox {

struct VoiceAnswer;

class Pronouncer {
 public:
  /// How long the dictionary's recording may take before the synthesiser speaks instead.
  static constexpr int kVoiceWaitMs = 3000;

  /// voiceUrl: the dictionary's voice address, up to and including its "audio=". Every
  /// reference outlives the pronouncer.
  Pronouncer(TranscriptionNote& note, const CurrentCopy& copy, Http& http, SoundOutput& sound,
             const Text& voiceUrl, int voiceWaitMs = kVoiceWaitMs);

  /// A newer copy was made: nothing of the word before plays any more, and its recordings
  /// go.
  void Supersede();
  /// Stops what plays and pronounces the current copy's word (code page 936) in accent; an
  /// empty word plays nothing, nor does a copy longer than a short phrase.
  void Play(Accent accent);

  /// From now on nothing starts and no result is applied.
  void Shutdown();
  /// Whether a fetch or a play is still out.
  bool Busy() const { return work_.Busy(); }

 private:
  using Recording = std::shared_ptr<const std::string>;

  void OnVoice(uint64_t kept, Accent accent, const Text& word, const VoiceAnswer& answer);
  void Forget();
  void PlayRecording(uint64_t play, Accent accent, const Text& word, const Recording& bytes);
  void Speak(uint64_t play, Accent accent, const Text& word, const QString& why);
  static int Index(Accent accent) { return accent == Accent::kBritish ? 0 : 1; }
  Recording& Kept(Accent accent) { return kept_[Index(accent)]; }

  TranscriptionNote& note_;
  const CurrentCopy& copy_;
  Http& http_;
  SoundOutput& sound_;
  const Text voiceUrl_;
  const int voiceWaitMs_;
  BackgroundWork work_;
  uint64_t newestPlay_ = 0;       // only the newest play's steps go on
  bool waitingForVoice_ = false;  // the newest play's recording has not come or timed out yet
  Accent waitingAccent_ = Accent::kBritish;  // the accent it waits for
  bool shutDown_ = false;
  // The dictionary's recordings of keptWord_, per accent (Index order); null: none kept.
  Text keptWord_;
  uint64_t keptFor_ = 0;  // counts the words kept for: a fetch for an earlier one is nobody's
  Recording kept_[2];
  bool fetching_[2] = {false, false};  // a fetch of keptWord_'s recording is out
};

}  // namespace tellavox
