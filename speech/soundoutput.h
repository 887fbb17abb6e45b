#pragma once
// Where rendered speech is played: a connection to the desktop's sound server.
// One reading opens one output, writes to it from the reading's own thread and
// closes it; the count of samples heard may be read from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class TSoundOutput {
public:
  virtual ~TSoundOutput() = default;
  // Connects for 16-bit mono samples at rate; false when no sound device can be reached.
  virtual bool Open(int rate) = 0;
  // Hands samples to the server, waiting while its buffer is full; false when the
  // connection broke.
  virtual bool Write(std::span<const std::int16_t> samples) = 0;
  // Waits until everything written has been heard.
  virtual bool Drain() = 0;
  // Drops what is waiting to be played, so a stop is heard at once.
  virtual void Discard() = 0;
  // Samples heard so far; safe from any thread.
  virtual std::int64_t PlayedSamples() const = 0;
};

using TSoundOutputFactory = std::function<std::unique_ptr<TSoundOutput>()>;

// Plays through PulseAudio (or PipeWire's PulseAudio service), the sound server
// of Debian's desktops; null when the module that holds it cannot be loaded.
std::unique_ptr<TSoundOutput> MakePulseOutput();
