#include "mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace platform {

// ---- The buffer's notification list ----

SoundBuffer::Impl::~Impl() { delete notifications.load(); }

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

std::shared_ptr<const ResampleFilter> Mixer::filterFor(std::uint32_t inputRate) {
  std::lock_guard<std::mutex> lock(filtering_);
  for (const auto &filter : filters_)
    if (filter->inputRate() == inputRate) return filter;
  filters_.push_back(
      std::make_shared<const ResampleFilter>(inputRate, static_cast<std::uint32_t>(rate_)));
  return filters_.back();
}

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
  quiesce();
  delete old;
}

void Mixer::quiesce() const {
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
    mixChunk(out, n, buffers);
    out += n * 2;
    frames -= n;
  }
  passes_.fetch_add(1);
}

void Mixer::mixChunk(std::int16_t *out, std::size_t frames,
                     const std::vector<SoundBuffer::Impl *> *buffers) {
  std::fill(accumulator_, accumulator_ + frames * 2, 0.0f);
  if (buffers)
    for (SoundBuffer::Impl *buffer : *buffers) mixBuffer(*buffer, frames);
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
    const std::uint8_t *p = memory + static_cast<std::size_t>(frame) * Channels;
    left = (static_cast<int>(p[0]) - 128) * 256.0f;
    right = (static_cast<int>(p[Channels - 1]) - 128) * 256.0f;
  }
}

void signalReached(const NotificationList *list, DWORD from, DWORD to, DWORD length) {
  if (!list) return;
  for (const DSBPOSITIONNOTIFY &entry : list->positions) {
    const DWORD offset = entry.dwOffset == 0 ? length : entry.dwOffset;
    if (offset > from && offset <= to) entry.hEventNotify->set();
  }
}

// What one pass needs to know of a playing buffer.
struct Voice {
  SoundBuffer::Impl &buffer;
  const NotificationList *notifications;
  bool looping;
  float leftGain, rightGain;
  DWORD blockAlign;
  DWORD from;  // bytes: where the positions passed in this pass begin
  // The position has passed the end of the buffer: the positions up to it are reached.
  void reachedEnd() {
    signalReached(notifications, from, buffer.bytes, buffer.bytes);
    from = 0;
  }
  void reachedHere() {
    signalReached(notifications, from, buffer.position * blockAlign, buffer.bytes);
  }
};

// A buffer at the output's rate: its frames are added as they are. False once a buffer
// that does not loop has played to its end.
template <int Channels, int Bits>
bool copyFrames(Voice &voice, float *out, std::size_t frames) {
  SoundBuffer::Impl &b = voice.buffer;
  const std::uint8_t *memory = b.memory.get();
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t n = std::min<std::size_t>(frames - done, b.frames - b.position);
    for (std::size_t i = 0; i < n; ++i) {
      float left, right;
      readFrame<Channels, Bits>(memory, b.position + static_cast<std::uint32_t>(i), left, right);
      out[2 * (done + i)] += left * voice.leftGain;
      out[2 * (done + i) + 1] += right * voice.rightGain;
    }
    done += n;
    b.position += static_cast<std::uint32_t>(n);
    if (b.position < b.frames) break;
    voice.reachedEnd();
    if (!voice.looping) return false;
    b.position = 0;
  }
  voice.reachedHere();
  return true;
}

// A buffer at another rate, through its resampler. A buffer that does not loop ends once
// the resampler has given out the last of it.
template <int Channels, int Bits>
bool resampleFrames(Voice &voice, float *out, std::size_t frames) {
  SoundBuffer::Impl &b = voice.buffer;
  Resampler &resampler = *b.resampler;
  const std::uint8_t *memory = b.memory.get();
  for (std::size_t i = 0; i < frames; ++i) {
    while (resampler.wanted() > 0) {
      if (b.position < b.frames) {
        float left, right;
        readFrame<Channels, Bits>(memory, b.position, left, right);
        resampler.push<Channels>(left, right);
        if (++b.position == b.frames) {
          voice.reachedEnd();
          if (voice.looping) b.position = 0;
        }
      } else if (voice.looping) {  // made to loop while it gave out its last frames
        b.position = 0;
        voice.from = 0;
      } else if (!resampler.padEnd()) {
        return false;
      }
    }
    float left, right;
    resampler.output<Channels>(left, right);
    out[2 * i] += left * voice.leftGain;
    out[2 * i + 1] += right * voice.rightGain;
  }
  if (b.position < b.frames) voice.reachedHere();
  return true;
}

using FrameMixer = bool (*)(Voice &, float *, std::size_t);

FrameMixer frameMixerFor(const WaveFormat &format, bool resampling) {
  const bool mono = format.nChannels == 1, eight = format.wBitsPerSample == 8;
  if (resampling)
    return mono ? (eight ? resampleFrames<1, 8> : resampleFrames<1, 16>)
                : (eight ? resampleFrames<2, 8> : resampleFrames<2, 16>);
  return mono ? (eight ? copyFrames<1, 8> : copyFrames<1, 16>)
              : (eight ? copyFrames<2, 8> : copyFrames<2, 16>);
}

float gainOf(LONG hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= DSBVOLUME_MIN) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

}  // namespace

void Mixer::mixBuffer(SoundBuffer::Impl &buffer, std::size_t frames) {
  const DWORD blockAlign = buffer.format.nBlockAlign;
  std::int64_t requested = buffer.requestedPosition.load();
  if (requested >= 0) {
    buffer.position = static_cast<std::uint32_t>(requested / blockAlign);
    buffer.publishedPosition.store(requested);
    buffer.requestedPosition.compare_exchange_strong(requested, -1);
    if (buffer.resampler) buffer.resampler->rewindEnd();
  }
  const std::uint32_t word = buffer.controlWord.load();
  if (!(word & control::playing) || (word & control::lost) || buffer.frames == 0) {
    buffer.sounding = false;
    return;
  }
  buffer.writes.load(std::memory_order_acquire);  // see what writers unlocked
  // A start from silence does not hear what the resampler held from an earlier play.
  if (!buffer.sounding && buffer.resampler) buffer.resampler->reset();
  buffer.sounding = true;

  const float gain = gainOf(buffer.volume.load());
  const LONG pan = buffer.pan.load();
  Voice voice{buffer,
              buffer.notifications.load(),
              (word & control::looping) != 0,
              pan > 0 ? gain * gainOf(-pan) : gain,
              pan < 0 ? gain * gainOf(pan) : gain,
              blockAlign,
              buffer.position * blockAlign};
  if (frameMixerFor(buffer.format, buffer.resampler != nullptr)(voice, accumulator_, frames)) {
    // While the resampler gives out the last of a buffer, it stays at the last frame.
    const std::uint32_t at = std::min(buffer.position, buffer.frames - 1);
    buffer.publishedPosition.store(static_cast<std::int64_t>(at) * blockAlign);
    return;
  }
  // A buffer that does not loop stops at its end, its position back at the start.
  buffer.position = 0;
  buffer.publishedPosition.store(0);
  buffer.sounding = false;
  std::uint32_t expected = word;
  if (buffer.controlWord.compare_exchange_strong(expected, control::next(word, 0)))
    buffer.signalStop();
}

}  // namespace platform
