// The CPU cost of one drawing-board frame with every cell of the page painted, without
// presenting it (so without the frame pacing). Needs an X display (Xvfb will do).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "KMiscTools.h"
#include "KWindow.h"
#include "flinter.h"

namespace {

void BM_BoardFrameAllCellsPainted(benchmark::State &state) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "bench-flinter-XXXXXX").string();
  const std::string docs = mkdtemp(pattern.data());
  setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);

  KWindow window;
  window.createGameWindow(640, 480, 16, true, "board benchmark");
  std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                PROJECT_SOURCE_DIR);

  sFlinterScreen screen;
  openFlinter(screen);
  for (int i = 0; i < 672; i++) allGrids[0].gridflinter[i] = i % 10;

  for (auto _ : state) {
    benchmark::DoNotOptimize(flinterFrame(screen));
    glFinish();
  }
  closeFlinter(screen);
  std::filesystem::remove_all(docs);
}
BENCHMARK(BM_BoardFrameAllCellsPainted)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
