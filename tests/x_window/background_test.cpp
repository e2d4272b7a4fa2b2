// The background wait: while another window is in front the flip holds the game in the
// message loop. The foreground is scripted; messages are queued through the test seam.
#include <gtest/gtest.h>

#include "KWindow.h"
#include "testseam/testseam.h"
#include "window/window.h"

namespace seam = platform::testseam;

namespace {

class BackgroundTest : public ::testing::Test {
protected:
  void SetUp() override {
    seam::captureMessageBoxes(true);
    seam::useClock(0, 1);
    window = new KWindow();
    ASSERT_TRUE(window->createGameWindow(640, 480, 16, true, "Zarnik background"));
    drain();
    seam::setForeground(nullptr);  // another program's window is in front
  }
  void TearDown() override {
    seam::followForeground();
    drain();  // what a test left queued runs while the fixture still exists
    delete window;
    seam::reset();
  }
  // Handles whatever the window received while it was created (activation), and
  // validates the window, whose paint handler leaves it unpainted while it is in front.
  static void drain() {
    MSG msg;
    while (platform::peekMessage(&msg, platform::PM_REMOVE)) {
      if (msg.message == WM_PAINT)
        platform::beginPaint(msg.hwnd);
      else
        platform::dispatchMessage(&msg);
    }
  }
  static void comeBack() { seam::setForeground(KWindow::getWindowHandle()); }

  KWindow *window = nullptr;
  int handled = 0;
};

TEST_F(BackgroundTest, TheFlipWaitsUntilTheGameIsInFrontAgain) {
  seam::postAction([this] { ++handled; });  // handled before the wait
  seam::postAction([this] { ++handled; });  // handled in the wait
  seam::postAction([this] { ++handled; comeBack(); });
  seam::postAction([this] { ++handled; });  // left for later frames
  KWindow::flipBackBuffer(true, true);
  EXPECT_EQ(handled, 3);
  EXPECT_TRUE(KWindow::hasFocus());
}

TEST_F(BackgroundTest, AQuitRequestDoesNotEndTheWait) {
  int idle = 0;
  seam::postAction([] {});
  seam::postAction([this] { window->terminate(); });
  // The quit message comes next and is received in the wait; only the game's return to
  // the front ends it.
  seam::setIdleHook([&idle] {
    ++idle;
    comeBack();
    seam::postAction([] {});
  });
  KWindow::flipBackBuffer(true, true);
  EXPECT_TRUE(KWindow::isQuit());
  EXPECT_EQ(idle, 1);
  EXPECT_TRUE(KWindow::hasFocus());
}

TEST_F(BackgroundTest, TheWaitEndsWhenTheWindowIsDestroyed) {
  seam::postAction([] {});
  seam::postAction([] { platform::destroyWindow(KWindow::getWindowHandle()); });
  KWindow::flipBackBuffer(true, true);
  EXPECT_FALSE(platform::isWindow(KWindow::getWindowHandle()));
  EXPECT_TRUE(KWindow::isQuit()) << "WM_DESTROY asks to quit";
}

TEST_F(BackgroundTest, WithoutWaitingForTheFrontTheFlipNeverBlocks) {
  for (int i = 0; i < 3; ++i) seam::postAction([this] { ++handled; });
  KWindow::flipBackBuffer(false, true);
  EXPECT_EQ(handled, 1);
}

TEST_F(BackgroundTest, PaintInTheBackgroundPresentsAFrameWithoutNestingAnotherWait) {
  HWND hwnd = KWindow::getWindowHandle();
  unsigned long before = seam::frameCount();
  int paintsAfter = 0;
  seam::postAction([] {});
  seam::postAction([hwnd] { platform::invalidateWindow(hwnd); });
  // The paint is handed out once the queue is empty; its flip must not wait for the
  // front itself. The idle hook runs only when the paint has been handled.
  seam::setIdleHook([&] {
    paintsAfter = int(seam::frameCount() - before);
    comeBack();
    seam::postAction([] {});
  });
  KWindow::flipBackBuffer(true, true);
  EXPECT_EQ(paintsAfter, 2) << "the flip's own frame and the paint handler's";
  EXPECT_TRUE(KWindow::hasFocus());
}

TEST_F(BackgroundTest, PaintInFrontLeavesTheWindowToBePainted) {
  comeBack();
  HWND hwnd = KWindow::getWindowHandle();
  platform::invalidateWindow(hwnd);
  unsigned long before = seam::frameCount();
  KWindow::processEvents();  // WM_PAINT: nothing done while in front
  KWindow::processEvents();
  EXPECT_EQ(seam::frameCount(), before);
  MSG msg;
  ASSERT_TRUE(platform::peekMessage(&msg, platform::PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_PAINT) << "the update region stays";
}

TEST(StartUp, ANewWindowNotInFrontWaitsUntilItIsBroughtForward) {
  seam::captureMessageBoxes(true);
  seam::useClock(0, 1);
  seam::setForeground(nullptr);
  int idle = 0;
  seam::setIdleHook([&idle] {
    ++idle;
    seam::setForeground(KWindow::getWindowHandle());
    seam::postAction([] {});
  });
  KWindow *window = new KWindow();
  EXPECT_TRUE(window->createGameWindow(640, 480, 16, true, "Zarnik start"));
  EXPECT_EQ(idle, 1);
  delete window;
  seam::reset();
}

}  // namespace
