// The options screen run frame by frame: the sliders' bands and bounds, the check boxes
// and their one toggle per press, and the ways out.
#include <vector>

#include "KInput.h"
#include "game_screen_fixture.h"
#include "menu.h"
#include "options.h"
#include "window/window.h"

namespace {

struct Step {
  int x, y;
  bool down;
  int holdPasses = 0;  // a press that the screen waits on stays down this much longer
};

struct Seen {
  sPreferences prefs;
  std::int32_t effectsMaster, musicMaster;
  std::uint32_t fullScreenMark, printingMark;
};

class OptionsScreen : public GameScreen {
protected:
  // Runs the screen with steps[i] as the input of its frame i + 1, then presses the way
  // back. What each presented frame showed is kept in seen_ (seen_[0] is frame 1).
  void runOptions(const std::vector<Step> &steps) {
    start_ = platform::testseam::frameCount();
    inject(steps, 0);
    platform::testseam::setFrameHook([this, steps](unsigned long frame) {
      seen_.push_back({preferences, KSound::_masterSFXvolume, KSound::_masterMUSICvolume,
                       pixel(330, 270), pixel(330, 340)});
      std::size_t next = frame - start_;
      if (next > steps.size() + 20) {
        ADD_FAILURE() << "the way back did not close the screen";
        platform::postMessage(KWindow::getWindowHandle(), WM_CLOSE, 0, 0);
      }
      inject(steps, next);
    });
    EXPECT_EQ(doOptions(), 0);
    platform::testseam::setFrameHook(nullptr);
  }

  // The input of frame i + 1 of the screen: the step, or the press on the way back.
  void inject(const std::vector<Step> &steps, std::size_t i) {
    if (i == steps.size()) {
      press(600, 450);
      releaseAfter(2);
      return;
    }
    if (i > steps.size()) return;
    const Step &step = steps[i];
    platform::testseam::injectPointer(KWindow::getWindowHandle(), step.x, step.y);
    platform::testseam::injectLeftButton(step.down);
    if (step.down && step.holdPasses > 0) {
      releaseAfter(2 + step.holdPasses,
                   [this] { framesAtRelease_.push_back(platform::testseam::frameCount()); });
    }
  }

