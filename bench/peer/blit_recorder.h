// Records the textured quads a frame draws in immediate mode, with the OpenGL state each
// one is drawn under, so that other renderers can draw exactly the same list.
#pragma once

#include <SDL_opengl.h>

#include <functional>
#include <vector>

namespace peer {

struct RecordedQuad {
  GLenum target = 0;  // GL_TEXTURE_2D, the rectangle target, or 0 for no texture
  GLuint texture = 0;
  bool blend = false;
  GLenum sourceFactor = GL_ONE, destFactor = GL_ZERO;
  float colour[4] = {1, 1, 1, 1};
  float modelview[16] = {};
  float projection[16] = {};
  float texcoords[4][2] = {};
  float vertices[4][2] = {};  // as sent, before the model-view transform
};

using BlitList = std::vector<RecordedQuad>;

// Runs drawFrame once and returns every four-vertex GL_QUADS primitive it emitted.
BlitList recordBlits(const std::function<void()> &drawFrame);

// The quad's corners in window pixels, y up (the transforms applied on the processor).
void windowCorners(const RecordedQuad &quad, float (&corners)[4][2]);

}  // namespace peer
