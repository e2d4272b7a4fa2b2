// One monster-workshop frame with 499 placed parts and a full tray of 499 parts, drawn
// and finished but not presented (so without the frame pacing), beside two peers drawing
// the same blits: one vertex array per texture, and SDL_Renderer over OpenGL. Needs an X
// display: xvfb-run -a -s "-screen 0 640x480x24" bench/bench_workshop
#include <GL/gl.h>

#include <cstdio>

#include "KGraphic.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "frame_peers.h"
#include "game_world.h"
#include "hello.h"
#include "monsterkit.h"
#include "rounds.h"
#include "still_input.h"
#include "zibberm.h"

int main(int argc, char **argv) {
  const bool stillInput = takeStillInputFlag(argc, argv);
  prepareGameWorld();  // the save files go to a documents folder of its own

  KWindow window;
  window.createGameWindow(640, 480, 16, true, "workshop benchmark");
  std::snprintf(KMiscTools::currentFilePath, sizeof KMiscTools::currentFilePath, "%s",
                PROJECT_SOURCE_DIR);

  surf_mouse = newPicture("data\\gfx\\mouse.tga");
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
  // The controls slide to rest in the first frames.
  for (int i = 0; i < 25; i++) zibberMonsterFrame(buttons);

  if (stillInput) holdInputStill();
  peer::registerFramePeers({"Workshop", [&] { zibberMonsterFrame(buttons); }, [] { glFinish(); }});
  const int result = peer::runRounds(argc, argv);
  peer::releaseFramePeers();
  for (sMonsterPart &slot : allMonsters[currentAlien].allMonsterPart) slot.partID = 0;
  closeZibberMonster(buttons);
  deletePicture(surf_mouse);
  return result;
}
