// The blits on a real OpenGL context, judged by the pixels they cover: placement, sizes,
// mirroring, both texture targets, blending, the turned and scaled blit, the colour rule
// and the bind cache.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "KGraphic.h"
#include "gl_screen.h"
#include "picture_files.h"

using gl_screen::kTextureRectangle;
using gl_screen::load;
using gl_screen::pixel;
using gl_screen::Screen;
using picture_files::convertGradient;
using picture_files::convertPattern;
using picture_files::patternPixel;
using picture_files::Rgba;

namespace {

// Screen pixel (x, y) counted from the top-left corner of the drawn rectangle -> the
// source texel it must show.
using Mapping = std::function<std::pair<int, int>(int, int)>;

class Blits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen->created());
    ASSERT_TRUE(load(square, convertPattern(dir, 64, 64, {}, "PNG24:square.png")));
    ASSERT_TRUE(load(oblong, convertPattern(dir, 64, 48, {}, "PNG24:oblong.png")));
    ASSERT_EQ(square._glEnum, static_cast<unsigned>(GL_TEXTURE_2D));
    ASSERT_EQ(oblong._glEnum, kTextureRectangle);
    clearTo(0, 0, 0);
  }

  void clearTo(float r, float g, float b) {
    gl_screen::clearTo(r, g, b);
    background = Rgba{static_cast<std::uint8_t>(std::lround(r * 255)),
                      static_cast<std::uint8_t>(std::lround(g * 255)),
                      static_cast<std::uint8_t>(std::lround(b * 255)), 255};
  }

  // Every pixel of the w by h rectangle at (left, top) shows its texel; a frame of two
  // pixels around it still shows the background.
  void expectCovered(int left, int top, int w, int h, const Mapping &source) {
    for (int y = top - 2; y < top + h + 2; ++y)
      for (int x = left - 2; x < left + w + 2; ++x) {
        if (x < 0 || y < 0 || x >= 640 || y >= 480) continue;
        const bool inside = x >= left && x < left + w && y >= top && y < top + h;
        Rgba want = background;
        if (inside) {
          const auto [sx, sy] = source(x - left, y - top);
          want = patternPixel(sx, sy);
        }
        const Rgba got = pixel(x, y);
        ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
            << "screen " << x << "," << y << (inside ? " inside" : " outside") << ": got "
            << int(got.r) << "," << int(got.g) << "," << int(got.b) << " want " << int(want.r)
            << "," << int(want.g) << "," << int(want.b);
      }
  }

  std::unique_ptr<Screen> screen = std::make_unique<Screen>();
  TempFolder dir;
  KGraphic square, oblong;
  Rgba background{0, 0, 0, 255};
};

Mapping shifted(int dx, int dy) {
  return [dx, dy](int x, int y) { return std::pair{dx + x, dy + y}; };
}

TEST_F(Blits, BlitRectPlacesTheSourceAtItsTopLeftOnBothTargets) {
  for (KGraphic *picture : {&square, &oblong}) {
    clearTo(0, 0, 0);
    picture->blitRect(0, 0, 32, 16, 100, 50, false, false);
    expectCovered(100, 50, 32, 16, shifted(0, 0));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    picture->blitRect(5, 9, 20, 30, 0, 0, false, false);  // at the window's corner
    expectCovered(0, 0, 15, 21, shifted(5, 9));
  }
}

TEST_F(Blits, FlagsMirrorTheSource) {
  struct {
    bool h, v;
    Mapping source;
  } const cases[] = {
      {true, false, [](int x, int y) { return std::pair{44 - x, 7 + y}; }},
      {false, true, [](int x, int y) { return std::pair{3 + x, 35 - y}; }},
      {true, true, [](int x, int y) { return std::pair{44 - x, 35 - y}; }},
  };
  for (KGraphic *picture : {&square, &oblong})
    for (const auto &c : cases) {
      clearTo(0, 0, 0);
      picture->blitRect(3, 7, 45, 36, 200, 150, c.h, c.v);
      expectCovered(200, 150, 42, 29, c.source);
      clearTo(0, 0, 0);
      picture->blitAlphaRect(3, 7, 45, 36, 200, 150, c.h, c.v);
      expectCovered(200, 150, 42, 29, c.source);
    }
}

