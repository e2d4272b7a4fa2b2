/*
 * Mixes the listed sound buffers into interleaved stereo 16-bit output without taking the lock
 * that list editors share. mix cuts a request into chunks, mixChunk sums the buffers in a float
 * accumulator, and mixBuffer resamples one buffer, applies its gains and signals its events. Lists
 * are replaced, not edited: the new pointer is stored, quiesce waits out a pass that may hold the
 * old one, and only then is the old list deleted. passes_ makes this work, being odd during a pass
 * and even between passes.
 */
#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace platform {

// ---- The buffer's notification list ----

SoundBuffer::Impl::~Impl() { delete notifications.load(); }

// Takes ownership of list, which may be null to clear the notifications. Must not run on the
// mixing thread, where quiesce would wait for a pass that cannot end.
void SoundBuffer::Impl::replaceNotifications(const NotificationList *list) {
  const NotificationList *old = notifications.exchange(list);
  if (old) {
    mixer->quiesce();
    delete old;
  }
}

void SoundBuffer::Impl::signalStop() {
  if (const NotificationList *list = notifications.load())
    for (Event *event : list->onStop) event->set();
}

// ---- The list of buffers ----

Mixer::~Mixer() { delete buffers_.load(); }

void Mixer::add(SoundBuffer::Impl *buffer) {
  std::lock_guard<std::mutex> lock(editing_);
  const auto *old = buffers_.load();
  auto *list = old ? new std::vector<SoundBuffer::Impl *>(*old)
                   : new std::vector<SoundBuffer::Impl *>();
  list->push_back(buffer);
  buffers_.store(list);
  quiesce();
  delete old;
}

void Mixer::remove(SoundBuffer::Impl *buffer) {
  std::lock_guard<std::mutex> lock(editing_);
  const auto *old = buffers_.load();
  if (!old) return;
  auto *list = new std::vector<SoundBuffer::Impl *>(*old);
  list->erase(std::remove(list->begin(), list->end(), buffer), list->end());
  buffers_.store(list);
  // After this wait no pass can still reach the removed buffer through the old list, so the caller
  // may let go of it.
  quiesce();
  delete old;
}

void Mixer::quiesce() const {
  // An even count needs no wait, since a pass that starts later loads the new pointer. With 7, the
  // loop ends at any other value, so back-to-back passes cannot hold it up.
  const std::uint64_t seen = passes_.load();
  if (seen % 2 == 0) return;
  while (passes_.load() == seen) std::this_thread::yield();
}

// ---- Mixing ----

void Mixer::mix(std::int16_t *out, std::size_t frames) {
  passes_.fetch_add(1);  // odd: a pass runs
  const auto *buffers = buffers_.load();
  while (frames > 0) {
    const std::size_t n = std::min(frames, chunkFrames);
    mixChunk(out, n, buffers ? *buffers : std::vector<SoundBuffer::Impl *>());
    out += n * 2;
    frames -= n;
  }
  passes_.fetch_add(1);
}

void Mixer::mixChunk(std::int16_t *out, std::size_t frames,
                     const std::vector<SoundBuffer::Impl *> &buffers) {
  std::fill(accumulator_, accumulator_ + frames * 2, 0.0f);
  for (SoundBuffer::Impl *buffer : buffers) mixBuffer(*buffer, frames);
  // Saturate, never wrap.
  for (std::size_t i = 0; i < frames * 2; ++i) {
    const float v = std::clamp(accumulator_[i], -32768.0f, 32767.0f);
    out[i] = static_cast<std::int16_t>(std::lrint(v));
  }
}

