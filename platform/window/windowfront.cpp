/*
 * Raises windows and moves the keyboard focus through SDL, except that focus requests go to the
 * test seam while the foreground is scripted.
 */
#include "windowfront.h"

#include <SDL.h>

#include "testseam/testseam.h"
#include "window.h"

namespace platform {

bool bringWindowToTop(HWND hwnd) {
  SDL_Window *window = sdlWindow(hwnd);
  if (!window) return false;
  SDL_RaiseWindow(window);
  return true;
}

bool setForegroundWindow(HWND hwnd) {
  if (!isWindow(hwnd)) return false;
  if (testseam::foregroundScripted()) {
    testseam::setForeground(hwnd);
    return true;
  }
  SDL_Window *window = sdlWindow(hwnd);
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  return true;
}

HWND setActiveWindow(HWND hwnd) {
  // Read before the switch, which may change it; returned even when hwnd is refused.
  HWND previous = getForegroundWindow();
  setForegroundWindow(hwnd);
  return previous;
}

bool enableWindow(HWND, bool) { return false; }

}  // namespace platform
