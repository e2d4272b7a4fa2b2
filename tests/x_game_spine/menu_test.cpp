// The title menu's frame: its hit tests against the bobbing buttons and the fixed areas,
// and what a frame that returns a choice has drawn.
#include "game_screen_fixture.h"
#include "menu.h"

namespace {

class TitleMenu : public GameScreen {
protected:
  void SetUp() override {
    GameScreen::SetUp();
    initMenu();
  }
  void TearDown() override {
    freeMenu();
    GameScreen::TearDown();
  }

  // Runs one frame with the bob phase at `phase` (after its step) and presents it.
  static std::int32_t frame(float phase = 0.0f) {
    setMenuBobPhase(phase - 0.021f);
    std::int32_t choice = doMenu();
    KWindow::flipBackBuffer(false, true);
    return choice;
  }
};

// At phase 0 button 0 stands at (35, 80) exactly; button 1, a half turn of 3.14 rather
// than pi away, stands 0.0255 below 92: its top edge is 92.0255, its bottom 152.0255.
TEST_F(TitleMenu, PressesAreTestedAgainstInclusiveFloatEdgesAndExclusiveAreas) {
  const struct {
    int x, y;
    std::int32_t choice;
  } cases[] = {
      // button 0: (35, 80)-(135, 140), every edge inside
      {35, 80, kMenuFlinter}, {135, 140, kMenuFlinter}, {34, 100, kMenuNothing},
      {136, 100, kMenuNothing}, {100, 79, kMenuNothing}, {100, 141, kMenuNothing},
      // button 1: (370, 92.0255)-(470, 152.0255)
      {370, 93, kMenuMonsters}, {470, 152, kMenuMonsters}, {400, 92, kMenuNothing},
      {400, 153, kMenuNothing}, {471, 120, kMenuNothing},
      // quit area: 558 < x < 640, 421 < y < 480
      {558, 450, kMenuNothing}, {559, 450, kMenuQuit}, {600, 421, kMenuNothing},
      {600, 422, kMenuQuit}, {639, 479, kMenuQuit}, {640, 450, kMenuNothing},
      {600, 480, kMenuNothing},
      // options area: 199 < x < 430, 402 < y < 480
      {199, 450, kMenuNothing}, {200, 450, kMenuOptions}, {429, 450, kMenuOptions},
      {430, 450, kMenuNothing}, {300, 402, kMenuNothing}, {300, 403, kMenuOptions},
      {300, 479, kMenuOptions},
  };
  for (const auto &c : cases) {
    press(c.x, c.y);
    EXPECT_EQ(frame(), c.choice) << "press at " << c.x << ", " << c.y;
    hover(c.x, c.y);
    EXPECT_EQ(frame(), kMenuNothing) << "no press at " << c.x << ", " << c.y;
  }
}

TEST_F(TitleMenu, ButtonsBobAgainstEachOther) {
  // A quarter turn on: button 0 16 pixels lower (top at 96), button 1 almost 16 higher
  // (top just below 76).
  const struct {
    int x, y;
    std::int32_t choice;
  } cases[] = {
      {100, 97, kMenuFlinter}, {100, 95, kMenuNothing},
      {400, 77, kMenuMonsters}, {400, 75, kMenuNothing},
  };
  for (const auto &c : cases) {
    press(c.x, c.y);
    EXPECT_EQ(frame(1.5708f), c.choice) << "press at " << c.x << ", " << c.y;
  }

  // The phase steps by 0.021 a frame and starts again from 0 past 6.28.
  setMenuBobPhase(1.0f);
  hover(0, 0);
  doMenu();
  EXPECT_FLOAT_EQ(menuBobPhase(), 1.021f);
  setMenuBobPhase(6.27f);
  doMenu();
  EXPECT_EQ(menuBobPhase(), 0.0f);
}

TEST_F(TitleMenu, TheFirstButtonWinsWhereTheBoxesOverlap) {
  gamebuttons[1].posx = 60;
  gamebuttons[1].posy = 80;
  press(100, 100);
  EXPECT_EQ(frame(), kMenuFlinter);
  gamebuttons[1].posx = 370;
  gamebuttons[1].posy = 92;
}

TEST_F(TitleMenu, AFrameThatChoosesStopsDrawingAtTheChosenButton) {
  hover(100, 100);
  EXPECT_EQ(frame(), kMenuNothing);
  EXPECT_TRUE(sameColour(pixel(40, 85), colours::kHover));
  EXPECT_TRUE(sameColour(pixel(400, 120), colours::kButton));

  press(100, 100);
  EXPECT_EQ(frame(), kMenuFlinter);
  EXPECT_TRUE(sameColour(pixel(40, 85), colours::kBackground));
  EXPECT_TRUE(sameColour(pixel(400, 120), colours::kBackground));

  press(400, 120);
  EXPECT_EQ(frame(), kMenuMonsters);
  EXPECT_TRUE(sameColour(pixel(40, 85), colours::kButton));
  EXPECT_TRUE(sameColour(pixel(400, 120), colours::kBackground));
}

TEST_F(TitleMenu, FreeingTwiceIsSafeAndLoadingAppliesTheVolumes) {
  freeMenu();
  freeMenu();
  EXPECT_EQ(surf_menu, nullptr);
  EXPECT_EQ(gamebuttons[1].surf_gamebton, nullptr);

  preferences.music = 339;
  preferences.sfx = 123;
  initMenu();
  EXPECT_EQ(KSound::_masterSFXvolume, 99);
  EXPECT_EQ(KSound::_masterMUSICvolume, 1);
  ASSERT_NE(gamebuttons[0].surf_gamebt, nullptr);
  EXPECT_EQ(gamebuttons[0].surf_gamebt->getWidth(), kButtonWidth);
}

}  // namespace
