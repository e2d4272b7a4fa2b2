// The time from start-up to the first menu frame beyond the splash's own fixed length
// (one menu frame's cost is bench_menu_frame's).
// Run under an X server (xvfb-run -s "-screen 0 640x480x24" bench/bench_menu).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "KGraphic.h"
#include "game_world.h"
#include "KMiscTools.h"
#include "KSound.h"
#include "KWindow.h"
#include "hello.h"
#include "menu.h"
#include "testseam/testseam.h"

namespace {

namespace fs = std::filesystem;

// 100 ms, 201 fade-in frames, 500 ms, 101 fade-out frames at 14 ms each.
constexpr double kSplashMs = 100 + 201 * 14 + 500 + 101 * 14;

// Runs the whole program until its first menu frame is presented, then quits it.
void BM_StartToFirstMenuFrame(benchmark::State &state) {
  prepareGameWorld();
  double beyondSplash = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point firstMenuFrame{};
    platform::testseam::setFrameHook([&](unsigned long) {
      // The menu tune starts right before the title-menu loop.
      if (snd_music && firstMenuFrame == std::chrono::steady_clock::time_point{}) {
        firstMenuFrame = std::chrono::steady_clock::now();
        gameWindow->terminate();
      }
    });
    char commandLine[] = "";
    WinMain(nullptr, nullptr, commandLine, 1);
    platform::testseam::setFrameHook(nullptr);
    double ms = std::chrono::duration<double, std::milli>(firstMenuFrame - start).count();
    state.SetIterationTime(ms / 1000.0);
    beyondSplash += ms - kSplashMs;
  }
  state.counters["beyond_splash_ms"] =
      benchmark::Counter(beyondSplash, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstMenuFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
