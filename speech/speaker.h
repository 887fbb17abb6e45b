#pragma once
// Reading aloud without holding up the window: the speech is rendered and played
// on a thread of its own, a sentence at a time, while the window's thread asks
// every few milliseconds which word is being heard. Stop ends the sound at once.
// Free of widgets.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "speech/soundoutput.h"
#include "speech/speechengine.h"

// Status bar texts of reading aloud.
inline constexpr int kMsgReadingAloud = 1340;   // "Reading aloud. Press Esc to stop."
inline constexpr int kMsgNothingToRead = 1341;  // no words in the selection or on the page
inline constexpr int kMsgNoSoundDevice = 1342;
inline constexpr int kMsgNoVoice = 1343;
inline constexpr int kMsgNoSpeechEngine = 1346;

class TSpeaker : public QObject {
  Q_OBJECT
public:
  enum class TFailure { NoSoundDevice, NoVoice, NoEngine };
  Q_ENUM(TFailure)
  // Samples heard so far of the reading under way.
  using TClock = std::function<std::int64_t()>;

  explicit TSpeaker(QObject* parent = nullptr);
  ~TSpeaker() override;

  // Seams for tests: where the sound goes (the desktop's sound server unless
  // set) and how far playback has come (the output's own count unless set).
  void SetOutputFactory(TSoundOutputFactory factory) { factory_ = std::move(factory); }
  void SetClock(TClock clock) { clock_ = std::move(clock); }

  // Reads win1252 aloud from its start; whatever was being read stops first.
  void Speak(std::string win1252, const speech::TSpeechOptions& options);
  // Stops at once; no further signal comes for the reading.
  void Stop();
  bool IsSpeaking() const { return reading_ != nullptr; }
  // What is being read; empty when nothing is.
  std::string Text() const;

  // Reports the word being heard now; the speaker's timer runs it while it speaks.
  void Poll();

  static constexpr int kPollMs = 20;

  // The number of the text that tells the child why nothing was spoken.
  static int FailureText(TFailure failure) {
    switch (failure) {
      case TFailure::NoSoundDevice: return kMsgNoSoundDevice;
      case TFailure::NoVoice: return kMsgNoVoice;
      case TFailure::NoEngine: break;
    }
    return kMsgNoSpeechEngine;
  }

signals:
  // The word now heard, in bytes of the text given to Speak.
  void WordReached(qsizetype start, qsizetype length);
  // Everything has been heard.
  void Finished();
  // Nothing is spoken: there is no sound device, no voice, or no engine.
  void Failed(TSpeaker::TFailure failure);

public:
  // One reading's state, shared by the window's thread and the reading's own.
  struct TReading;

private:
  static void Run(std::shared_ptr<TReading> reading);
  void JoinEnded();

  TSoundOutputFactory factory_ = MakePulseOutput;
  TClock clock_;
  QTimer timer_;
  std::shared_ptr<TReading> reading_;
  struct TWorker {
    std::shared_ptr<TReading> reading;
    std::thread thread;
  };
  std::vector<TWorker> workers_;
};
