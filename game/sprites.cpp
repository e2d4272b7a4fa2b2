#include "sprites.h"

#include <GL/gl.h>

#include "KGraphic.h"

void blitSprite(KGraphic *picture, const SpriteRect &r, int x, int y) {
  if (picture)
    picture->blitRect(r.x1, r.y1, r.x2, r.y2, static_cast<short>(x), static_cast<short>(y), false,
                      false);
}

void blitAlphaSprite(KGraphic *picture, const SpriteRect &r, int x, int y) {
  if (picture)
    picture->blitAlphaRect(r.x1, r.y1, r.x2, r.y2, static_cast<short>(x), static_cast<short>(y),
                           false, false);
}

void blitSpriteFx(KGraphic *picture, const SpriteRect &r, int x, int y, float zoom, float alpha) {
  if (picture)
    picture->blitAlphaRectFx(r.x1, r.y1, r.x2, r.y2, static_cast<short>(x),
                             static_cast<short>(y), 0, zoom, alpha, false, false);
}

void drawShadowedButton(KGraphic *picture, const SpriteRect &r, int x, int y) {
  // With alpha exactly 1 the blit keeps the colour set before it, so the shadow is the
  // button's shape in half-transparent black.
  glColor4f(0, 0, 0, 0.5f);
  blitSpriteFx(picture, r, x + 3, y + 3, 1.1f);
  glColor4f(1, 1, 1, 1);
  blitSpriteFx(picture, r, x, y, 1.1f);
}
