// The mixer runs on the audio thread, which must never wait on the heap: this program
// counts every allocation made through operator new on a thread that asks for it, and
// many mix passes run while voices start, stop, loop, end, move, notify and go away.
// (The C library's own malloc is not hooked: the mixer's code is C++ throughout.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "pulled_device.h"

namespace {

thread_local bool countingHere = false;
std::atomic<long> allocationsCounted{0};

void *allocate(std::size_t bytes) {
  if (countingHere) allocationsCounted.fetch_add(1);
  if (void *p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void *operator new(std::size_t bytes) { return allocate(bytes); }
void *operator new[](std::size_t bytes) { return allocate(bytes); }
void *operator new(std::size_t bytes, const std::nothrow_t &) noexcept {
  if (countingHere) allocationsCounted.fetch_add(1);
  return std::malloc(bytes ? bytes : 1);
}
void *operator new[](std::size_t bytes, const std::nothrow_t &tag) noexcept {
  return operator new(bytes, tag);
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace mixertest;

std::vector<std::uint8_t> noise(std::size_t bytes, unsigned seed) {
  std::vector<std::uint8_t> v(bytes);
  for (std::size_t i = 0; i < bytes; ++i) v[i] = static_cast<std::uint8_t>((seed + i * 2654435761u) >> 13);
  return v;
}

// Pulls frames as the audio callback does, counting what that allocates.
long countedPull(SoundDevice *device, std::vector<std::int16_t> &out) {
  const long before = allocationsCounted.load();
  countingHere = true;
  device->mix(out.data(), out.size() / 2);
  countingHere = false;
  return allocationsCounted.load() - before;
}

TEST(MixerAllocation, TheCountingHookSeesAnAllocation) {
  countingHere = true;
  auto *probe = new std::vector<int>(100);
  countingHere = false;
  const long seen = allocationsCounted.load();
  delete probe;
  EXPECT_GT(seen, 0);
}

TEST(MixerAllocation, MixPassesNeverAllocate) {
  PulledDevice d;
  std::vector<std::int16_t> out(2 * 1024);
  const WaveFormat formats[] = {pcm(1, 8, 22050), pcm(2, 16, 44100), pcm(2, 16, 48000),
                                pcm(1, 16, 11025), pcm(2, 8, 32000)};
  long allocations = 0;
  std::vector<SoundBuffer *> live;
  for (int step = 0; step < 400; ++step) {
    // Between passes, as the main thread would: a voice comes, and one of the older ones
    // stops, moves, plays again or goes.
    const WaveFormat &format = formats[step % 5];
    SoundBuffer *b = d.make(format, noise(format.nBlockAlign * (300 + 97 * (step % 7)), step));
    d.buffers.pop_back();  // owned here
    b->play(0, 0, step % 2 ? DSBPLAY_LOOPING : 0);
    live.push_back(b);
    SoundBuffer *old = live[(step * 7) % live.size()];
    switch (step % 4) {
      case 0: old->stop(); break;
      case 1: old->setCurrentPosition(0); break;
      case 2: old->play(0, 0, 0); break;
      default: old->setVolume(-step); old->setPan(step % 2 ? 500 : -500); break;
    }
    if (live.size() > 12) {
      live.front()->release();
      live.erase(live.begin());
    }
    allocations += countedPull(d.device, out);
  }
  for (SoundBuffer *b : live) b->release();
  EXPECT_EQ(allocations, 0);
}

// Notifications signalled from the mix pass, as a stream's refill thread waits on them.
TEST(MixerAllocation, SignallingPositionsDoesNotAllocate) {
  PulledDevice d;
  for (int rate : {44100, 22050}) {
    SoundBuffer *b = d.make(pcm(2, 16, rate), std::vector<std::uint8_t>(32768, 0),
                            allControls | DSBCAPS_CTRLPOSITIONNOTIFY);
    void *object = nullptr;
    ASSERT_EQ(b->queryInterface(IID_IDirectSoundNotify, &object), DS_OK);
    auto *notify = static_cast<SoundNotify *>(object);
    Event start, middle, stopped;
    DSBPOSITIONNOTIFY positions[3] = {{0, &start}, {16384, &middle}, {DSBPN_OFFSETSTOP, &stopped}};
    ASSERT_EQ(notify->setNotificationPositions(3, positions), DS_OK);
    b->play(0, 0, DSBPLAY_LOOPING);
    std::vector<std::int16_t> out(2 * 4096);
    long allocations = 0;
    for (int i = 0; i < 8; ++i) allocations += countedPull(d.device, out);
    EXPECT_TRUE(middle.isSignalled());
    EXPECT_TRUE(start.isSignalled());
    EXPECT_EQ(allocations, 0) << rate;
    b->stop();
    notify->release();
  }
}

}  // namespace
