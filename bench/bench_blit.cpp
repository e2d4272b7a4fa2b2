// Blit and picture-load timings on the game window's OpenGL context (run it under an X
// server, e.g. xvfb-run -s "-screen 0 640x480x24"). Each frame is drawn and then finished
// with glFinish, so the figure includes the renderer's work but not presenting.
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KGraphic.h"
#include "KWindow.h"
#include "picture/picture.h"

namespace {

// Times two synthetic blit frames, a full picture load and the decoding alone, all on test
// pictures generated at run time. main makes a temporary folder and stores its path here, then
// opens the game window; both must come before the benchmarks run, because writeTga puts its files
// in the folder and the KGraphic work needs the window's OpenGL context. Each benchmark writes its
// own picture before its timed loop, so generating it is not measured.
std::string folder;

// An uncompressed 32-bit TGA, top row first, of a pattern with varied alpha.
std::string writeTga(const std::string &name, int width, int height) {
  // The 18-byte TGA header, with sizes stored low byte first: a width of 640 becomes 128, 2. In
  // 0x28, bit 5 puts the first row at the top and the low bits declare 8 bits of alpha.
  std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     std::uint8_t(width), std::uint8_t(width >> 8),
                                     std::uint8_t(height), std::uint8_t(height >> 8), 32, 0x28};
  // Pixels go out as blue, green, red, alpha, and the colour products wrap at 256. Alpha is 0
  // where x + y is a multiple of 16, which gives transparent diagonals one pixel wide.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bytes.insert(bytes.end(), {std::uint8_t(x * 3), std::uint8_t(y * 5), std::uint8_t(x ^ y),
                                 std::uint8_t((x + y) % 16 == 0 ? 0 : 255)});
  const std::string path = folder + "/" + name;
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

bool loadInto(KGraphic &picture, const std::string &path) {
  // loadPicture gets a writable, null-terminated copy of the path, which lives only until this
  // call returns.
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  return picture.loadPicture(name.data(), true, true);
}

void BM_Frame672BlendedTiles(benchmark::State &state) {
  KGraphic sheet;
  loadInto(sheet, writeTga("tiles.tga", 160, 16));
  for (auto _ : state) {
    KGraphic::setWorldView(0, 0, 0, 1, true);
    // Cell 35, for example, takes the tile at sx 80 and lands in column 3, row 1, at (88, 76).
    for (int cell = 0; cell < 672; ++cell) {  // a board of 32 by 21 cells
      const float sx = static_cast<float>((cell % 10) * 16);
      sheet.blitAlphaRect(sx, 0, sx + 16, 16, short(40 + (cell % 32) * 16),
                          short(60 + (cell / 32) * 16), false, false);
    }
    glFinish();
  }
  state.SetLabel("time per frame");
}
BENCHMARK(BM_Frame672BlendedTiles)->Unit(benchmark::kMillisecond);

void BM_Frame1000MixedBlits(benchmark::State &state) {
  KGraphic sheet;
  loadInto(sheet, writeTga("sheet.tga", 512, 512));
  for (auto _ : state) {
    KGraphic::setWorldView(0, 0, 0, 1, true);
    for (int i = 0; i < 1000; ++i) {
      // Sources stay inside the 512-pixel sheet: the largest start is 447 and the largest size 64,
      // which ends at 511.
      const float sx = static_cast<float>((i * 37) % 448), sy = static_cast<float>((i * 91) % 448);
      const float size = static_cast<float>(16 + (i % 4) * 16);
      const short dx = short((i * 53) % 600), dy = short((i * 29) % 440);
      switch (i % 4) {
        case 0: sheet.blitRect(sx, sy, sx + size, sy + size, dx, dy, false, false); break;
        case 1: sheet.blitAlphaRect(sx, sy, sx + size, sy + size, dx, dy, i % 8 == 1, false); break;
        case 2:
          sheet.blitAlphaRectFx(sx, sy, sx + size, sy + size, dx, dy, float(i % 360), 1.1f, 1,
                                false, false);
          break;
        default:
          sheet.blitAlphaRectFx(sx, sy, sx + size, sy + size, dx, dy, 0, 1, 0.5f, false, true);
      }
    }
    glFinish();
  }
  state.SetLabel("time per frame");
}
BENCHMARK(BM_Frame1000MixedBlits)->Unit(benchmark::kMillisecond);

void BM_LoadTga640x480(benchmark::State &state) {
  const std::string path = writeTga("screen.tga", 640, 480);
  KGraphic picture;
  for (auto _ : state) {
    loadInto(picture, path);
    // Waits for GL work queued by the load, so that it counts in the same iteration.
    glFinish();
  }
  picture.freePicture();
}
BENCHMARK(BM_LoadTga640x480)->Unit(benchmark::kMillisecond);

// The decoding alone, for comparison with the whole load.
void BM_DecodeTga640x480(benchmark::State &state) {
  const std::string path = writeTga("screen.tga", 640, 480);
  for (auto _ : state) {
    platform::CxImage image(path.c_str(), platform::PICTURE_FORMAT_TGA);
    benchmark::DoNotOptimize(image.GetRowRGBA(0));
  }
}
BENCHMARK(BM_DecodeTga640x480)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // mkdtemp overwrites the six X characters in place, so the string must be writable and end with
  // them.
  std::string pattern = (std::filesystem::temp_directory_path() / "bench-blit-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  folder = pattern;
  KWindow *window = new KWindow();
  if (!window->createGameWindow(640, 480, 32, true, "blit benchmark")) {
    std::fprintf(stderr, "no game window (is an X server running?)\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete window;
  std::filesystem::remove_all(folder);
  return 0;
}
