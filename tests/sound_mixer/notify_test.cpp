// Position notifications, the events they signal, threads, loss and restore, and the
// device itself.
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "pulled_device.h"

using namespace mixertest;

namespace {

struct StreamBuffer {
  explicit StreamBuffer(PulledDevice &d) {
    buffer = d.make(pcm(2, 16, 44100), std::vector<std::uint8_t>(32768, 0),
                    allControls | DSBCAPS_CTRLPOSITIONNOTIFY);
    void *object = nullptr;
    EXPECT_EQ(buffer->queryInterface(IID_IDirectSoundNotify, &object), DS_OK);
    notify = static_cast<SoundNotify *>(object);
  }
  ~StreamBuffer() {
    if (notify) notify->release();
  }
  SoundBuffer *buffer = nullptr;
  SoundNotify *notify = nullptr;
  Event start, middle;
};

}  // namespace

// A 32,768-byte looping stereo buffer is 8,192 frames: the middle (byte 16,384) is
// reached after 4,096 frames, the start again after 8,192.
TEST(PositionNotify, EventsFireWhenThePlayPositionReachesTheirOffsets) {
  PulledDevice d;
  StreamBuffer s(d);
  DSBPOSITIONNOTIFY positions[2] = {{0, &s.start}, {16384, &s.middle}};
  ASSERT_EQ(s.notify->setNotificationPositions(2, positions), DS_OK);
  s.buffer->setCurrentPosition(0);
  s.buffer->play(0, 0, DSBPLAY_LOOPING);
  EXPECT_FALSE(s.start.isSignalled()) << "starting at an offset does not reach it";
  d.pull(4095);
  EXPECT_FALSE(s.middle.isSignalled());
  d.pull(1);
  EXPECT_TRUE(s.middle.isSignalled());
  EXPECT_FALSE(s.start.isSignalled());
  EXPECT_EQ(s.middle.wait(0), WAIT_OBJECT_0);
  EXPECT_FALSE(s.middle.isSignalled()) << "auto-reset";
  d.pull(4096);
  EXPECT_TRUE(s.start.isSignalled());
  EXPECT_FALSE(s.middle.isSignalled());
  // Two rounds before anyone waits: each event counts once.
  d.pull(8192 * 2);
  EXPECT_EQ(s.start.wait(0), WAIT_OBJECT_0);
  EXPECT_EQ(s.start.wait(0), WAIT_TIMEOUT);
  EXPECT_EQ(s.middle.wait(0), WAIT_OBJECT_0);
  EXPECT_EQ(s.middle.wait(0), WAIT_TIMEOUT);
  // One pull that spans several offsets signals each.
  d.pull(8192 + 4096);
  EXPECT_TRUE(s.start.isSignalled());
  EXPECT_TRUE(s.middle.isSignalled());
}

// On a device at 48,000 Hz the stream's 44,100 Hz buffer is resampled: each offset is
// still reached once per round, whatever the size of the pulls.
TEST(PositionNotify, AResampledBufferReachesEachOffsetOncePerRound) {
  PulledDevice d(48000);
  StreamBuffer s(d);
  DSBPOSITIONNOTIFY positions[2] = {{0, &s.start}, {16384, &s.middle}};
  ASSERT_EQ(s.notify->setNotificationPositions(2, positions), DS_OK);
  s.buffer->setCurrentPosition(0);
  s.buffer->play(0, 0, DSBPLAY_LOOPING);
  // Ten rounds and a quarter of the buffer's 8,192 frames, in output frames.
  const std::size_t total = (10 * 8192 + 2048) * std::size_t{48000} / 44100;
  int starts = 0, middles = 0;
  for (std::size_t pulled = 0; pulled < total; pulled += 37) {
    d.pull(std::min<std::size_t>(37, total - pulled));
    if (s.start.wait(0) == WAIT_OBJECT_0) ++starts;
    if (s.middle.wait(0) == WAIT_OBJECT_0) ++middles;
  }
  EXPECT_EQ(starts, 10);
  EXPECT_EQ(middles, 10);
  DWORD play = 0;
  s.buffer->getCurrentPosition(&play, nullptr);
  EXPECT_NEAR(play, 2048 * 4, 64 * 4) << "a few frames ahead of what is heard at most";
}

