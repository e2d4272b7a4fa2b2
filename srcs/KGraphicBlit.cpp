// Blits: the picture's texture drawn as one immediate-mode quad, opaque, blended, or
// blended, turned, scaled and faded; and the choice of blend factors.
#include <SDL_opengl.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "KGraphic.h"

namespace {


// Truncated toward zero, then wrapped to a signed 16-bit value (its low 16 bits).
short truncateTo16(float value) {
  const double wrapped = std::fmod(std::trunc(static_cast<double>(value)), 65536.0);
  if (std::isnan(wrapped)) return 0;
  return static_cast<short>(static_cast<std::uint16_t>(static_cast<std::int32_t>(wrapped) & 0xffff));
}

// The quad with its top-left corner at (left, top) in the view's y-up space: w by h pixels
// (the source size truncated), the source rectangle as texture coordinates, mirrored by
// the flags.
void emitQuad(const KGraphic &picture, float x1, float y1, float x2, float y2, int left,
              int top, bool flipHorizontal, bool flipVertical) {
  float uL = x1, uR = x2, vT = y1, vB = y2;
  if (flipHorizontal) std::swap(uL, uR);
  if (flipVertical) std::swap(vT, vB);
  if (picture._glEnum == GL_TEXTURE_2D) {
    uL /= picture._ftextureWIDTH;
    uR /= picture._ftextureWIDTH;
    vT /= picture._ftextureHEIGHT;
    vB /= picture._ftextureHEIGHT;
  }
  const int w = truncateTo16(x2 - x1);
  const int h = truncateTo16(y2 - y1);
  glBegin(GL_QUADS);
  glTexCoord2f(uL, vT);
  glVertex3i(left, top, 0);
  glTexCoord2f(uL, vB);
  glVertex3i(left, top - h, 0);
  glTexCoord2f(uR, vB);
  glVertex3i(left + w, top - h, 0);
  glTexCoord2f(uR, vT);
  glVertex3i(left + w, top, 0);
  glEnd();
}

// The screen's top-down y turned into the view's top edge, in 16-bit arithmetic.
short topEdge(short destY) { return static_cast<short>(KGraphic::screenHeight - destY); }

}  // namespace

void KGraphic::GenericBlit(float x1, float y1, float x2, float y2, short destX, short destY,
                           bool flipHorizontal, bool flipVertical) {
  emitQuad(*this, x1, y1, x2, y2, destX, destY, flipHorizontal, flipVertical);
}

// A picture that never held a texture draws nothing and changes no state.

void KGraphic::blitRect(float x1, float y1, float x2, float y2, short destX, short destY,
                        bool flipHorizontal, bool flipVertical) {
  if (texture == 0) return;
  qzn_glBindTexture();
  glDisable(GL_BLEND);
  const short top = topEdge(destY);
  glPushMatrix();
  GenericBlit(x1, y1, x2, y2, destX, top, flipHorizontal, flipVertical);
  glPopMatrix();
}

void KGraphic::blitAlphaRect(float x1, float y1, float x2, float y2, short destX, short destY,
                             bool flipHorizontal, bool flipVertical) {
  if (texture == 0) return;
  qzn_glBindTexture();
  glEnable(GL_BLEND);
  glBlendFunc(_sourceAlpha, _destAlpha);
  const short top = topEdge(destY);
  glPushMatrix();
  GenericBlit(x1, y1, x2, y2, destX, top, flipHorizontal, flipVertical);
  glPopMatrix();
}

void KGraphic::blitAlphaRectFx(float x1, float y1, float x2, float y2, short destX,
                               short destY, float angle, float zoom, float alpha,
                               bool flipHorizontal, bool flipVertical) {
  if (zoom == 0 || alpha <= 0 || texture == 0) return;
  const float halfW = (x2 - x1) / 2;
  const float halfH = (y2 - y1) / 2;
  const short top = topEdge(destY);
  const bool transformed = angle != 0 || zoom != 1;

  glPushMatrix();
  if (transformed) {
    // Turned and scaled about the centre of the destination rectangle.
    glTranslatef(destX + halfW, top - halfH, 0);
    if (angle != 0) glRotatef(angle, 0, 0, 1);
    if (zoom != 1) glScalef(zoom, zoom, 0);
  }
  if (alpha != 1) glColor4f(1, 1, 1, alpha);
  qzn_glBindTexture();
  glEnable(GL_BLEND);
  glBlendFunc(_sourceAlpha, _destAlpha);
  glPushMatrix();
  if (transformed)
    emitQuad(*this, x1, y1, x2, y2, truncateTo16(-halfW), truncateTo16(halfH), flipHorizontal,
             flipVertical);
  else
    GenericBlit(x1, y1, x2, y2, destX, top, flipHorizontal, flipVertical);
  glPopMatrix();
  glColor4f(1, 1, 1, 1);
  glPopMatrix();
}

void KGraphic::setAlphaMode(bool mode) {
  _sourceAlpha = GL_SRC_ALPHA;
  _destAlpha = mode ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_ALPHA;
}
