#include "display.h"

#include <SDL.h>

#include <optional>

#include "window.h"
#include "platformwindow.h"
#include "windowmanager_x11.h"

namespace platform {
namespace {

struct Display {
  std::optional<SDL_DisplayMode> gameMode;  // set by a change with a size
};

Display &display() {
  static Display d;
  return d;
}


bool desktopMode(SDL_DisplayMode *mode) {
  return initVideo() && SDL_GetDesktopDisplayMode(0, mode) == 0;
}

// The desktop's size now. SDL keeps the one it read at start-up, whatever the display
// has become since: the X server is asked where a window gives the way to it.
bool desktopSize(int *width, int *height) {
  for (PlatformWindow *window : allWindows())
    if (x11wm::screenSize(window->sdl, width, height)) return true;
  SDL_DisplayMode desktop;
  if (!desktopMode(&desktop)) return false;
  *width = desktop.w;
  *height = desktop.h;
  return true;
}

std::optional<SDL_DisplayMode> findMode(int width, int height, std::optional<int> rate) {
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    if (mode.w == width && mode.h == height && (!rate || mode.refresh_rate == *rate))
      return mode;
  }
  return std::nullopt;
}

void applyToAllWindows() {
  for (PlatformWindow *window : allWindows()) applyDisplayMode(window);
}

bool isDesktopMode(const SDL_DisplayMode &mode) {
  SDL_DisplayMode desktop;
  return desktopMode(&desktop) && desktop.w == mode.w && desktop.h == mode.h &&
         desktop.refresh_rate == mode.refresh_rate;
}

// How long a window manager may take to give a window its frame back when it leaves the
// full-screen state. One that has not answered by then is taken as it is.
constexpr int kWindowManagerAnswerMs = 1000;

// The window over the whole desktop, its picture scaled to fit when it is presented.
// Under a window manager that is the window manager's own full-screen state, asked for
// and left asynchronously: the window's size and place follow its answer as it comes.
// With none, the window is laid over the screen by hand (there is no frame to mind).
void coverDesktop(PlatformWindow &window) {
  const bool wasCovering = window.coversDesktop;
  window.coversDesktop = true;
  if (window.managedFullScreen) return;
  if (x11wm::requestFullScreen(window.sdl, true)) {
    window.managedFullScreen = true;
    return;
  }
  int width = 0, height = 0;
  if (!desktopSize(&width, &height)) return;
  if (!wasCovering) SDL_SetWindowBordered(window.sdl, SDL_FALSE);
  SDL_SetWindowPosition(window.sdl, 0, 0);
  SDL_SetWindowSize(window.sdl, width, height);
  window.laidWidth = width;
  window.laidHeight = height;
}

// A window in SDL's exclusive full screen: without a window manager to lay it over the
// screen, which SDL leaves to one, it is laid there here (SDL ignores a place asked of it
// while it is in full screen).
void layExclusiveOverScreen(PlatformWindow &window, int width, int height) {
  if (!x11wm::layOverScreen(window.sdl, width, height)) return;
  window.laidWidth = width;
  window.laidHeight = height;
}

// Back from covering the desktop. Under a window manager the window leaves its
// full-screen state, and the window manager gives it back its frame and the place it had;
// it is given a bounded time to answer, so that the window is known in its frame when it
// is placed again. Otherwise, with restorePlace, the window takes its own size and place.
void uncoverDesktop(PlatformWindow &window, bool restorePlace) {
  window.coversDesktop = false;
  window.laidWidth = window.laidHeight = 0;
  if (window.managedFullScreen) {
    window.managedFullScreen = false;
    x11wm::requestFullScreen(window.sdl, false);
    if (!restorePlace) return;
    x11wm::waitForFullScreen(window.sdl, false, kWindowManagerAnswerMs);
    SDL_PumpEvents();  // SDL learns the frame and the geometry the window manager gave back
    SDL_SetWindowSize(window.sdl, window.width, window.height);  // and its size is fixed again
    return;
  }
  if (!restorePlace) return;
  SDL_SetWindowBordered(window.sdl, (window.style & WS_POPUP) ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowSize(window.sdl, window.width, window.height);
  SDL_SetWindowPosition(window.sdl, window.x, window.y);
}

}  // namespace

bool enumDisplaySettings(DWORD modeIndex, DEVMODE *mode) {
  if (modeIndex != ENUM_CURRENT_SETTINGS || !mode) return false;
  SDL_DisplayMode current;
  if (display().gameMode) {
    current = *display().gameMode;
  } else if (!desktopMode(&current)) {
    return false;
  }
  mode->dmSize = sizeof(DEVMODE);
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  mode->dmBitsPerPel = SDL_BITSPERPIXEL(current.format);
  mode->dmPelsWidth = DWORD(current.w);
  mode->dmPelsHeight = DWORD(current.h);
  mode->dmDisplayFrequency = DWORD(current.refresh_rate);
  return true;
}

LONG changeDisplaySettings(const DEVMODE *mode, DWORD) {
  if (!initVideo()) return DISP_CHANGE_FAILED;
  if (!mode) {
    // Back to the desktop's mode: full-screen windows keep their own size and place, as
    // they would on a display whose mode changed under them.
    display().gameMode.reset();
    for (PlatformWindow *window : allWindows())
      if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window->sdl, 0);
        window->laidWidth = window->laidHeight = 0;
        SDL_SetWindowSize(window->sdl, window->width, window->height);
        SDL_SetWindowPosition(window->sdl, window->x, window->y);
      }
    return DISP_CHANGE_SUCCESSFUL;
  }
  if ((mode->dmFields & DM_PELSWIDTH) && (mode->dmFields & DM_PELSHEIGHT)) {
    // The colour depth belongs to the pixel format here; only the size and rate matter.
    std::optional<int> rate;
    if (mode->dmFields & DM_DISPLAYFREQUENCY) rate = int(mode->dmDisplayFrequency);
    auto found = findMode(int(mode->dmPelsWidth), int(mode->dmPelsHeight), rate);
    if (!found) return DISP_CHANGE_BADMODE;
    display().gameMode = found;
    applyToAllWindows();
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (mode->dmFields & DM_BITSPERPEL) {
    // A desktop's colour depth cannot be changed: only its own depth is accepted.
    DEVMODE current;
    if (!enumDisplaySettings(ENUM_CURRENT_SETTINGS, &current)) return DISP_CHANGE_FAILED;
    return mode->dmBitsPerPel == current.dmBitsPerPel ? DISP_CHANGE_SUCCESSFUL
                                                      : DISP_CHANGE_BADMODE;
  }
  return DISP_CHANGE_SUCCESSFUL;
}

