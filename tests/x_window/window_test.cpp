// The game window on the X server with a real OpenGL context: creation, placement, the
// window procedure, full screen, silent mode and the failures of the OpenGL set-up.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <string>
#include <vector>

#include "KGraphic.h"
#include "KMiscTools.h"
#include "KWindow.h"
#include "window/display.h"
#include "gl/glcontext.h"
#include "testseam/testseam.h"
#include "window/window.h"

namespace seam = platform::testseam;

namespace {

// Every test gets its own KWindow, but SetUp does not open it: the test calls create() itself, so
// that it can first set whatever must already hold during creation, such as silent mode, frame
// capture or a failure to act out. Much of KWindow's state is static and outlives the object, so
// tests that change it put it back.
class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    seam::captureMessageBoxes(true);
    seam::useClock(0, 1);
    window = new KWindow();
  }
  void TearDown() override {
    // The window goes first, while the test seam is still in force. A test that has deleted it
    // already leaves a null pointer, on which delete does nothing.
    delete window;
    seam::reset();
  }
  bool create(short width = 640, short height = 480, bool windowed = true) {
    return window->createGameWindow(width, height, 16, windowed, "Zarnik test");
  }
  KWindow *window = nullptr;
};

TEST_F(WindowTest, OpensCentredWithAContextAndShowsBlack) {
  // Capturing starts before the window is created, because the first frame is presented during
  // creation.
  seam::captureFrames(true);
  ASSERT_TRUE(create(320, 240));
  HWND hwnd = KWindow::getWindowHandle();
  ASSERT_TRUE(platform::isWindow(hwnd));
  EXPECT_EQ(platform::getWindowText(hwnd), "Zarnik test");
  RECT client;
  platform::getClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 240);
  POINT origin = platform::clientOrigin(hwnd);
  // The screen is 640 by 480 here, so a 320 by 240 client area has its corner at (160, 120).
  EXPECT_EQ(origin.x, (640 - 320) / 2);
  EXPECT_EQ(origin.y, (480 - 240) / 2);
  EXPECT_TRUE(KWindow::hasFocus());

  EXPECT_NE(platform::currentContext(), nullptr);
  EXPECT_TRUE(KWindow::getRectangleTexCap()) << "Mesa names GL_EXT_texture_rectangle";
  EXPECT_FALSE(KWindow::_isWaitVBLSupported) << "Xvfb cannot pace swaps";
  EXPECT_TRUE(KWindow::isAccelerated) << "Mesa is not the system's generic renderer";
  EXPECT_TRUE(KWindow::_capsDetected);
  EXPECT_EQ(KGraphic::screenWidth, 320);
  EXPECT_EQ(KGraphic::screenHeight, 240);
  EXPECT_EQ(KGraphic::screenDepth, 16);
  EXPECT_TRUE(seam::messageBoxes().empty());

  ASSERT_GE(seam::frameCount(), 1u) << "creation presents a first frame";
  EXPECT_EQ(seam::framePixel(160, 120), 0x000000u);
  EXPECT_EQ(seam::frameWidth(), 320);

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 320);
  EXPECT_EQ(viewport[3], 240);
  // Two settings together show the order of three calls: setScreenSize leaves flat shading,
  // initK3D then sets smooth shading and turns the depth test on, and the default view turns the
  // depth test off again. In another order one of the two checks would fail.
  GLint shade = 0;
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  EXPECT_EQ(shade, GL_SMOOTH) << "the 3D set-up comes after the screen size";
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the 2D view replaces the 3D set-up";
}

TEST_F(WindowTest, PresentedFramesCanBeReadBack) {
  ASSERT_TRUE(create());
  std::vector<unsigned long> hooked;
  // The hook is set after creation, so the first frame is not in the list and the one flip below
  // must give exactly one entry. By the time the test compares them, the number handed to the hook
  // equals the frame count.
  seam::setFrameHook([&hooked](unsigned long frame) { hooked.push_back(frame); });
  KGraphic::drawRect(0, 0, 640, 480, 1, 0, 0, 1);
  KWindow::flipBackBuffer(true, true);
  ASSERT_EQ(hooked.size(), 1u);
  EXPECT_EQ(hooked[0], seam::frameCount());
  EXPECT_EQ(seam::framePixel(320, 240), 0xFF0000u);
}

