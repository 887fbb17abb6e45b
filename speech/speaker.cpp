#include "speech/speaker.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

struct TSpeaker::TReading {
  std::string text;
  speech::TSpeechOptions options;
  std::unique_ptr<TSoundOutput> output;
  std::atomic<bool> stop{false};
  std::atomic<bool> ended{false};  // the thread is done with the text and the sound
  std::atomic<int> failure{-1};    // a TFailure, or -1
  std::atomic<std::int64_t> total{0};
  std::mutex mutex;
  std::deque<speech::TSpokenWord> words;  // rendered, not yet reported
};

namespace {

// Hands what the engine renders to the sound output and keeps the words for the
// window's thread.
class TPlaybackSink : public speech::TSpeechSink {
public:
  TPlaybackSink(TSoundOutput& output, std::mutex& mutex, std::deque<speech::TSpokenWord>& words,
                std::atomic<std::int64_t>& total, const std::atomic<bool>& stop)
      : output_(output), mutex_(mutex), words_(words), total_(total), stop_(stop) {}

  void Word(const speech::TSpokenWord& word) override {
    std::lock_guard lock(mutex_);
    words_.push_back(word);
  }
  bool Samples(std::span<const std::int16_t> samples) override {
    if (stop_.load() || !output_.Write(samples)) return false;
    total_.fetch_add(static_cast<std::int64_t>(samples.size()));
    return true;
  }

private:
  TSoundOutput& output_;
  std::mutex& mutex_;
  std::deque<speech::TSpokenWord>& words_;
  std::atomic<std::int64_t>& total_;
  const std::atomic<bool>& stop_;
};

}  // namespace

TSpeaker::TSpeaker(QObject* parent) : QObject(parent) {
  timer_.setInterval(kPollMs);
  connect(&timer_, &QTimer::timeout, this, &TSpeaker::Poll);
}

TSpeaker::~TSpeaker() {
  Stop();
  for (TWorker& w : workers_) w.thread.join();
}

void TSpeaker::Speak(std::string win1252, const speech::TSpeechOptions& options) {
  Stop();
  JoinEnded();
  auto reading = std::make_shared<TReading>();
  reading->text = std::move(win1252);
  reading->options = options;
  reading->output = factory_();
  reading_ = reading;
  workers_.push_back({reading, std::thread(&TSpeaker::Run, reading)});
  timer_.start();
}

void TSpeaker::Stop() {
  timer_.stop();
  if (reading_) reading_->stop.store(true);
  reading_.reset();
}

std::string TSpeaker::Text() const { return reading_ ? reading_->text : std::string(); }

void TSpeaker::JoinEnded() {
  std::erase_if(workers_, [](TWorker& w) {
    if (!w.reading->ended.load()) return false;
    w.thread.join();
    return true;
  });
}

void TSpeaker::Run(std::shared_ptr<TReading> r) {
  const int rate = speech::SampleRate();
  if (rate <= 0) {
    r->failure.store(static_cast<int>(TFailure::NoVoice));
  } else if (!r->output || !r->output->Open(rate)) {
    r->failure.store(static_cast<int>(TFailure::NoSoundDevice));
  } else {
    TPlaybackSink sink(*r->output, r->mutex, r->words, r->total, r->stop);
    const speech::TRenderResult result = speech::Render(r->text, r->options, sink, r->stop);
    if (result == speech::TRenderResult::NoVoice) r->failure.store(static_cast<int>(TFailure::NoVoice));
    if (result == speech::TRenderResult::Stopped || r->stop.load())
      r->output->Discard();
    else
      r->output->Drain();
  }
  r->ended.store(true);
}

void TSpeaker::Poll() {
  if (!reading_) return;
  TReading& r = *reading_;
  if (const int failure = r.failure.load(); failure >= 0) {
    Stop();
    emit Failed(static_cast<TFailure>(failure));
    return;
  }
  const bool ended = r.ended.load();
  const std::int64_t heard = clock_ ? clock_() : r.output->PlayedSamples();
  std::optional<speech::TSpokenWord> latest;
  bool allReported;
  {
    std::lock_guard lock(r.mutex);
    while (!r.words.empty() && r.words.front().sample < heard) {
      latest = r.words.front();
      r.words.pop_front();
    }
    allReported = r.words.empty();
  }
  // The signal may stop the reading or start another one.
  const std::shared_ptr<TReading> keep = reading_;
  if (latest) emit WordReached(static_cast<qsizetype>(latest->start), static_cast<qsizetype>(latest->length));
  if (reading_ == keep && ended && allReported && heard >= r.total.load()) {
    Stop();
    JoinEnded();
    emit Finished();
  }
}