TEST_F(Blits, SizesAreTruncatedWhileTextureCoordinatesKeepFractions) {
  // 10.4 wide: ten pixels, spread over texels 0.5 to 10.9.
  oblong.blitRect(0.5f, 0, 10.9f, 10, 10, 10, false, false);
  expectCovered(10, 10, 10, 10, [](int x, int y) {
    return std::pair{static_cast<int>(0.5 + (x + 0.5) * 1.04), y};
  });
  // Right to left: the quad extends left of destX.
  clearTo(0, 0, 0);
  square.blitRect(32, 0, 0, 16, 100, 300, false, false);
  expectCovered(68, 300, 32, 16, shifted(0, 0));
  // Nothing at all for a zero size, and nothing inside the window below its bottom edge.
  clearTo(0, 0, 0);
  square.blitRect(5, 5, 5, 30, 100, 100, false, false);
  square.blitRect(0, 0, 64, 64, 100, 500, false, false);
  for (int x = 96; x < 170; ++x) {
    ASSERT_EQ(pixel(x, 479).r + pixel(x, 479).g, 0) << x;
    ASSERT_EQ(pixel(x, 110).g, 0) << x;
  }
}

TEST_F(Blits, BlendedBlitsUseThePicturesFactors) {
  KGraphic faded;
  ASSERT_TRUE(load(faded, convertGradient(dir, {}, "PNG32:gradient.png")));
  clearTo(0.2f, 0.2f, 0.2f);
  faded.blitAlphaRect(0, 0, 16, 16, 300, 200, false, false);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint source = 0, destination = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &destination);
  EXPECT_EQ(source, GL_SRC_ALPHA);
  EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
  for (const auto [x, y] : {std::pair{0, 0}, std::pair{7, 9}, std::pair{15, 15}}) {
    const Rgba src = picture_files::expectedPixel(x, y);
    const double a = src.a / 255.0;
    EXPECT_NEAR(pixel(300 + x, 200 + y).r, src.r * a + 51 * (1 - a), 1.5) << x << "," << y;
    EXPECT_NEAR(pixel(300 + x, 200 + y).b, src.b * a + 51 * (1 - a), 1.5) << x << "," << y;
  }

  // The other mode adds the picture, weighted by its alpha, to the screen.
  faded.setAlphaMode(false);
  EXPECT_EQ(faded._sourceAlpha, GL_SRC_ALPHA);
  EXPECT_EQ(faded._destAlpha, GL_DST_ALPHA);
  clearTo(0.2f, 0.2f, 0.2f);
  faded.blitAlphaRect(0, 0, 16, 16, 300, 200, false, false);
  const Rgba src = picture_files::expectedPixel(9, 12);
  EXPECT_NEAR(pixel(309, 212).g, std::min(255.0, src.g * (src.a / 255.0) + 51), 1.5);

  // blitRect ignores the factors and the picture's alpha.
  faded.blitRect(0, 0, 16, 16, 300, 200, false, false);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(pixel(309, 212).g, src.g);
}

void currentColour(GLfloat colour[4]) { glGetFloatv(GL_CURRENT_COLOR, colour); }

TEST_F(Blits, TheCurrentColourMultipliesPicturesUntilReset) {
  clearTo(1, 1, 1);
  glColor4f(0, 0, 0, 1);
  square.blitRect(0, 0, 16, 16, 10, 10, false, false);
  oblong.blitAlphaRect(0, 0, 16, 16, 40, 10, false, false);
  EXPECT_EQ(pixel(20, 20).r + pixel(20, 20).g + pixel(20, 20).b, 0) << "drawn in black";
  EXPECT_EQ(pixel(50, 20).r + pixel(50, 20).g + pixel(50, 20).b, 0) << "drawn in black";
  GLfloat colour[4];
  currentColour(colour);
  EXPECT_EQ(colour[0] + colour[1] + colour[2], 0) << "neither blit sets the colour";

  // Alpha exactly 1 keeps the caller's colour while drawing and resets it to white after.
  square.blitAlphaRectFx(0, 0, 16, 16, 70, 10, 0, 1, 1, false, false);
  EXPECT_EQ(pixel(80, 20).r + pixel(80, 20).g + pixel(80, 20).b, 0);
  currentColour(colour);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(colour[i], 1) << i;
  square.blitRect(0, 0, 16, 16, 100, 10, false, false);
  expectCovered(100, 10, 16, 16, shifted(0, 0));
}

TEST_F(Blits, ButtonShadowIsTheShapeInHalfTransparentBlack) {
  clearTo(1, 1, 1);
  glColor4f(0, 0, 0, 0.5f);
  square.blitAlphaRectFx(3, 7, 45, 36, 200, 150, 0, 1.1f, 1, false, false);
  GLfloat colour[4];
  currentColour(colour);
  EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4);
  // Scaled by 1.1 about the centre (221, 315.5 in the view): columns 198 to 243 and rows
  // 149 to 180 are darkened to half.
  for (const auto [x, y] : {std::pair{198, 149}, std::pair{243, 180}, std::pair{221, 165}})
    EXPECT_NEAR(pixel(x, y).r, 127.5, 1) << x << "," << y;
  for (const auto [x, y] : {std::pair{197, 160}, std::pair{244, 160}, std::pair{220, 148},
                            std::pair{220, 181}})
    EXPECT_EQ(pixel(x, y).r, 255) << x << "," << y;
}

