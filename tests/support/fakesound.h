#pragma once
// A sound device for tests: it takes every sample at once, and the test's clock
// says how much of it has been heard. Absent, it makes the speaker report that
// there is no sound device.

#include <atomic>
#include <cstdint>
#include <memory>

#include "speech/speaker.h"

struct TFakeSoundDevice {
  bool present = true;
  std::atomic<std::int64_t> written{0};
  std::atomic<bool> discarded{false};
  std::atomic<bool> drained{false};
  std::int64_t heard = 0;  // the clock: samples heard so far

  // Makes speaker play here, on this device's clock.
  void Attach(TSpeaker& speaker) {
    speaker.SetOutputFactory([this] { return std::make_unique<TOutput>(*this); });
    speaker.SetClock([this] { return heard; });
  }

private:
  class TOutput : public TSoundOutput {
  public:
    explicit TOutput(TFakeSoundDevice& device) : device_(device) {}
    bool Open(int) override { return device_.present; }
    bool Write(std::span<const std::int16_t> samples) override {
      device_.written += static_cast<std::int64_t>(samples.size());
      return true;
    }
    bool Drain() override {
      device_.drained = true;
      return true;
    }
    void Discard() override { device_.discarded = true; }
    std::int64_t PlayedSamples() const override { return device_.heard; }

  private:
    TFakeSoundDevice& device_;
  };
};
