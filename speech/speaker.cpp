#include "speech/speaker.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

// A reading runs on two threads of its own: one renders the text into a short
// queue of samples, holding the engine only while it renders; the other hands
// the queue to the sound server, whose writes may wait. Stopping wakes both.
struct TSpeaker::TReading {
  std::string text;
  speech::TSpeechOptions options;
  std::unique_ptr<TSoundOutput> output;
  std::atomic<bool> stop{false};
  std::atomic<bool> ended{false};  // both threads are done with the text and the sound
  std::atomic<int> failure{-1};    // a TFailure, or -1
  std::atomic<std::int64_t> total{0};

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<speech::TSpokenWord> words;        // rendered, not yet reported
  std::deque<std::vector<std::int16_t>> queue;  // rendered, not yet handed to the server
  std::int64_t queued = 0;                      // samples in queue
  bool rendered = false;                        // the renderer has finished
  bool broken = false;                          // the sound server went away

  void Halt() {
    stop.store(true);
    std::lock_guard lock(mutex);
    changed.notify_all();
  }
};

namespace {

// The renderer keeps at most this much speech ahead of the sound server.
constexpr std::int64_t kMaxQueuedSamples = 11025;

// Queues what the engine renders for the sound server and keeps the words for
// the window's thread.
class TQueueSink : public speech::TSpeechSink {
public:
  explicit TQueueSink(TSpeaker::TReading& r) : r_(r) {}

  void Word(const speech::TSpokenWord& word) override {
    std::lock_guard lock(r_.mutex);
    r_.words.push_back(word);
  }
  bool Samples(std::span<const std::int16_t> samples) override {
    std::unique_lock lock(r_.mutex);
    r_.changed.wait(lock, [this] {
      return r_.stop.load() || r_.broken || r_.queued < kMaxQueuedSamples;
    });
    if (r_.stop.load() || r_.broken) return false;
    r_.queue.emplace_back(samples.begin(), samples.end());
    r_.queued += static_cast<std::int64_t>(samples.size());
    r_.total.fetch_add(static_cast<std::int64_t>(samples.size()));
    r_.changed.notify_all();
    return true;
  }

private:
  TSpeaker::TReading& r_;
};

// Hands the queue to the sound server until the renderer is done and the queue
// is empty, or the reading is stopped.
void Play(TSpeaker::TReading& r) {
  for (;;) {
    std::vector<std::int16_t> block;
    {
      std::unique_lock lock(r.mutex);
      r.changed.wait(lock, [&r] { return r.stop.load() || !r.queue.empty() || r.rendered; });
      if (r.stop.load() || r.queue.empty()) break;
      block = std::move(r.queue.front());
      r.queue.pop_front();
      r.queued -= static_cast<std::int64_t>(block.size());
    }
    r.changed.notify_all();
    if (!r.output->Write(block)) {
      std::lock_guard lock(r.mutex);
      r.broken = true;
      r.changed.notify_all();
      break;
    }
  }
  if (r.stop.load())
    r.output->Discard();
  else if (!r.broken)
    r.output->Drain();
}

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
  if (reading_) reading_->Halt();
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
  const bool loaded = speech::EngineLoads();
  const int rate = loaded ? speech::SampleRate() : 0;
  if (!loaded) {
    r->failure.store(static_cast<int>(TFailure::NoEngine));
  } else if (rate <= 0) {
    r->failure.store(static_cast<int>(TFailure::NoVoice));
  } else if (!r->output || !r->output->Open(rate)) {
    r->failure.store(static_cast<int>(TFailure::NoSoundDevice));
  } else {
    std::thread player(Play, std::ref(*r));
    TQueueSink sink(*r);
    const speech::TRenderResult result = speech::Render(r->text, r->options, sink, r->stop);
    {
      std::lock_guard lock(r->mutex);
      r->rendered = true;
      r->changed.notify_all();
    }
    player.join();
    if (result == speech::TRenderResult::NoVoice)
      r->failure.store(static_cast<int>(TFailure::NoVoice));
    else if (r->broken)
      r->failure.store(static_cast<int>(TFailure::NoSoundDevice));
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
