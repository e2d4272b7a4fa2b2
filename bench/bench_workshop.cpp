// The CPU cost of one monster-workshop frame with 499 placed parts and a full tray of
// 499 parts, without presenting it (so without the frame pacing). Needs an X display.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "KGraphic.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "monsterkit.h"
#include "zibberm.h"

namespace {

void BM_WorkshopFrameFullTrayAndMonster(benchmark::State &state) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "bench-workshop-XXXXXX").string();
  const std::string docs = mkdtemp(pattern.data());
  setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);

  KWindow window;
  window.createGameWindow(640, 480, 16, true, "workshop benchmark");
  std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                PROJECT_SOURCE_DIR);

  KGraphic *buttons = nullptr;
  currentAlien = 1;
  openZibberMonster(buttons);
  // 499 parts of 24 by 24 pixels cut across the sheet, laid in rows over the tray, and
  // one part of each placed on the body.
  for (int i = 1; i < kKitRecords; i++) {
    const int x = (i % 20) * 24, y = (i / 20) * 16;
    allParts[i] = {1, x, y, x + 24, y + 24, (i % 10) * 24, 80 + (i / 10) * 7, 0};
    allMonsters[currentAlien].allMonsterPart[i] = {i, 260 + (i % 16) * 20, 60 + (i / 16) * 12};
  }

  for (auto _ : state) {
    benchmark::DoNotOptimize(zibberMonsterFrame(buttons));
    glFinish();
  }
  for (sMonsterPart &slot : allMonsters[currentAlien].allMonsterPart) slot.partID = 0;
  closeZibberMonster(buttons);
  std::filesystem::remove_all(docs);
}
BENCHMARK(BM_WorkshopFrameFullTrayAndMonster)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
