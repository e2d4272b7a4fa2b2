// The mixer's cost for one second of output with 1, 9 and 32 buffers sounding at once,
// each looping, in the mix of formats the game plays (8- and 16-bit, mono and stereo,
// rates that need resampling and one that does not), and for nine buffers that all need
// resampling. "share" is the time one second of output takes to mix, as a share of that
// second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/sounddevice.h"

using namespace platform;

namespace {

SoundBuffer *makeBuffer(SoundDevice *device, int channels, int bits, int rate, double hertz) {
  const std::size_t frames = static_cast<std::size_t>(rate) / 2;
  std::uint8_t record[WAVEFORMATEX_BYTES] = {};
  const WORD tag = WAVE_FORMAT_PCM, ch = static_cast<WORD>(channels), b = static_cast<WORD>(bits);
  const WORD align = static_cast<WORD>(channels * bits / 8);
  const DWORD r = static_cast<DWORD>(rate), average = r * align;
  std::memcpy(record + 0, &tag, 2);
  std::memcpy(record + 2, &ch, 2);
  std::memcpy(record + 4, &r, 4);
  std::memcpy(record + 8, &average, 4);
  std::memcpy(record + 12, &align, 2);
  std::memcpy(record + 14, &b, 2);
  DSBUFFERDESC desc;
  desc.dwSize = DSBUFFERDESC_SIZE;
  desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN |
                 DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
  desc.dwBufferBytes = static_cast<DWORD>(frames * align);
  desc.lpwfxFormat = record;
  SoundBuffer *buffer = nullptr;
  if (device->createSoundBuffer(&desc, &buffer, nullptr) != DS_OK) return nullptr;
  void *p1, *p2;
  DWORD n1, n2;
  buffer->lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER);
  auto *bytes = static_cast<std::uint8_t *>(p1);
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) {
      const double v = 0.3 * std::sin(2 * M_PI * hertz * (c + 1) * f / rate);
      if (bits == 8) {
        bytes[f * channels + c] = static_cast<std::uint8_t>(128 + 127 * v);
      } else {
        const auto s = static_cast<std::int16_t>(32767 * v);
        std::memcpy(bytes + (f * channels + c) * 2, &s, 2);
      }
    }
  buffer->unlock(p1, n1, p2, n2);
  return buffer;
}

// Mixes one second of output per iteration; "share" is seconds per iteration, the share
// of that second the mix took. Releases the buffers and the device.
void mixSeconds(benchmark::State &state, SoundDevice *device, std::vector<SoundBuffer *> &buffers) {
  const std::size_t frames = static_cast<std::size_t>(device->outputRate());
  std::vector<std::int16_t> out(frames * 2);
  for (auto _ : state) {
    device->mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["share"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (SoundBuffer *b : buffers) b->release();
  device->release();
  testseam::pullSoundByHand(false);
}

void BM_MixOneSecond(benchmark::State &state) {
  testseam::pullSoundByHand(true);
  SoundDevice *device = nullptr;
  if (directSoundCreate(&device) != DS_OK) {
    state.SkipWithError("no device");
    return;
  }
  struct Kind {
    int channels, bits, rate;
  };
  const Kind kinds[] = {{1, 8, 22050}, {1, 16, 22050}, {2, 16, 44100}, {2, 16, 48000}};
  std::vector<SoundBuffer *> buffers;
  for (int i = 0; i < state.range(0); ++i) {
    const Kind &k = kinds[i % 4];
    SoundBuffer *b = makeBuffer(device, k.channels, k.bits, k.rate, 220.0 + 37 * i);
    b->setVolume(-100 * (i % 10));
    b->setPan(((i % 5) - 2) * 1000);
    b->play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(b);
  }
  mixSeconds(state, device, buffers);
}

}  // namespace

// Nine buffers that all need resampling. On a device at 44,100 Hz: effects and tunes at
// other rates, mono and stereo; on one that SDL opened at 48,000 Hz: the game's own
// 44,100 Hz stereo sounds, which then all go through the resampler.
void BM_MixNineResampling(benchmark::State &state) {
  const int deviceRate = static_cast<int>(state.range(0));
  testseam::pullSoundByHand(true);
  testseam::pullSoundAtRate(deviceRate);
  SoundDevice *device = nullptr;
  const HRESULT created = directSoundCreate(&device);
  testseam::pullSoundAtRate(44100);
  if (created != DS_OK) {
    state.SkipWithError("no device");
    return;
  }
  struct Kind {
    int channels, bits, rate;
  };
  const Kind mixed[] = {{1, 8, 22050}, {1, 16, 22050}, {2, 16, 48000}, {2, 16, 32000}};
  std::vector<SoundBuffer *> buffers;
  for (int i = 0; i < 9; ++i) {
    const Kind k = deviceRate == 44100 ? mixed[i % 4] : Kind{2, 16, 44100};
    SoundBuffer *b = makeBuffer(device, k.channels, k.bits, k.rate, 220.0 + 37 * i);
    b->setPan(((i % 5) - 2) * 1000);
    b->play(0, 0, DSBPLAY_LOOPING);
    buffers.push_back(b);
  }
  mixSeconds(state, device, buffers);
}

BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(9)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixNineResampling)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
