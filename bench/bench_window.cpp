// What a frame costs the engine: one clock reading, and one flip without its pacing wait,
// on whatever X server DISPLAY names (run it under xvfb-run).
#include <benchmark/benchmark.h>

#include <SDL_opengl.h>

#include "KMiscTools.h"
#include "KWindow.h"
#include "testseam/testseam.h"

namespace {

void BM_GetMilliseconds(benchmark::State &state) {
  KMiscTools::initMillisecond();
  for (auto _ : state) benchmark::DoNotOptimize(KMiscTools::getMilliseconds());
}
BENCHMARK(BM_GetMilliseconds);

void BM_FlipBackBufferWithoutPacing(benchmark::State &state) {
  platform::testseam::captureMessageBoxes(true);
  KWindow *window = new KWindow();
  if (!window->createGameWindow(640, 480, 16, true, "Zarnik bench")) {
    state.SkipWithError("no OpenGL window");
    delete window;
    return;
  }
  KWindow::_maxFrameRate = 0;  // the swap, the view reset and the message pump only
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    KWindow::flipBackBuffer(false, true);
  }
  KWindow::_maxFrameRate = 14;
  delete window;
}
BENCHMARK(BM_FlipBackBufferWithoutPacing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
