// The sound output over PulseAudio's simple interface: a blocking stream that
// the reading's own thread feeds. It is far lighter than a multimedia framework
// for 16-bit mono speech, and PipeWire desktops serve the same interface.

#include "speech/speechmodule.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

// The server keeps about this much ahead of what is heard: enough to ride out a
// busy moment, short enough that a stop is heard at once and the lit word keeps
// pace with the voice.
constexpr pa_usec_t kBufferUsec = 120 * 1000;

class TPulseOutput : public TSoundOutput {
public:
  ~TPulseOutput() override {
    if (stream_) pa_simple_free(stream_);
  }

  bool Open(int rate) override {
    spec_ = {PA_SAMPLE_S16NE, static_cast<std::uint32_t>(rate), 1};
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferUsec, &spec_));
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    stream_ = pa_simple_new(nullptr, "Wrenquill", PA_STREAM_PLAYBACK, nullptr, "Reading aloud",
                            &spec_, nullptr, &attr, &error);
    return stream_ != nullptr;
  }

  bool Write(std::span<const std::int16_t> samples) override {
    int error = 0;
    if (pa_simple_write(stream_, samples.data(), samples.size_bytes(), &error) < 0) return false;
    written_.fetch_add(static_cast<std::int64_t>(samples.size()));
    UpdatePlayed();
    return true;
  }

  bool Drain() override {
    int error = 0;
    const bool ok = pa_simple_drain(stream_, &error) >= 0;
    played_.store(written_.load());
    since_.store(Now());
    return ok;
  }

  void Discard() override {
    int error = 0;
    pa_simple_flush(stream_, &error);
  }

  // What the server last said was heard, moved on by the time since then, so the
  // count keeps running between writes and while the end drains.
  std::int64_t PlayedSamples() const override {
    const std::int64_t elapsedUsec = (Now() - since_.load()) / 1000;
    const std::int64_t guess = played_.load() + elapsedUsec * spec_.rate / 1000000;
    return std::min(guess, written_.load());
  }

private:
  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  void UpdatePlayed() {
    int error = 0;
    const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
    if (latency == static_cast<pa_usec_t>(-1)) return;
    const auto waiting = static_cast<std::int64_t>(latency * spec_.rate / 1000000);
    played_.store(std::max<std::int64_t>(0, written_.load() - waiting));
    since_.store(Now());
  }

  pa_simple* stream_ = nullptr;
  pa_sample_spec spec_{};
  std::atomic<std::int64_t> written_{0};
  std::atomic<std::int64_t> played_{0};
  std::atomic<std::int64_t> since_{Now()};
};

}  // namespace

std::unique_ptr<TSoundOutput> speech::MakePulseStream() { return std::make_unique<TPulseOutput>(); }
