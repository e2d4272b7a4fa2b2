// Music stream costs: the time to decode one 16,384-byte half of a 44,100 Hz stereo
// Ogg Vorbis tune, and a soak through SDL's dummy (or disk) audio output in real time
// with a busy main thread, counting the halves that were not refilled before the play
// position came back to them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "../tests/sound_stream/ogg_fixture.h"
#include "KSound.h"
#include "audio/sounddevice.h"
#include "testseam/testseam.h"

struct KSoundInspector {
  // As the refill thread finds them once it is set up: not asked to end, looping.
  static void refillLooping(KSound &sound) {
    sound._terminate = false;
    sound._loopState = 1;
  }
  static IDirectSoundBuffer *buffer(KSound &sound) { return sound._directSoundBuffer[0]; }
  static std::uint32_t refills(KSound &sound) { return sound._halvesRefilled.load(); }
};

namespace {

const std::string &tune() {
  static TempFolder dir("bench-stream");
  static const std::string path = oggfixture::makeTune(dir, "tune", 10 * 44100, 2, 44100, "sine 440");
  return path;
}

void BM_DecodeOneHalf(benchmark::State &state) {
  platform::testseam::pullSoundByHand(true);
  KSound sound;
  if (tune().empty() || !sound.loadStream(tune().c_str())) {
    state.SkipWithError("no tune");
    return;
  }
  KSoundInspector::refillLooping(sound);
  unsigned long part = 0;
  for (auto _ : state) {
    sound.fillOggBuffer(part);
    part ^= 1;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 16384);
  platform::testseam::pullSoundByHand(false);
}
BENCHMARK(BM_DecodeOneHalf)->Unit(benchmark::kMicrosecond);

// Plays the tune looping for the given seconds of real time while this thread stays
// busy. Each time the play position enters a half, every refill asked for up to the
// previous crossing must be done; a missing one is an underrun.
void BM_SoakWithBusyMainThread(benchmark::State &state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::testseam::pullSoundByHand(false);
  const auto seconds = std::chrono::seconds(state.range(0));
  for (auto _ : state) {
    KSound sound;
    if (!KSound::directSoundPtr || tune().empty() || !sound.loadStream(tune().c_str())) {
      state.SkipWithError("no audio output or no tune");
      return;
    }
    sound.playStream(true);
    IDirectSoundBuffer *buffer = KSoundInspector::buffer(sound);
    long crossings = 0, underruns = 0;
    int lastHalf = 0;
    volatile double work = 0;
    const auto end = std::chrono::steady_clock::now() + seconds;
    while (std::chrono::steady_clock::now() < end) {
      for (int i = 0; i < 20000; ++i) work = work + std::sqrt(static_cast<double>(i));  // busy
      DWORD position = 0;
      buffer->getCurrentPosition(&position, nullptr);
      const int half = position >= 16384 ? 1 : 0;
      if (half == lastHalf) continue;
      ++crossings;
      lastHalf = half;
      // Crossing n asks for refill n; by crossing n the refills of 1 .. n - 1 are due.
      if (static_cast<long>(KSoundInspector::refills(sound)) < crossings - 1) ++underruns;
    }
    state.counters["halves"] = static_cast<double>(crossings);
    state.counters["underruns"] = static_cast<double>(underruns);
  }
}
BENCHMARK(BM_SoakWithBusyMainThread)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
