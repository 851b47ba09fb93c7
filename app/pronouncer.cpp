#include "app/pronouncer.h"

#include <QTimer>

#include "lookup/voice.h"
#include "platform/codepage.h"

namespace tellavox {

namespace {
// What the transcription pane's note says about a play.
const QString kSynthesisedNote = QStringLiteral("词典无录音，合成朗读");
const QString kNoSoundNote = QStringLiteral("无法播放声音");
const QString kNoSpeechNote = QStringLiteral("无法合成语音");
}  // namespace

Pronouncer::Pronouncer(MainWindow& window, Http& http, SoundOutput& sound, const Text& voiceUrl)
    : window_(window), http_(http), sound_(sound), voiceUrl_(voiceUrl) {}

void Pronouncer::SetWord(const Text& word) { word_ = word; }

void Pronouncer::Supersede() {
  ++newestPlay_;
  waitingForVoice_ = false;
  word_ = Text();
  sound_.Stop();
}

void Pronouncer::Play(Accent accent) {
  const uint64_t play = ++newestPlay_;
  waitingForVoice_ = false;
  sound_.Stop();
  if (word_.IsEmpty() || shutDown_) return;
  waitingForVoice_ = true;
  Http& http = http_;
  work_.Run([&http, url = voiceUrl_, word = word_,
             accent] { return FetchVoice(http, url, word, accent, SoundOutput::kMaxEncodedBytes); },
            [this, play, accent](const VoiceAnswer& answer) { OnVoice(play, accent, answer); });
  // A dictionary that keeps the user waiting is passed over; its answer is dropped.
  QTimer::singleShot(kVoiceWaitMs, Qt::PreciseTimer, &work_, [this, play, accent] {
    if (play != newestPlay_ || !waitingForVoice_) return;
    waitingForVoice_ = false;
    Speak(play, accent);
  });
}

void Pronouncer::OnVoice(uint64_t play, Accent accent, const VoiceAnswer& answer) {
  if (play != newestPlay_ || !waitingForVoice_) return;
  waitingForVoice_ = false;
  if (!answer.answered) {
    Speak(play, accent);
    return;
  }
  PlayRecording(play, accent, answer.bytes);
}

void Pronouncer::PlayRecording(uint64_t play, Accent accent, const std::string& bytes) {
  SoundOutput& sound = sound_;
  work_.Run([&sound, bytes] { return sound.PlayEncoded(bytes); },
            [this, play, accent](SoundOutcome outcome) {
              if (play != newestPlay_) return;
              if (outcome == SoundOutcome::kNotAudio) Speak(play, accent);
              if (outcome == SoundOutcome::kNoSoundServer) ShowNote(kNoSoundNote);
            });
}

void Pronouncer::Speak(uint64_t play, Accent accent) {
  ShowNote(kSynthesisedNote);
  SoundOutput& sound = sound_;
  work_.Run([&sound, text = Cp936ToUtf8(word_), accent] { return sound.PlaySpeech(text, accent); },
            [this, play](SoundOutcome outcome) {
              if (play != newestPlay_) return;
              if (outcome == SoundOutcome::kNoSoundServer) ShowNote(kNoSoundNote);
              if (outcome == SoundOutcome::kNotAudio) ShowNote(kNoSpeechNote);
            });
}

void Pronouncer::ShowNote(const QString& note) {
  ResultPane& pane = window_.transcriptionPane();
  // The pane's own note (a lookup's state or proposal) comes back once no note about the
  // sound stands over it any more.
  if (pane.Note() != soundNote_) coveredNote_ = pane.Note();
  soundNote_ = note;
  pane.SetNote(note);
  QTimer::singleShot(kNoteMs, &work_, [this, &pane, note] {
    if (pane.Note() == note) pane.SetNote(coveredNote_);
  });
}

void Pronouncer::Shutdown() {
  shutDown_ = true;
  ++newestPlay_;
  work_.Stop();
  sound_.Stop();
}

}  // namespace tellavox
