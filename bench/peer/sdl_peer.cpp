/*
 * Replays a recorded blit list through SDL_Renderer in a separate window. The constructor does the
 * conversion once, turning textures and quads into SDL textures and vertex lists, so that drawing
 * only submits them. It must read the textures before it creates the renderer, because that makes
 * another OpenGL context current. The methods that use the renderer hand the engine's context back
 * when they end, and do nothing to the screen if no renderer could be made.
 */
#include "sdl_peer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace peer {
namespace {


// Clamps first, since a value outside 0 to 1 would not fit the byte. 0.5 becomes 127.5 and rounds
// to 128.
Uint8 channel(float value) {
  const float clamped = value < 0 ? 0 : value > 1 ? 1 : value;
  return static_cast<Uint8>(std::lround(clamped * 255));
}

SDL_BlendMode blendModeOf(const RecordedQuad &q) {
  if (!q.blend) return SDL_BLENDMODE_NONE;
  if (q.sourceFactor == GL_SRC_ALPHA && q.destFactor == GL_ONE_MINUS_SRC_ALPHA)
    return SDL_BLENDMODE_BLEND;
  // The screen has no alpha of its own: its alpha reads as 1.
  return SDL_BLENDMODE_ADD;
}

// Finds the driver's index for SDL_CreateRenderer. The constructor must check for -1 itself,
// because SDL takes that as leave to choose any driver.
int openGLDriver() {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); i++) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) return i;
  }
  return -1;
}

}  // namespace

