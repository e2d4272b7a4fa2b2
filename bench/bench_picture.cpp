// How long the picture-decoding kit takes to decode or refuse each input of the picture
// fuzz corpus (broken, truncated and hostile files, some claiming 4096 by 4096 pixels, and
// large pictures of 1024 by 768), beside the game's own largest picture file decoded in the
// same run. Figures:
//   slowest_ms        the slowest corpus input (the median of its runs); the bound is 50 ms
//                     for every corpus input in the release build
//   peer_ms           the game's 640 by 480 background BMP (921,654 bytes)
//   slowest_per_peer  their ratio, which a loaded machine changes little
// The label names the slowest input.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tests/fuzz/picture_input.h"
#include "picture/picture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readAll(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The median time of a few decodes, in milliseconds.
template <typename Decode>
double medianMs(Decode decode) {
  std::vector<double> times;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    decode();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + 2, times.end());
  return times[2];
}

void BM_SlowestCorpusPicture(benchmark::State &state) {
  std::vector<std::pair<std::string, Bytes>> inputs;
  for (const auto &entry :
       std::filesystem::directory_iterator(PROJECT_SOURCE_DIR "/tests/fuzz/corpus/picture"))
    if (entry.is_regular_file()) inputs.emplace_back(entry.path().filename().string(), readAll(entry.path()));
  const Bytes peer = readAll(PROJECT_SOURCE_DIR "/data/gfx/zibberback.bmp");
  if (inputs.empty() || peer.empty()) {
    state.SkipWithError("corpus or game picture missing");
    return;
  }

  double slowest = 0, peerMs = 0;
  std::string slowestName;
  for (auto _ : state) {
    slowest = 0;
    for (const auto &[name, bytes] : inputs) {
      const double ms = medianMs([&bytes = bytes] {
        platform::CxImage image(bytes.data() + 1, bytes.size() - 1, pictureInputFormat(bytes[0]));
        benchmark::DoNotOptimize(image.GetWidth());
      });
      if (ms > slowest) {
        slowest = ms;
        slowestName = name;
      }
    }
    peerMs = medianMs([&] {
      platform::CxImage image(peer.data(), peer.size(), platform::PICTURE_FORMAT_BMP);
      benchmark::DoNotOptimize(image.GetWidth());
    });
  }
  state.counters["slowest_ms"] = slowest;
  state.counters["peer_ms"] = peerMs;
  state.counters["slowest_per_peer"] = peerMs > 0 ? slowest / peerMs : 0;
  state.SetLabel(slowestName);
}
BENCHMARK(BM_SlowestCorpusPicture)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
