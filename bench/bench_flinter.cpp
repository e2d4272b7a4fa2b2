// One drawing-board frame with every cell of the page painted, drawn and finished but not
// presented (so without the frame pacing), beside two peers drawing the same blits: one
// vertex array per texture, and SDL_Renderer over OpenGL. Needs an X display (Xvfb will
// do): xvfb-run -a -s "-screen 0 640x480x24" bench/bench_flinter
#include <GL/gl.h>

#include <cstdio>

#include "KMiscTools.h"
#include "KWindow.h"
#include "flinter.h"
#include "frame_peers.h"
#include "game_world.h"
#include "hello.h"
#include "rounds.h"
#include "still_input.h"

int main(int argc, char **argv) {
  const bool stillInput = takeStillInputFlag(argc, argv);
  prepareGameWorld();  // the save files go to a documents folder of its own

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
  return result;
}
