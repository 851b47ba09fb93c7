#include "app/copy/pronouncer.h"

#include <QTimer>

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
}

void Pronouncer::Play(Accent accent) {
  const uint64_t play = ++newestPlay_;
  waitingForVoice_ = false;
  sound_.Stop();
  // The word as it is now: a copy that settles while this play goes on does not change it.
  const Text word = copy_.Word();
  if (word.IsEmpty() || shutDown_) return;
  waitingForVoice_ = true;
  Http& http = http_;
  work_.Run([&http, url = voiceUrl_, word,
             accent] { return FetchVoice(http, url, word, accent, SoundOutput::kMaxEncodedBytes); },
            [this, play, accent, word](const VoiceAnswer& answer) {
              OnVoice(play, accent, word, answer);
            });
  // A dictionary that keeps the user waiting is passed over; its answer is dropped.
  QTimer::singleShot(voiceWaitMs_, Qt::PreciseTimer, &work_, [this, play, accent, word] {
    if (play != newestPlay_ || !waitingForVoice_) return;
    waitingForVoice_ = false;
    Speak(play, accent, word);
  });
}

void Pronouncer::OnVoice(uint64_t play, Accent accent, const Text& word,
                         const VoiceAnswer& answer) {
  if (play != newestPlay_ || !waitingForVoice_) return;
  waitingForVoice_ = false;
  if (!answer.answered) {
    Speak(play, accent, word);
    return;
  }
  PlayRecording(play, accent, word, answer.bytes);
}

void Pronouncer::PlayRecording(uint64_t play, Accent accent, const Text& word,
                               const std::string& bytes) {
  SoundOutput& sound = sound_;
  work_.Run([&sound, bytes] { return sound.PlayEncoded(bytes); },
            [this, play, accent, word](SoundOutcome outcome) {
              if (play != newestPlay_) return;
              if (outcome == SoundOutcome::kNotAudio) Speak(play, accent, word);
              if (outcome == SoundOutcome::kNoSoundServer) note_.ShowTransient(texts::kNoSoundNote);
            });
}

void Pronouncer::Speak(uint64_t play, Accent accent, const Text& word) {
  note_.ShowTransient(texts::kSynthesisedNote);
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
