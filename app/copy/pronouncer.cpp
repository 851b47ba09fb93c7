#include "app/copy/pronouncer.h"

#include <QTimer>

#include <utility>

#include "app/texts.h"
#include "lookup/voice.h"
#include "platform/codepage.h"

namespace tellavox {

Pronouncer::Pronouncer(TranscriptionNote& note, const CurrentCopy& copy, Http& http,
                       SoundOutput& sound, const Text& voiceUrl, int voiceWaitMs)
    : note_(note),
      copy_(copy),
      http_(http),
      sound_(sound),
      voiceUrl_(voiceUrl),
      voiceWaitMs_(voiceWaitMs) {}

void Pronouncer::Supersede() {
  ++newestPlay_;
  waitingForVoice_ = false;
  sound_.Stop();
  keptWord_ = Text();
  Forget();
}

void Pronouncer::Forget() {
  ++keptFor_;
  kept_[0].reset();
  kept_[1].reset();
  fetching_[0] = fetching_[1] = false;
}

void Pronouncer::Play(Accent accent) {
  const uint64_t play = ++newestPlay_;
  waitingForVoice_ = false;
  sound_.Stop();
  // The word as it is now: a copy that settles while this play goes on does not change it.
  const Text word = copy_.Word();
  if (word.IsEmpty() || shutDown_) return;
  if (!IsWordOrShortPhrase(word)) {
    note_.ShowTransient(texts::kTooLongToSpeakNote);
    return;
  }
  if (!TextEquals(word, keptWord_)) {
    keptWord_ = word;
    Forget();
  }
  if (const Recording kept = Kept(accent)) {
    PlayRecording(play, accent, word, kept);
    return;
  }
  waitingForVoice_ = true;
  waitingAccent_ = accent;
  // A click before the recording has come waits for the fetch already out.
  if (!fetching_[Index(accent)]) {
    fetching_[Index(accent)] = true;
    Http& http = http_;
    work_.Run(
        [&http, url = voiceUrl_, word,
         accent] { return FetchVoice(http, url, word, accent, SoundOutput::kMaxEncodedBytes); },
        [this, kept = keptFor_, accent, word](const VoiceAnswer& answer) {
          OnVoice(kept, accent, word, answer);
        });
  }
  // A dictionary that keeps the user waiting is passed over; its answer, if it comes, is kept
  // for the next click but not played.
  QTimer::singleShot(voiceWaitMs_, Qt::PreciseTimer, &work_, [this, play, accent, word] {
    if (play != newestPlay_ || !waitingForVoice_) return;
    waitingForVoice_ = false;
    Speak(play, accent, word, texts::kSynthesisedNote);
  });
}

void Pronouncer::OnVoice(uint64_t kept, Accent accent, const Text& word,
                         const VoiceAnswer& answer) {
  if (shutDown_ || kept != keptFor_) return;
  fetching_[Index(accent)] = false;
  Recording bytes;
  if (answer.answered) bytes = Kept(accent) = std::make_shared<const std::string>(answer.bytes);
  // The newest play, if it still waits for this recording (a late one is kept, not played).
  if (!waitingForVoice_ || waitingAccent_ != accent) return;
  waitingForVoice_ = false;
  const uint64_t play = newestPlay_;
  if (!bytes) {
    Speak(play, accent, word, texts::kSynthesisedNote);
    return;
  }
  PlayRecording(play, accent, word, bytes);
}

void Pronouncer::PlayRecording(uint64_t play, Accent accent, const Text& word,
                               const Recording& bytes) {
  SoundOutput& sound = sound_;
  work_.Run([&sound, bytes] { return sound.PlayEncoded(*bytes); },
            [this, play, accent, word, bytes](SoundOutcome outcome) {
              // What cannot be played is no recording to keep, whichever play it was for.
              if (outcome == SoundOutcome::kNotAudio || outcome == SoundOutcome::kFragment) {
                if (Kept(accent) == bytes) Kept(accent).reset();
              }
              if (play != newestPlay_) return;
              if (outcome == SoundOutcome::kNotAudio) {
                Speak(play, accent, word, texts::kSynthesisedNote);
              }
              if (outcome == SoundOutcome::kFragment) {
                Speak(play, accent, word, texts::kFragmentNote);
              }
              if (outcome == SoundOutcome::kNoSoundServer) note_.ShowTransient(texts::kNoSoundNote);
            });
}

void Pronouncer::Speak(uint64_t play, Accent accent, const Text& word, const QString& why) {
  note_.ShowTransient(why);
  SoundOutput& sound = sound_;
  work_.Run([&sound, text = Cp936ToUtf8(word), accent] { return sound.PlaySpeech(text, accent); },
            [this, play](SoundOutcome outcome) {
              if (play != newestPlay_) return;
              if (outcome == SoundOutcome::kNoSoundServer) note_.ShowTransient(texts::kNoSoundNote);
              if (outcome == SoundOutcome::kNotAudio) note_.ShowTransient(texts::kNoSpeechNote);
            });
}

void Pronouncer::Shutdown() {
  shutDown_ = true;
  ++newestPlay_;
  work_.Stop();
  sound_.Stop();
}

}  // namespace tellavox
