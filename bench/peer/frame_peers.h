// Registers one frame three times over: the project's own, the batched peer's and the
// SDL_Renderer peer's, all drawing the blit list recorded from one of the project's frames.
// Before that it draws the frame each way once and prints how many pixels differ.
#pragma once

#include <functional>

namespace peer {

struct FrameUnderTest {
  const char *name = "";               // "Board": gives "Board/project" and so on
  std::function<void()> draw;          // the project's frame, drawing only
  std::function<void()> finish;        // what follows each frame: glFinish, or presenting
  std::function<void()> projectFinish{}; // what follows the project's frame, when not finish
  bool presented = false;              // finish presents the frame
  int width = 640, height = 480;
};

void registerFramePeers(const FrameUnderTest &frame);

// Frees the peers (before the window goes).
void releaseFramePeers();

}  // namespace peer
