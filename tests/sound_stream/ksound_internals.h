// A look inside a KSound for the stream and module tests, and helpers that drive its
// buffer through the mixer by hand and wait for the refill thread.
#pragma once

#include <dumb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "KSound.h"
#include "audio/sounddevice.h"
#include "testseam/testseam.h"

struct KSoundInspector {
  static std::uint32_t &position(KSound &s) { return s._oggPosition; }
  static std::uint32_t &fileLength(KSound &s) { return s._oggFileLen; }
  static unsigned char *&image(KSound &s) { return s._wavData; }
  static IDirectSoundBuffer *buffer(KSound &s) { return s._directSoundBuffer[0]; }
  static platform::Thread *thread(KSound &s) { return s.hThread; }
  static platform::Event *event(KSound &s, int i) { return s.hEvents[i]; }
  static bool completed(KSound &s) { return s._oggCompleted; }
  static void setCompleted(KSound &s, bool completed) { s._oggCompleted = completed; }
  static bool decoderOpen(KSound &s) { return s._oggFile; }
  static OggVorbis_File &decoder(KSound &s) { return s._vorbisFile; }
  static std::int8_t type(KSound &s) { return s._type; }
  static const KORBANEWAVEFORMATEX *format(KSound &s) { return s._waveFormatEx; }
  static std::uint32_t refills(KSound &s) { return s._halvesRefilled.load(); }
  static void *module(KSound &s) { return s._moduleStorage._moduleData; }
  static void *renderer(KSound &s) { return s._moduleStorage._moduleRenderer; }
  static int currentOrder(KSound &s) {
    auto *renderer = static_cast<DUH_SIGRENDERER *>(s._moduleStorage._moduleRenderer);
    return renderer ? dumb_it_sr_get_current_order(duh_get_it_sigrenderer(renderer)) : -1;
  }
};

namespace streamtest {

constexpr std::size_t kHalf = 16384;
constexpr std::size_t kFramesPerHalf = 4096;  // 44,100 Hz 16-bit stereo

// Waits for a condition that the refill thread brings about. The limit only keeps a
// broken build from hanging; a working one meets the condition within a pass or two.
template <class Condition>
bool eventually(Condition condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

// Plays `frames` frames of the device's output, as the audio callback would.
inline std::vector<std::int16_t> pull(std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2);
  KSound::directSoundPtr->mix(out.data(), frames);
  return out;
}

// Plays one half's worth and waits until the refill thread has served the position
// reached: the refill count goes up by one.
inline bool pullHalfAndWaitForRefill(KSound &sound) {
  const std::uint32_t before = KSoundInspector::refills(sound);
  pull(kFramesPerHalf);
  return eventually([&] { return KSoundInspector::refills(sound) > before; });
}

// The bytes of the stream buffer (read while the refill thread is idle).
inline std::vector<std::uint8_t> bufferBytes(KSound &sound) {
  IDirectSoundBuffer *buffer = KSoundInspector::buffer(sound);
  void *region = nullptr, *second = nullptr;
  DWORD bytes = 0, secondBytes = 0;
  std::vector<std::uint8_t> copy;
  if (buffer->lock(0, 0, &region, &bytes, &second, &secondBytes, platform::DSBLOCK_ENTIREBUFFER) !=
      platform::DS_OK)
    return copy;
  copy.assign(static_cast<std::uint8_t *>(region), static_cast<std::uint8_t *>(region) + bytes);
  buffer->unlock(region, bytes, second, secondBytes);
  return copy;
}

inline std::vector<std::uint8_t> half(KSound &sound, int part) {
  std::vector<std::uint8_t> all = bufferBytes(sound);
  if (all.size() < 2 * kHalf) return {};
  return std::vector<std::uint8_t>(all.begin() + part * kHalf, all.begin() + (part + 1) * kHalf);
}

inline std::vector<std::uint8_t> slice(const std::vector<std::uint8_t> &bytes, std::size_t from,
                                       std::size_t count) {
  from = std::min(from, bytes.size());
  count = std::min(count, bytes.size() - from);
  return std::vector<std::uint8_t>(bytes.begin() + from, bytes.begin() + from + count);
}

inline bool allZero(const std::vector<std::uint8_t> &bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

inline DWORD playPosition(KSound &sound) {
  DWORD play = 0, write = 0;
  KSoundInspector::buffer(sound)->getCurrentPosition(&play, &write);
  return play;
}

inline bool playing(KSound &sound) {
  DWORD status = 0;
  KSoundInspector::buffer(sound)->getStatus(&status);
  return (status & platform::DSBSTATUS_PLAYING) != 0;
}

inline LONG volume(KSound &sound) {
  LONG v = 0;
  KSoundInspector::buffer(sound)->getVolume(&v);
  return v;
}

// Whether the kernel still runs a thread of this process with that id.
inline bool threadAlive(DWORD id) {
  return id != 0 && std::filesystem::exists("/proc/self/task/" + std::to_string(id));
}

// Whether a thread that was joined is gone: the kernel may still list an exited thread for
// a moment after the join returns, so this waits (bounded) for the listing to go.
inline bool threadGone(DWORD id) {
  return eventually([id] { return !threadAlive(id); });
}

// Every sound test pulls the mixer by hand, captures message boxes and starts from the
// default masters.
class SoundTest : public ::testing::Test {
 protected:
  // Before the fixture's own members, which may be sounds.
  SoundTest() { platform::testseam::pullSoundByHand(true); }
  void SetUp() override {
    platform::testseam::captureMessageBoxes(true);
    platform::testseam::clearMessageBoxes();
    KSound::setGlobalVolumes(100, 100);
  }
  void TearDown() override {
    KSound::setGlobalVolumes(100, 100);
    platform::testseam::clearMessageBoxes();
  }
};

}  // namespace streamtest
