// The 2D views, the filled rectangle, the filters and the gamma darkening, read back by
// their pixels from a real OpenGL context.
#include <gtest/gtest.h>

#include <SDL_opengl.h>

#include <cmath>
#include <cstdint>

#include "K3D.h"
#include "KGraphic.h"
#include "KWindow.h"
#include "testseam/testseam.h"

namespace seam = platform::testseam;

namespace {

constexpr GLenum kTextureRectangle = 0x84F5;

// One window and one OpenGL context serve all the tests of this suite, so whatever a test changes
// in the context or in the static members of KGraphic and KWindow is still there for the next one.
// SetUp puts back only the clear colour and the view; a test that changes more restores it itself.
class ViewTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    seam::captureMessageBoxes(true);
    seam::useClock(0, 1);
    window = new KWindow();
    ASSERT_TRUE(window->createGameWindow(640, 480, 16, true, "Zarnik views"));
  }
  static void TearDownTestSuite() {
    delete window;
    seam::reset();
  }
  void SetUp() override {
    // The clear colour has to come first, because the view call with true as its last argument
    // clears the screen with the colour set by then.
    KGraphic::setClearColor(0, 0, 0, 1);
    KGraphic::setWorldView(0, 0, 0, 1, true);
  }

  // The back buffer's pixel at (x, y), y counted from the top, as 0xRRGGBB.
  static std::uint32_t pixel(int x, int y) {
    unsigned char rgba[4] = {};
    // OpenGL counts rows from the bottom, so with a height of 480 the top row, y 0, is read as row
    // 479.
    glReadPixels(x, KGraphic::screenHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return (std::uint32_t(rgba[0]) << 16) | (std::uint32_t(rgba[1]) << 8) | rgba[2];
  }
  static KWindow *window;
};
KWindow *ViewTest::window = nullptr;

constexpr std::uint32_t kRed = 0xFF0000;

// Each case checks two points: one inside the moved square and one that lies only in the square as
// given. For the pan, 100..110 in both directions becomes 110..120 across and 80..90 down, which
// holds (115, 85) but not (102, 105). For the zoom, (330..340, 250..260) becomes (340..360,
// 260..280), which holds (350, 270) but not (332, 252).
TEST_F(ViewTest, PanTurnAndZoomMoveWhatIsDrawnNext) {
  struct Case {
    const char *what;
    float panX, panY, angle, zoom;
    float x1, y1, x2, y2;  // the square drawn, screen pixels with y down
    int insideX, insideY;  // where it shows under the view
    int outsideX, outsideY;  // where it would show without the view
  } cases[] = {
      {"pan 10 right, 20 up", 10, 20, 0, 1, 100, 100, 110, 110, 115, 85, 102, 105},
      // (400..420, 230..250) is 80..100 right of the centre; a quarter turn
      // counterclockwise puts it 80..100 above the centre.
      {"quarter turn", 0, 0, 90, 1, 400, 230, 420, 250, 320, 150, 410, 240},
      // (330..340, 250..260) doubles its distance from the centre (320, 240).
      {"zoom 2", 0, 0, 0, 2, 330, 250, 340, 260, 350, 270, 332, 252},
  };
  for (const Case &c : cases) {
    // The plain view with clearing wipes the square of the case before; the view under test is
    // then set without clearing.
    KGraphic::setWorldView(0, 0, 0, 1, true);
    KGraphic::setWorldView(c.panX, c.panY, c.angle, c.zoom, false);
    KGraphic::drawRect(c.x1, c.y1, c.x2, c.y2, 1, 0, 0, 1);
    EXPECT_EQ(pixel(c.insideX, c.insideY), kRed) << c.what;
    EXPECT_EQ(pixel(c.outsideX, c.outsideY), 0u) << c.what;
  }
}

TEST_F(ViewTest, ZoomZeroWithClearFillsTheScreenWithTheClearColour) {
  // White goes down first, so blue at the sampled points can come only from the clear and not from
  // a screen that was left alone. The points keep away from the centre, where the red rectangle
  // shrinks to.
  KGraphic::drawRect(0, 0, 640, 480, 1, 1, 1, 1);
  KGraphic::setClearColor(0, 0, 1, 1);
  KGraphic::setWorldView(0, 0, 0, 0, true);
  KGraphic::drawRect(0, 0, 640, 480, 1, 0, 0, 1);  // collapses to the centre point
  EXPECT_EQ(pixel(0, 0), 0x0000FFu);
  EXPECT_EQ(pixel(639, 479), 0x0000FFu);
  EXPECT_EQ(pixel(100, 300), 0x0000FFu);
}

