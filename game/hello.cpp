#include "hello.h"

#include "KGraphic.h"
#include "KInput.h"
#include "KMiscTools.h"
#include "KSound.h"
#include "KWindow.h"
#include "flinter.h"
#include "keepwork.h"
#include "menu.h"
#include "options.h"
#include "preferences.h"
#include "system/system.h"
#include "window/displayloss.h"
#include "zibberm.h"

HINSTANCE gHInstance = nullptr;
KWindow *gameWindow = nullptr;
KGraphic *surf_mouse = nullptr;
KSound *snd_click = nullptr;
KSound *snd_clear = nullptr;
KSound *snd_cloud = nullptr;
KSound *snd_music = nullptr;

namespace {

constexpr const char *kMenuTune = "data\\audio\\musicintro.ogg";

// One frame of the splash: black, then the logo at the given opacity.
void splashFrame(KGraphic *logo, float alpha) {
  KGraphic::setClearColor(0, 0, 0, 1);
  KGraphic::setWorldView(0, 0, 0, 1, true);
  KGraphic::setDefaultWorldView();
  logo->blitAlphaRectFx(0, 0, 640, logo->getHeight(), 0, 200, 0, 1, alpha, false, false);
  KWindow::flipBackBuffer(true, true);
}

// Runs an activity with its own tune, then brings the menu and its tune back.
// Each screen's pictures and drawing leave free memory behind when it closes: it goes
// back to the system, so that visits do not add up.
void runActivity(const char *tune, void (*activity)()) {
  playEffect(snd_click);
  freeMenu();
  platform::compactHeap();
  changeTune(tune);
  activity();
  platform::compactHeap();
  initMenu();
  changeTune(kMenuTune);
}

void dispatch(std::int32_t choice) {
  switch (choice) {
    case kMenuFlinter:
      runActivity("data\\audio\\game2.ogg", doFlinter);
      break;
    case kMenuMonsters:
      runActivity("data\\audio\\game3.ogg", doZibberMonster);
      break;
    case kMenuQuit:
      gameWindow->terminate();
      break;
    case kMenuOptions:
      playEffect(snd_click);
      freeMenu();
      doOptions();
      initMenu();
      break;
    default:
      break;
  }
}

// Shift with W gives a window, Shift with F full screen; the preference stays.
void handleWindowModeKeys() {
  if (KInput::isPressed(K_W) && KInput::isPressed(K_LSHIFT)) KWindow::toggleFullScreen(false);
  if (KInput::isPressed(K_F) && KInput::isPressed(K_LSHIFT)) KWindow::toggleFullScreen(true);
}

}  // namespace

KGraphic *newPicture(const char *name) {
  KGraphic *picture = new KGraphic;
  picture->loadPicture(KMiscTools::makeFilePath(name), true, true);
  return picture;
}

KSound *newSample(const char *name) {
  KSound *sound = new KSound;
  sound->loadSample(KMiscTools::makeFilePath(name), 100, false, 1);
  return sound;
}

void playEffect(KSound *sound) {
  if (sound) sound->playSample();
}

void deletePicture(KGraphic *&picture) {
  if (picture) {
    delete picture;
    picture = nullptr;
  }
}

void deleteSound(KSound *&sound) {
  if (sound) {
    delete sound;
    sound = nullptr;
  }
}

void flipScreen() { KWindow::flipBackBuffer(true, true); }

void drawMousePointer() {
  if (surf_mouse) {
    surf_mouse->blitAlphaRect(0, 0, surf_mouse->getWidth(), surf_mouse->getHeight(),
                              KInput::getMouseX(), KInput::getMouseY(), false, false);
  }
}

void changeTune(const char *name) {
  deleteSound(snd_music);
  snd_music = new KSound;
  snd_music->loadStream(KMiscTools::makeFilePath(name));
  snd_music->playStream(true);
}

void doSplash() {
  KGraphic *logo = newPicture("data\\gfx\\vexalogo.tga");
  KMiscTools::pause(100, true);
  for (float fade = 0.0f; fade <= 1.0f; fade += 0.005f) splashFrame(logo, fade);
  KMiscTools::pause(500, true);
  for (float fade = 0.0f; fade <= 1.0f; fade += 0.01f) splashFrame(logo, 1.0f - fade);
  deletePicture(logo);
}

int WinMain(HINSTANCE hInstance, HINSTANCE, char *, int) {
  gHInstance = hInstance;
  KMiscTools::initMiscTools();
  loadPrefs();
  // Should the display go away under the game, the work in memory still reaches its files.
  platform::setDisplayLostHook(keepWorkNow);

  gameWindow = new KWindow;
  gameWindow->createGameWindow(640, 480, 16, preferences.fullscreen == 0, "Zarnik");
  if (!KWindow::getWindowHandle()) {
    // With no window there is nothing to show and nothing to close: the menu loop would
    // never end. Say so and stop.
    KMiscTools::messageBox("Zarnik", "The game window could not be opened.");
    delete gameWindow;
    gameWindow = nullptr;
    return 1;
  }
  KInput::hidePointer();

  doSplash();

  surf_mouse = newPicture("data\\gfx\\mouse.tga");
  KInput::hidePointer();
  initMenu();
  snd_click = newSample("data\\audio\\click.ogg");
  snd_clear = newSample("data\\audio\\clear.ogg");
  snd_clear->setVolume(50);
  snd_cloud = newSample("data\\audio\\cloud.ogg");
  changeTune(kMenuTune);

  while (!KWindow::isQuit()) {
    KGraphic::setDefaultWorldView();
    dispatch(doMenu());
    drawMousePointer();
    handleWindowModeKeys();
    KWindow::flipBackBuffer(true, true);
  }

  KInput::showPointer();
  // The exit status says whether all of the session's work reached its files.
  const bool workKept = keepWorkAtQuit();
  deleteSound(snd_click);
  deleteSound(snd_music);
  deletePicture(surf_mouse);
  deleteSound(snd_cloud);
  deleteSound(snd_clear);
  freeMenu();
  delete gameWindow;
  gameWindow = nullptr;
  return workKept ? 0 : 1;
}
