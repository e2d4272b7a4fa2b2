// One title-menu frame (the background, the two bobbing buttons and the pointer),
// presented without the pacing wait, beside two peers drawing and presenting the same
// blits: one vertex array per texture, and SDL_Renderer over OpenGL. Needs an X display:
// xvfb-run -a -s "-screen 0 640x480x24" bench/bench_menu_frame
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>

#include "KGraphic.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "frame_peers.h"
#include "hello.h"
#include "menu.h"
#include "rounds.h"
#include "still_input.h"

int main(int argc, char **argv) {
  const bool stillInput = takeStillInputFlag(argc, argv);
  gameWindow = new KWindow;
  gameWindow->createGameWindow(640, 480, 16, true, "Zarnik");
  std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                PROJECT_SOURCE_DIR);
  surf_mouse = newPicture("data\\gfx\\mouse.tga");
  initMenu();
  const std::uint32_t pacing = KWindow::_maxFrameRate;
  KWindow::_maxFrameRate = 0;  // no pacing wait

  if (stillInput) holdInputStill();
  SDL_Window *window = SDL_GL_GetCurrentWindow();
  peer::FrameUnderTest frame;
  frame.name = "Menu";
  frame.draw = [] {
    KGraphic::setDefaultWorldView();
    benchmark::DoNotOptimize(doMenu());
    drawMousePointer();
  };
  frame.finish = [window] { SDL_GL_SwapWindow(window); };
  frame.projectFinish = [] { KWindow::flipBackBuffer(false, true); };
  frame.presented = true;
  peer::registerFramePeers(frame);
  const int result = peer::runRounds(argc, argv);

  peer::releaseFramePeers();
  KWindow::_maxFrameRate = pacing;
  freeMenu();
  deletePicture(surf_mouse);
  delete gameWindow;
  gameWindow = nullptr;
  return result;
}