TEST_F(ViewTest, TheViewTurnsAboutTheCentreEvenForOddSizes) {
  short width = KGraphic::screenWidth, height = KGraphic::screenHeight;
  // The centre is half the size in whole numbers: 641 / 2 gives 320, so the origin lands on 640
  // for both sizes. A centre of 320.5 would give 641. Elements 12 and 13 of the column-major
  // matrix are its x and y translation.
  for (short odd : {short(0), short(1)}) {
    KGraphic::screenWidth = short(640 + odd);
    KGraphic::screenHeight = short(480 + odd);
    KGraphic::setWorldView(0, 0, 180, 1, false);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // A half turn about (cx, cy) maps the origin to (2 cx, 2 cy).
    EXPECT_FLOAT_EQ(m[12], 640.0f) << "odd " << odd;
    EXPECT_FLOAT_EQ(m[13], 480.0f) << "odd " << odd;
  }
  // The size is shared with the later tests, and pixel() depends on the height. It goes back
  // before the default view is set, so that the view is built from the real size.
  KGraphic::screenWidth = width;
  KGraphic::screenHeight = height;
  KGraphic::setDefaultWorldView();
}

TEST_F(ViewTest, SettingAViewForgetsTheBoundTextureAndTurnsOffDepth) {
  KGraphic::_oldBindedText = 7;
  glEnable(GL_DEPTH_TEST);
  KGraphic::setDefaultWorldView();
  EXPECT_EQ(KGraphic::_oldBindedText, -1);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  // The diagonal of an orthographic matrix holds 2 divided by the extent of each axis, so these
  // checks fix how wide the ranges are, not where they start.
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  EXPECT_FLOAT_EQ(projection[0], 2.0f / 640);   // x 0..640
  EXPECT_FLOAT_EQ(projection[5], 2.0f / 480);   // y 0..480, upwards
  EXPECT_FLOAT_EQ(projection[10], -2.0f / 200); // depth -100..100
}

TEST_F(ViewTest, DrawRectFillsBetweenTruncatedCornersAndResetsState) {
  KGraphic::_oldBindedText = 3;
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  // The y values are turned over before they are cut to whole numbers: 480 - 20.2 = 459.8 gives
  // 459 and 480 - 70.5 = 409.5 gives 409. Cutting first would give 460 and 410, and the rectangle
  // would cover rows 20..69 instead.
  KGraphic::drawRect(10.7f, 20.2f, 110.9f, 70.5f, 1, 0, 0, 1);
  // Corners (10, 459) and (110, 409) in the upward view: columns 10..109, rows 21..70.
  EXPECT_EQ(pixel(10, 21), kRed);
  EXPECT_EQ(pixel(109, 70), kRed);
  EXPECT_EQ(pixel(9, 40), 0u);
  EXPECT_EQ(pixel(110, 40), 0u);
  EXPECT_EQ(pixel(50, 20), 0u);
  EXPECT_EQ(pixel(50, 71), 0u);

  EXPECT_EQ(KGraphic::_oldBindedText, -1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(kTextureRectangle));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  // A sum of 4 means opaque white; the red of the rectangle, left in place, would add up to 2.
  EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
}

TEST_F(ViewTest, DrawRectBlendsUnlessFullyOpaque) {
  KGraphic::drawRect(0, 0, 100, 100, 1, 1, 1, 1);
  KGraphic::drawRect(0, 0, 100, 100, 0, 0, 0, 0.5f);
  std::uint32_t grey = pixel(50, 50);
  // Half of white under half of black is 127.5, so either rounding passes.
  EXPECT_NEAR(int(grey >> 16), 128, 2);
  EXPECT_EQ(grey >> 16, grey & 0xFF);
  KGraphic::drawRect(0, 0, 100, 100, 0, 0, 1, 1);
  EXPECT_EQ(pixel(50, 50), 0x0000FFu) << "alpha exactly 1 replaces what was there";
}

