// The millisecond clock on both of its sources, and the busy-wait pause.
#include <gtest/gtest.h>

#include <cstdint>

#include "KMiscTools.h"
#include "KWindow.h"
#include "testseam/testseam.h"
#include "window/window.h"

namespace seam = platform::testseam;

namespace {

// These tests check KMiscTools' millisecond clock and its busy-wait pause, mostly on a clock the
// test seam scripts. useClock gives the start value and how far each reading moves it, and
// initMillisecond follows so that the clock starts from that setup. Messages queued with
// postAction run inside a pause and can count passes or move the clock. The fixture resets the
// seam after each test, so the real-clock test does not inherit a scripted one.
class ClockTest : public ::testing::Test {
protected:
  void TearDown() override { seam::reset(); }
};

TEST_F(ClockTest, CounterReadingsBecomeMilliseconds) {
  seam::useClock(1000, 0);
  KMiscTools::initMillisecond();
  EXPECT_EQ(KMiscTools::getMilliseconds(), 1000u);
  seam::advanceClock(14);
  EXPECT_EQ(KMiscTools::getMilliseconds(), 1014u);
}

TEST_F(ClockTest, WithoutTheCounterTheTimerServesAndWrapsAt32Bits) {
  seam::pretendNoCounter(true);
  seam::useClock(0xFFFFFFF0u, 0);
  KMiscTools::initMillisecond();
  std::uint32_t before = KMiscTools::getMilliseconds();
  seam::advanceClock(0x20);  // crosses 2^32
  std::uint32_t after = KMiscTools::getMilliseconds();
  EXPECT_EQ(before, 0xFFFFFFF0u);
  EXPECT_EQ(after, 0x10u);
  // Unsigned subtraction undoes the wrap: 0x10 - 0xFFFFFFF0 is 0x20 modulo 2^32, so elapsed times
  // stay right.
  EXPECT_EQ(after - before, 0x20u);
}

TEST_F(ClockTest, RealClockAdvancesInMilliseconds) {
  KMiscTools::initMillisecond();
  std::uint32_t a = KMiscTools::getMilliseconds();
  std::uint32_t b = KMiscTools::getMilliseconds();
  EXPECT_LE(b - a, 1000u);  // monotonic, and in milliseconds rather than raw counts
}

TEST_F(ClockTest, PauseWaitsOnTheClock) {
  seam::useClock(500, 1);
  KMiscTools::initMillisecond();
  KMiscTools::pause(500, false);
  EXPECT_GE(seam::clockNow() - 500, 500u);
  // The margin of 3 ms covers the pause's own readings, each of which adds 1 ms.
  EXPECT_LE(seam::clockNow() - 500, 503u);

  std::uint32_t before = seam::clockNow();
  KMiscTools::pause(0, false);
  EXPECT_LE(seam::clockNow() - before, 3u) << "a pause of 0 returns at once";
}

TEST_F(ClockTest, PauseHandlesOneMessagePerPass) {
  seam::useClock(0, 5);
  KMiscTools::initMillisecond();
  int handled = 0;
  std::uint32_t at[3] = {};
  for (int i = 0; i < 3; ++i)
    seam::postAction([&, i] { at[i] = seam::clockNow(); ++handled; });
  KMiscTools::pause(0, true);
  EXPECT_EQ(handled, 1) << "even a pause of 0 handles one pending message";
  // Two messages are left, and at 5 ms a reading a wait of 100 ms has passes enough for both.
  KMiscTools::pause(100, true);
  EXPECT_EQ(handled, 3);
  EXPECT_LT(at[1], at[2]) << "one message per pass, each pass reading the clock";
}

TEST_F(ClockTest, PauseEndsWhenTheClockRunsBackwards) {
  seam::useClock(1000, 0);  // a stopped clock: only the message below moves it
  KMiscTools::initMillisecond();
  seam::postAction([] { seam::setClock(900); });
  KMiscTools::pause(1000000, true);  // the first pass handles the message, the second ends
  EXPECT_EQ(seam::clockNow(), 900u);
}

}  // namespace