TEST_F(WindowTest, TheCloseBoxAsksToQuitAndLeavesTheWindow) {
  ASSERT_TRUE(create());
  HWND hwnd = KWindow::getWindowHandle();
  // The event goes through SDL's queue instead of straight to the window procedure, so its
  // translation into a window message is tested too. The window ID tells which window it is meant
  // for.
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(platform::sdlWindow(hwnd));
  SDL_PushEvent(&close);
  // The request may need several rounds to get through; the limit of ten keeps a failure from
  // looping for ever.
  for (int i = 0; i < 10 && !KWindow::isQuit(); ++i) KWindow::processEvents();
  EXPECT_TRUE(KWindow::isQuit());
  EXPECT_TRUE(platform::isWindow(hwnd)) << "the window stays until it is deleted";
  // Further rounds must not clear the request once it has been made.
  for (int i = 0; i < 5; ++i) KWindow::processEvents();
  EXPECT_TRUE(KWindow::isQuit());
}

LRESULT recordMessage(HWND, UINT message, WPARAM, LPARAM);
// The callback is a plain function pointer and carries no data of its own, so what it records is
// kept outside the fixture and has to be emptied before use.
std::vector<UINT> seen;
LRESULT recordMessage(HWND, UINT message, WPARAM, LPARAM) {
  seen.push_back(message);
  // Any value other than 0 would do: the test expects 0 from the window procedure, so this one
  // would show up if it were passed on.
  return 99;
}

TEST_F(WindowTest, TheUserCallbackSeesEveryMessageFirst) {
  ASSERT_TRUE(create());
  HWND hwnd = KWindow::getWindowHandle();
  KWindow::_userCallback = &recordMessage;
  seen.clear();
  EXPECT_EQ(KWindow::GameWindowProc(hwnd, WM_CLOSE, 0, 0), 0) << "its result is ignored";
  EXPECT_EQ(KWindow::GameWindowProc(hwnd, WM_USER + 5, 1, 2), 0);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_CLOSE, WM_USER + 5}));
  EXPECT_TRUE(KWindow::isQuit());
  // The callback is static; left in place, it would also be called while TearDown destroys the
  // window and in later tests.
  KWindow::_userCallback = nullptr;
}

TEST_F(WindowTest, DeletingTheWindowDestroysItAndRestoresTheDisplay) {
  ASSERT_TRUE(create(640, 480, false));
  // The handle is kept here because getWindowHandle gives null once the window is deleted, and the
  // old handle is still needed to show that the window is gone.
  HWND hwnd = KWindow::getWindowHandle();
  EXPECT_TRUE(platform::fullScreenModeActive());
  delete window;
  window = nullptr;
  EXPECT_FALSE(platform::isWindow(hwnd));
  EXPECT_EQ(KWindow::getWindowHandle(), nullptr);
  EXPECT_FALSE(platform::fullScreenModeActive());
  EXPECT_EQ(platform::currentContext(), nullptr);
  EXPECT_TRUE(KWindow::isQuit());
  KWindow::flipBackBuffer(true, true);  // nothing left to draw on: no effect, no wait
}

// The window lies over the whole screen without a frame: in exclusive full screen, or
// (the display being in the asked mode already, and no window manager here) laid over it.
bool windowIsFullScreen() {
  SDL_Window *sdl = platform::sdlWindow(KWindow::getWindowHandle());
  const Uint32 flags = SDL_GetWindowFlags(sdl);
  // SDL's desktop full screen includes this flag's bit, so both of its full screen kinds pass
  // here.
  if (flags & SDL_WINDOW_FULLSCREEN) return true;
  // The starting values match no full screen window, so a query that fills in nothing cannot pass.
  int x = -1, y = -1, width = 0, height = 0;
  SDL_GetWindowPosition(sdl, &x, &y);
  SDL_GetWindowSize(sdl, &width, &height);
  return (flags & SDL_WINDOW_BORDERLESS) && x == 0 && y == 0 &&
         width == platform::getSystemMetrics(SM_CXSCREEN) &&
         height == platform::getSystemMetrics(SM_CYSCREEN);
}