SdlRendererPeer::SdlRendererPeer(const BlitList &blits, int width, int height)
    : width_(width), height_(height) {
  engineWindow_ = SDL_GL_GetCurrentWindow();
  engineContext_ = SDL_GL_GetCurrentContext();

  // The textures as the engine's context holds them, with their filters.
  struct Pixels {
    int w, h;
    bool linear;
    std::vector<std::uint8_t> rgba;
  };
  std::map<GLuint, Pixels> pixels;
  for (const RecordedQuad &q : blits) {
    // A target of 0 marks a quad without a texture; a texture used by several quads is read once.
    if (!q.target || pixels.count(q.texture)) continue;
    glBindTexture(q.target, q.texture);
    Pixels p;
    glGetTexLevelParameteriv(q.target, 0, GL_TEXTURE_WIDTH, &p.w);
    glGetTexLevelParameteriv(q.target, 0, GL_TEXTURE_HEIGHT, &p.h);
    GLint filter = GL_NEAREST;
    glGetTexParameteriv(q.target, GL_TEXTURE_MAG_FILTER, &filter);
    p.linear = filter == GL_LINEAR;
    p.rgba.resize(std::size_t(p.w) * std::size_t(p.h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(q.target, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    pixels[q.texture] = std::move(p);
  }

  // SDL reads this hint when the renderer is created, so it has to be set before.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  int x = 0, y = 0;
  if (engineWindow_) SDL_GetWindowPosition(engineWindow_, &x, &y);
  window_ = SDL_CreateWindow("renderer peer", x, y, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  keepEngineFocus();
  const int driver = openGLDriver();
  if (window_ && driver >= 0) renderer_ = SDL_CreateRenderer(window_, driver, SDL_RENDERER_ACCELERATED);
  // After a failure the draw list stays empty and ok() is false; the destructor still frees the
  // window if there is one.
  if (!renderer_) {
    std::fprintf(stderr, "no SDL_Renderer over OpenGL: %s\n", SDL_GetError());
    restoreEngineContext();
    return;
  }
  for (auto &[name, p] : pixels) {
    // On a little-endian machine this packed format lies in memory as R, G, B, A, the byte order
    // glGetTexImage wrote.
    SDL_Texture *t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, p.w, p.h);
    SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.w * 4);
    SDL_SetTextureScaleMode(t, p.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    textures_[name] = t;
  }

  // Each quad as two triangles in window pixels, y down; texture coordinates in the
  // 0 to 1 range SDL expects (a rectangle texture's are in texels).
  for (const RecordedQuad &q : blits) {
    float corners[4][2];
    windowCorners(q, corners);
    Draw draw{q.target ? textures_[q.texture] : nullptr, {}};
    // Null for an untextured quad; it is followed only for rectangle textures, which have a
    // target.
    const Pixels *p = q.target ? &pixels[q.texture] : nullptr;
    SDL_Color colour{channel(q.colour[0]), channel(q.colour[1]), channel(q.colour[2]),
                     channel(q.colour[3])};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; i++) {
      // Recorded corners have y going up: at height 480, y = 470 becomes 10.
      v[i].position = {corners[i][0], float(height) - corners[i][1]};
      v[i].color = colour;
      float u = q.texcoords[i][0], t = q.texcoords[i][1];
      // Texels become fractions of the size: 128 in a texture 256 wide gives 0.5.
      if (q.target == GL_TEXTURE_RECTANGLE_NV) {
        u /= float(p->w);
        t /= float(p->h);
      }
      v[i].tex_coord = {u, t};
    }
    // The corners run around the quad, so both triangles share the diagonal from 0 to 2.
    draw.vertices = {v[0], v[1], v[2], v[0], v[2], v[3]};
    draws_.push_back(std::move(draw));
    // Must grow in step with draws_, as drawAndFinish uses one index for both.
    blendModes_.push_back(blendModeOf(q));
  }
  restoreEngineContext();
}

SdlRendererPeer::~SdlRendererPeer() {
  // Textures go before their renderer, which would free them itself and leave these pointers
  // dangling; the window goes last.
  for (auto &[name, t] : textures_) SDL_DestroyTexture(t);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  restoreEngineContext();
}

void SdlRendererPeer::restoreEngineContext() { SDL_GL_MakeCurrent(engineWindow_, engineContext_); }

void SdlRendererPeer::raise() {
  if (!window_) return;
  // Raising a window also asks for the input focus, so the focus is handed back straight after.
  SDL_RaiseWindow(window_);
  keepEngineFocus();
}

// The keyboard stays with the engine's window, which otherwise waits to be in front again
// at its next frame.
void SdlRendererPeer::keepEngineFocus() {
  if (engineWindow_) SDL_SetWindowInputFocus(engineWindow_);
}

void SdlRendererPeer::clear(std::uint32_t colour) {
  if (!renderer_) return;
  // The casts keep the low 8 bits: 0x112233 gives 0x11, 0x22 and 0x33.
  SDL_SetRenderDrawColor(renderer_, Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour), 255);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderClear(renderer_);
  restoreEngineContext();
}

void SdlRendererPeer::drawAndFinish(bool present) {
  if (!renderer_) return;
  for (std::size_t i = 0; i < draws_.size(); i++) {
    const Draw &d = draws_[i];
    // SDL takes the blend mode from the texture, or from the renderer when there is none. It is
    // set before each draw because one texture may appear with different modes.
    if (d.texture) SDL_SetTextureBlendMode(d.texture, blendModes_[i]);
    else SDL_SetRenderDrawBlendMode(renderer_, blendModes_[i]);
    SDL_RenderGeometry(renderer_, d.texture, d.vertices.data(), static_cast<int>(d.vertices.size()),
                       nullptr, 0);
  }
  if (present) {
    SDL_RenderPresent(renderer_);
  } else {
    // Batched draws wait in SDL's own queue; without this flush, glFinish would not wait for them.
    SDL_RenderFlush(renderer_);
    glFinish();  // the renderer's context is current here
  }
  restoreEngineContext();
}

std::vector<std::uint32_t> SdlRendererPeer::readFrame() {
  std::vector<std::uint32_t> frame(std::size_t(width_) * std::size_t(height_));
  // Without a renderer the result is a black frame of the full size.
  if (!renderer_) return frame;
  std::vector<std::uint8_t> rgba(frame.size() * 4);
  // SDL delivers the top row first, so the rows need no flipping as they do in readBackBuffer.
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width_ * 4);
  for (std::size_t i = 0; i < frame.size(); i++)
    frame[i] = (std::uint32_t(rgba[i * 4]) << 16) | (std::uint32_t(rgba[i * 4 + 1]) << 8) | rgba[i * 4 + 2];
  restoreEngineContext();
  return frame;
}

}  // namespace peer