TEST_F(Blits, BlitFxTurnsAndFades) {
  GLfloat before[16], after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  // A quarter turn counter-clockwise about the centre of the 40 by 20 destination at
  // (100, 100): it covers columns 110 to 129 and rows 90 to 129, the source's top-left
  // corner at the bottom-left.
  square.blitAlphaRectFx(0, 0, 40, 20, 100, 100, 90, 1, 1, false, false);
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << "matrix restored";
  struct {
    int x, y, sx, sy;
  } const corners[] = {{110, 129, 0, 0}, {129, 129, 0, 19}, {110, 90, 39, 0}, {129, 90, 39, 19}};
  for (const auto &c : corners) {
    const Rgba got = pixel(c.x, c.y), want = patternPixel(c.sx, c.sy);
    EXPECT_TRUE(got.r == want.r && got.g == want.g) << c.x << "," << c.y;
  }
  for (const auto [x, y] : {std::pair{109, 110}, std::pair{130, 110}, std::pair{120, 89},
                            std::pair{120, 130}})
    EXPECT_EQ(pixel(x, y).b, 0) << x << "," << y;

  // Untransformed with alpha 0.5: the blended quad of blitAlphaRect at half strength.
  square.blitAlphaRectFx(0, 0, 16, 16, 300, 300, 0, 1, 0.5f, false, false);
  for (const auto [x, y] : {std::pair{0, 0}, std::pair{15, 15}, std::pair{4, 11}})
    EXPECT_NEAR(pixel(300 + x, 300 + y).b, patternPixel(x, y).b * 0.5, 1) << x << "," << y;
  EXPECT_EQ(pixel(316, 300).b, 0);
  GLfloat colour[4];
  currentColour(colour);
  EXPECT_EQ(colour[3], 1);
}

TEST_F(Blits, BlitFxWithZoomZeroOrNoAlphaChangesNothing) {
  glDisable(GL_BLEND);
  glColor4f(0, 0, 0, 1);
  KGraphic::_oldBindedText = -1;
  for (const auto [zoom, alpha] : {std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.0f}, std::pair{2.0f, -1.0f}}) {
    square.blitAlphaRectFx(0, 0, 64, 64, 10, 10, 0, zoom, alpha, false, false);
    EXPECT_EQ(pixel(30, 30).b, 0);
    GLfloat colour[4];
    currentColour(colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 0) << "black stays";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(KGraphic::_oldBindedText, -1) << "not even bound";
  }
}

TEST_F(Blits, TheBindCacheSkipsRepeatedBindsUntilAViewOrAFill) {
  square.blitRect(0, 0, 8, 8, 0, 0, false, false);
  EXPECT_EQ(KGraphic::_oldBindedText, static_cast<int>(square.texture));
  glBindTexture(GL_TEXTURE_2D, 0);  // behind the cache's back
  square.blitRect(0, 0, 8, 8, 0, 0, false, false);
  EXPECT_EQ(gl_screen::boundTexture(GL_TEXTURE_2D), 0) << "the second blit did not bind";

  KGraphic::setDefaultWorldView();
  square.blitRect(0, 0, 8, 8, 0, 0, false, false);
  EXPECT_EQ(gl_screen::boundTexture(GL_TEXTURE_2D), static_cast<GLint>(square.texture));

  KGraphic::drawRect(0, 0, 10, 10, 1, 0, 0, 1);
  EXPECT_EQ(KGraphic::_oldBindedText, -1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  square.blitRect(0, 0, 16, 16, 20, 20, false, false);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  expectCovered(20, 20, 16, 16, shifted(0, 0));

  // Switching between targets leaves exactly one enabled.
  oblong.blitRect(0, 0, 8, 8, 0, 0, false, false);
  EXPECT_TRUE(glIsEnabled(kTextureRectangle));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(gl_screen::boundTexture(kTextureRectangle), static_cast<GLint>(oblong.texture));
  square.blitRect(0, 0, 8, 8, 0, 0, false, false);
  EXPECT_FALSE(glIsEnabled(kTextureRectangle));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(Blits, APictureNeverLoadedDrawsNothing) {
  KGraphic empty;
  empty.blitRect(0, 0, 32, 32, 10, 10, false, false);
  empty.blitAlphaRect(0, 0, 32, 32, 10, 10, false, false);
  empty.blitAlphaRectFx(0, 0, 32, 32, 10, 10, 45, 2, 1, false, false);
  for (int x = 0; x < 80; x += 5) ASSERT_EQ(pixel(x, 25).r + pixel(x, 25).g + pixel(x, 25).b, 0);
}

}  // namespace