TEST(PositionNotify, PositionsAreSetOnlyOnAStoppedBufferAndMustBeInOrder) {
  PulledDevice d;
  StreamBuffer s(d);
  DSBPOSITIONNOTIFY ordered[2] = {{0, &s.start}, {16384, &s.middle}};
  DSBPOSITIONNOTIFY reversed[2] = {{16384, &s.middle}, {0, &s.start}};
  DSBPOSITIONNOTIFY outside[1] = {{32768, &s.start}};
  DSBPOSITIONNOTIFY noEvent[1] = {{0, nullptr}};
  EXPECT_EQ(s.notify->setNotificationPositions(2, reversed), DSERR_INVALIDPARAM);
  EXPECT_EQ(s.notify->setNotificationPositions(1, outside), DSERR_INVALIDPARAM);
  EXPECT_EQ(s.notify->setNotificationPositions(1, noEvent), DSERR_INVALIDPARAM);
  s.buffer->play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(s.notify->setNotificationPositions(2, ordered), DSERR_INVALIDCALL);
  s.buffer->stop();
  EXPECT_EQ(s.notify->setNotificationPositions(2, ordered), DS_OK);
}

TEST(PositionNotify, StopEventAndReleasedNotificationsSignalNothingMore) {
  PulledDevice d;
  StreamBuffer s(d);
  Event stopped;
  DSBPOSITIONNOTIFY positions[2] = {{16384, &s.middle}, {DSBPN_OFFSETSTOP, &stopped}};
  ASSERT_EQ(s.notify->setNotificationPositions(2, positions), DS_OK);
  s.buffer->play(0, 0, DSBPLAY_LOOPING);
  d.pull(100);
  s.buffer->stop();
  EXPECT_TRUE(stopped.isSignalled());
  s.buffer->play(0, 0, DSBPLAY_LOOPING);
  s.notify->release();  // the buffer lives on, kept by the test's device
  s.notify = nullptr;
  d.pull(8192);
  EXPECT_FALSE(s.middle.isSignalled());
}