TEST_F(WindowTest, FullScreenSwitchesBothWaysAndKeepsTheContext) {
  ASSERT_TRUE(create());
  // The context is compared at the end: textures and other objects belong to it, so a switch that
  // made a new one would lose them.
  HGLRC context = platform::currentContext();
  EXPECT_FALSE(windowIsFullScreen());

  KWindow::toggleFullScreen(true);
  EXPECT_TRUE(KWindow::_fullscreen);
  EXPECT_TRUE(windowIsFullScreen());
  EXPECT_TRUE(platform::fullScreenModeActive());
  EXPECT_EQ(platform::getWindowStyle(KWindow::getWindowHandle()), WS_POPUP | WS_VISIBLE);
  KWindow::toggleFullScreen(true);  // already there: nothing happens
  EXPECT_TRUE(windowIsFullScreen());

  KWindow::toggleFullScreen(false);
  EXPECT_FALSE(KWindow::_fullscreen);
  EXPECT_FALSE(windowIsFullScreen());
  EXPECT_FALSE(platform::fullScreenModeActive());
  int width = 0, height = 0;
  SDL_GetWindowSize(platform::sdlWindow(KWindow::getWindowHandle()), &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(platform::currentContext(), context);
}

TEST_F(WindowTest, FullScreenAsks75HzThenAnyRate) {
  // Xvfb offers one mode at no stated rate: the first request is refused, the retry taken.
  EXPECT_TRUE(KWindow::SwitchToResolution(640, 480, 16));
  EXPECT_TRUE(platform::fullScreenModeActive());
  KWindow::RestoreResolution();
  EXPECT_FALSE(platform::fullScreenModeActive());
  // The mode was restored just before, so full screen still being off afterwards shows that a
  // refused request changes nothing.
  EXPECT_FALSE(KWindow::SwitchToResolution(800, 600, 16)) << "no such mode";
  EXPECT_FALSE(platform::fullScreenModeActive());
  // With -1 for both sizes the depth decides: 16 is refused and 24 is taken, although 16 was
  // accepted above with 640 by 480 named.
  EXPECT_FALSE(KWindow::SwitchToResolution(-1, -1, 16)) << "the desktop keeps its depth";
  EXPECT_TRUE(KWindow::SwitchToResolution(-1, -1, 24));
}

TEST_F(WindowTest, FullScreenWithoutAMatchingModeScalesThePictureToTheScreen) {
  seam::captureFrames(true);
  ASSERT_TRUE(create(320, 240, false));  // the display has no 320 by 240 mode
  HWND hwnd = KWindow::getWindowHandle();
  EXPECT_FALSE(platform::fullScreenModeActive());
  int width = 0, height = 0;
  SDL_GetWindowSize(platform::sdlWindow(hwnd), &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);

  // The first frame after the window has grown may still come at the old size.
  for (int frame = 0; frame < 2; ++frame) {
    // The picture is drawn in the game's 320 by 240 coordinates and read back in those of the 640
    // by 480 screen, twice as large. The red quarter of 160 by 120 thus covers 320 by 240: (100,
    // 100) lies in it, (500, 100) to its right and (100, 400) below it.
    KGraphic::drawRect(0, 0, 320, 240, 0, 0, 1, 1);
    KGraphic::drawRect(0, 0, 160, 120, 1, 0, 0, 1);  // the picture's top-left quarter
    KWindow::flipBackBuffer(false, true);
  }
  EXPECT_EQ(seam::framePixel(100, 100), 0xFF0000u);
  EXPECT_EQ(seam::framePixel(500, 100), 0x0000FFu);
  EXPECT_EQ(seam::framePixel(100, 400), 0x0000FFu);
  EXPECT_EQ(KGraphic::screenWidth, 320) << "the game keeps its own coordinates";

  POINT point;
  // Mouse positions are scaled the other way: 400 / 2 = 200 and 300 / 2 = 150.
  point.x = 400;
  point.y = 300;
  platform::screenToClient(hwnd, &point);
  EXPECT_EQ(point.x, 200);
  EXPECT_EQ(point.y, 150);
}

TEST_F(WindowTest, LosingActivationInFullScreenRestoresTheDesktop) {
  ASSERT_TRUE(create(640, 480, false));
  HWND hwnd = KWindow::getWindowHandle();
  EXPECT_TRUE(windowIsFullScreen());
  // The messages are handed straight to the window procedure: 0 means that activation is lost, 1
  // that it is gained. The display follows each time, while _fullscreen is set at the end, as the
  // game is still a full screen one.
  KWindow::GameWindowProc(hwnd, WM_ACTIVATEAPP, 0, 0);
  EXPECT_FALSE(platform::fullScreenModeActive());
  KWindow::GameWindowProc(hwnd, WM_ACTIVATEAPP, 1, 0);
  EXPECT_TRUE(platform::fullScreenModeActive());
  EXPECT_TRUE(KWindow::_fullscreen);
}

TEST_F(WindowTest, SilentModeMakesAHiddenPopupWithoutAFirstFrame) {
  // Silent mode is read during creation, so it is set before. It is switched off again before the
  // assertion, which would otherwise leave the static flag set for later tests when it fails.
  KWindow::_silent = true;
  unsigned long framesBefore = seam::frameCount();
  bool created = create(640, 480, false);
  KWindow::_silent = false;
  ASSERT_TRUE(created);
  HWND hwnd = KWindow::getWindowHandle();
  EXPECT_EQ(platform::getWindowStyle(hwnd), WS_POPUP);
  EXPECT_EQ(platform::clientOrigin(hwnd).x, 30);
  // Silent mode overrides what was asked for: 640 by 480 in full screen becomes a width of 256 and
  // no full screen.
  EXPECT_EQ(KGraphic::screenWidth, 256);
  EXPECT_EQ(KWindow::_windowDepth, -1);
  EXPECT_FALSE(KWindow::_fullscreen);
  EXPECT_FALSE(platform::fullScreenModeActive());
  EXPECT_EQ(seam::frameCount(), framesBefore);
  KWindow::_silent = true;
  // Outside silent mode, gaining activation with this flag set switches the display, as the test
  // before shows. Setting both flags by hand therefore leaves silent mode as the only thing that
  // can hold the switch back.
  KWindow::_fullscreen = true;  // even so, activation changes are ignored
  KWindow::GameWindowProc(hwnd, WM_ACTIVATEAPP, 1, 0);
  EXPECT_FALSE(platform::fullScreenModeActive());
  KWindow::_fullscreen = false;
  KWindow::_silent = false;
}

TEST_F(WindowTest, MissingRectangleTexturesAreReported) {
  seam::pretendNoRectangleTextures(true);
  // The flag is static and may still be true from a window of an earlier test.
  KWindow::hasRectangleText = false;  // what a fresh process starts with
  ASSERT_TRUE(create());
  EXPECT_FALSE(KWindow::getRectangleTexCap());
}

TEST_F(WindowTest, OpenGLSetUpFailuresShowTheirBoxesAndTheProgramGoesOn) {
  struct Case {
    seam::GLStage stage;
    std::vector<seam::MessageBoxShown> boxes;
  } cases[] = {
      {seam::GLStage::PixelFormat,
       {{"Could not initialize openGL", "Please install your video drivers"},
        {"Could not select fixel format", "OpenGl error : video drivers probably missing."}}},
      {seam::GLStage::Context, {{"Could not create openGL Context", "OpenGl error"}}},
      {seam::GLStage::MakeCurrent, {{"Could not make  openGL Context", "OpenGl error"}}},
  };
  // Each case starts with an empty list of boxes and a fresh KWindow, so the boxes counted belong
  // to its own failure. A failed pixel format shows two boxes in the order given, the other stages
  // one.
  for (const Case &c : cases) {
    seam::clearMessageBoxes();
    seam::failOpenGL(c.stage);
    KWindow::hasRectangleText = false;
    EXPECT_FALSE(create());
    // The count is asserted before the loop, which would otherwise read past the end of a shorter
    // list.
    ASSERT_EQ(seam::messageBoxes().size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      EXPECT_EQ(seam::messageBoxes()[i].caption, c.boxes[i].caption);
      EXPECT_EQ(seam::messageBoxes()[i].text, c.boxes[i].text);
    }
    // Creation reports failure, yet the window stays open and only the context is absent, which is
    // why the drawing and the flip below have to cope without one.
    EXPECT_TRUE(platform::isWindow(KWindow::getWindowHandle()));
    EXPECT_EQ(platform::currentContext(), nullptr);
    EXPECT_FALSE(KWindow::getRectangleTexCap());
    // Frames go on without drawing.
    KGraphic::drawRect(0, 0, 10, 10, 1, 1, 1, 1);
    KWindow::flipBackBuffer(true, true);
    delete window;
    // The new object serves the next case and, after the last one, gives TearDown something to
    // delete.
    window = new KWindow();
  }
}

}  // namespace
