// Frame pacing, the message pump and the quit request, without a window: the pacing runs
// on the test clock, messages are queued through the test seam.
#include <gtest/gtest.h>

#include <cstdint>

#include "KMiscTools.h"
#include "KWindow.h"
#include "testseam/testseam.h"
#include "window/window.h"

namespace seam = platform::testseam;

namespace {

class PacingTest : public ::testing::Test {
protected:
  void SetUp() override {
    seam::useClock(100000, 1);  // every reading moves the clock on by 1 ms
    KMiscTools::initMillisecond();
    KWindow::_maxFrameRate = 14;
    KWindow::flipBackBuffer(false, false);  // settles the end of the previous flip
    endOfFirst = seam::clockNow();
  }
  void TearDown() override { seam::reset(); }

  // The clock's advance during one flip.
  std::uint32_t timeOfFlip() {
    std::uint32_t before = seam::clockNow();
    KWindow::flipBackBuffer(true, false);
    return seam::clockNow() - before;
  }

  std::uint32_t endOfFirst = 0;
};

TEST_F(PacingTest, AShortFrameWaitsUntil14msAfterThePreviousFlip) {
  seam::advanceClock(5);  // drawing took 5 ms
  timeOfFlip();
  std::uint32_t sincePrevious = seam::clockNow() - endOfFirst;
  EXPECT_GE(sincePrevious, 14u);
  EXPECT_LE(sincePrevious, 17u);
}

TEST_F(PacingTest, ALongFrameIsPresentedWithoutWaiting) {
  seam::advanceClock(20);
  EXPECT_LE(timeOfFlip(), 3u);  // the few readings of the flip itself, no wait
}

TEST_F(PacingTest, AClockBelowTheLastFlipGivesNoWait) {
  seam::setClock(endOfFirst - 100);  // start reading below t1: a huge unsigned difference
  EXPECT_LE(timeOfFlip(), 3u);
}

TEST_F(PacingTest, AClockFallingBelowTheLastFlipDuringTheWaitEndsIt) {
  seam::advanceClock(2);
  // The message handled before the wait puts the clock back below the previous flip's end.
  seam::postAction([this] { seam::setClock(endOfFirst - 50); });
  KWindow::flipBackBuffer(true, false);
  EXPECT_LE(seam::clockNow() - (endOfFirst - 50), 3u);
}

TEST_F(PacingTest, NoLeastTimeMeansNoWait) {
  KWindow::_maxFrameRate = 0;
  EXPECT_LE(timeOfFlip(), 3u);
}

TEST_F(PacingTest, EachFlipHandlesOnePendingMessage) {
  int handled = 0;
  for (int i = 0; i < 3; ++i) seam::postAction([&handled] { ++handled; });
  KWindow::flipBackBuffer(true, false);
  EXPECT_EQ(handled, 1);
  KWindow::flipBackBuffer(false, false);
  KWindow::flipBackBuffer(false, false);
  EXPECT_EQ(handled, 3);
}

TEST(MessagePump, ProcessEventsRemovesAtMostOneMessage) {
  int handled = 0;
  KWindow::processEvents();  // empty queue: returns at once
  EXPECT_EQ(handled, 0);
  seam::postAction([&handled] { ++handled; });
  seam::postAction([&handled] { ++handled; });
  KWindow::processEvents();
  EXPECT_EQ(handled, 1);
  KWindow::processEvents();
  KWindow::processEvents();
  EXPECT_EQ(handled, 2);
}

TEST(MessagePump, TerminateRequestsQuitForGoodAndPostsTheQuitMessage) {
  KWindow window;
  EXPECT_FALSE(KWindow::isQuit());
  window.terminate();
  EXPECT_TRUE(KWindow::isQuit());
  MSG msg;
  ASSERT_TRUE(platform::peekMessage(&msg, platform::PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
  KWindow::processEvents();
  EXPECT_TRUE(KWindow::isQuit());
}

TEST(NoWindow, EveryOperationIsSafeBeforeTheWindowExists) {
  seam::useClock(0, 1);
  KWindow *window = new KWindow();
  EXPECT_EQ(KWindow::getWindowHandle(), nullptr);
  EXPECT_FALSE(KWindow::hasFocus());
  KWindow::toggleFullScreen(true);
  EXPECT_FALSE(KWindow::_fullscreen);
  KWindow::toggleFullScreen(false);
  EXPECT_FALSE(KWindow::_fullscreen);
  KWindow::setTitle("nothing");
  KWindow::flipBackBuffer(true, false);  // no window to wait for
  KWindow::processEvents();
  delete window;
  EXPECT_TRUE(KWindow::isQuit());
  seam::reset();
}

TEST(MessageBox, CaptionAndTextAreRecorded) {
  seam::captureMessageBoxes(true);
  KMiscTools::messageBox("A", "B");
  ASSERT_EQ(seam::messageBoxes().size(), 1u);
  EXPECT_EQ(seam::messageBoxes()[0].caption, "A");
  EXPECT_EQ(seam::messageBoxes()[0].text, "B");
  seam::reset();
}

}  // namespace
