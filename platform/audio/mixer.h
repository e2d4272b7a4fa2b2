// Inside the sound device: the state of one buffer as the mixer sees it, and the mixer
// that sums the playing buffers into the output.
//
// The mixer never takes a lock that a writer holds, and never allocates. A buffer's
// controls are atomics; its memory is read as it lies. The set of buffers is a list
// swapped whole by whoever adds or removes one, who then waits for the mix pass that may
// still read the old list (quiesce) before freeing anything. The only lock on the mix
// path is an event's own, held for a few instructions by whoever sets or takes it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "resampler.h"
#include "sounddevice.h"

namespace platform {

class Mixer;

// The control word of a buffer: three flags and a count of changes, so that the mixer's
// "stopped at its end" cannot overwrite a play or stop that came meanwhile.
namespace control {
constexpr std::uint32_t playing = 1u << 0;
constexpr std::uint32_t looping = 1u << 1;
constexpr std::uint32_t lost = 1u << 2;
constexpr std::uint32_t flagBits = 3;
constexpr std::uint32_t next(std::uint32_t word, std::uint32_t flags) {
  return ((word >> flagBits) + 1) << flagBits | flags;
}
}  // namespace control

struct NotificationList {
  std::vector<DSBPOSITIONNOTIFY> positions;  // offsets in increasing order
  std::vector<Event *> onStop;               // DSBPN_OFFSETSTOP entries
};

struct SoundBuffer::Impl {
  std::shared_ptr<Mixer> mixer;
  DWORD flags = 0;
  WaveFormat format;
  DWORD bytes = 0;   // length of the buffer
  DWORD frames = 0;  // whole frames in it
  std::unique_ptr<std::uint8_t[]> memory;

  std::atomic<std::uint32_t> controlWord{0};
  // A position asked for (bytes), taken by the mixer at its next pass; -1: none.
  std::atomic<std::int64_t> requestedPosition{-1};
  // The play position: the next frame the mixer reads. Written by the mixer only.
  std::uint32_t position = 0;
  // A buffer at another rate than the output's goes through its own resampler (and
  // then `position` runs a few frames ahead of what is heard); one at the output's rate
  // is copied as it is. Mixer only, as is `sounding`: it played in the last pass.
  std::unique_ptr<Resampler> resampler;
  bool sounding = false;
  // The play position in bytes as last published by the mixer (or as set).
  std::atomic<std::int64_t> publishedPosition{0};
  std::atomic<LONG> volume{0};
  std::atomic<LONG> pan{0};
  std::atomic<const NotificationList *> notifications{nullptr};
  std::atomic<DWORD> references{1};
  std::atomic<std::uint32_t> writes{0};  // counts unlocks: publishes what writers wrote

  ~Impl();
  // Replaces the notification list; the old one is freed once no mix pass reads it.
  void replaceNotifications(const NotificationList *list);
  void signalStop();
};

class Mixer {
 public:
  explicit Mixer(int rate) : rate_(rate) {}
  ~Mixer();

  int rate() const { return rate_; }
  // The filter for buffers at that rate, made once and shared.
  std::shared_ptr<const ResampleFilter> filterFor(std::uint32_t inputRate);
  void add(SoundBuffer::Impl *buffer);
  void remove(SoundBuffer::Impl *buffer);
  // Returns once a mix pass that was running when it was called has ended.
  void quiesce() const;

  // The next frames of stereo 16-bit output. One thread at a time.
  void mix(std::int16_t *out, std::size_t frames);

 private:
  static constexpr std::size_t chunkFrames = 512;
  void mixChunk(std::int16_t *out, std::size_t frames,
                const std::vector<SoundBuffer::Impl *> *buffers);
  void mixBuffer(SoundBuffer::Impl &buffer, std::size_t frames);

  const int rate_;
  std::mutex editing_;  // serialises add and remove; the mixer never takes it
  std::atomic<const std::vector<SoundBuffer::Impl *> *> buffers_{nullptr};
  std::atomic<std::uint64_t> passes_{0};  // odd while a pass runs
  std::mutex filtering_;  // guards filters_; taken only where buffers are made
  std::vector<std::shared_ptr<const ResampleFilter>> filters_;
  float accumulator_[chunkFrames * 2] = {};
};

}  // namespace platform