TEST(Events, TimedWaitsAndSignalsFromAnotherThread) {
  Event e;
  EXPECT_EQ(e.wait(1), WAIT_TIMEOUT);
  e.set();
  e.set();
  EXPECT_EQ(e.wait(INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(e.wait(0), WAIT_TIMEOUT);

  std::atomic<bool> woken{false};
  std::pair<Event *, std::atomic<bool> *> shared(&e, &woken);
  Thread *waiter = Thread::start(
      [](void *arg) {
        auto *pair = static_cast<std::pair<Event *, std::atomic<bool> *> *>(arg);
        if (pair->first->wait(INFINITE) == WAIT_OBJECT_0) pair->second->store(true);
      },
      &shared);
  ASSERT_NE(waiter, nullptr);
  EXPECT_NE(waiter->id(), 0u);
  e.set();
  waiter->join();
  EXPECT_TRUE(waiter->finished());
  EXPECT_TRUE(woken.load());
  waiter->raisePriority();  // a finished thread: nothing to raise, and no harm
  delete waiter;
}

// A set that lands while a waiter is taking an earlier one must stay for the next wait.
// Each round the setter signals twice in quick succession, the second time often while
// the waiter is still returning from the first, and then waits for the waiter to have
// seen both. A lost signal leaves the waiter stuck until its (generous) limit.
TEST(Events, NoSignalIsLostBetweenTwoThreadsSettingAndWaiting) {
  constexpr int rounds = 20000;
  constexpr DWORD limit = 10000;  // only reached when a signal was lost
  struct Shared {
    Event work, done;
    std::atomic<int> sent{0};
    std::atomic<int> lostAt{-1};
  } shared;
  Thread *waiter = Thread::start(
      [](void *arg) {
        auto *s = static_cast<Shared *>(arg);
        for (int round = 0; round < rounds; ++round) {
          while (s->sent.load() < 2 * (round + 1)) {
            if (s->work.wait(limit) != WAIT_OBJECT_0) {
              s->lostAt.store(round);
              s->done.set();
              return;
            }
          }
          s->done.set();
        }
      },
      &shared);
  ASSERT_NE(waiter, nullptr);
  int round = 0;
  for (; round < rounds && shared.lostAt.load() < 0; ++round) {
    shared.sent.fetch_add(1);
    shared.work.set();
    shared.sent.fetch_add(1);
    shared.work.set();
    if (shared.done.wait(limit) != WAIT_OBJECT_0) break;
  }
  waiter->join();
  delete waiter;
  EXPECT_EQ(shared.lostAt.load(), -1) << "the waiter missed a signal";
  EXPECT_EQ(round, rounds) << "the setter missed a signal";
}

TEST(BufferLoss, ALostBufferIsSilentRefusesPlayAndLockUntilRestored) {
  PulledDevice d;
  SoundBuffer *b = d.make(pcm(1, 16, 44100), samples16(std::vector<std::int16_t>(64, 5000)));
  b->play(0, 0, DSBPLAY_LOOPING);
  EXPECT_EQ(d.pull(1)[0], 5000);
  testseam::loseSoundBuffer(b);
  DWORD status = 0;
  b->getStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
  EXPECT_EQ(d.pull(4), std::vector<std::int16_t>(8, 0));
  EXPECT_EQ(b->play(0, 0, 0), DSERR_BUFFERLOST);
  void *p1, *p2;
  DWORD n1, n2;
  EXPECT_EQ(b->lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DSERR_BUFFERLOST);

  ASSERT_EQ(b->restore(), DS_OK);
  b->getStatus(&status);
  EXPECT_EQ(status, 0u);
  ASSERT_EQ(b->play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(d.pull(2), std::vector<std::int16_t>(4, 0)) << "restored memory is silent";
  PulledDevice::write(b, samples16(std::vector<std::int16_t>(64, 7000)));
  EXPECT_EQ(d.pull(1)[0], 7000);
}

TEST(Device, CapabilitiesAndLevels) {
  PulledDevice d;
  DSCAPS caps;
  EXPECT_EQ(d.device->getCaps(&caps), DSERR_INVALIDPARAM) << "dwSize must be set";
  caps.dwSize = 96;
  ASSERT_EQ(d.device->getCaps(&caps), DS_OK);
  EXPECT_EQ(caps.dwFlags & DSCAPS_EMULDRIVER, 0u);
  EXPECT_NE(caps.dwFlags & DSCAPS_SECONDARY16BIT, 0u);
  EXPECT_EQ(d.device->setCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  EXPECT_EQ(d.device->setCooperativeLevel(nullptr, 9), DSERR_INVALIDPARAM);
  EXPECT_EQ(d.device->setSpeakerConfig(DSSPEAKER_STEREO), DS_OK);
  EXPECT_FALSE(d.device->hasOutput());
  EXPECT_EQ(d.device->outputRate(), 44100);
}

TEST(Device, BuffersOutliveTheirDeviceSilently) {
  SoundBuffer *b;
  {
    PulledDevice d;
    b = d.make(pcm(1, 16, 44100), samples16({1, 2, 3, 4}));
    b->addRef();
  }
  EXPECT_EQ(b->play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(b->release(), 0u);
}

// SDL's audio output: with an output the device opens and its callback pulls the
// mixer; with none it cannot be made.
TEST(Device, OpensOnAnAudioOutputAndNotWithoutOne) {
  const char *before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SoundDevice *device = reinterpret_cast<SoundDevice *>(1);
  EXPECT_EQ(directSoundCreate(&device), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(directSoundCreate(&device), DS_OK);
  EXPECT_TRUE(device->hasOutput());
  EXPECT_GT(device->outputRate(), 0);
  EXPECT_EQ(device->release(), 0u);
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}
