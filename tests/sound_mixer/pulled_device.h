// A sound device with no audio output whose frames the test pulls by hand, and buffers
// filled with given samples.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/sounddevice.h"

namespace mixertest {

using namespace platform;

// DSBCAPS_CTRLPOSITIONNOTIFY is left out, so a test that wants notifications has to add it to
// these flags.
constexpr DWORD allControls = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN |
                              DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;

inline WaveFormat pcm(int channels, int bits, int rate) {
  WaveFormat f;
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<WORD>(channels);
  f.nSamplesPerSec = static_cast<DWORD>(rate);
  // Bytes per frame, from which the byte rate follows: 16-bit stereo gives 2 * 16 / 8 = 4, and at
  // 44,100 Hz that makes 176,400 bytes a second.
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
  f.wBitsPerSample = static_cast<WORD>(bits);
  return f;
}

// The 18 bytes of WAVEFORMATEX for a format, as a file would hold them.
inline std::vector<std::uint8_t> formatRecord(const WaveFormat &f) {
  // Each field is copied to its packed offset, so padding inside WaveFormat cannot leak into the
  // record; the last one, at 16, ends at byte 18.
  std::vector<std::uint8_t> r(WAVEFORMATEX_BYTES);
  std::memcpy(&r[0], &f.wFormatTag, 2);
  std::memcpy(&r[2], &f.nChannels, 2);
  std::memcpy(&r[4], &f.nSamplesPerSec, 4);
  std::memcpy(&r[8], &f.nAvgBytesPerSec, 4);
  std::memcpy(&r[12], &f.nBlockAlign, 2);
  std::memcpy(&r[14], &f.wBitsPerSample, 2);
  std::memcpy(&r[16], &f.cbSize, 2);
  return r;
}

inline std::vector<std::uint8_t> samples16(const std::vector<std::int16_t> &values) {
  std::vector<std::uint8_t> bytes(values.size() * 2);
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// Owns one reference to the device and one to each buffer it made. A test that needs a buffer
// after this object is gone must take its own reference first.
class PulledDevice {
 public:
  explicit PulledDevice(int rate = 44100) {
    // Both settings are global and are read while the device is created, so they are put back
    // right after; a device made later by other means then opens a real output again.
    testseam::pullSoundByHand(true);
    testseam::pullSoundAtRate(rate);
    EXPECT_EQ(directSoundCreate(&device), DS_OK);
    testseam::pullSoundAtRate(44100);
    testseam::pullSoundByHand(false);
  }
  ~PulledDevice() {
    for (SoundBuffer *b : buffers) b->release();
    if (device) device->release();
  }
  // A copy would release the same device and buffers a second time.
  PulledDevice(const PulledDevice &) = delete;
  PulledDevice &operator=(const PulledDevice &) = delete;

  // A buffer of that format holding the bytes; null (and a failed expectation) if refused.
  SoundBuffer *make(const WaveFormat &format, const std::vector<std::uint8_t> &bytes,
                    DWORD flags = allControls) {
    // The description only points into this record, so it must stay alive until createSoundBuffer
    // returns.
    const std::vector<std::uint8_t> record = formatRecord(format);
    DSBUFFERDESC desc;
    desc.dwSize = DSBUFFERDESC_SIZE;
    desc.dwFlags = flags;
    desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
    desc.lpwfxFormat = record.data();
    SoundBuffer *buffer = nullptr;
    EXPECT_EQ(device->createSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    if (!buffer) return nullptr;
    // Listed before it is filled, so the destructor releases it even if the write fails.
    buffers.push_back(buffer);
    write(buffer, bytes);
    return buffer;
  }

  static void write(SoundBuffer *buffer, const std::vector<std::uint8_t> &bytes) {
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // A failed ASSERT leaves only this function, and the calling test runs on. The size check
    // comes before the copy so that the bytes cannot run past the locked region.
    ASSERT_EQ(buffer->lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(n1, bytes.size());
    std::memcpy(p1, bytes.data(), bytes.size());
    ASSERT_EQ(buffer->unlock(p1, n1, p2, n2), DS_OK);
  }

  // Interleaved left, right.
  std::vector<std::int16_t> pull(std::size_t frames) {
    // Two samples per frame: pull(4) returns 8 values.
    std::vector<std::int16_t> out(frames * 2);
    device->mix(out.data(), frames);
    return out;
  }

  SoundDevice *device = nullptr;
  std::vector<SoundBuffer *> buffers;
};

}  // namespace mixertest
