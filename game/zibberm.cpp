#include "zibberm.h"

#include "KGraphic.h"
#include "KInput.h"
#include "KWindow.h"
#include "flinter.h"
#include "hello.h"
#include "monsterbuild.h"
#include "monsterkit.h"
#include "preferences.h"
#include "sprites.h"
#include "zibbermprint.h"

KGraphic *surf_back = nullptr;

namespace {

// y of the clear button (the print button sits 15 pixels higher) and of the
// bin; both slide while a part is held and keep their place between visits.
int cleary = 420;
int trashy = 480;

// Set when the monsters could not be written at their last save: the monsters in memory
// are then this session's work, and the next opening keeps them instead of reading the
// file.
bool monstersUnsaved = false;

// Set from the moment the monsters are loaded until the closing has saved them.
bool workshopOpen = false;

constexpr int kClearRest = 420, kClearAway = 499;
constexpr int kBinHidden = 480, kBinRisen = 403;
constexpr int kSlideStep = 4;

constexpr SpriteRect kPrintButton = {88, 10, 167, 89};
constexpr SpriteRect kBin = {177, 12, 244, 89};
constexpr SpriteRect kPreviousArrow = {107, 105, 133, 174};
constexpr SpriteRect kPlate = {133, 105, 205, 174};
constexpr SpriteRect kNextArrow = {205, 105, 228, 174};
constexpr SpriteRect kBackground = {0, 0, 640, 480};

bool holding() { return inHand > 0; }

// After a step, one press of the button or of the arrow key steps once.
void waitForStepRelease(EKeyboardLayout key) {
  waitForButtonRelease();
  do {
    KWindow::processEvents();
  } while (KInput::isPressed(key));
}

}  // namespace

void previousMonster() {
  if (holding()) return;
  playEffect(snd_click);
  currentAlien--;
  if (currentAlien <= 0) currentAlien = maxMonsters;
  loadMonster(currentAlien);
  waitForStepRelease(K_LEFT);
}

void nextMonster() {
  if (holding()) return;
  playEffect(snd_click);
  currentAlien++;
  if (currentAlien > maxMonsters) currentAlien = 1;
  loadMonster(currentAlien);
  waitForStepRelease(K_RIGHT);
}

void doButtons(KGraphic *surf_btns) {
  if (!surf_btns) return;
  const int mx = KInput::getMouseX();
  const int my = KInput::getMouseY();
  const bool bt = KInput::getLeftButtonState();

  cleary += holding() ? kSlideStep : -kSlideStep;
  if (cleary <= kClearRest) cleary = kClearRest;
  if (cleary >= kClearAway) cleary = kClearAway;

  if (202 <= mx && mx <= 268 && 420 <= my && my <= 480 && !holding()) {
    drawShadowedButton(surf_btns, kClearButtonSprite, 202, cleary);
    if (bt) {
      playEffect(snd_click);
      playEffect(snd_clear);
      for (sMonsterPart &slot : allMonsters[currentAlien].allMonsterPart) slot.partID = 0;
      waitForButtonRelease();
    }
  } else {
    blitAlphaSprite(surf_btns, kClearButtonSprite, 202, cleary);
  }

  if (preferences.printing == 1) {
    if (286 <= mx && mx <= 370 && 405 <= my && my <= 470 && !holding()) {
      blitSpriteFx(surf_btns, kPrintButton, 286, cleary - 15, 1.1f);
      if (bt) {
        playEffect(snd_click);
        waitForButtonRelease();
        printMonster();
      }
    } else {
      blitAlphaSprite(surf_btns, kPrintButton, 286, cleary - 15);
    }
  }

  if (holding()) {
    trashy -= kSlideStep;
    if (trashy < kBinRisen) trashy = kBinRisen;
  } else {
    trashy += kSlideStep;
    if (trashy > kBinHidden) trashy = kBinHidden;
  }
  if (571 < mx && mx < 640 && 403 < my && my < 480 && holding())
    blitSpriteFx(surf_btns, kBin, 571, trashy, 1.1f);
  else
    blitAlphaSprite(surf_btns, kBin, 571, trashy);

  if (KInput::isPressed(K_RIGHT)) nextMonster();
  if (KInput::isPressed(K_LEFT)) previousMonster();

  if (510 < mx && mx < 550 && 0 < my && my < 70) {
    blitSpriteFx(surf_btns, kPreviousArrow, 510, 0, 1.2f);
    if (bt) previousMonster();
  } else {
    blitAlphaSprite(surf_btns, kPreviousArrow, 510, 0);
  }

  blitAlphaSprite(surf_btns, kPlate, 540, 0);

  if (600 < mx && mx < 635 && 0 < my && my < 70) {
    blitSpriteFx(surf_btns, kNextArrow, 615, 0, 1.2f);
    if (bt) nextMonster();
  } else {
    blitAlphaSprite(surf_btns, kNextArrow, 615, 0);
  }
}

bool monstersToKeep() { return workshopOpen || monstersUnsaved; }

bool keepMonsters(SaveNotice notice) {
  monstersUnsaved = !saveMonsters(notice);
  return !monstersUnsaved;
}

void openZibberMonster(KGraphic *&surf_buttons) {
  inHand = -1;
  if (!monstersUnsaved)
    for (sMonster &monster : allMonsters)
      for (sMonsterPart &slot : monster.allMonsterPart) slot.partID = 0;

  surf_cloud = newPicture("data\\gfx\\cloud.tga");
  surf_back = newPicture("data\\gfx\\zibberback.bmp");
  surf_buttons = newPicture("data\\gfx\\btns.tga");
  surf_buttons->setTextureQuality(true);

  if (!monstersUnsaved) loadMonsters();
  workshopOpen = true;
  loadMonster(currentAlien);
}

bool zibberMonsterFrame(KGraphic *surf_buttons) {
  KGraphic::setDefaultWorldView();
  blitSprite(surf_back, kBackground, 0, 0);
  doButtons(surf_buttons);
  displayMonster(false);
  animateCloud();
  drawMousePointer();
  return !KInput::isPressed(K_ESCAPE);
}

void closeZibberMonster(KGraphic *&surf_buttons) {
  keepMonsters(SaveNotice::FirstFailureBox);
  workshopOpen = false;
  deletePicture(surf_back);
  deletePicture(surf_buttons);
  deletePicture(surf_monster);
  deletePicture(surf_cloud);
}

void doZibberMonster() {
  KGraphic *surf_buttons = nullptr;
  openZibberMonster(surf_buttons);

  // The press that opened the workshop on the title menu would otherwise
  // take a part in the first frame.
  waitForButtonRelease();

  while (zibberMonsterFrame(surf_buttons)) {
    flipScreen();
    if (KWindow::isQuit()) break;
  }
  closeZibberMonster(surf_buttons);
}
