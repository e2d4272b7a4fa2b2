#include "cursor.h"

#include <SDL.h>

#include "inputdevice.h"

namespace platform {
namespace {

// The display count of ShowCursor; one for the process.
int &displayCount() {
  static int count = 0;
  return count;
}

}  // namespace

bool getCursorPos(POINT *point) {
  if (!point) return false;
  return inputdevice::pointerOnScreen(point);
}

int showCursor(bool show) {
  int &count = displayCount();
  count += show ? 1 : -1;
  SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return count;
}

bool cursorShowing() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

}  // namespace platform