namespace {

// One frame of a buffer as two floats in 16-bit units; mono gives the same to both.
template <int Channels, int Bits>
inline void readFrame(const std::uint8_t *memory, std::uint32_t frame, float &left,
                      float &right) {
  if constexpr (Bits == 16) {
    std::int16_t s[Channels];
    std::memcpy(s, memory + static_cast<std::size_t>(frame) * Channels * 2, sizeof s);
    left = s[0];
    right = s[Channels - 1];
  } else {
    // Eight-bit samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes 32512.
    const std::uint8_t *p = memory + static_cast<std::size_t>(frame) * Channels;
    left = (static_cast<int>(p[0]) - 128) * 256.0f;
    right = (static_cast<int>(p[Channels - 1]) - 128) * 256.0f;
  }
}

struct Span {
  const std::uint8_t *memory;
  std::uint32_t frames;
  bool looping;
  std::uint64_t step;  // source frames per output frame, 32.32
  float leftGain, rightGain;
};

// Adds n output frames (none of which passes the end) into out, linearly
// interpolating between source frames; advances *position.
template <int Channels, int Bits>
void mixSpan(const Span &span, float *out, std::size_t n, std::uint64_t *position) {
  std::uint64_t pos = *position;
  for (std::size_t i = 0; i < n; ++i) {
    // The high 32 bits are the frame and the low 32 the fraction: 0x240000000 is frame 2 with t =
    // 0.25.
    const auto frame = static_cast<std::uint32_t>(pos >> 32);
    // After the last frame, a loop blends towards frame 0 and a single play holds the last frame.
    const std::uint32_t following =
        frame + 1 < span.frames ? frame + 1 : (span.looping ? 0 : frame);
    const float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    float l0, r0, l1, r1;
    readFrame<Channels, Bits>(span.memory, frame, l0, r0);
    readFrame<Channels, Bits>(span.memory, following, l1, r1);
    out[2 * i] += (l0 + (l1 - l0) * t) * span.leftGain;
    out[2 * i + 1] += (r0 + (r1 - r0) * t) * span.rightGain;
    pos += span.step;
  }
  *position = pos;
}

using SpanMixer = void (*)(const Span &, float *, std::size_t, std::uint64_t *);

SpanMixer spanMixerFor(const WaveFormat &format) {
  if (format.nChannels == 1) return format.wBitsPerSample == 8 ? mixSpan<1, 8> : mixSpan<1, 16>;
  return format.wBitsPerSample == 8 ? mixSpan<2, 8> : mixSpan<2, 16>;
}

float gainOf(LONG hundredthsOfDecibel) {
  // The floor is true silence; above it, -600 (6 dB down) gives about 0.5.
  if (hundredthsOfDecibel <= DSBVOLUME_MIN) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

void signalReached(const NotificationList *list, DWORD from, DWORD to, DWORD length) {
  if (!list) return;
  for (const DSBPOSITIONNOTIFY &entry : list->positions) {
    // Offset 0 stands for the end of the buffer here. The range excludes from and includes to, so
    // an offset on the border of two adjoining spans fires in the first only.
    const DWORD offset = entry.dwOffset == 0 ? length : entry.dwOffset;
    if (offset > from && offset <= to) entry.hEventNotify->set();
  }
}

}  // namespace

void Mixer::mixBuffer(SoundBuffer::Impl &buffer, std::size_t frames) {
  const DWORD blockAlign = buffer.format.nBlockAlign;
  std::int64_t requested = buffer.requestedPosition.load();
  if (requested >= 0) {
    // Rounds down to a whole frame: byte 1003 at 4 bytes a frame is frame 250.
    buffer.position = static_cast<std::uint64_t>(requested / blockAlign) << 32;
    buffer.publishedPosition.store(requested);
    // Clears only the request just served; a different one stored meanwhile makes the exchange
    // fail and waits for the next call.
    buffer.requestedPosition.compare_exchange_strong(requested, -1);
  }
  const std::uint32_t word = buffer.controlWord.load();
  if (!(word & control::playing) || (word & control::lost) || buffer.frames == 0) return;
  buffer.writes.load(std::memory_order_acquire);  // see what writers unlocked

  Span span;
  span.memory = buffer.memory.get();
  span.frames = buffer.frames;
  span.looping = (word & control::looping) != 0;
  // A 22050 Hz buffer mixed at 44100 gives 0x80000000, half a source frame per output frame.
  span.step = (static_cast<std::uint64_t>(buffer.format.nSamplesPerSec) << 32) /
              static_cast<std::uint64_t>(rate_);
  const float gain = gainOf(buffer.volume.load());
  const LONG pan = buffer.pan.load();
  span.leftGain = pan > 0 ? gain * gainOf(-pan) : gain;
  span.rightGain = pan < 0 ? gain * gainOf(pan) : gain;
  const SpanMixer mixSpanOf = spanMixerFor(buffer.format);
  const NotificationList *notifications = buffer.notifications.load();
  const std::uint64_t end = static_cast<std::uint64_t>(buffer.frames) << 32;

  std::size_t done = 0;
  while (done < frames) {
    const DWORD from = static_cast<DWORD>(buffer.position >> 32) * blockAlign;
    if (buffer.position < end) {
      // Rounded up: 4 frames left at a step of 1.5 take 3 outputs, at 0, 1.5 and 3. That leaves
      // the position 0.5 past the end, and a loop carries the 0.5 over so that its timing does not
      // drift.
      const std::uint64_t untilEnd = (end - buffer.position + span.step - 1) / span.step;
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames - done, untilEnd));
      mixSpanOf(span, accumulator_ + done * 2, n, &buffer.position);
      done += n;
    }
    const bool reachedEnd = buffer.position >= end;
    const DWORD to = reachedEnd ? buffer.bytes : static_cast<DWORD>(buffer.position >> 32) * blockAlign;
    signalReached(notifications, from, to, buffer.bytes);
    if (!reachedEnd) break;
    if (span.looping) {
      buffer.position -= end;
      continue;
    }
    // A buffer that does not loop stops at its end, its position back at the start.
    buffer.position = 0;
    buffer.publishedPosition.store(0);
    std::uint32_t expected = word;
    // If another thread changed the control word since it was read above, the exchange fails: that
    // change stands and no stop is signalled here.
    if (buffer.controlWord.compare_exchange_strong(expected,
                                                   control::next(word, 0)))
      buffer.signalStop();
    return;
  }
  buffer.publishedPosition.store(static_cast<std::int64_t>(buffer.position >> 32) * blockAlign);
}

}  // namespace platform
