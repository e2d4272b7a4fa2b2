// The title menu: a background, two bobbing activity buttons, an options area and a
// quit area. doMenu draws one frame and hit-tests it; WinMain's loop acts on its choice.
#pragma once

#include <cstdint>

class KGraphic;

struct sGameButton {
  KGraphic *surf_gamebt;    // normal picture; its size is the hit box
  KGraphic *surf_gamebton;  // hover picture
  std::int32_t posx;        // left x, fixed
  std::int32_t posy;        // top y before bobbing
  float speedx;             // unused
  float speedy;             // unused
};

extern sGameButton gamebuttons[2];
extern KGraphic *surf_menu;

// doMenu's choices.
enum : std::int32_t {
  kMenuNothing = 0,
  kMenuFlinter = 1,
  kMenuMonsters = 2,
  kMenuQuit = 3,
  kMenuOptions = 4,
};

// Applies the volumes and loads the menu's five pictures.
void initMenu();

// Deletes the menu's pictures; safe to call twice.
void freeMenu();

// Draws one menu frame into the back buffer and returns the choice pressed, if any.
std::int32_t doMenu();

// The bob phase, for tests that need to know where the buttons stand.
float menuBobPhase();
void setMenuBobPhase(float phase);
