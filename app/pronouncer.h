// Hearing the copied word: the dictionary's recorded pronunciation in the chosen accent,
// fetched on a worker and played by the sound output on another; where the dictionary has
// no recording (an error status, an empty or undecodable answer, or none within
// kVoiceWaitMs), the synthesiser speaks the word instead, and the transcription pane's note
// says so briefly, as it does when no sound can be played at all. Nothing plays by itself:
// only Play starts anything, and a newer copy or play drops whatever an older one was
// waiting for.
#pragma once

#include <QString>

#include <cstdint>

#include "app/background_work.h"
#include "app/main_window.h"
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
  /// How long a note about the sound stays before the pane's own note comes back.
  static constexpr int kNoteMs = 4000;

  /// voiceUrl: the dictionary's voice address, up to and including its "audio=".
  Pronouncer(MainWindow& window, Http& http, SoundOutput& sound, const Text& voiceUrl);

  /// The word (code page 936) that Play pronounces from now on; an empty one plays nothing.
  void SetWord(const Text& word);
  /// A newer copy was made: nothing of the word before plays any more, and until SetWord
  /// there is nothing to play.
  void Supersede();
  /// Stops what plays and pronounces the word in accent.
  void Play(Accent accent);

  /// From now on nothing starts and no result is applied.
  void Shutdown();
  /// Whether a fetch or a play is still out.
  bool Busy() const { return work_.Busy(); }

 private:
  void OnVoice(uint64_t play, Accent accent, const VoiceAnswer& answer);
  void PlayRecording(uint64_t play, Accent accent, const std::string& bytes);
  void Speak(uint64_t play, Accent accent);
  /// note in the transcription pane for kNoteMs, then the note it replaced.
  void ShowNote(const QString& note);

  MainWindow& window_;
  Http& http_;
  SoundOutput& sound_;
  const Text voiceUrl_;
  BackgroundWork work_;
  Text word_;
  uint64_t newestPlay_ = 0;       // only the newest play's steps go on
  bool waitingForVoice_ = false;  // the newest play's recording has not come or timed out yet
  bool shutDown_ = false;
  QString soundNote_;    // the last note about the sound
  QString coveredNote_;  // the pane's note it stands over
};

}  // namespace tellavox
