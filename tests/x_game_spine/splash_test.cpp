// The logo splash: its fixed run of frames fading the logo in and out over black.
#include <vector>

#include "game_screen_fixture.h"

namespace {

using Splash = GameScreen;

TEST_F(Splash, FadesTheLogoInOver201FramesAndOutOver101) {
  struct Shown {
    std::uint32_t logo, above;
  };
  std::vector<Shown> frames;
  platform::testseam::setFrameHook(
      [&](unsigned long) { frames.push_back({pixel(320, 250), pixel(320, 100)}); });
  doSplash();

  ASSERT_EQ(frames.size(), 302u);
  EXPECT_TRUE(sameColour(frames[0].logo, 0x000000));      // alpha 0 draws nothing
  EXPECT_TRUE(sameColour(frames[100].logo, 0x808080));    // alpha 0.5
  EXPECT_TRUE(sameColour(frames[200].logo, colours::kLogo));  // just under 1
  EXPECT_TRUE(sameColour(frames[201].logo, colours::kLogo));  // fade-out starts opaque
  EXPECT_TRUE(sameColour(frames[251].logo, 0x808080));
  EXPECT_TRUE(sameColour(frames[301].logo, 0x000000));
  for (const Shown &frame : frames) EXPECT_TRUE(sameColour(frame.above, 0x000000));
}

}  // namespace
