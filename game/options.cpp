#include "options.h"

#include "KGraphic.h"
#include "KInput.h"
#include "KSound.h"
#include "KWindow.h"
#include "flinter.h"
#include "hello.h"
#include "preferences.h"
#include "screenarea.h"

KGraphic *surf_options = nullptr;
KGraphic *surf_cross = nullptr;
KGraphic *surf_volume = nullptr;

namespace {

// The knob's left edge lands this far left of the pointer.
constexpr int kKnobGrip = 16;
constexpr int kUpperKnobY = 127;
constexpr int kLowerKnobY = 203;
constexpr int kCrossHeight = 60;  // rows of the full-screen mark; the print mark is below

constexpr ScreenArea kUpperBand = {120, 127, 340, 167};  // x is tested as mx - 16
constexpr ScreenArea kLowerBand = {120, 203, 340, 243};
constexpr ScreenArea kFullScreenBox = {301, 246, 358, 299};
constexpr ScreenArea kPrintingBox = {301, 315, 358, 366};
constexpr ScreenArea kBackArea = kCornerArea;

void drawKnob(std::int32_t knob, short y) {
  if (!surf_volume) return;
  surf_volume->blitAlphaRect(0, 0, surf_volume->getWidth(), surf_volume->getHeight(),
                             static_cast<short>(knob), y, false, false);
}

void drawScreen() {
  if (surf_options) surf_options->blitRect(0, 0, 640, 480, 0, 0, false, false);
  drawKnob(preferences.music, kUpperKnobY);
  drawKnob(preferences.sfx, kLowerKnobY);
  if (surf_cross && preferences.fullscreen == 1) {
    surf_cross->blitRect(0, 0, surf_cross->getWidth(), kCrossHeight, 300, 247, false, false);
  }
  if (surf_cross && preferences.printing == 1) {
    surf_cross->blitRect(0, kCrossHeight, surf_cross->getWidth(), surf_cross->getHeight(), 300,
                         307, false, false);
  }
}

// A press anywhere in a slider's band moves its knob under the pointer.
void moveKnobs(int mx, int my) {
  int x = mx - kKnobGrip;
  if (kUpperBand.holds(x, my)) preferences.music = x;
  if (kLowerBand.holds(x, my)) preferences.sfx = x;
}

void toggleFullScreenBox() {
  if (preferences.fullscreen == 1) {
    preferences.fullscreen = 0;
    KWindow::toggleFullScreen(false);
  } else {
    KWindow::toggleFullScreen(true);
    preferences.fullscreen = 1;
  }
  KWindow::processEvents();
  playEffect(snd_click);
  waitForButtonRelease();
}

void togglePrintingBox() {
  preferences.printing = preferences.printing == 1 ? 0 : 1;
  playEffect(snd_click);
  waitForButtonRelease();
}

}  // namespace

std::int32_t doOptions() {
  surf_options = newPicture("data\\gfx\\options.bmp");
  surf_cross = newPicture("data\\gfx\\cross.bmp");
  surf_volume = newPicture("data\\gfx\\note.tga");

  for (;;) {
    KGraphic::setDefaultWorldView();
    doVolume();  // every frame, so a moved knob is heard at once
    int mx = KInput::getMouseX();
    int my = KInput::getMouseY();
    drawScreen();
    drawMousePointer();

    if (KInput::getLeftButtonState()) {
      moveKnobs(mx, my);
      if (kBackArea.holds(mx, my)) break;
      if (kFullScreenBox.holds(mx, my)) toggleFullScreenBox();
      if (kPrintingBox.holds(mx, my)) togglePrintingBox();
    }

    KWindow::flipBackBuffer(true, true);
    if (KWindow::isQuit()) break;
  }

  playEffect(snd_click);
  deletePicture(surf_options);
  deletePicture(surf_cross);
  deletePicture(surf_volume);
  // Keeps the press on the way back from also hitting the menu's quit area.
  waitForButtonRelease();
  return 0;
}