bool fullScreenModeActive() { return display().gameMode.has_value(); }

void screenSize(int *width, int *height) {
  SDL_DisplayMode current{};
  if (display().gameMode)
    current = *display().gameMode;
  else
    desktopSize(&current.w, &current.h);
  if (width) *width = current.w;
  if (height) *height = current.h;
}

void followScreenSize(HWND hwnd) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window || window->laidWidth == 0) return;
  int width = 0, height = 0;
  if (!x11wm::screenSize(window->sdl, &width, &height) ||
      (width == window->laidWidth && height == window->laidHeight))
    return;
  if (window->coversDesktop)
    coverDesktop(*window);
  else
    layExclusiveOverScreen(*window, width, height);
}

void applyDisplayMode(HWND hwnd) {
  PlatformWindow *window = liveWindow(hwnd);
  if (!window) return;
  const bool coversScreen = (window->style & WS_POPUP) && (window->style & WS_VISIBLE);
  const bool exclusive = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
  const auto &mode = display().gameMode;
  // A mode the desktop is in already needs no switch: the window covers the desktop.
  const bool switchMode = coversScreen && mode && mode->w == window->width &&
                          mode->h == window->height && !isDesktopMode(*mode);

  if (switchMode) {
    if (window->coversDesktop) uncoverDesktop(*window, false);
    SDL_SetWindowDisplayMode(window->sdl, &*mode);
    if (exclusive || SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN) == 0) {
      layExclusiveOverScreen(*window, mode->w, mode->h);
      return;
    }
    // The display refused the mode: cover it as it is.
  } else if (exclusive) {
    SDL_SetWindowFullscreen(window->sdl, 0);
    window->laidWidth = window->laidHeight = 0;
  }
  if (coversScreen) {
    coverDesktop(*window);
  } else if (exclusive || window->coversDesktop) {
    uncoverDesktop(*window, true);
  }
}

}  // namespace platform
