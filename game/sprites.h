// Source rectangles of picture sheets and the few ways the screens blit them.
#pragma once

class KGraphic;

// (left, top)-(right, bottom) in picture pixels.
struct SpriteRect {
  float x1, y1, x2, y2;
};

// The clear button of the button sheet, on the drawing board and in the workshop.
constexpr SpriteRect kClearButtonSprite = {11, 110, 71, 167};

// Each puts the sprite's top-left corner at (x, y); none mirrors. Nothing is drawn
// without a picture.
void blitSprite(KGraphic *picture, const SpriteRect &r, int x, int y);       // opaque
void blitAlphaSprite(KGraphic *picture, const SpriteRect &r, int x, int y);  // blended
// Blended, scaled by zoom about its centre and faded by alpha.
void blitSpriteFx(KGraphic *picture, const SpriteRect &r, int x, int y, float zoom,
                  float alpha = 1.0f);

// A hovered button: a half-transparent black shadow 3 pixels right of and below it,
// then the button, both enlarged 1.1 times.
void drawShadowedButton(KGraphic *picture, const SpriteRect &r, int x, int y);