  unsigned long start_ = 0;
  std::vector<Seen> seen_;
  std::vector<unsigned long> framesAtRelease_;
};

TEST_F(OptionsScreen, APressInABandPutsTheKnob16PixelsLeftOfThePointer) {
  const struct {
    int x, y;
    std::int32_t music, sfx;
  } cases[] = {
      {136, 140, 300, 280}, {137, 140, 121, 280}, {355, 140, 339, 280}, {356, 140, 300, 280},
      {200, 127, 300, 280}, {200, 128, 184, 280}, {200, 166, 184, 280}, {200, 167, 300, 280},
      {137, 220, 300, 121}, {355, 204, 300, 339}, {200, 203, 300, 280}, {200, 242, 300, 184},
      {200, 243, 300, 280}, {200, 185, 300, 280},
  };
  for (const auto &c : cases) {
    preferences.music = 300;
    preferences.sfx = 280;
    runOptions({{c.x, c.y, true}});
    EXPECT_EQ(preferences.music, c.music) << "press at " << c.x << ", " << c.y;
    EXPECT_EQ(preferences.sfx, c.sfx) << "press at " << c.x << ", " << c.y;
    // The upper knob sets the effects master, the lower one the music master.
    EXPECT_EQ(KSound::_masterSFXvolume, sliderVolume(c.music));
    EXPECT_EQ(KSound::_masterMUSICvolume, sliderVolume(c.sfx));
  }
}

TEST_F(OptionsScreen, DraggingAcrossTheBandsMovesEachKnobInTurn) {
  runOptions({{200, 140, true}, {250, 185, true}, {300, 220, true}, {310, 220, false}});
  ASSERT_GE(seen_.size(), 4u);
  EXPECT_EQ(seen_[0].prefs.music, 184);  // frame 1: the upper knob follows the pointer
  EXPECT_EQ(seen_[0].prefs.sfx, 280);
  EXPECT_EQ(seen_[1].prefs.music, 184);  // frame 2: between the bands nothing moves
  EXPECT_EQ(seen_[1].prefs.sfx, 280);
  EXPECT_EQ(seen_[1].effectsMaster, sliderVolume(184));  // heard from the next frame on
  EXPECT_EQ(seen_[2].prefs.music, 184);  // frame 3: the lower knob
  EXPECT_EQ(seen_[2].prefs.sfx, 284);
  EXPECT_EQ(seen_[3].musicMaster, sliderVolume(284));
  EXPECT_EQ(preferences.music, 184);
  EXPECT_EQ(preferences.sfx, 284);
}

TEST_F(OptionsScreen, AHeldPressTogglesACheckBoxOnceAndDrawsNothingUntilTheRelease) {
  preferences.fullscreen = 1;  // the window is already a window: no mode change
  preferences.printing = 0;
  runOptions({{10, 10, false}, {330, 270, true, 50}, {330, 340, true, 50}, {10, 10, false}});
  EXPECT_EQ(preferences.fullscreen, 0);
  EXPECT_EQ(preferences.printing, 1);
  // Each press was released before the frame it came in was presented.
  ASSERT_EQ(framesAtRelease_.size(), 2u);
  EXPECT_EQ(framesAtRelease_[0], start_ + 1);
  EXPECT_EQ(framesAtRelease_[1], start_ + 2);
  // A frame draws before it reads the button: the change shows from the next one.
  ASSERT_GE(seen_.size(), 4u);
  EXPECT_TRUE(sameColour(seen_[1].fullScreenMark, colours::kFullScreenMark));
  EXPECT_TRUE(sameColour(seen_[2].fullScreenMark, colours::kBackground));
  EXPECT_TRUE(sameColour(seen_[2].printingMark, colours::kBackground));
  EXPECT_TRUE(sameColour(seen_[3].printingMark, colours::kPrintingMark));
}

TEST_F(OptionsScreen, AStoredPrintingOfTwoShowsNoMarkAndThePressSetsOne) {
  preferences.printing = 2;
  runOptions({{10, 10, false}, {330, 340, true, 1}, {10, 10, false}});
  EXPECT_EQ(preferences.printing, 1);
  ASSERT_GE(seen_.size(), 3u);
  EXPECT_TRUE(sameColour(seen_[0].printingMark, colours::kBackground));
  EXPECT_TRUE(sameColour(seen_[1].printingMark, colours::kBackground));
  EXPECT_TRUE(sameColour(seen_[2].printingMark, colours::kPrintingMark));
}

TEST_F(OptionsScreen, TheFullScreenBoxSwitchesTheDisplayAndThePreference) {
  preferences.fullscreen = 0;
  runOptions({{330, 270, true, 1}, {10, 10, false}});
  EXPECT_EQ(preferences.fullscreen, 1);
  EXPECT_TRUE(KWindow::_fullscreen);
  runOptions({{330, 270, true, 1}, {10, 10, false}});
  EXPECT_EQ(preferences.fullscreen, 0);
  EXPECT_FALSE(KWindow::_fullscreen);
}

TEST_F(OptionsScreen, TheWayBackWaitsForTheReleaseSoTheMenuDoesNotQuit) {
  runOptions({});
  EXPECT_FALSE(KInput::getLeftButtonState());
  EXPECT_EQ(doMenu(), kMenuNothing);
  EXPECT_FALSE(KWindow::isQuit());
  EXPECT_EQ(surf_options, nullptr);
  EXPECT_EQ(surf_cross, nullptr);
  EXPECT_EQ(surf_volume, nullptr);
}

TEST_F(OptionsScreen, ClosingTheWindowPresentsTheFrameInProgressAndLeaves) {
  unsigned long start = platform::testseam::frameCount();
  platform::testseam::setFrameHook([start](unsigned long frame) {
    if (frame - start == 2) platform::postMessage(KWindow::getWindowHandle(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(doOptions(), 0);
  EXPECT_TRUE(KWindow::isQuit());
  EXPECT_EQ(platform::testseam::frameCount() - start, 2u);
  EXPECT_EQ(surf_options, nullptr);
}

}  // namespace
