// One drawing-board frame with every cell of the page painted, drawn and finished but not
// presented (so without the frame pacing), beside two peers drawing the same blits: one
// vertex array per texture, and SDL_Renderer over OpenGL. Needs an X display (Xvfb will
// do): xvfb-run -a -s "-screen 0 640x480x24" bench/bench_flinter
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "KMiscTools.h"
#include "KWindow.h"
#include "flinter.h"
#include "frame_peers.h"
#include "hello.h"
#include "rounds.h"
#include "still_input.h"

int main(int argc, char **argv) {
  const bool stillInput = takeStillInputFlag(argc, argv);
  std::string pattern =
      (std::filesystem::temp_directory_path() / "bench-flinter-XXXXXX").string();
  const std::string docs = mkdtemp(pattern.data());
  setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);

  KWindow window;
  window.createGameWindow(640, 480, 16, true, "board benchmark");
  std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                PROJECT_SOURCE_DIR);

  surf_mouse = newPicture("data\\gfx\\mouse.tga");
  sFlinterScreen screen;
  openFlinter(screen);
  // Neighbouring cells alternate pens, as on a busy page.
  for (int i = 0; i < 672; i++) allGrids[0].gridflinter[i] = i % 10;

  if (stillInput) holdInputStill();
  peer::registerFramePeers({"Board", [&] { flinterFrame(screen); }, [] { glFinish(); }});
  const int result = peer::runRounds(argc, argv);
  peer::releaseFramePeers();
  closeFlinter(screen);
  deletePicture(surf_mouse);
  std::filesystem::remove_all(docs);
  return result;
}
