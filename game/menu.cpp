/*
 * Draws the title menu and turns a press into a choice. The pictures exist between initMenu and
 * freeMenu, and doMenu runs once a frame on them. Each call advances the shared bob phase, then
 * tests a button exactly where that phase draws it.
 */
#include "menu.h"

#include <cmath>

#include "KGraphic.h"
#include "KInput.h"
#include "hello.h"
#include "preferences.h"
#include "screenarea.h"

sGameButton gamebuttons[2] = {
    {nullptr, nullptr, 35, 80, 0.0f, 0.0f},
    {nullptr, nullptr, 370, 92, 0.0f, 0.0f},
};
KGraphic *surf_menu = nullptr;

namespace {

float sine = 0.0f;

constexpr ScreenArea kQuitArea = kCornerArea;
constexpr ScreenArea kOptionsArea = {199, 402, 430, 480};

}  // namespace

float menuBobPhase() { return sine; }
void setMenuBobPhase(float phase) { sine = phase; }

void initMenu() {
  doVolume();
  surf_menu = newPicture("data\\gfx\\zarnik.bmp");
  gamebuttons[0].surf_gamebt = newPicture("data\\gfx\\btflinter.tga");
  gamebuttons[0].surf_gamebton = newPicture("data\\gfx\\btflinteron.tga");
  gamebuttons[1].surf_gamebt = newPicture("data\\gfx\\btmonster.tga");
  gamebuttons[1].surf_gamebton = newPicture("data\\gfx\\btmonsteron.tga");
}

void freeMenu() {
  deletePicture(surf_menu);
  for (sGameButton &button : gamebuttons) {
    deletePicture(button.surf_gamebt);
    deletePicture(button.surf_gamebton);
  }
}

std::int32_t doMenu() {
  bool bt = KInput::getLeftButtonState();
  int mx = KInput::getMouseX();
  int my = KInput::getMouseY();

  if (surf_menu) surf_menu->blitRect(0, 0, 640, 480, 0, 0, false, false);

  // A full bob takes about 300 calls (6.28 / 0.021); restarting close to a full turn keeps the
  // jump too small to notice.
  sine += 0.021f;
  if (sine > 6.28f) sine = 0.0f;

  for (int i = 0; i < 2; i++) {
    sGameButton &button = gamebuttons[i];
    // The buttons bob half a turn apart: at phase 1.57 the first stands near y 96 (80 + 16) and
    // the second near 76 (92 - 16).
    float wave = std::sin(static_cast<float>(i) * 3.14f + sine);
    float btx1 = static_cast<float>(button.posx);
    float bty1 = static_cast<float>(button.posy) + 16.0f * wave;
    float width = button.surf_gamebt ? button.surf_gamebt->getWidth() : 0.0f;
    float height = button.surf_gamebt ? button.surf_gamebt->getHeight() : 0.0f;
    float btx2 = btx1 + width;
    float bty2 = bty1 + height;

    bool inside = btx1 <= mx && mx <= btx2 && bty1 <= my && my <= bty2;
    // The index plus one is the menu choice, so the order of gamebuttons must match kMenuFlinter
    // and kMenuMonsters.
    if (inside && bt) return i + 1;

    KGraphic *picture = inside ? button.surf_gamebton : button.surf_gamebt;
    if (picture) {
      picture->blitAlphaRect(0, 0, picture->getWidth(), picture->getHeight(),
                             static_cast<short>(btx1), static_cast<short>(bty1), false, false);
    }
  }

  if (bt) {
    if (kQuitArea.holds(mx, my)) return kMenuQuit;
    if (kOptionsArea.holds(mx, my)) return kMenuOptions;
  }
  return kMenuNothing;
}