TEST_F(ViewTest, GraphicQualityFiltersTheTexturesBoundOnBothTargets) {
  GLuint names[2];
  glGenTextures(2, names);
  glBindTexture(GL_TEXTURE_2D, names[0]);
  glBindTexture(kTextureRectangle, names[1]);
  // Both settings are tried in turn, so a filter that a new texture has by default cannot pass for
  // one that was set.
  for (bool linear : {true, false}) {
    KGraphic::setGraphicQuality(linear);
    EXPECT_EQ(KGraphic::_graphicQuality, linear);
    for (GLenum target : {GLenum(GL_TEXTURE_2D), kTextureRectangle}) {
      GLint mag = 0, min = 0;
      glGetTexParameteriv(target, GL_TEXTURE_MAG_FILTER, &mag);
      glGetTexParameteriv(target, GL_TEXTURE_MIN_FILTER, &min);
      GLint expected = linear ? GL_LINEAR : GL_NEAREST;
      EXPECT_EQ(mag, expected) << target;
      EXPECT_EQ(min, expected) << target;
    }
  }
  glDeleteTextures(2, names);
}

TEST_F(ViewTest, ScreenSizeIsRecordedAndResetsTheFilterChoice) {
  // The quality is switched on first, so the false read afterwards must come from setScreenSize.
  // That call also leaves flat shading behind, which the last line undoes for the tests that
  // follow.
  KGraphic::setGraphicQuality(true);
  KGraphic::setScreenSize(640, 480, 16);
  EXPECT_FALSE(KGraphic::_graphicQuality);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  GLint shade = 0;
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  EXPECT_EQ(shade, GL_FLAT);
  glShadeModel(GL_SMOOTH);
}

TEST_F(ViewTest, GammaBelowOneDarkensEveryFrame) {
  seam::captureFrames(true);
  KGraphic::drawRect(0, 0, 640, 480, 1, 1, 1, 1);
  KWindow::_gamma = 0.5f;
  KWindow::flipBackBuffer(false, true);
  // The gamma is static, so it goes back to 1 straight after the flip, before anything is checked.
  KWindow::_gamma = 1.0f;
  std::uint32_t darkened = seam::framePixel(320, 240);
  EXPECT_NEAR(int(darkened & 0xFF), 128, 2);

  // The picture is drawn again because the back buffer's content is not defined after a swap.
  KGraphic::drawRect(0, 0, 640, 480, 1, 1, 1, 1);
  KWindow::flipBackBuffer(false, true);
  EXPECT_EQ(seam::framePixel(320, 240), 0xFFFFFFu) << "gamma 1 leaves the frame alone";
  seam::captureFrames(false);
}

TEST_F(ViewTest, FlipRestoresTheDefaultViewOnlyWhenAsked) {
  KGraphic::setWorldView(10, 20, 0, 1, false);
  KWindow::flipBackBuffer(false, false);
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_FLOAT_EQ(m[12], 10.0f) << "the caller's view stays";
  KWindow::flipBackBuffer(false, true);
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_FLOAT_EQ(m[12], 0.0f);
  EXPECT_FLOAT_EQ(m[13], 0.0f);
}

TEST_F(ViewTest, ThePerspectiveSetUpUsesA45DegreeFieldOfView) {
  K3D::initK3D(640, 480);
  GLfloat p[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  // A frustum of half-height near * tan(22.5 degrees), as wide as the screen's aspect.
  EXPECT_NEAR(p[5], 1.0 / std::tan(22.5 * 3.14159265358979 / 180), 1e-4);
  EXPECT_NEAR(p[0], p[5] / (640.0 / 480.0), 1e-4);
  EXPECT_NEAR(p[10], -(100.0 + 0.1) / (100.0 - 0.1), 1e-4);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLint depthFunc = 0, shade = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  EXPECT_EQ(depthFunc, GL_LEQUAL);
  EXPECT_EQ(shade, GL_SMOOTH);
  // The 3D set-up replaced the projection and switched the depth test on; the default view undoes
  // both for the next test.
  KGraphic::setDefaultWorldView();
}

}  // namespace
