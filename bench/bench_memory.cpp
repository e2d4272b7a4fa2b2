// Memory figures of the whole program, driven through its own menu: the peak resident
// size by the end of a visit to the drawing board with every cell of the page painted,
// and the menu's resident size at its first visit and after each of ten round trips to
// the board. Needs an X display: xvfb-run -a -s "-screen 0 640x480x24" bench/bench_memory
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "KWindow.h"
#include "game_world.h"
#include "hello.h"
#include "input/inputseam.h"
#include "menu.h"
#include "testseam/testseam.h"

namespace seam = platform::testseam;

namespace {

constexpr int kRoundTrips = 10;
constexpr int kMenuFrames = 10;   // frames on the menu before each measure and press
constexpr int kBoardFrames = 60;  // frames on the board per visit
constexpr int kEscape = 0x1B;

// A field of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double statusMegabytes(const char *field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, prefix.size(), prefix) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  return 0;
}

}  // namespace

int main() {
  const std::string documents = prepareGameWorld();
  // Every page painted, neighbouring cells in different pens.
  std::vector<std::int32_t> cells(6720);
  for (std::size_t i = 0; i < cells.size(); i++) cells[i] = static_cast<std::int32_t>(i % 10);
  std::ofstream(documents + "/flinter.dat", std::ios::binary)
      .write(reinterpret_cast<const char *>(cells.data()), static_cast<std::streamsize>(cells.size() * 4));

  std::vector<double> menuRss;
  std::vector<double> boardPeak;  // at the end of each visit
  int menuFrames = 0, boardFrames = 0;
  seam::setFrameHook([&](unsigned long) {
    if (!snd_music) return;  // the splash
    if (surf_menu == nullptr) {  // the board
      menuFrames = 0;
      if (++boardFrames == kBoardFrames) {
        boardPeak.push_back(statusMegabytes("VmHWM"));
        seam::injectKey(kEscape, true);
      }
      return;
    }
    boardFrames = 0;
    seam::injectKey(kEscape, false);
    if (++menuFrames != kMenuFrames) return;
    menuRss.push_back(statusMegabytes("VmRSS"));
    if (menuRss.size() > kRoundTrips) {
      gameWindow->terminate();
      return;
    }
    // A press on the board's button; the flip after this hook handles one message, the
    // board's wait for the release the next.
    seam::injectPointer(KWindow::getWindowHandle(), 165, 220);
    seam::injectLeftButton(true);
    seam::postAction([] {});
    seam::postAction([] { seam::injectLeftButton(false); });
  });
  char commandLine[] = "";
  WinMain(nullptr, nullptr, commandLine, 1);
  seam::setFrameHook(nullptr);

  if (!boardPeak.empty())
    std::printf("peak resident size on the board: %.1f MB by the end of the first visit, "
                "%.1f MB by the end of the last\n",
                boardPeak.front(), boardPeak.back());
  for (std::size_t i = 0; i < menuRss.size(); i++)
    std::printf("menu resident size, %s: %.1f MB\n",
                i == 0 ? "first visit" : ("after round trip " + std::to_string(i)).c_str(), menuRss[i]);
  if (menuRss.size() == kRoundTrips + 1)
    std::printf("menu after %d round trips minus its first visit: %+.1f MB\n", kRoundTrips,
                menuRss.back() - menuRss.front());
  return menuRss.size() == kRoundTrips + 1 ? 0 : 1;
}
