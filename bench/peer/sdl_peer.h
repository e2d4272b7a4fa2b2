// For reference: the same blit list drawn through SDL_Renderer's OpenGL driver, in a
// shown window and OpenGL context of its own, with copies of the frame's textures. The
// window lies where the engine's does; raise() puts it on top, so that it presents to a
// visible window as the engine does.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "blit_recorder.h"

namespace peer {

class SdlRendererPeer {
 public:
  // Reads the list's textures out of the current (the engine's) context.
  SdlRendererPeer(const BlitList &blits, int width, int height);
  ~SdlRendererPeer();
  SdlRendererPeer(const SdlRendererPeer &) = delete;
  SdlRendererPeer &operator=(const SdlRendererPeer &) = delete;

  bool ok() const { return renderer_ != nullptr; }
  // Puts the peer's window above the others; the keyboard focus stays with the engine's.
  void raise();
  // Clears the peer's frame to the colour (0xRRGGBB).
  void clear(std::uint32_t colour);
  // Draws the list and then presents it, or waits for the renderer to finish; the
  // engine's context is current again afterwards.
  void drawAndFinish(bool present);
  // The frame last drawn, top row first, 0xRRGGBB each.
  std::vector<std::uint32_t> readFrame();

 private:
  struct Draw {
    SDL_Texture *texture;
    std::vector<SDL_Vertex> vertices;  // two triangles
  };
  void restoreEngineContext();
  void keepEngineFocus();

  SDL_Window *engineWindow_ = nullptr;
  SDL_GLContext engineContext_ = nullptr;
  SDL_Window *window_ = nullptr;
  SDL_Renderer *renderer_ = nullptr;
  int width_, height_;
  std::map<GLuint, SDL_Texture *> textures_;
  std::vector<Draw> draws_;
  std::vector<SDL_BlendMode> blendModes_;
};

}  // namespace peer
